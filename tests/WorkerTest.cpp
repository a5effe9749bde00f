// The worker that runs long actions off the interface thread, and the host that cancels them.
#include "app/worker/Worker.h"
#include "tests/support/BlockingHost.h"
#include "tests/support/TestPrefix.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <condition_variable>
#include <future>
#include <mutex>
#include <stdexcept>
#ifndef _WIN32
#include <sys/resource.h>
#include <unistd.h>
#endif

using namespace voltisk;
using namespace voltisk::testing;
using Kind = WorkerEvent::Kind;
using Outcome = WorkerEvent::Outcome;

namespace {

// Takes events as an interface thread would: woken by the worker, never by polling a clock.
class Taker {
  public:
    // The worker gets a callback that leads to wake(), so a Taker learns of new events without
    // asking for them; the events themselves stay with the worker until take() is called.
    Taker() : worker([this] { wake(); }) {}
    void wake() {
        std::lock_guard lock(m_mutex);
        // The wake is counted, not just signalled: one that comes before the taker waits would
        // otherwise be lost, and the taker would sleep on.
        ++m_wakes;
        m_changed.notify_all();
    }
    // Every event up to and including Finished (message boxes answered), in order.
    std::vector<WorkerEvent> untilFinished() {
        std::vector<WorkerEvent> all;
        for (;;) {
            // Several wakes may have been folded into one, so each round goes through the whole
            // batch that take() gives. An empty batch does no harm, the loop just waits again.
            waitForWake();
            for (WorkerEvent& e : worker.take()) {
                // Both flags are read before the event is moved into the list, since e must not be
                // relied on afterwards.
                const bool box = e.kind == Kind::MessageBox, last = e.kind == Kind::Finished;
                all.push_back(std::move(e));
                // The action stands still inside messageBox() until this answer; without it
                // Finished would not come and the loop would not end.
                if (box) worker.answerMessageBox();
                if (last) return all;
            }
        }
    }
    void waitForWake() {
        std::unique_lock lock(m_mutex);
        // The condition is checked before sleeping and after each wakeup, so an earlier wake
        // returns at once and a spurious one is ignored.
        m_changed.wait(lock, [this] { return m_wakes > 0; });
        // Three wakes before this point count as one. A caller must therefore take everything that
        // is there before it waits again.
        m_wakes = 0;
    }

    Worker worker;

  private:
    std::mutex m_mutex;
    std::condition_variable m_changed;
    // Wakes since the last wait, guarded by m_mutex because the worker raises it and the taker
    // resets it.
    int m_wakes = 0;
};

// Lays out f0.dat, f1.dat and so on, plus one folder. A walk over C:\L\* also meets "." and "..",
// so it sees files + 3 entries: 8 for five files.
void landscapeFiles(TestPrefix& p, int files) {
    p.build().standardWindows();
    for (int i = 0; i < files; ++i)
        p.build().file("C:\\L\\f" + std::to_string(i) + ".dat", "x");
    p.build().dir("C:\\L\\sub");
}

} // namespace

