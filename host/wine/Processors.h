#pragma once

#include <sched.h>
#include <thread>

namespace voltisk {

// The processors this process may run on (a `taskset`, a container's share), not the machine's;
// at least 1.
inline int allowedProcessors() {
    cpu_set_t allowed;
    if (::sched_getaffinity(0, sizeof allowed, &allowed) == 0 && CPU_COUNT(&allowed) > 0)
        return CPU_COUNT(&allowed);
    const unsigned online = std::thread::hardware_concurrency();
    return online > 0 ? static_cast<int>(online) : 1;
}

} // namespace voltisk
