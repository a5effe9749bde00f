/*
 * A test thread and the thread under test meet through three flags that share one mutex and one
 * condition variable. gate, called from enumerate and runHidden, raises m_blocked and sleeps until
 * release; waitUntilBlocked sleeps until that flag rises. blockAt clears all three flags, so arm
 * before the action starts.
 */
#include "tests/support/BlockingHost.h"

#include <chrono>
#include <utility>

namespace voltisk::testing {

void BlockingHost::blockAt(std::string where) {
    std::lock_guard lock(m_mutex);
    m_where = std::move(where);
    m_blocked = m_used = m_released = false;
}

bool BlockingHost::waitUntilBlocked() {
    std::unique_lock lock(m_mutex);
    return m_changed.wait_for(lock, std::chrono::minutes(1), [this] { return m_blocked; });
}

void BlockingHost::release() {
    std::lock_guard lock(m_mutex);
    m_released = true;
    m_changed.notify_all();
}

void BlockingHost::gate(std::string_view what) {
    std::unique_lock lock(m_mutex);
    // m_used stays set after release, so later matches pass until blockAt arms again.
    if (m_used || m_where.empty() || what.find(m_where) == std::string_view::npos) return;
    m_used = m_blocked = true;
    m_changed.notify_all();
    m_changed.wait(lock, [this] { return m_released; });
}

void BlockingHost::enumerate(std::string_view pattern, uint32_t wanted, const EntryVisitor& visit,
                             Detail detail) {
    bool first = true;
    ForwardingHost::enumerate(
        pattern, wanted,
        [&](const DirEntry& e) {
            // Asked inside the visitor, so a walk without entries does not block.
            if (std::exchange(first, false)) gate(pattern);
            visit(e);
        },
        detail);
}

ProgramRun BlockingHost::runHidden(std::string_view program, std::string_view parameters) {
    gate(parameters);
    return ForwardingHost::runHidden(program, parameters);
}

} // namespace voltisk::testing
