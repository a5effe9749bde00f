#pragma once

#include <condition_variable>
#include <cstddef>
#include <deque>
#include <exception>
#include <functional>
#include <mutex>
#include <vector>

namespace voltisk {

class Host; // host/Host.h

// The most threads one walk spreads over: beyond it a walk of a local disk gains nothing (the
// file system's own locks are then what it waits on) and each thread still costs its stack.
inline constexpr int kMostWalkThreads = 8;

// How many threads a walk takes: the processors this process may run on (a `taskset` or an
// affinity mask counts), at most kMostWalkThreads; one where there is one.
int walkThreads(Host& host);

// Runs tasks over a few threads, the calling one among them: what the walks use to list many
// folders at once. A task may add tasks; the last added is the first taken, so that a walk
// goes depth first and the waiting tasks stay few (a folder's subfolders, not the whole tree),
// unless it is added after all.
//
// A task that throws (Cancelled once the pilot stops the action) stops the run: no thread takes
// another task, those under way end (an action's host throws on their next call), and run()
// rethrows the first exception on the calling thread once every thread has stopped. Nothing of
// the pool outlives run().
class TaskPool {
  public:
    using Task = std::function<void()>;

    explicit TaskPool(int threads) : m_threads(threads < 1 ? 1 : threads) {}
    TaskPool(const TaskPool&) = delete;
    TaskPool& operator=(const TaskPool&) = delete;

    int threads() const { return m_threads; }
    // From any thread, before run() or from a task: taken before the tasks waiting now.
    void add(Task task);
    // The same, taken after every task waiting now: for work to be done in turn.
    void addAfterAll(Task task);
    // Runs every task added, and those they add, until none is left. `between` is called on the
    // calling thread alone, after each task it ran and whenever another thread ended one while
    // it waited: where the caller says how far the work has come, and may add tasks (the run
    // ends once a call of it has added none and nothing is under way).
    void run(const std::function<void()>& between = {});

  private:
    void put(Task task, bool last);
    void work(bool caller, const std::function<void()>* between);

    int m_threads;
    std::mutex m_mutex;
    std::condition_variable m_changed;
    std::deque<Task> m_tasks;
    int m_running = 0;       // tasks under way
    size_t m_ended = 0;      // tasks ended, for the caller's `between`
    bool m_finished = false; // the caller saw nothing left to do: the other threads end
    std::exception_ptr m_failure;
};

} // namespace voltisk
