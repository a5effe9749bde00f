#pragma once

#include "host/Host.h"

namespace voltisk {

// A host that hands every call to another one. Subclasses watch the calls through two hooks:
// before() runs before each call a watcher sees (HostCalls.def says which), entry() for each
// entry a walk delivers (before the walk's own visitor sees it). A hook may throw: the call is
// then not made, or the walk ends there.
class ForwardingHost : public Host {
  public:
    explicit ForwardingHost(Host& inner) : m_inner(inner) {}
    // Never a copy: one made of another forwarding host would skip that host's own answers.
    ForwardingHost(const ForwardingHost&) = delete;
    ForwardingHost& operator=(const ForwardingHost&) = delete;

#define VOLTISK_HOST_CALL(attributes, result, name, parameters, arguments, absent, failed, injectable,       \
                          watched)                                                                           \
    result name parameters override {                                                                        \
        if constexpr (watched) before();                                                                     \
        return m_inner.name arguments;                                                                       \
    }
#define VOLTISK_HOST_WALK(attributes, result, name, parameters, arguments, absent, failed, injectable,       \
                          watched)                                                                           \
    result name parameters override {                                                                        \
        before();                                                                                            \
        m_inner.name(pattern, wanted, seen(visit), detail);                                                  \
    }
#include "host/HostCalls.def"
#undef VOLTISK_HOST_WALK
#undef VOLTISK_HOST_CALL
    using Host::readFile;
    void holdStops(bool hold) override {
        m_inner.holdStops(hold);
    }

  protected:
    virtual void before() {}
    virtual void entry(const DirEntry& entry) {
        (void)entry;
    }
    Host& inner() {
        return m_inner;
    }
    // `visit`, after entry() has seen each entry.
    EntryVisitor seen(const EntryVisitor& visit) {
        return [this, &visit](const DirEntry& e) {
            entry(e);
            visit(e);
        };
    }

  private:
    Host& m_inner;
};

} // namespace voltisk
