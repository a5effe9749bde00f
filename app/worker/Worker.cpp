#include "app/worker/Worker.h"

#include "host/ActionHost.h"

#ifdef _WIN32
#define NOUSER // no MessageBox macro over Kind::MessageBox
#include <windows.h>
#else
#include <cerrno>
#include <sys/resource.h>
#include <unistd.h>
#endif

#include <algorithm>

namespace voltisk {

using Kind = WorkerEvent::Kind;

namespace {
// The action's thread yields to the interface thread: on a machine of two cores, busy with a
// verification, the window still answers within a frame (the interface thread sleeps most of the
// time, and wakes to a processor the worker lets go of first).
void yieldToTheInterface() {
#ifdef _WIN32
    SetThreadPriority(GetCurrentThread(), THREAD_PRIORITY_BELOW_NORMAL);
#else
    // Linux gives each thread a nice value of its own, the creator's to begin with
    const auto self = static_cast<id_t>(gettid());
    errno = 0;
    const int nice = getpriority(PRIO_PROCESS, self);
    if (errno == 0) setpriority(PRIO_PROCESS, self, std::min(nice + 5, 19));
#endif
}
} // namespace

class Worker::QueueReport : public Report {
  public:
    explicit QueueReport(Worker& worker) : m_worker(worker) {}
    void appendLine(std::string_view line) override { m_worker.pushLine(line); }
    void setRed(bool red) override { m_worker.push(WorkerEvent(Kind::Red, {}, red ? 1 : 0)); }

  private:
    Worker& m_worker;
};

class Worker::QueueInteraction : public Interaction {
  public:
    explicit QueueInteraction(Worker& worker) : m_worker(worker) {}
    void messageBox(std::string_view text) override {
        m_worker.m_cancel->check(); // a cancelled action asks nothing more
        m_worker.push(WorkerEvent(Kind::MessageBox, std::string(text)));
        m_worker.waitForAnswer();
    }
    void showReportPage() override { m_worker.push(WorkerEvent(Kind::ShowReportPage)); }
    void setProgressMaximum(int maximum) override {
        m_worker.push(WorkerEvent(Kind::ProgressMaximum, {}, maximum));
    }
    void setProgressPosition(int position) override {
        m_worker.push(WorkerEvent(Kind::ProgressPosition, {}, position));
    }
    void progressItem(int index, int count, std::string_view name, ProgressItemKind kind) override {
        WorkerEvent item(Kind::Item, std::string(name), index, count);
        item.itemKind = kind;
        m_worker.push(std::move(item));
    }
    void progressCheck(std::string_view what) override {
        m_worker.push(WorkerEvent(Kind::Check, std::string(what)));
    }

  private:
    Worker& m_worker;
};

Worker::Worker(std::function<void()> wake) : m_wake(std::move(wake)) {}

Worker::~Worker() {
    if (m_thread.joinable()) {
        cancel();
        m_thread.join();
    }
}

void Worker::start(Host& host, Action action) {
    m_cancel = std::make_unique<Cancellation>();
    m_host = std::make_unique<ActionHost>(host, *m_cancel);
    m_events.clear();
    m_waitingForAnswer = false;
    m_thread = std::thread([this, action = std::move(action)] {
        yieldToTheInterface();
        WorkerEvent finished(Kind::Finished);
        try {
            QueueReport report(*this);
            QueueInteraction ui(*this);
            action(*m_host, report, ui);
        } catch (const Cancelled&) {
            finished.outcome = WorkerEvent::Outcome::Cancelled;
        } catch (const std::exception& e) {
            finished.outcome = WorkerEvent::Outcome::Failed;
            finished.failureText = e.what();
        } catch (...) {
            finished.outcome = WorkerEvent::Outcome::Failed;
            finished.failureText = "unknown error";
        }
        push(std::move(finished));
    });
}

void Worker::cancel() {
    if (!m_cancel) return;
    m_cancel->cancel();
    std::lock_guard lock(m_mutex); // a message box wait sees it
    m_answered.notify_all();
}

std::vector<WorkerEvent> Worker::take() {
    std::vector<WorkerEvent> events;
    {
        std::lock_guard lock(m_mutex);
        events.swap(m_events);
    }
    if (!events.empty() && events.back().kind == Kind::Finished) m_thread.join();
    return events;
}

bool Worker::hasEvents() const {
    std::lock_guard lock(m_mutex);
    return !m_events.empty();
}

void Worker::answerMessageBox() {
    std::lock_guard lock(m_mutex);
    m_waitingForAnswer = false;
    m_answered.notify_all();
}

int64_t Worker::filesSeen() const {
    return m_host ? m_host->filesSeen() : 0;
}

void Worker::push(WorkerEvent event) {
    bool first;
    {
        std::lock_guard lock(m_mutex);
        first = m_events.empty();
        if (event.kind == Kind::MessageBox) m_waitingForAnswer = true;
        m_events.push_back(std::move(event));
    }
    if (first && m_wake) m_wake();
}

void Worker::pushLine(std::string_view line) {
    // a few hundred lines an event: the interface thread looks at its clock between events
    constexpr size_t kLinesPerEvent = 256;
    constexpr size_t kBytesPerEvent = 64 * 1024; // unless one line is longer
    constexpr size_t kBytesReserved = 16 * 1024;
    bool first;
    {
        std::lock_guard lock(m_mutex);
        first = m_events.empty();
        if (first || m_events.back().kind != Kind::Lines ||
            m_events.back().lineEnds.size() >= kLinesPerEvent ||
            m_events.back().text.size() + line.size() > kBytesPerEvent) {
            WorkerEvent lines(Kind::Lines);
            lines.text.reserve(std::max(kBytesReserved, line.size()));
            lines.lineEnds.reserve(kLinesPerEvent);
            m_events.push_back(std::move(lines));
        }
        WorkerEvent& last = m_events.back();
        last.text += line;
        last.lineEnds.push_back(static_cast<uint32_t>(last.text.size()));
    }
    if (first && m_wake) m_wake();
}

void Worker::waitForAnswer() {
    std::unique_lock lock(m_mutex);
    m_answered.wait(lock, [this] { return !m_waitingForAnswer || m_cancel->cancelled(); });
    lock.unlock();
    m_cancel->check(); // closed because the action was cancelled
}

} // namespace voltisk
