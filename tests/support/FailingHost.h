#pragma once

#include "host/ForwardingHost.h"

#include <cerrno>
#include <cstdint>
#include <string_view>

namespace voltisk::testing {

// A host whose N-th call fails, the way HostCalls.def says that call fails: a registry or file
// read gives Unreadable, a test reads as absent, a query gives its sentinel, a write its failure,
// a download no answer. Every other call goes to the inner host. Run an action for every N from
// 1 to the number of calls it makes, and each failure it can meet has been met once.
//
// The calls are counted in the order one thread makes them: the host answers one processor, so
// that the walks do not spread over threads and the N-th call is the same one in every run.
namespace detail {
struct OneProcessor {
    class Forwarder : public ForwardingHost {
      public:
        using ForwardingHost::ForwardingHost;
        int processors() override { return 1; }
    };
    explicit OneProcessor(Host& inner) : oneProcessor(inner) {}
    Forwarder oneProcessor;
};
} // namespace detail

class FailingHost : private detail::OneProcessor, public ForwardingHost {
  public:
    explicit FailingHost(Host& inner, int64_t failAt = 0)
        : OneProcessor(inner), ForwardingHost(static_cast<Host&>(oneProcessor)), m_failAt(failAt) {}

    // 0: no call fails. Counting starts again from here.
    void failAt(int64_t n) {
        m_failAt = n;
        m_calls = 0;
    }
    int64_t calls() const { return m_calls; }
    // Whether the call chosen to fail has been made.
    bool failed() const { return m_failAt > 0 && m_calls >= m_failAt; }

    // what a failure says it is
    static constexpr std::string_view why = "injected failure";

#define VOLTISK_HOST_CALL(attributes, result, name, parameters, arguments, absent, failed, injectable,       \
                          watched)                                                                           \
    result name parameters override {                                                                        \
        if constexpr (injectable) {                                                                          \
            if (fails()) return failed;                                                                      \
        }                                                                                                    \
        return inner().name arguments;                                                                       \
    }
#define VOLTISK_HOST_WALK VOLTISK_HOST_CALL
#include "host/HostCalls.def"
#undef VOLTISK_HOST_WALK
#undef VOLTISK_HOST_CALL
    using Host::readFile;

  private:
    // Counts the call; true when it is the one to fail.
    bool fails() {
        return ++m_calls == m_failAt;
    }
    int64_t m_failAt;
    int64_t m_calls = 0;
};

} // namespace voltisk::testing
