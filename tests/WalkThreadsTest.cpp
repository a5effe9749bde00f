// The walks of the disks page, the catalogue and the verification spread over threads: what
// they say is what one thread says, a landscape that vanishes under them included, and a stop
// ends every thread at its next call.
#include "host/ActionHost.h"
#include "host/text/Text.h"
#include "host/wine/WinePrefixHost.h"
#include "inventory/measure/Measurement.h"
#include "inventory/measure/TaskPool.h"
#include "landscapes/Catalogue.h"
#include "landscapes/Verification.h"
#include "tests/support/CliRun.h"
#include "tests/support/GeneratedPrefix.h"
#include "tests/support/TestPrefix.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <filesystem>
#include <future>
#include <mutex>
#include <numeric>
#include <thread>

using namespace voltisk;
using namespace voltisk::testing;
namespace fs = std::filesystem;

namespace {

// Answers as many processors as the test asks: the walks spread over that many threads.
class Processors : public ForwardingHost {
  public:
    Processors(Host& inner, int count) : ForwardingHost(inner), m_count(count) {}
    int processors() override { return m_count; }

  private:
    int m_count;
};

// Deletes a folder with everything in it the moment a walk first lists it: a landscape removed
// (or a disk unplugged) while the program walks. The listing that meets it finds nothing, as
// the system's does of a folder that is gone.
class VanishingHost : public ForwardingHost {
  public:
    VanishingHost(Host& inner, std::string folder)
        : ForwardingHost(inner), m_folder(std::move(folder)), m_native(inner.toNativePath(m_folder)) {}
    void enumerate(std::string_view pattern, uint32_t wanted, const EntryVisitor& visit,
                   Detail detail = Detail::Full) override {
        const size_t cut = pattern.find_last_of('\\');
        if (cut != std::string_view::npos && equalsNoCase(pattern.substr(0, cut), m_folder))
            std::call_once(m_once, [&] {
                std::error_code ignored;
                fs::remove_all(m_native, ignored);
                m_vanished = true;
            });
        ForwardingHost::enumerate(pattern, wanted, visit, detail);
    }
    bool vanished() const { return m_vanished; }

  private:
    std::string m_folder;
    fs::path m_native;
    std::once_flag m_once;
    std::atomic<bool> m_vanished{false};
};

using Kind = GeneratedPrefix::Kind;

struct PrefixCase {
    const char* what;
    Kind kind;
    std::vector<std::string> simulator; // the companion's option that picks it
    const char* landscapes;             // the installation's landscapes folder
};
const PrefixCase kPrefixes[] = {
    {"Condor 2 beside Condor 3", Kind::Both, {}, "C:\\Condor2\\Landscapes"},
    {"Condor 3 beside Condor 2", Kind::Both, {"--sim", "3"}, "D:\\Condor3\\Landscapes"},
    {"Condor 3 alone", Kind::Condor3Alone, {}, "C:\\Condor3\\Landscapes"},
    {"corner cases", Kind::Edges, {}, "C:\\Program Files\\Condor2\\Landscapes"},
};

std::vector<std::string> with(std::vector<std::string> first, const std::vector<std::string>& then) {
    first.insert(first.end(), then.begin(), then.end());
    return first;
}

// The landscape folders of an installation, in the listing's order.
std::vector<std::string> landscapeFolders(Host& host, const std::string& landscapes) {
    std::vector<std::string> names;
    host.enumerate(landscapes + "\\*", attr::AllSpecialKinds, [&](const DirEntry& e) {
        if (isVisibleSubdirectory(e)) names.push_back(e.name);
    });
    return names;
}

} // namespace

TEST(WalkThreads, EveryCommandSaysWithEightThreadsWhatOneSays) {
    const std::vector<std::vector<std::string>> commands = {
        {"--lang", "EN", "landscapes"},
        {"--json", "landscapes"},
        {"--lang", "FR", "disks"},
        {"--json", "disks"},
        {"--lang", "EN", "verify", "--level", "1", "--all"},
        {"--lang", "FR", "verify", "--level", "2", "--all"},
        {"--lang", "EN", "verify", "--level", "3", "--content", "--all"},
        {"--json", "verify", "--level", "3", "--all"},
    };
    for (const PrefixCase& p : kPrefixes) {
        GeneratedPrefix prefix(p.kind);
        for (const auto& command : commands) {
            const std::vector<std::string> args = with(p.simulator, command);
            SCOPED_TRACE(std::string(p.what) + ": " + joinLines(args));
            Processors one(*prefix.host, 1), eight(*prefix.host, 8);
            const Outcome alone = runOn(one, args);
            const Outcome spread = runOn(eight, args);
            EXPECT_EQ(spread.status, alone.status);
            EXPECT_EQ(spread.out, alone.out);
            EXPECT_EQ(spread.err, alone.err);
            EXPECT_FALSE(alone.out.empty()) << "the command said something to compare:\n" << alone.err;
        }
    }
}

