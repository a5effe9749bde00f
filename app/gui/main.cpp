#include "app/Settings.h"
#include "app/gui/TMain.h"
#ifdef _WIN32
#include "host/win32/Win32Host.h"
using PlatformHost = voltisk::Win32Host;
#else
#include "host/wine/WinePrefixHost.h"
using PlatformHost = voltisk::WinePrefixHost;
#endif

#include <QApplication>
#include <QScreen>

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    PlatformHost host({});
    TMain Main(host, voltisk::Settings::fromEnvironment());
    Main.move(Main.screen()->availableGeometry().center() - Main.rect().center());
    Main.show();
    return app.exec();
}
