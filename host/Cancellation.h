#pragma once

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>

namespace voltisk {

// Thrown by the host calls of an action that has been cancelled. Deliberately not a
// std::exception: no handler written for a failure (FileError, RegistryError, ...) may take it
// for one and carry on.
struct Cancelled {};

// Set from the interface thread to stop the action under way; the action sees it at its next
// host call (ActionHost), a pause or a network wait ends at once.
class Cancellation {
  public:
    void cancel() {
        {
            std::lock_guard lock(m_mutex);
            m_cancelled.store(true);
        }
        m_wake.notify_all();
    }
    bool cancelled() const { return m_cancelled.load(); }
    void check() const {
        if (cancelled()) throw Cancelled{};
    }
    // Waits `milliseconds`, or less when cancelled meanwhile; then throws Cancelled if it was.
    void sleep(int milliseconds) const {
        std::unique_lock lock(m_mutex);
        m_wake.wait_for(lock, std::chrono::milliseconds(milliseconds), [this] { return m_cancelled.load(); });
        lock.unlock();
        check();
    }

  private:
    std::atomic<bool> m_cancelled{false};
    mutable std::mutex m_mutex;
    mutable std::condition_variable m_wake;
};

} // namespace voltisk