// The second landscape of each installation is deleted as the walk reaches it: both thread counts
// find it gone at the same point, and say so in the same words.
TEST(WalkThreads, ALandscapeThatVanishesMidWalkIsSaidAlikeWithOneAndEightThreads) {
    const std::vector<std::vector<std::string>> commands = {
        {"--lang", "EN", "landscapes"},
        {"--lang", "EN", "disks"},
        {"--lang", "EN", "verify", "--level", "3", "--all"},
    };
    for (const PrefixCase& p : kPrefixes) {
        for (const auto& command : commands) {
            const std::vector<std::string> args = with(p.simulator, command);
            SCOPED_TRACE(std::string(p.what) + ": " + joinLines(args));
            Outcome outcomes[2];
            std::string gone;
            for (int k = 0; k < 2; ++k) {
                GeneratedPrefix prefix(p.kind); // each run on its own copy: the folder goes for good
                const std::vector<std::string> names = landscapeFolders(*prefix.host, p.landscapes);
                ASSERT_GE(names.size(), 2u);
                gone = names[1];
                VanishingHost vanishing(*prefix.host, std::string(p.landscapes) + "\\" + gone);
                Processors threads(vanishing, k == 0 ? 1 : 8);
                outcomes[k] = runOn(threads, args);
                EXPECT_TRUE(vanishing.vanished()) << "the walk reached " << gone;
            }
            EXPECT_EQ(outcomes[1].status, outcomes[0].status);
            EXPECT_EQ(outcomes[1].out, outcomes[0].out);
            EXPECT_EQ(outcomes[1].err, outcomes[0].err);
            // the catalogue lists what is there once the sizes are measured: no row for it; the
            // verification of the rows ticked before says what it finds of it
            if (command.back() == "landscapes") EXPECT_FALSE(outcomes[0].has(gone)) << outcomes[0].out;
            if (command.back() == "--all") EXPECT_TRUE(outcomes[0].has(gone)) << outcomes[0].out;
        }
    }
}

// Sizes measured over eight threads are those of one thread, for trees with links back up,
// hidden and dot-named folders, a known subtree, and trees of many small folders.
TEST(WalkThreads, TreesMeasureTheSameOverEightThreads) {
    TestPrefix p;
    auto& b = p.build();
    for (int t = 0; t < 6; ++t)
        for (int d = 0; d < 12; ++d)
            for (int f = 0; f <= d % 4; ++f)
                b.file("C:\\T" + std::to_string(t) + "\\d" + std::to_string(d) + "\\e\\f" + std::to_string(f),
                       std::string(static_cast<size_t>(t * 100 + d * 10 + f + 1), 'x'));
    b.file("C:\\T1\\.cache\\big", std::string(5000, 'c'));
    b.file("C:\\T2\\hidden\\big", std::string(7000, 'h'));
    b.dosAttributes("C:\\T2\\hidden", attr::Hidden);
    b.linkDir("C:\\T3\\d0\\up", "C:\\T3");        // a loop: listed once, not followed
    b.linkDir("C:\\T4\\elsewhere", "C:\\T5\\d1"); // another tree's folder: measured again
    std::vector<std::string> roots;
    for (int t = 0; t < 6; ++t)
        roots.push_back("C:\\T" + std::to_string(t));
    roots.push_back("C:\\Nowhere");
    const std::map<std::string, int64_t> known{{"C:\\T0\\d3\\", 123456}};

    Processors one(p.host(), 1);
    for (const TreeRules& rules :
         {TreeRules{.find = true, .whole = false}, TreeRules{.find = true, .whole = true},
          TreeRules{.find = false, .whole = true, .known = &known}}) {
        SCOPED_TRACE(std::to_string(rules.find) + std::to_string(rules.whole) + (rules.known ? "known" : ""));
        TaskPool alone(1), spread(8);
        std::vector<size_t> reachedAlone, reachedSpread;
        const std::vector<TreeSizes> a =
            measureTrees(p.host(), alone, roots, rules, [&](size_t n) { reachedAlone.push_back(n); });
        const std::vector<TreeSizes> s =
            measureTrees(p.host(), spread, roots, rules, [&](size_t n) { reachedSpread.push_back(n); });
        ASSERT_EQ(a.size(), roots.size());
        ASSERT_EQ(s.size(), roots.size());
        for (size_t k = 0; k < roots.size(); ++k) {
            EXPECT_EQ(s[k].find, a[k].find) << roots[k];
            EXPECT_EQ(s[k].whole, a[k].whole) << roots[k];
            // each alone, by the rules as one walk of one tree gives them
            int64_t find = 0;
            Find(one, roots[k], find);
            if (rules.find) EXPECT_EQ(a[k].find, find) << roots[k];
            if (rules.whole)
                EXPECT_EQ(a[k].whole, rules.known ? GetDirSize(one, roots[k], true, known)
                                                  : GetDirSize(one, roots[k], true))
                    << roots[k];
        }
        EXPECT_GT(a[0].find + a[0].whole, 0);
        // how far the walk has come: from 0 up to every tree, never back
        for (const auto* reached : {&reachedAlone, &reachedSpread}) {
            ASSERT_FALSE(reached->empty());
            EXPECT_EQ(reached->front(), 0u);
            EXPECT_EQ(reached->back(), roots.size());
            EXPECT_TRUE(std::is_sorted(reached->begin(), reached->end()));
        }
        std::vector<size_t> everyStep(roots.size() + 1);
        std::iota(everyStep.begin(), everyStep.end(), size_t{0});
        EXPECT_EQ(reachedAlone, everyStep) << "one thread ends the trees one after the other";
    }
}

