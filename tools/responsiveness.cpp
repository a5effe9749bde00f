// For the responsiveness benchmark (scripts/bench.sh): opens the window on $WINEPREFIX, starts
// one long action once the window is on the screen, and prints START and END around it. END
// carries the action's time and the longest gap between two ticks of a 10 ms timer on the
// interface thread while it ran. Then quits.
//   voltisk-responsiveness disks|directories|explore|verify
#include "app/gui/LandscapesPage.h"
#include "app/gui/TMain.h"
#include "app/startup/Settings.h"
#include "host/platform/PlatformHost.h"
#include "ui_TMain.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QTimer>
#include <QTreeWidget>

#include <cstdio>
#include <string>

namespace {
// Lets the window work until the action it started has ended (a window that runs its actions
// on the interface thread has ended it already).
template <class Window> void finish(Window& window) {
    if constexpr (requires { window.waitForAction(); }) window.waitForAction();
}
// Whether the action is still under way.
template <class Window> bool running(Window& window) {
    if constexpr (requires { window.actionRunning(); })
        return window.actionRunning();
    else
        return false;
}
} // namespace

int main(int argc, char** argv) {
    const std::string action = argc > 1 ? argv[1] : "";
    if (action != "disks" && action != "directories" && action != "explore" && action != "verify") {
        std::fprintf(stderr, "usage: voltisk-responsiveness disks|directories|explore|verify\n");
        return 2;
    }
    voltisk::PlatformHost host(voltisk::PlatformHost::Options{});
    QApplication app(argc, argv);
    TMain window(host, voltisk::Settings::fromEnvironment());
    window.show();
    auto& ui = window.form();

    QElapsedTimer clock;
    clock.start();
    bool measuring = false;
    qint64 last = 0, longest = 0;
    QTimer tick;
    tick.setInterval(10);
    QObject::connect(&tick, &QTimer::timeout, [&] {
        if (!measuring) return;
        const qint64 now = clock.elapsed();
        longest = std::max(longest, now - last);
        last = now;
    });
    tick.start();
    QTimer::singleShot(1000, [&] {
        if (action == "verify") { // listed and ticked beforehand, not measured
            window.landscapes().LoadClick();
            finish(window);
            for (int i = 0; i < ui.ListScenes->topLevelItemCount(); ++i)
                ui.ListScenes->topLevelItem(i)->setCheckState(0, Qt::Checked);
            ui.LevelMaximum->click();
        }
        std::printf("START\n");
        std::fflush(stdout);
        const qint64 start = clock.elapsed();
        last = start;
        measuring = true;
        if (action == "disks") ui.PageOnglets->setCurrentWidget(ui.Disks);
        if (action == "directories") ui.PageOnglets->setCurrentWidget(ui.Directories);
        if (action == "explore") window.landscapes().LoadClick();
        if (action == "verify") window.landscapes().VerifClick();
        // back to the event loop, as after a click; the end is seen from there
        auto* watch = new QTimer(&window);
        QObject::connect(watch, &QTimer::timeout, [&, start, watch] {
            if (running(window)) return;
            watch->stop();
            const qint64 end = clock.elapsed();
            measuring = false;
            longest = std::max(longest, end - last);
            std::printf("END action_ms=%lld longest_tick_gap_ms=%lld\n", static_cast<long long>(end - start),
                        static_cast<long long>(longest));
            std::fflush(stdout);
            QApplication::quit();
        });
        watch->start(1);
    });
    return app.exec();
}
