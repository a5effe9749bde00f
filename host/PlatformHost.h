#pragma once

// The host this platform builds: the Win32 host on Windows, the Wine-prefix host elsewhere.
#ifdef _WIN32
#include "host/win32/Win32Host.h"
namespace voltisk {
using PlatformHost = Win32Host;
}
#else
#include "host/wine/WinePrefixHost.h"
namespace voltisk {
using PlatformHost = WinePrefixHost;
}
#endif
