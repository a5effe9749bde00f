#pragma once

#include "host/Cancellation.h"
#include "host/ForwardingHost.h"

#include <atomic>
#include <cstdint>

namespace voltisk {

// The host as one long action sees it. Every call first looks at the action's cancellation and
// throws Cancelled once it is set, so that an action stops between two files (a walk between
// two entries); pauses and downloads end at once. The files the walks deliver are counted, for
// a progress line that another thread may read at any time.
class ActionHost : public ForwardingHost {
  public:
    ActionHost(Host& inner, const Cancellation& cancellation)
        : ForwardingHost(inner), m_cancel(cancellation) {}

    // Files (not directories) delivered by the walks so far.
    int64_t filesSeen() const { return m_files.load(std::memory_order_relaxed); }

    // A bound of the caller's own (`cancel`) is kept beside the action's stop: either ends the
    // wait at once.
    void pause(int milliseconds, const Cancellation* cancel = nullptr) override {
        before();
        const Cancellation either{&m_cancel, cancel};
        inner().pause(milliseconds, &either);
        before();
    }
    HttpAnswer httpGet(std::string_view url, const Cancellation* cancel = nullptr) override {
        before();
        const Cancellation either{&m_cancel, cancel};
        HttpAnswer answer = inner().httpGet(url, &either);
        before();
        return answer;
    }

    std::vector<FileDigest> digestFiles(const std::vector<std::string>& paths, Digest digest,
                                        const Cancellation* cancel = nullptr) override {
        before();
        return inner().digestFiles(paths, digest, cancel ? cancel : &m_cancel);
    }

    void holdStops(bool hold) override {
        m_held.fetch_add(hold ? 1 : -1);
        ForwardingHost::holdStops(hold);
    }

  protected:
    void before() override {
        if (m_held.load(std::memory_order_relaxed) == 0) m_cancel.check();
    }
    void entry(const DirEntry& e) override {
        if (!e.isDirectory()) m_files.fetch_add(1, std::memory_order_relaxed);
        if (m_held.load(std::memory_order_relaxed) == 0) m_cancel.check();
    }

  private:
    const Cancellation& m_cancel;
    std::atomic<int> m_held{0}; // the action's own thread alone holds; its walks' threads read
    std::atomic<int64_t> m_files{0};
};

} // namespace voltisk
