#pragma once

#include "host/wine/WineRegistry.h"

#include <string>
#include <string_view>
#include <vector>

namespace voltisk {

class WinePrefixHost;

// The file regedit writes for an export of `keyPath` ("HKEY_CURRENT_USER\\Software\\Condor2"):
// UTF-16LE with byte-order mark and CR LF line ends; empty when the key does not exist. For
// HKEY_CLASSES_ROOT the user's classes are laid over the machine's, as Windows merges them.
std::string regeditExportFile(WinePrefixHost& host, std::string_view keyPath);

// Stand-in for starting "regedit.exe" with `/e "file" "key"`: writes the export as UTF-16LE with
// byte-order mark, completely or not at all. True when it was written, as regedit's exit code 0;
// false for other parameters, a key that does not exist or a file that cannot be written.
bool regeditStandIn(WinePrefixHost& host, std::string_view parameters);

} // namespace voltisk
