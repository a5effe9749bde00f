#pragma once

#include <string_view>

namespace voltisk {

// File-name wildcards as Windows applies them: "*" any run, "?" one character, letters without
// regard to case; "*.*" matches every name, with or without a dot.
bool matchesWildcard(std::string_view name, std::string_view mask);

} // namespace voltisk
