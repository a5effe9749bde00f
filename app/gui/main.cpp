#include "app/Settings.h"
#include "app/gui/TMain.h"
#include "host/PlatformHost.h"

#include <QApplication>
#include <QScreen>

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    voltisk::PlatformHost host(voltisk::PlatformHost::Options{});
    TMain Main(host, voltisk::Settings::fromEnvironment());
    Main.move(Main.screen()->availableGeometry().center() - Main.rect().center());
    Main.show();
    return app.exec();
}
