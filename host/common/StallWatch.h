#pragma once

#include <chrono>
#include <cstdint>

namespace voltisk {

// Whether a transfer has waited too long for its next byte: it is looked at now and then with
// the bytes moved so far, and has run out once `limit` has passed since they last grew (or since
// it began). A server that sends a byte every few seconds never runs it out, however slow.
class StallWatch {
  public:
    using Clock = std::chrono::steady_clock;
    StallWatch(Clock::duration limit, Clock::time_point start) : m_limit(limit), m_since(start) {}

    bool ranOut(uint64_t moved, Clock::time_point now) {
        if (moved != m_moved) {
            m_moved = moved;
            m_since = now;
        }
        m_ranOut = m_ranOut || now - m_since >= m_limit;
        return m_ranOut;
    }
    bool ranOut() const { return m_ranOut; }

  private:
    Clock::duration m_limit;
    Clock::time_point m_since;
    uint64_t m_moved = 0;
    bool m_ranOut = false;
};

} // namespace voltisk