namespace {
// Lets the first `free` listings through; every later one waits, before the system is asked,
// until the gate opens. The listings asked of the system are counted.
class GatedHost : public ForwardingHost {
  public:
    GatedHost(Host& inner, int free) : ForwardingHost(inner), m_free(free) {}
    void enumerate(std::string_view pattern, uint32_t wanted, const EntryVisitor& visit,
                   Detail detail = Detail::Full) override {
        {
            std::unique_lock lock(m_mutex);
            if (++m_started > m_free) {
                ++m_waiting;
                m_changed.notify_all();
                m_changed.wait(lock, [&] { return m_open; });
                --m_waiting;
            }
        }
        ForwardingHost::enumerate(pattern, wanted, visit, detail);
    }
    // Waits until `count` listings wait at the gate; false when they did not within a bound
    // far beyond any machine's (a test that fails, not one that is slow).
    bool waitUntilWaiting(int count) {
        std::unique_lock lock(m_mutex);
        return m_changed.wait_for(lock, std::chrono::seconds(60), [&] { return m_waiting >= count; });
    }
    void open() {
        {
            std::lock_guard lock(m_mutex);
            m_open = true;
        }
        m_changed.notify_all();
    }
    int started() {
        std::lock_guard lock(m_mutex);
        return m_started;
    }
    int processors() override { return 8; }

  private:
    const int m_free;
    std::mutex m_mutex;
    std::condition_variable m_changed;
    int m_started = 0, m_waiting = 0;
    bool m_open = false;
};
} // namespace

