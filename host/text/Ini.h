#pragma once

#include <string>
#include <string_view>

namespace voltisk {

// Value of `key` in `section` of INI text; empty when either is absent. Section and key names
// compare without case; the first occurrence wins, as with Windows' profile functions.
std::string iniValue(std::string_view text, std::string_view section, std::string_view key);

} // namespace voltisk
