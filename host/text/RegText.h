#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace voltisk {

namespace regtype {
constexpr uint32_t None = 0;
constexpr uint32_t Sz = 1;
constexpr uint32_t ExpandSz = 2;
constexpr uint32_t Binary = 3;
constexpr uint32_t Dword = 4;
constexpr uint32_t MultiSz = 7;
constexpr uint32_t Qword = 11;
} // namespace regtype

// A registry value. String types (and multi-strings) keep their text in UTF-8, with "\0"
// between the parts of a multi-string; every other type keeps its raw bytes.
struct RegValue {
    uint32_t type = regtype::Sz;
    std::string text;
    std::string bytes;

    bool isString() const { return type == regtype::Sz || type == regtype::ExpandSz; }
    bool hasText() const { return isString() || type == regtype::MultiSz; }
    // The bytes Windows stores for this value (UTF-16LE with terminator for texts).
    std::string storedBytes() const;
};

// Escapes text as the Wine registry files write it: backslash, quote and C escapes, and every
// character outside printable ASCII as \x with its UTF-16 code unit.
std::string escapeWineRegText(std::string_view utf8);

// Reads an escaped, quoted Wine registry string starting at text[pos] == '"'. On success `pos`
// is just past the closing quote. False when the closing quote is missing.
bool parseWineQuoted(std::string_view text, size_t& pos, std::string& utf8Out);

// The order of the keys in a registry file Wine writes: depth first, each key before its
// subkeys, the subkeys of a key by name without regard to case (Wine's server keeps them sorted
// so and saves them in that order: wine-mirror/wine on GitHub, server/registry.c, find_subkey
// and save_subkeys). Versions of Wine fold the names up or down before comparing them, which
// orders "[", "\\", "]", "^", "_" and "`" differently against letters, and names beyond ASCII
// follow their case tables; where the order depends on that, it is Unknown.
enum class KeyOrder {
    Before,  // the key comes before the branch
    Within,  // the key is the branch or one of its subkeys
    After,   // the key comes after the branch and all its subkeys
    Unknown, // it depends on the version of Wine
};
// `key` against `branch`, both as their names folded with foldCase, from the root.
KeyOrder keyOrder(const std::vector<std::string>& key, const std::vector<std::string>& branch);
// Whether the Wine of Debian (names folded down) writes key `a` before key `b`, their names as
// spelled: for writing files in its order.
bool wineWritesBefore(const std::vector<std::string>& a, const std::vector<std::string>& b);

} // namespace voltisk