// The pilot stops a walk of some three hundred folders while every one of its eight threads is
// inside a listing: each thread ends at its next call, and no folder is listed after the stop
// but those already under way.
TEST(WalkThreads, CancelEndsEveryThreadWithinTheFolderItIsListing) {
    TestPrefix p;
    auto& b = p.build();
    for (int t = 0; t < 10; ++t)
        for (int d = 0; d < 30; ++d)
            b.file("C:\\Many\\T" + std::to_string(t) + "\\d" + std::to_string(d) + "\\f", "bytes");
    std::vector<std::string> roots;
    for (int t = 0; t < 10; ++t)
        roots.push_back("C:\\Many\\T" + std::to_string(t));
    // and an installation of 30 landscapes of a few folders each
    b.setString(RegRoot::CurrentUser, "Software\\Condor2", "InstallDir", "C:\\Condor2");
    std::vector<VerifyRow> rows;
    for (int n = 0; n < 30; ++n) {
        const std::string name = "L" + std::to_string(n);
        for (const char* sub : {"Airports", "Textures", "ForestMaps", "HeightMaps", "World\\Objects"})
            b.file("C:\\Condor2\\Landscapes\\" + name + "\\" + sub + "\\f", "bytes");
        rows.push_back({true, name});
    }
    Session session;
    session.InstallDir = "C:\\Condor2";
    session.DetailLevel = 3;
    struct Silent : Interaction {
        void messageBox(std::string_view) override {}
    } ui;
    LinesReport report;

    struct Case {
        const char* what;
        std::function<void(Host&)> walk;
    } cases[] = {
        {"trees",
         [&](Host& host) {
             TaskPool pool(walkThreads(host));
             (void)measureTrees(host, pool, roots, {.find = true, .whole = true});
         }},
        {"catalogue", [&](Host& host) { (void)listLandscapes(host, session, ui); }},
        {"verification", [&](Host& host) { verifyLandscapes(host, session, report, ui, rows); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        GatedHost gate(p.host(), 12);
        Cancellation stop;
        ActionHost action(gate, stop);
        auto walked = std::async(std::launch::async, [&] {
            try {
                c.walk(action);
            } catch (const Cancelled&) {
                return true;
            }
            return false;
        });
        ASSERT_TRUE(gate.waitUntilWaiting(8)) << "every thread reached a listing";
        const int before = gate.started();
        stop.cancel();
        gate.open();
        EXPECT_TRUE(walked.get()) << "the walk ended stopped";
        EXPECT_EQ(gate.started(), before) << "no listing began after the stop";
        EXPECT_LE(before, 12 + 8) << "at most one listing a thread beyond the free ones";
    }
}

TEST(TaskPool, TasksAddTasksAFailureStopsTheRunAndTheCallerHearsOfTheProgress) {
    for (int threads : {1, 2, 8}) {
        SCOPED_TRACE(threads);
        // a tree of tasks, each adding two until depth 10: 2047 tasks
        {
            TaskPool pool(threads);
            std::atomic<int> ran{0};
            std::function<void(int)> node = [&](int depth) {
                ++ran;
                if (depth < 10)
                    for (int k = 0; k < 2; ++k)
                        pool.add([&, depth] { node(depth + 1); });
            };
            pool.add([&] { node(0); });
            const std::thread::id caller = std::this_thread::get_id();
            bool elsewhere = false;
            int told = 0;
            pool.run([&] {
                ++told;
                elsewhere |= std::this_thread::get_id() != caller;
            });
            EXPECT_EQ(ran.load(), 2047);
            EXPECT_GT(told, 0);
            EXPECT_FALSE(elsewhere) << "`between` runs on the calling thread alone";
        }
        // the first failure is the run's, and no task is taken after it
        {
            TaskPool pool(threads);
            std::atomic<int> ranAfter{0};
            pool.add([] { throw std::runtime_error("first"); });
            for (int k = 0; k < 100; ++k)
                pool.addAfterAll([&] { ++ranAfter; });
            EXPECT_THROW(pool.run(), std::runtime_error);
            // one thread takes the failing task first and no other after it (with more, the
            // others may have taken them all meanwhile)
            if (threads == 1) EXPECT_EQ(ranAfter.load(), 0) << "the waiting tasks were dropped";
            // the pool is usable again
            bool ran = false;
            pool.add([&] { ran = true; });
            pool.run();
            EXPECT_TRUE(ran);
        }
        // `between` may add work, which the run then does
        {
            TaskPool pool(threads);
            std::atomic<int> ran{0};
            int added = 0;
            pool.add([&] { ++ran; });
            pool.run([&] {
                if (added < 5) {
                    ++added;
                    pool.addAfterAll([&] { ++ran; });
                }
            });
            EXPECT_EQ(ran.load(), 6);
        }
    }
    // one thread: the last added is taken first, unless it was added after all
    TaskPool pool(1);
    std::string order;
    pool.add([&] { order += 'a'; });
    pool.add([&] { order += 'b'; });
    pool.addAfterAll([&] { order += 'c'; });
    pool.run();
    EXPECT_EQ(order, "bac");
}

TEST(TaskPool, AThreadCountIsTheProcessorsBounded) {
    TestPrefix p;
    struct Case {
        int processors, threads;
    } cases[] = {{1, 1}, {0, 1}, {-3, 1}, {4, 4}, {8, 8}, {64, kMostWalkThreads}};
    for (const Case& c : cases) {
        Processors host(p.host(), c.processors);
        EXPECT_EQ(walkThreads(host), c.threads) << c.processors;
    }
    EXPECT_GE(p.host().processors(), 1) << "the machine's own";
}
