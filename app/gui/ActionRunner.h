#pragma once

#include "app/gui/ReportPane.h"
#include "app/model/Interaction.h"
#include "app/model/Progress.h"
#include "app/worker/Worker.h"

#include <QElapsedTimer>
#include <QObject>
#include <QPointer>

#include <deque>
#include <functional>
#include <memory>
#include <vector>

class QLabel;
class QStatusBar;
class QTimer;
class QToolButton;

// Runs the window's long actions on the worker, one at a time, and shows them: their report
// lines a frame at a time, their message boxes, the progress text and Cancel in the status bar,
// the controls that must wait disabled meanwhile and the busy cursor. When an action has ended
// it says so in the report (stopped, failed) and hands over to `done` only when it ran to its
// end.
class ActionRunner : public QObject {
    Q_OBJECT
  public:
    // What the runner shows an action in.
    struct Screen {
        ReportPane* pane = nullptr;
        voltisk::Interaction* interaction = nullptr; // the report page, the progress bar
        std::function<void(const QString&)> message; // a modal box with one OK button
        std::function<bool()> french;                // the interface language now
        // The controls that would start another action, reach the host or change what the
        // action reads: disabled while it runs, each given back the state it had.
        std::function<std::vector<QObject*>()> controls;
        QLabel* hiddenMeanwhile = nullptr; // a status panel that gives its room to the progress
    };

    // The progress text and Cancel are added to `statusBar`; Escape on `window` cancels too.
    ActionRunner(Screen screen, QStatusBar* statusBar, QWidget* window);
    ~ActionRunner() override;

    // Starts `action` on `host`. False, and nothing started, while another action runs.
    bool start(voltisk::Host& host, voltisk::Worker::Action action, std::function<void()> done = {});
    // From start() until every event of the action has been shown and its end handled.
    bool running() const { return m_worker->running() || !m_backlog.empty(); }
    // The action stops at its next file; its report line follows when it has ended.
    void cancel();
    // Runs `step` now when no action runs, else once the one under way (and any started before
    // the step's turn) has ended: what a click would have waited for, without waiting here.
    // Steps run in the order given.
    void afterEnd(std::function<void()> step);
    // Lets the window work until the action under way has ended (tools and tests only).
    void waitForEnd();
    // Each start() returns only once its action has ended (tools and tests read the result).
    void setWaitForActions(bool wait) { m_waitForActions = wait; }

  signals:
    // An action has begun.
    void started();
    // An action has ended, after its `done` and before the steps waiting for it.
    void ended();

  private:
    Q_INVOKABLE void pumpSoon();
    void pump();
    void apply(voltisk::WorkerEvent& event);
    void end(const voltisk::WorkerEvent& finished);
    void setControlsEnabled(bool enabled);
    void runWaitingSteps();

    Screen m_screen;
    std::unique_ptr<voltisk::Worker> m_worker;
    std::deque<voltisk::WorkerEvent> m_backlog; // taken from the worker, not shown yet
    std::function<void()> m_done;
    std::deque<std::function<void()>> m_afterEnd; // steps waiting for the action's end
    QTimer* m_pumpTimer = nullptr;                // runs only while an action does
    QTimer* m_sliceTimer = nullptr;               // the next slice of what waits
    QElapsedTimer m_lastPump;
    QElapsedTimer m_lastFlush; // when the pane last showed what came
    QElapsedTimer m_lastProgressText;
    bool m_pumping = false; // a message box of the action is open
    bool m_waitForActions = false;
    voltisk::ProgressState m_progress;
    QWidget* m_progressHolder = nullptr; // the label's place in the status bar
    QLabel* m_progressLabel = nullptr;
    QToolButton* m_cancelButton = nullptr;
    std::vector<std::pair<QPointer<QObject>, bool>> m_disabled; // and whether each was enabled
};
