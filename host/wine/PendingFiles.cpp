#include "host/wine/PendingFiles.h"

#include <atomic>
#include <climits>
#include <csignal>
#include <cstring>
#include <unistd.h>

namespace voltisk {

namespace {

// Fixed slots, so the signal handler reads plain memory and calls only unlink. A file that finds
// no free slot is simply not removed on an interruption.
// A slot's state
constexpr int kFree = 0, kFilling = 1, kHolding = 2;

struct Slot {
    std::atomic<int> state{kFree}; // kFilling while the path is written in
    char path[PATH_MAX];
};
Slot g_slots[16];

void onInterrupt(int signal) {
    removePendingFiles();
    std::signal(signal, SIG_DFL);
    std::raise(signal);
}

} // namespace

PendingFile::PendingFile(const std::string& nativePath) : m_slot(-1) {
    if (nativePath.size() >= PATH_MAX) return;
    for (int k = 0; k < static_cast<int>(std::size(g_slots)); ++k) {
        int expected = kFree;
        if (!g_slots[k].state.compare_exchange_strong(expected, kFilling)) continue;
        std::memcpy(g_slots[k].path, nativePath.c_str(), nativePath.size() + 1);
        g_slots[k].state.store(kHolding);
        m_slot = k;
        return;
    }
}

PendingFile::~PendingFile() {
    if (m_slot >= 0) g_slots[m_slot].state.store(kFree);
}

void removePendingFiles() noexcept {
    for (Slot& slot : g_slots)
        if (slot.state.load() == kHolding) ::unlink(slot.path);
}

void removePendingFilesOnInterrupt() {
    struct sigaction action {};
    action.sa_handler = onInterrupt;
    sigemptyset(&action.sa_mask);
    for (int signal : {SIGINT, SIGTERM}) {
        struct sigaction previous {};
        // a signal the caller's parent chose to ignore stays ignored
        if (::sigaction(signal, nullptr, &previous) == 0 && previous.sa_handler == SIG_IGN) continue;
        ::sigaction(signal, &action, nullptr);
    }
}

} // namespace voltisk