TEST(Worker, EventsArriveInOrderAndTheWalksAreCounted) {
    TestPrefix p;
    landscapeFiles(p, 5);
    Taker t;
    t.worker.start(p.host(), [](Host& host, Report& report, Interaction& ui) {
        ui.setProgressMaximum(2);
        ui.progressItem(1, 2, "AA3");
        ui.progressCheck("airports");
        report.setRed(true);
        report.appendLine("red");
        report.setRed(false);
        int seen = 0;
        host.enumerate("C:\\L\\*", attr::AllSpecialKinds, [&](const DirEntry&) { ++seen; });
        report.appendLine(std::to_string(seen));
        ui.showReportPage();
        ui.messageBox("box");
        report.appendLine("after the box");
    });
    // This cannot race with a quick action: the message box holds the action until untilFinished()
    // answers it.
    EXPECT_TRUE(t.worker.running());
    std::vector<WorkerEvent> events = t.untilFinished();
    EXPECT_FALSE(t.worker.running()) << "joined once Finished is taken";
    std::vector<std::string> shown;
    for (const WorkerEvent& e : events) {
        switch (e.kind) {
        case Kind::Lines:
            // One event may hold several lines, so they are unpacked one by one; the list compared
            // below doesn't depend on how they were packed.
            e.forEachLine([&](std::string_view line) { shown.push_back("line " + std::string(line)); });
            break;
        case Kind::Red:
            shown.push_back(e.number ? "red" : "plain");
            break;
        case Kind::ProgressMaximum:
            shown.push_back("max " + std::to_string(e.number));
            break;
        case Kind::Item:
            shown.push_back("item " + std::to_string(e.number) + "/" + std::to_string(e.count) + " " +
                            e.text);
            break;
        case Kind::Check:
            shown.push_back("check " + e.text);
            break;
        case Kind::ShowReportPage:
            shown.push_back("page");
            break;
        case Kind::MessageBox:
            shown.push_back("box " + e.text);
            break;
        case Kind::Finished:
            shown.push_back(e.outcome == Outcome::Done ? "done" : "not done");
            break;
        default:
            // A kind not handled above leaves a mark in the list, so the comparison fails instead
            // of passing over it.
            shown.push_back("?");
        }
    }
    // ".", "..", five files and a folder
    EXPECT_EQ(shown,
              (std::vector<std::string>{"max 2", "item 1/2 AA3", "check airports", "red", "line red", "plain",
                                        "line 8", "page", "box box", "line after the box", "done"}));
    EXPECT_EQ(t.worker.filesSeen(), 5) << "files, not folders";
}

// A long report crosses over packed into few events, every line as it was written: empty lines,
// a line break or NUL inside one, a line longer than an event holds, colour changes between.
TEST(Worker, ManyLinesArriveWholeAndInOrderInFewEvents) {
    TestPrefix p;
    Taker t;
    std::vector<std::string> written;
    // Every seventh line is empty, from 0 to 2996. The special lines below sit at 10, 11 and 2000,
    // none of which is a multiple of seven.
    for (int i = 0; i < 3000; ++i)
        written.push_back(i % 7 == 0 ? std::string() : "line " + std::to_string(i));
    written[10] = "a\nbreak";
    // The length is given because a plain literal would end at the NUL: 3 + 1 + 6 characters make
    // 10.
    written[11] = std::string("nul\0inside", 10);
    written[2000] = std::string(200000, 'x');
    std::promise<void> allWritten;
    t.worker.start(p.host(), [&written, &allWritten](Host&, Report& report, Interaction&) {
        for (size_t i = 0; i < written.size(); ++i) {
            if (i == 1500) report.setRed(true);
            report.appendLine(written[i]);
        }
        allWritten.set_value();
    });
    allWritten.get_future().wait(); // nothing taken meanwhile: every line waits in the queue
    std::vector<std::string> shown;
    int lineEvents = 0, red = -1;
    for (const WorkerEvent& e : t.untilFinished()) {
        // The lines unpacked so far give the place of the change; -1 would mean that no colour
        // event came.
        if (e.kind == Kind::Red) red = static_cast<int>(shown.size());
        if (e.kind != Kind::Lines) continue;
        ++lineEvents;
        e.forEachLine([&](std::string_view line) { shown.emplace_back(line); });
    }
    EXPECT_EQ(shown, written);
    EXPECT_EQ(red, 1500) << "the colour changes between the same two lines";
    // a few hundred lines an event, the long line and the colour change cutting two more
    EXPECT_LE(lineEvents, 3000 / 256 + 4) << "packed, not an event a line";
}

#ifndef _WIN32
TEST(Worker, TheActionYieldsToTheInterfaceThread) {
    TestPrefix p;
    Taker t;
    // On Linux the nice value belongs to each thread, so the thread's id is asked for, not the
    // process's.
    const int caller = ::getpriority(PRIO_PROCESS, static_cast<id_t>(::gettid()));
    int action = caller;
    t.worker.start(p.host(), [&action](Host&, Report&, Interaction&) {
        action = ::getpriority(PRIO_PROCESS, static_cast<id_t>(::gettid()));
    });
    t.untilFinished();
    // Nice values end at 19: a caller at 0 gives 5, one at 17 gives 19 and not 22.
    EXPECT_EQ(action, std::min(caller + 5, 19))
        << "the action's thread runs at a lower priority (a higher nice value)";
    EXPECT_EQ(::getpriority(PRIO_PROCESS, static_cast<id_t>(::gettid())), caller)
        << "the caller's own is kept";
}
#endif

