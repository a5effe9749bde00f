#include "host/text/RegText.h"

#include "host/text/Text.h"

#include <algorithm>
#include <cstdio>
#include <optional>

namespace voltisk {

std::string RegValue::storedBytes() const {
    if (!hasText()) return bytes;
    std::u16string units = utf8ToUtf16(text);
    units.push_back(0);
    // A multi-string ends in two zeros: "a\0b" gets both, "a\0" already has one and gets only the
    // terminator above, and an empty text becomes two zeros.
    if (type == regtype::MultiSz && (units.size() < 2 || units[units.size() - 2] != 0)) units.push_back(0);
    std::string out;
    putUtf16(out, units);
    return out;
}

std::string escapeWineRegText(std::string_view utf8) {
    std::u16string units = utf8ToUtf16(utf8);
    std::string out;
    auto isHex = [](char16_t c) {
        return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
    };
    for (size_t i = 0; i < units.size(); ++i) {
        char16_t c = units[i];
        switch (c) {
        case '\\':
            out += "\\\\";
            continue;
        case '"':
            out += "\\\"";
            continue;
        case '\n':
            out += "\\n";
            continue;
        case '\r':
            out += "\\r";
            continue;
        case '\t':
            out += "\\t";
            continue;
        case 0:
            // "\\0" then an octal digit would read back as one octal escape: write three digits
            out += i + 1 < units.size() && units[i + 1] >= '0' && units[i + 1] <= '7' ? "\\000" : "\\0";
            continue;
        default:
            break;
        }
        if (c >= 32 && c < 127) {
            out += static_cast<char>(c);
        } else {
            char buf[16];
            // The reader takes up to four hex digits, so a hex digit that follows must not join
            // the escape: U+00E9 before "a" is written \x00e9a, since \xe9a would read back as
            // U+0E9A.
            bool nextIsHex = i + 1 < units.size() && isHex(units[i + 1]);
            std::snprintf(buf, sizeof buf, nextIsHex ? "\\x%04x" : "\\x%x", static_cast<unsigned>(c));
            out += buf;
        }
    }
    return out;
}

namespace {

// The UTF-16 units of a quoted string with its escapes, from `i` (after the opening quote) to the
// closing quote: each unit, and each run of plain UTF-8, given to `sink`. The index after the
// closing quote; nullopt when the text ends before it.
template <class Sink> std::optional<size_t> decodeQuoted(std::string_view text, size_t i, Sink& sink) {
    auto hexValue = [](char c) -> int {
        if (c >= '0' && c <= '9') return c - '0';
        if (c >= 'a' && c <= 'f') return c - 'a' + 10;
        if (c >= 'A' && c <= 'F') return c - 'A' + 10;
        return -1;
    };
    while (i < text.size()) {
        char c = text[i];
        if (c == '"') return i + 1;
        if (c != '\\') {
            // plain bytes: a UTF-8 run up to the next special character
            size_t end = text.find_first_of("\"\\", i);
            if (end == std::string_view::npos) end = text.size();
            sink.run(text.substr(i, end - i));
            i = end;
            continue;
        }
        if (++i >= text.size()) return std::nullopt;
        c = text[i++];
        switch (c) {
        case 'a':
            sink.unit(u'\a');
            break;
        case 'b':
            sink.unit(u'\b');
            break;
        case 'e':
            sink.unit(char16_t(27));
            break;
        case 'f':
            sink.unit(u'\f');
            break;
        case 'n':
            sink.unit(u'\n');
            break;
        case 'r':
            sink.unit(u'\r');
            break;
        case 't':
            sink.unit(u'\t');
            break;
        case 'v':
            sink.unit(u'\v');
            break;
        case 'x': {
            unsigned v = 0;
            int digits = 0;
            while (digits < 4 && i < text.size() && hexValue(text[i]) >= 0) {
                v = v * 16 + hexValue(text[i++]);
                ++digits;
            }
            sink.unit(digits == 0 ? u'x' : static_cast<char16_t>(v));
            break;
        }
        default:
            if (c >= '0' && c <= '7') {
                unsigned v = c - '0';
                for (int k = 0; k < 2 && i < text.size() && text[i] >= '0' && text[i] <= '7'; ++k)
                    v = v * 8 + (text[i++] - '0');
                sink.unit(static_cast<char16_t>(v));
            } else {
                sink.unit(static_cast<char16_t>(static_cast<unsigned char>(c)));
            }
        }
    }
    return std::nullopt;
}

// How many units a quoted string decodes to.
struct UnitCount {
    size_t units = 0;
    void unit(char16_t) { ++units; }
    void run(std::string_view utf8) {
        for (size_t i = 0; i < utf8.size();)
            units += decodeUtf8(utf8, i) >= 0x10000 ? 2 : 1;
    }
};
// The units themselves.
struct UnitStore {
    std::u16string& units;
    void unit(char16_t u) { units += u; }
    void run(std::string_view utf8) { units += utf8ToUtf16(utf8); }
};

} // namespace

bool parseWineQuoted(std::string_view text, size_t& pos, std::string& utf8Out) {
    if (pos >= text.size() || text[pos] != '"') return false;
    // most strings hold no escape: taken as they are when they are UTF-8, without going through
    // UTF-16 (a value of many megabytes then costs one copy)
    if (const size_t close = text.find_first_of("\"\\", pos + 1);
        close != std::string_view::npos && text[close] == '"' &&
        isValidUtf8(text.substr(pos + 1, close - pos - 1))) {
        utf8Out.assign(text.substr(pos + 1, close - pos - 1));
        pos = close + 1;
        return true;
    }
    // counted first, so that a value of many megabytes is held once in each form, never in
    // buffers grown by doubling
    UnitCount count;
    if (!decodeQuoted(text, pos + 1, count)) return false;
    std::u16string units;
    units.reserve(count.units);
    UnitStore store{units};
    const std::optional<size_t> after = decodeQuoted(text, pos + 1, store);
    utf8Out = utf16ToUtf8(units);
    pos = *after;
    return true;
}

namespace {

enum class NameOrder { Less, Same, Greater, Unknown };

// Two folded names as Wine compares them: code unit by code unit, then the shorter first.
NameOrder compareNames(std::string_view a, std::string_view b) {
    // Settled first, so that identical names beyond ASCII are Same and not Unknown.
    if (a == b) return NameOrder::Same;
    const size_t n = std::min(a.size(), b.size());
    size_t i = 0;
    for (; i < n && a[i] == b[i]; ++i)
        if (static_cast<unsigned char>(a[i]) >= 0x80) return NameOrder::Unknown; // case tables
    // One name is the start of the other: "ab" comes before "abc".
    if (i == n) return a.size() < b.size() ? NameOrder::Less : NameOrder::Greater;
    const auto x = static_cast<unsigned char>(a[i]), y = static_cast<unsigned char>(b[i]);
    if (x >= 0x80 || y >= 0x80) return NameOrder::Unknown;
    // folded down, the names hold no capitals; folded up, their small letters become capitals
    auto up = [](unsigned char c) { return c >= 'a' && c <= 'z' ? c - 32 : c; };
    const bool down = x < y;
    // "_" (95) sorts before "a" (97) but after "A" (65), so the two foldings disagree and the
    // order is left open.
    if (down != (up(x) < up(y))) return NameOrder::Unknown;
    return down ? NameOrder::Less : NameOrder::Greater;
}

} // namespace

// The first pair of names that differs decides; later names are not looked at.
KeyOrder keyOrder(const std::vector<std::string>& key, const std::vector<std::string>& branch) {
    const size_t n = std::min(key.size(), branch.size());
    for (size_t k = 0; k < n; ++k) {
        switch (compareNames(key[k], branch[k])) {
        case NameOrder::Same:
            continue;
        case NameOrder::Less:
            return KeyOrder::Before;
        case NameOrder::Greater:
            return KeyOrder::After;
        case NameOrder::Unknown:
            return KeyOrder::Unknown;
        }
    }
    // All shared names match, so length decides: software\wine is within software, and software
    // comes before software\wine.
    return key.size() >= branch.size() ? KeyOrder::Within : KeyOrder::Before; // a parent comes first
}

// Equal paths give false in both directions, so this can serve as the comparison of a sort.
bool wineWritesBefore(const std::vector<std::string>& a, const std::vector<std::string>& b) {
    const size_t n = std::min(a.size(), b.size());
    for (size_t k = 0; k < n; ++k) {
        const std::string x = foldCase(a[k]), y = foldCase(b[k]);
        if (x != y) return x < y;
    }
    return a.size() < b.size();
}

} // namespace voltisk
