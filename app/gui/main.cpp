#include "app/Settings.h"
#include "app/gui/TMain.h"
#include "host/PlatformHost.h"

#include <QApplication>
#include <QScreen>

#include <csignal>

int main(int argc, char** argv) {
#ifndef _WIN32
    // Past a file-size limit a write fails instead of ending the process: the error paths
    // then report it and remove their temporary files.
    std::signal(SIGXFSZ, SIG_IGN);
#endif
    QApplication app(argc, argv);
    voltisk::PlatformHost host(voltisk::PlatformHost::Options{});
    TMain Main(host, voltisk::Settings::fromEnvironment());
    Main.move(Main.screen()->availableGeometry().center() - Main.rect().center());
    Main.show();
    return app.exec();
}
