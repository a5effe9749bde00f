#pragma once

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <initializer_list>
#include <mutex>
#include <optional>
#include <vector>

namespace voltisk {

// Thrown by the host calls of an action that has been cancelled. Deliberately not a
// std::exception: no handler written for a failure (FileError, RegistryError, ...) may take it
// for one and carry on.
struct Cancelled {};

// Set from the interface thread to stop the action under way; the action sees it at its next
// host call (ActionHost), a pause or a network wait ends at once.
class Cancellation {
  public:
    Cancellation() = default;
    // Cancelled as well when one of `watched` is (an action's stop beside a bound of its own),
    // and once `within` has passed from now: a bound on a whole piece of work, pauses and
    // network waits included, that none of its single waits sees.
    explicit Cancellation(std::initializer_list<const Cancellation*> watched,
                          std::optional<std::chrono::steady_clock::duration> within = std::nullopt)
        : m_watched(watched) {
        if (within) m_deadline = std::chrono::steady_clock::now() + *within;
    }
    Cancellation(const Cancellation&) = delete;
    Cancellation& operator=(const Cancellation&) = delete;

    void cancel() {
        {
            std::lock_guard lock(m_mutex);
            m_cancelled.store(true);
        }
        m_wake.notify_all();
    }
    bool cancelled() const {
        if (m_cancelled.load() || timedOut()) return true;
        for (const Cancellation* other : m_watched)
            if (other && other->cancelled()) return true;
        return false;
    }
    // Whether a time bound (this one's or a watched one's) has run out.
    bool timedOut() const {
        if (m_deadline && std::chrono::steady_clock::now() >= *m_deadline) return true;
        for (const Cancellation* other : m_watched)
            if (other && other->timedOut()) return true;
        return false;
    }
    void check() const {
        if (cancelled()) throw Cancelled{};
    }
    // Waits `milliseconds`, or less when cancelled meanwhile; then throws Cancelled if it was.
    // (What it watches is looked at every 50 ms; its own cancel() wakes it at once.)
    void sleep(int milliseconds) const {
        const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(milliseconds);
        std::unique_lock lock(m_mutex);
        while (!cancelled()) {
            const auto now = std::chrono::steady_clock::now();
            if (now >= end) break;
            m_wake.wait_for(
                lock, std::min<std::chrono::steady_clock::duration>(end - now, std::chrono::milliseconds(50)),
                [this] { return m_cancelled.load(); });
        }
        lock.unlock();
        check();
    }

  private:
    std::atomic<bool> m_cancelled{false};
    std::vector<const Cancellation*> m_watched;
    std::optional<std::chrono::steady_clock::time_point> m_deadline;
    mutable std::mutex m_mutex;
    mutable std::condition_variable m_wake;
};

} // namespace voltisk
