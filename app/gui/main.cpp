/*
 * Chooses a Wine prefix except on Windows, builds the host with it, then the window on that host,
 * and runs Qt's event loop until it ends. The host is declared before the window, so it is
 * destroyed after it and the window's reference stays valid.
 */
#include "app/gui/TMain.h"
#include "app/startup/Settings.h"
#include "host/platform/PlatformHost.h"

#include <QApplication>
#include <QScreen>

#ifndef _WIN32
#include "host/wine/PrefixSearch.h"
#endif

int main(int argc, char** argv) {
    voltisk::prepareProcess();
    TMain::PrefixChoice prefixes;
    voltisk::PlatformHost::Options options;
#ifndef _WIN32
    // $WINEPREFIX, else the prefix holding the simulator (the one used last among several)
    const auto home = voltisk::PrefixSearchHome::fromEnvironment();
    const voltisk::StartPrefix start = voltisk::chooseStartPrefix(home);
    options.prefix = start.path;
    prefixes.current = start.path;
    prefixes.placesLookedIn = start.placesLookedIn;
    // Captures its own copy of home, so the closure can be kept and called without depending on
    // main's local.
    prefixes.find = [home] { return voltisk::findSimulatorPrefixes(home); };
    prefixes.open = [](const std::string& prefix) -> std::unique_ptr<voltisk::Host> {
        voltisk::PlatformHost::Options o;
        o.prefix = prefix;
        return std::make_unique<voltisk::PlatformHost>(o);
    };
    prefixes.same = voltisk::samePrefix;
    prefixes.remember = [home](const std::string& prefix) { voltisk::rememberPrefix(home, prefix); };
#endif
    voltisk::PlatformHost host(options);
#ifndef _WIN32
    host.prefetchRegistry(); // read while Qt starts
#endif
    // Qt needs the application object before any widget is built.
    QApplication app(argc, argv);
    TMain Main(host, voltisk::Settings::fromEnvironment(), {}, std::move(prefixes));
    Main.placeOn(Main.screen()->availableGeometry());
    Main.show();
    return app.exec();
}
