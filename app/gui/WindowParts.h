#pragma once

#include "app/gui/HostGate.h"
#include "app/model/Session.h"
#include "app/startup/Settings.h"
#include "app/worker/Worker.h"

#include <QString>
#include <QStringList>

#include <functional>

namespace Ui {
class TMain;
}
class ActionRunner;
class LayoutFitting;
class QLabel;
class QMainWindow;
class ReportPane;

// What would block or leave the process: replaced by tests. Empty functions are the platform's
// dialogs.
struct WindowDialogs {
    std::function<void(const QString&)> message;     // modal box, one OK button
    std::function<void(const QString&)> information; // the About box
    // each file dialog titled with its action's words, in the interface's language
    std::function<QString(const QString& title, const QString& dir, const QString& filter)>
        saveFileName;                                          // "" on cancel
    std::function<QString(const QString& title)> chooseFolder; // "Other folder…": a folder, "" on cancel
    // files to open, chosen in `dir` among those `filter` shows; none on cancel
    std::function<QStringList(const QString& title, const QString& dir, const QString& filter)> openFileNames;
};

// What every area of the window works with: the form and its frame, the run's session, the way
// to the host, the long actions and the report. The frame owns each of them; an area holds this
// and its own state only.
struct WindowParts {
    QMainWindow& window;
    Ui::TMain& ui;
    voltisk::Session& session;
    const voltisk::Settings& settings;
    WindowDialogs& dialogs;
    HostGate& hosts;
    ActionRunner& actions;
    ReportPane& report;
    LayoutFitting& fitting;
    QLabel& referenceStatus; // the status bar's first panel

    voltisk::Host& host(HostGate::WhileBusy whileBusy = HostGate::WhileBusy::Fault) const {
        return hosts.forControl(whileBusy);
    }
    // Starts `action` on the worker; `done` runs on the window's thread once it has run to its
    // end (not when it was stopped or failed), to take over what it found. False, and nothing
    // started, while another action runs.
    bool startAction(voltisk::Worker::Action action, std::function<void()> done = {}) const;
    bool actionRunning() const;
    // Runs `step` now, or once the action under way has ended, as a click would have waited.
    void afterAction(std::function<void()> step) const;
};
