// For the responsiveness benchmark (scripts/bench.sh): opens the window on $WINEPREFIX, starts
// one long action once the window is on the screen, and prints START and END around it. END
// carries the action's time and the longest gap between two ticks of a 10 ms timer on the
// interface thread while it ran. Then quits.
//   voltisk-responsiveness disks|directories|explore|verify|verify-content|export|plan
// verify and verify-content verify every landscape at Maximum (verify-content with the content
// checks); export exports the registry branches into the folder VOLTISK_EXPORT_DIR names (a
// Windows path); plan checks the last pilot's flight plan.
#include "app/gui/LandscapesPage.h"
#include "app/gui/TMain.h"
#include "app/startup/Settings.h"
#include "host/platform/PlatformHost.h"
#include "ui_TMain.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QTimer>
#include <QTreeWidget>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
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

// With VOLTISK_SLOW_EVENTS_MS set, every event that keeps the interface thread longer than that
// is said on stderr with its receiver: where a long gap comes from.
class TimedApplication : public QApplication {
  public:
    using QApplication::QApplication;
    bool notify(QObject* receiver, QEvent* event) override {
        if (m_slowMs < 0) return QApplication::notify(receiver, event);
        // the receiver may be gone once the event is handled
        const int type = event->type();
        const char* className = receiver->metaObject()->className();
        const QByteArray name = receiver->objectName().toUtf8();
        QElapsedTimer timer;
        timer.start();
        const bool result = QApplication::notify(receiver, event);
        if (const qint64 ms = timer.elapsed(); ms >= m_slowMs)
            std::fprintf(stderr, "slow event: %lld ms, type %d, %s \"%s\"\n", static_cast<long long>(ms),
                         type, className, name.constData());
        return result;
    }

  private:
    int m_slowMs =
        std::getenv("VOLTISK_SLOW_EVENTS_MS") ? std::atoi(std::getenv("VOLTISK_SLOW_EVENTS_MS")) : -1;
};
} // namespace

int main(int argc, char** argv) {
    const std::string action = argc > 1 ? argv[1] : "";
    const char* const actions[] = {"disks",          "directories", "explore", "verify",
                                   "verify-content", "export",      "plan"};
    if (std::find(std::begin(actions), std::end(actions), action) == std::end(actions)) {
        std::fprintf(
            stderr,
            "usage: voltisk-responsiveness disks|directories|explore|verify|verify-content|export|plan\n");
        return 2;
    }
    voltisk::PlatformHost host(voltisk::PlatformHost::Options{});
    TimedApplication app(argc, argv);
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
        const bool verifying = action == "verify" || action == "verify-content";
        if (verifying) { // listed and ticked beforehand, not measured
            window.landscapes().LoadClick();
            finish(window);
            for (int i = 0; i < ui.ListScenes->topLevelItemCount(); ++i)
                ui.ListScenes->topLevelItem(i)->setCheckState(0, Qt::Checked);
            ui.LevelMaximum->click();
            ui.CheckContents->setChecked(action == "verify-content");
        }
        if (action == "export") {
            const char* folder = std::getenv("VOLTISK_EXPORT_DIR");
            ui.DirExportReg->setText(folder ? folder : "C:\\");
            for (auto* branch : {ui.Regsw1, ui.Regsw2, ui.Regsw3})
                branch->setChecked(true);
        }
        std::printf("START\n");
        std::fflush(stdout);
        const qint64 start = clock.elapsed();
        last = start;
        measuring = true;
        if (action == "disks") ui.PageOnglets->setCurrentWidget(ui.Disks);
        if (action == "directories") ui.PageOnglets->setCurrentWidget(ui.Directories);
        if (action == "explore") window.landscapes().LoadClick();
        if (verifying) window.landscapes().VerifClick();
        if (action == "export") ui.BitBtn1->click();
        if (action == "plan") ui.PilotPlan->click();
        const qint64 click = clock.elapsed() - start; // what the click itself took
        // back to the event loop, as after a click; the end is seen from there
        auto* watch = new QTimer(&window);
        QObject::connect(watch, &QTimer::timeout, [&, start, click, watch] {
            if (running(window)) return;
            watch->stop();
            const qint64 end = clock.elapsed();
            measuring = false;
            longest = std::max(longest, end - last);
            std::printf("END action_ms=%lld longest_tick_gap_ms=%lld click_ms=%lld\n",
                        static_cast<long long>(end - start), static_cast<long long>(longest),
                        static_cast<long long>(click));
            std::fflush(stdout);
            QApplication::quit();
        });
        watch->start(1);
    });
    return app.exec();
}
