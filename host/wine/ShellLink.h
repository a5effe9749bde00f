#pragma once

#include <string>
#include <string_view>

namespace voltisk {

// A Windows shell link (.lnk) in the documented binary format: header, link info with the
// target as local base path (ANSI and Unicode), and the working directory string.
std::string makeShellLink(std::string_view target, std::string_view workingDirectory, bool targetIsDirectory);

} // namespace voltisk
