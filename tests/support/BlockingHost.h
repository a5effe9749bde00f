#pragma once

#include "host/ForwardingHost.h"

#include <condition_variable>
#include <mutex>
#include <string>

namespace voltisk::testing {

// Stops an action where a test wants to look at it: once armed with blockAt(where), the first
// walk whose pattern holds `where` (or the first runHidden whose parameters hold it) waits at
// its first entry until released. Only that one call waits; everything else goes straight
// through to the real host.
class BlockingHost : public ForwardingHost {
  public:
    explicit BlockingHost(Host& inner, std::string where = {}) : ForwardingHost(inner) {
        if (!where.empty()) blockAt(std::move(where));
    }
    ~BlockingHost() override { release(); }

    void blockAt(std::string where);

    // Waits until a call has reached the gate; false when none did within a generous bound
    // (a test that fails, not one that is slow).
    bool waitUntilBlocked();
    void release();

    void enumerate(std::string_view pattern, uint32_t wanted, const EntryVisitor& visit,
                   Detail detail = Detail::Full) override;
    ProgramRun runHidden(std::string_view program, std::string_view parameters) override;

  private:
    void gate(std::string_view what);

    std::string m_where; // empty: nothing waits
    std::mutex m_mutex;
    std::condition_variable m_changed;
    bool m_blocked = false, m_used = false, m_released = false;
};

} // namespace voltisk::testing
