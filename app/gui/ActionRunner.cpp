#include "app/gui/ActionRunner.h"

#include "app/gui/QtText.h"

#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QShortcut>
#include <QStatusBar>
#include <QTimer>
#include <QToolButton>

#include <optional>

using namespace voltisk;

namespace {
// The pane repaints at most once a frame, the progress text ten times a second.
constexpr int kFrameMs = 16;
constexpr int kProgressMs = 100;
// A verification can write millions of report lines a second. They are taken in slices of a few
// milliseconds, the window answering what came meanwhile between two slices, and shown once a
// frame; the action ends when all of them are.
constexpr int kLinesPerBatch = 500; // between two looks at the clock
constexpr int kSliceMs = 4;

// The progress text's place in the status bar: a label asks its parent's layout for a new layout
// each time its text changes, which in the status bar lays out the whole window again, ten times
// a second while an action runs. Here the label lies in a widget without a layout that only
// stretches it over its own size, so that a new text costs a repaint of the label alone.
class ProgressHolder : public QWidget {
  public:
    explicit ProgressHolder(QWidget* parent) : QWidget(parent), m_label(new QLabel(this)) {}
    QLabel* label() const { return m_label; }
    QSize sizeHint() const override { return {1, m_label->sizeHint().height()}; }
    QSize minimumSizeHint() const override { return sizeHint(); }

  protected:
    void resizeEvent(QResizeEvent*) override { m_label->setGeometry(rect()); }

  private:
    QLabel* m_label;
};
} // namespace

ActionRunner::ActionRunner(Screen screen, QStatusBar* statusBar, QWidget* window)
    : QObject(window), m_screen(std::move(screen)) {
    // the worker's thread only asks Qt to call pumpSoon here; nothing of its own crosses over
    m_worker = std::make_unique<Worker>(
        [this] { QMetaObject::invokeMethod(this, "pumpSoon", Qt::QueuedConnection); });
    m_pumpTimer = new QTimer(this);
    m_pumpTimer->setInterval(kFrameMs);
    connect(m_pumpTimer, &QTimer::timeout, this, &ActionRunner::pump);
    m_sliceTimer = new QTimer(this);
    m_sliceTimer->setSingleShot(true);
    m_sliceTimer->setInterval(0);
    connect(m_sliceTimer, &QTimer::timeout, this, &ActionRunner::pump);
    // what a long action is doing, and the button that stops it: shown while one runs
    auto* holder = new ProgressHolder(window);
    m_progressHolder = holder;
    m_progressLabel = holder->label();
    m_progressLabel->setObjectName("ActionProgress");
    m_progressLabel->setMinimumWidth(1); // a long landscape name never widens the window
    holder->hide();
    statusBar->addWidget(holder, 1);
    m_cancelButton = new QToolButton(window);
    m_cancelButton->setObjectName("CancelAction");
    m_cancelButton->setText("Annuler");
    m_cancelButton->setFocusPolicy(Qt::NoFocus);
    m_cancelButton->hide();
    statusBar->addPermanentWidget(m_cancelButton);
    connect(m_cancelButton, &QToolButton::clicked, this, &ActionRunner::cancel);
    auto* escape = new QShortcut(QKeySequence(Qt::Key_Escape), window);
    connect(escape, &QShortcut::activated, this, &ActionRunner::cancel);
}

ActionRunner::~ActionRunner() {
    // the action's thread holds its host and the pane's queue: it ends first
    const bool busy = running();
    m_worker.reset();
    if (busy) QApplication::restoreOverrideCursor();
}

bool ActionRunner::start(Host& host, Worker::Action action, std::function<void()> done) {
    if (running()) return false;
    m_done = std::move(done);
    m_progress = {};
    setControlsEnabled(false);
    QApplication::setOverrideCursor(Qt::BusyCursor);
    m_progressLabel->setText(q(progressText(m_screen.french(), m_progress, 0)));
    m_lastProgressText.start();
    if (m_screen.hiddenMeanwhile) m_screen.hiddenMeanwhile->hide(); // its room goes to the progress text
    m_progressHolder->show();
    m_cancelButton->show();
    m_worker->start(host, std::move(action));
    emit started();
    m_lastPump.start();
    m_lastFlush.start();
    m_pumpTimer->start();
    if (m_waitForActions) waitForEnd();
    return true;
}

void ActionRunner::afterEnd(std::function<void()> step) {
    m_afterEnd.push_back(std::move(step));
    runWaitingSteps();
}

void ActionRunner::runWaitingSteps() {
    // a step may start an action: the next ones wait for that one in turn
    while (!running() && !m_afterEnd.empty()) {
        std::function<void()> step = std::move(m_afterEnd.front());
        m_afterEnd.pop_front();
        step();
    }
}

void ActionRunner::waitForEnd() {
    while (running())
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
}

void ActionRunner::cancel() {
    if (m_worker->running()) m_worker->cancel();
}

void ActionRunner::pumpSoon() {
    // a frame after the last pump at the earliest; the timer comes back for what waits
    if (m_lastPump.elapsed() >= kFrameMs) pump();
}

