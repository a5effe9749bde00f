#pragma once

// The host this platform builds: the Win32 host on Windows, the Wine-prefix host elsewhere.
#ifdef _WIN32
#include "host/win32/Win32Host.h"
namespace voltisk {
using PlatformHost = Win32Host;
inline void prepareProcess() {}
} // namespace voltisk
#else
#include "host/wine/PendingFiles.h"
#include "host/wine/WinePrefixHost.h"

#include <csignal>

namespace voltisk {
using PlatformHost = WinePrefixHost;

// What both programs set first. Past a file-size limit a write fails instead of ending the
// process: the error paths then report it and remove their temporary files. An interrupted
// export, download or save leaves no half-written temporary behind.
inline void prepareProcess() {
    std::signal(SIGXFSZ, SIG_IGN);
    removePendingFilesOnInterrupt();
}
} // namespace voltisk
#endif
