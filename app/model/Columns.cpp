/*
 * Turns a list cell, whichever of its four kinds it holds, into the text shown to people.
 */
#include "app/model/Columns.h"

namespace voltisk {

std::string cellText(const Cell& cell) {
    if (const auto* text = std::get_if<std::string>(&cell)) return *text;
    if (const auto* number = std::get_if<int64_t>(&cell)) return std::to_string(*number);
    if (const auto* yes = std::get_if<bool>(&cell)) return *yes ? "yes" : "no";
    std::string joined;
    // The separator goes before a key once something is joined: "a" and "b" give "a, b", and an
    // empty list gives "".
    for (const std::string& key : std::get<std::vector<std::string>>(cell))
        joined += (joined.empty() ? "" : ", ") + key;
    return joined;
}

} // namespace voltisk
