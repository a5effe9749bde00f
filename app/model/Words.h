#pragma once

#include <initializer_list>
#include <string>
#include <string_view>

namespace voltisk {

// A text in the interface's two languages, side by side.
struct Words {
    std::string_view fr;
    std::string_view en;

    constexpr std::string_view in(bool french) const { return french ? fr : en; }
    constexpr bool empty() const { return fr.empty() && en.empty(); }
};

// `pattern` with each {1}, {2}, ... {9} replaced by the argument of that place; any other brace
// stays as it is, and a place without an argument is left out.
std::string fill(std::string_view pattern, std::initializer_list<std::string_view> args);

} // namespace voltisk