TEST(Worker, CancelStopsAtTheNextHostCall) {
    TestPrefix p;
    landscapeFiles(p, 3);
    BlockingHost blocking(p.host(), "C:\\L");
    Taker t;
    std::vector<std::string> visited; // written on the worker, read after Finished
    t.worker.start(blocking, [&](Host& host, Report& report, Interaction&) {
        report.appendLine("before");
        host.enumerate("C:\\L\\*", attr::AllSpecialKinds,
                       [&](const DirEntry& e) { visited.push_back(e.name); });
        report.appendLine("never written");
    });
    ASSERT_TRUE(blocking.waitUntilBlocked());
    // The cancellation comes before the release, so the walk finds it already set when it goes on.
    // The other way round, it could visit entries first.
    t.worker.cancel();
    blocking.release();
    std::vector<WorkerEvent> events = t.untilFinished();
    // Just the first line and Finished: the line after the walk must not appear.
    ASSERT_EQ(events.size(), 2u);
    EXPECT_EQ(events[0].text, "before");
    EXPECT_EQ(events[1].outcome, Outcome::Cancelled);
    EXPECT_TRUE(visited.empty()) << "the walk ends at the entry it was on";
}

TEST(Worker, CancelEndsAWaitForAMessageBoxAndAPause) {
    TestPrefix p;
    p.build().standardWindows();
    struct Case {
        const char* what;
        std::function<void(Host&, Interaction&)> wait;
    };
    // a pause that a real host would sleep through: the cancellation cuts it short
    p.options().pause = nullptr;
    const Case cases[] = {
        {"message box", [](Host&, Interaction& ui) { ui.messageBox("waits"); }},
        {"pause",
         [](Host& host, Interaction& ui) {
             // This check line is what wakes the taker before the pause begins.
             ui.progressCheck("pausing");
             host.pause(3'600'000);
         }},
    };
    for (const Case& c : cases) {
        // A new Taker for each case, so no wakes or events carry over from the one before.
        Taker t;
        bool after = false;
        t.worker.start(p.host(), [&](Host& host, Report&, Interaction& ui) {
            c.wait(host, ui);
            after = true;
        });
        t.waitForWake(); // the box (or the check line) is there: the action waits
        t.worker.cancel();
        std::vector<WorkerEvent> events;
        // untilFinished() won't do here: it would answer the message box, and the wait would end
        // by the answer instead of the cancellation.
        while (events.empty() || events.back().kind != Kind::Finished) {
            for (WorkerEvent& e : t.worker.take())
                events.push_back(std::move(e));
            // Waits only while Finished is still missing, as no further wake need follow it.
            if (events.empty() || events.back().kind != Kind::Finished) t.waitForWake();
        }
        EXPECT_EQ(events.back().outcome, Outcome::Cancelled) << c.what;
        EXPECT_FALSE(after) << c.what;
    }
}

TEST(Worker, AFailureIsHandedOverAndANewActionCanStart) {
    TestPrefix p;
    p.build().standardWindows();
    Taker t;
    t.worker.start(p.host(), [](Host&, Report&, Interaction&) { throw std::runtime_error("broken"); });
    std::vector<WorkerEvent> events = t.untilFinished();
    ASSERT_EQ(events.back().outcome, Outcome::Failed);
    EXPECT_EQ(events.back().failureText, "broken");

    // The same worker is used again, which is possible because untilFinished() has taken the
    // failed action's Finished.
    t.worker.start(p.host(), [](Host& host, Report& report, Interaction&) {
        report.appendLine(host.fileExists("C:\\windows") ? "yes" : "no");
    });
    events = t.untilFinished();
    // Two events exactly, so nothing of the failed action is left in the queue.
    ASSERT_EQ(events.size(), 2u);
    EXPECT_EQ(events[0].text, "no");
    EXPECT_EQ(events[1].outcome, Outcome::Done);
}
