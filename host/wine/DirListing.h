#pragma once

#include <string>
#include <string_view>

namespace voltisk {

class WinePrefixHost;

// Stand-in for "cmd.exe /c <command>": answers "dir   \"<path>\"" with what Windows' dir writes
// for that folder (hidden and system entries left out, directory links as <SYMLINKD> with their
// target as a Windows path); any other command gives no output.
std::string dirCommandStandIn(WinePrefixHost& host, std::string_view command);

} // namespace voltisk
