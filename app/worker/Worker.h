#pragma once

#include "app/model/Interaction.h"
#include "app/model/Report.h"
#include "host/HostTypes.h"

#include <condition_variable>
#include <cstdint>
#include <exception>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

namespace voltisk {

class ActionHost;   // host/ActionHost.h
class Cancellation; // host/Cancellation.h
class Host;         // host/Host.h

// What an action running on the worker asked of the interface, in the order it asked.
struct WorkerEvent {
    enum class Kind {
        Lines,            // text: report lines one after the other, each ending where lineEnds says
        Red,              // number: 1 red from here on, 0 plain
        ShowReportPage,   //
        ProgressMaximum,  // number
        ProgressPosition, // number
        Item,             // number of count, text: the item under way (number 0: none)
        Check,            // text: what is being done to it
        MessageBox,       // text; the action waits until answerMessageBox()
        Finished,         // outcome (and failure)
    };
    enum class Outcome { Done, Cancelled, Failed };
    explicit WorkerEvent(Kind k, std::string t = {}, int n = 0, int c = 0)
        : kind(k), text(std::move(t)), number(n), count(c) {}
    Kind kind;
    std::string text;
    int number = 0;
    int count = 0;
    Outcome outcome = Outcome::Done;
    std::vector<uint32_t> lineEnds;                          // for Kind::Lines: where in text each line ends
    std::string failureText;                                 // what ended the action, for Outcome::Failed
    ProgressItemKind itemKind = ProgressItemKind::Landscape; // for Kind::Item

    // The lines of a Lines event, in order.
    template <class Each> void forEachLine(Each&& each) const {
        uint32_t start = 0;
        for (uint32_t end : lineEnds) {
            each(std::string_view(text).substr(start, end - start));
            start = end;
        }
    }
};

// Runs one action at a time on a thread of its own, so that the interface thread stays free
// to answer. The action reaches the host through an ActionHost (cancellable, counting files)
// and the interface through a report and an interaction that queue what they are asked; the
// interface thread takes the queue (take()) and shows it. Nothing else is shared: whatever
// else the action fills is read by the interface thread only after the Finished event.
class Worker {
  public:
    using Action = std::function<void(Host& host, Report& report, Interaction& ui)>;

    // `wake` is called on the worker's thread whenever events wait to be taken and none did
    // before: the interface thread should then take them soon.
    explicit Worker(std::function<void()> wake = {});
    // Cancels what runs and waits for it to end.
    ~Worker();
    Worker(const Worker&) = delete;
    Worker& operator=(const Worker&) = delete;

    // Starts `action` on `host`. An action must not be under way (see running()).
    void start(Host& host, Action action);
    // From start() until the Finished event has been taken and the thread joined.
    bool running() const { return m_thread.joinable(); }
    // The action stops at its next host call (a message box it waits on is answered).
    void cancel();
    // The events since the last call, in order. After Finished, the thread has been joined.
    std::vector<WorkerEvent> take();
    // Whether events wait to be taken.
    bool hasEvents() const;
    // The message box of the last MessageBox event has been closed.
    void answerMessageBox();
    // Files the action's walks have delivered so far.
    int64_t filesSeen() const;

  private:
    class QueueReport;
    class QueueInteraction;
    void push(WorkerEvent event);
    // A report line: added to the Lines event at the queue's end while it has room, so that a
    // long report crosses over in few events and allocations.
    void pushLine(std::string_view line);
    void waitForAnswer();

    std::function<void()> m_wake;
    std::thread m_thread;
    std::unique_ptr<Cancellation> m_cancel;
    std::unique_ptr<ActionHost> m_host;
    mutable std::mutex m_mutex;
    std::condition_variable m_answered;
    std::vector<WorkerEvent> m_events; // guarded by m_mutex
    bool m_waitingForAnswer = false;   // guarded by m_mutex
};

} // namespace voltisk