void ActionRunner::pump() {
    if (m_pumping || !running()) return;
    m_pumping = true;
    m_lastPump.restart();
    std::optional<WorkerEvent> finished;
    QElapsedTimer slice;
    slice.start();
    bool more = true; // what the worker has written so far is not all shown yet
    while (!finished && more) {
        if (m_backlog.empty())
            for (WorkerEvent& event : m_worker->take())
                m_backlog.push_back(std::move(event));
        for (int lines = 0; !m_backlog.empty() && lines < kLinesPerBatch;) {
            WorkerEvent event = std::move(m_backlog.front());
            m_backlog.pop_front();
            if (event.kind == WorkerEvent::Kind::Finished) { // always the last
                finished = std::move(event);
                break;
            }
            if (event.kind == WorkerEvent::Kind::Lines) lines += static_cast<int>(event.lineEnds.size());
            apply(event);
        }
        more = !m_backlog.empty() || m_worker->hasEvents();
        if (more && slice.elapsed() >= kSliceMs) break;
    }
    // the pane is laid out and painted once a frame at most, and at the end
    if (finished || !more || m_lastFlush.elapsed() >= kFrameMs) {
        m_screen.pane->flush();
        m_lastFlush.restart();
    }
    // a status text changes ten times a second at most: every change costs a layout and a paint
    if (running() && m_lastProgressText.elapsed() >= kProgressMs) {
        m_lastProgressText.restart();
        m_progressLabel->setText(q(progressText(m_screen.french(), m_progress, m_worker->filesSeen())));
    }
    m_pumping = false;
    // the action's end, after this pump is done with the pane
    if (finished) end(*finished);
    // what is left waits for the events that came meanwhile (input, paints), not for a frame:
    // a timer of no delay fires once the event loop has looked at them
    else if (more)
        m_sliceTimer->start();
}

void ActionRunner::apply(WorkerEvent& event) {
    using Kind = WorkerEvent::Kind;
    switch (event.kind) {
    case Kind::Lines:
        event.forEachLine([this](std::string_view line) { m_screen.pane->appendLine(line); });
        break;
    case Kind::Red:
        m_screen.pane->setRed(event.number != 0);
        break;
    case Kind::ShowReportPage:
        m_screen.interaction->showReportPage();
        break;
    case Kind::ProgressMaximum:
        m_screen.interaction->setProgressMaximum(event.number);
        break;
    case Kind::ProgressPosition:
        m_screen.interaction->setProgressPosition(event.number);
        break;
    case Kind::Item:
        m_progress = {event.number, event.count, event.text, {}, event.itemKind};
        break;
    case Kind::Check:
        m_progress.check = event.text;
        break;
    case Kind::MessageBox: {
        m_screen.pane->flush(); // what came before the box is shown with it
        // the action waits for the pilot meanwhile: nothing runs, nothing is there to stop
        m_progressHolder->hide();
        m_cancelButton->hide();
        m_screen.message(q(event.text));
        m_progressHolder->show();
        m_cancelButton->show();
        m_worker->answerMessageBox();
        break;
    }
    case Kind::Finished:
        break;
    }
}

void ActionRunner::end(const WorkerEvent& finished) {
    m_pumpTimer->stop();
    m_progressHolder->hide();
    m_progressLabel->clear(); // nothing of this action is left to read
    m_cancelButton->hide();
    if (m_screen.hiddenMeanwhile) m_screen.hiddenMeanwhile->show();
    QApplication::restoreOverrideCursor();
    setControlsEnabled(true);
    if (finished.outcome == WorkerEvent::Outcome::Cancelled) {
        m_screen.pane->appendLine(interruptedLine(m_screen.french()));
        m_screen.pane->flush();
    }
    if (finished.outcome == WorkerEvent::Outcome::Failed) {
        // the window stays as it was before the action, and says what stopped it
        const std::string line = failedLine(m_screen.french(), finished.failureText);
        m_screen.pane->appendLine(line);
        m_screen.pane->flush();
        m_screen.message(q(line));
    }
    // what the action found is taken over only when it ran to its end
    if (auto done = std::exchange(m_done, nullptr); done && finished.outcome == WorkerEvent::Outcome::Done)
        done();
    emit ended();
    runWaitingSteps();
}

void ActionRunner::setControlsEnabled(bool enabled) {
    if (!enabled) {
        m_disabled.clear();
        for (QObject* object : m_screen.controls()) {
            if (auto* w = qobject_cast<QWidget*>(object)) {
                m_disabled.emplace_back(object, w->isEnabled());
                w->setEnabled(false);
            } else if (auto* a = qobject_cast<QAction*>(object)) {
                m_disabled.emplace_back(object, a->isEnabled());
                a->setEnabled(false);
            }
        }
        return;
    }
    for (auto& [object, wasEnabled] : m_disabled) {
        if (auto* w = qobject_cast<QWidget*>(object.data()))
            w->setEnabled(wasEnabled);
        else if (auto* a = qobject_cast<QAction*>(object.data()))
            a->setEnabled(wasEnabled);
    }
    m_disabled.clear();
}
