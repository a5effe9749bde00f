#pragma once

#include "host/Host.h"

namespace voltisk {

// A host with nothing behind it: every call answers as HostCalls.def says a call answers for
// what is absent (no key, no file, an empty text, a refused write, a program not started, no
// answer), and nothing on the system is read, written or started. Handed out where the real host
// must not be reached, so that a caller never gets a null host.
class InertHost final : public Host {
  public:
// the answers need not look at what they are asked
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wunused-parameter"
#define VOLTISK_HOST_CALL(attributes, result, name, parameters, arguments, absent, failed, injectable,       \
                          watched)                                                                           \
    result name parameters override {                                                                        \
        return absent;                                                                                       \
    }
#define VOLTISK_HOST_WALK VOLTISK_HOST_CALL
#include "host/HostCalls.def"
#undef VOLTISK_HOST_WALK
#undef VOLTISK_HOST_CALL
#pragma GCC diagnostic pop
    using Host::readFile;
};

} // namespace voltisk
