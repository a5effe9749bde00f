/*
 * Converts, folds, splits and escapes text held as UTF-8 bytes, and packs integers into byte
 * strings with the low byte first. Multi-byte text is read through one tolerant decoder that moves
 * on by at least one byte even over damaged input, so the loops built on it end; encode is its
 * counterpart for writing. The UTF-16 and code page 1252 conversions rest on these two. The path
 * helpers work on plain bytes, since an ASCII separator cannot occur inside a multi-byte sequence.
 * No state is kept between calls, and a returned string_view points into the caller's text, which
 * must outlive it.
 */
#include "host/text/Text.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

namespace voltisk {

namespace {

// Decodes one code point; on an invalid sequence returns the byte itself and advances by one.
// With `surrogates`, the three-byte form of a UTF-16 surrogate (generalised UTF-8, which is how
// a lone surrogate of a Windows string is carried in UTF-8 here) decodes to that code unit.
char32_t decode(std::string_view s, size_t& i, bool* valid = nullptr, bool surrogates = false) {
    auto b0 = static_cast<unsigned char>(s[i]);
    // i has not moved when a check fails, so a bad sequence costs one byte and its tail is looked
    // at afresh: E2 82 41 reads as E2, then 82, then 'A'.
    auto bad = [&] {
        if (valid) *valid = false;
        ++i;
        return static_cast<char32_t>(b0);
    };
    if (b0 < 0x80) {
        ++i;
        return b0;
    }
    // The leading one bits give the length: 110 two bytes, 1110 three, 11110 four. A continuation
    // byte or one from 0xF8 up gives 0 and is refused, as is a sequence running past the end of
    // the text.
    int len = (b0 >> 5) == 0x6 ? 2 : (b0 >> 4) == 0xE ? 3 : (b0 >> 3) == 0x1E ? 4 : 0;
    if (len == 0 || i + len > s.size()) return bad();
    // The mask keeps the lead byte's payload: for three bytes 0xFF >> 4 is 0x0F, so E2 gives 2,
    // and with 82 and AC the loop arrives at 0x20AC.
    char32_t cp = b0 & (0xFF >> (len + 1));
    for (int k = 1; k < len; ++k) {
        auto b = static_cast<unsigned char>(s[i + k]);
        if ((b & 0xC0) != 0x80) return bad();
        cp = (cp << 6) | (b & 0x3F);
    }
    // The smallest code point that needs each length, indexed by len. It refuses overlong forms:
    // C0 AF works out as 0x2F, below 0x80, and so does not pass for a slash.
    static constexpr char32_t minimum[] = {0, 0, 0x80, 0x800, 0x10000};
    if (cp < minimum[len] || cp > 0x10FFFF || (!surrogates && cp >= 0xD800 && cp <= 0xDFFF)) return bad();
    i += len;
    return cp;
}

// Appends one to four bytes without checking cp. A surrogate comes out in its three-byte form,
// which utf16ToUtf8 relies on to carry a lone one.
void encode(char32_t cp, std::string& out) {
    if (cp < 0x80) {
        out += static_cast<char>(cp);
    } else if (cp < 0x800) {
        out += static_cast<char>(0xC0 | (cp >> 6));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
        out += static_cast<char>(0xE0 | (cp >> 12));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (cp >> 18));
        out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    }
}

// Lower-cases by range: where capitals and small letters lie a fixed distance apart it is added,
// where they alternate the parity decides. A character outside the ranges comes back unchanged.
char32_t foldCodePoint(char32_t c) {
    if (c >= 'A' && c <= 'Z') return c + 32;
    if (c < 0x80) return c;
    // 0xD7 is the multiplication sign, sitting among the capitals without a small form.
    if ((c >= 0xC0 && c <= 0xDE && c != 0xD7)) return c + 32;
    // Capitals are even in this range, so setting the low bit is enough: 0x100 becomes 0x101, and
    // 0x101 stays.
    if (c >= 0x100 && c <= 0x137) return c | 1;
    // Here the capitals are odd, so setting a bit would not do: 0x139 becomes 0x13A.
    if (c >= 0x139 && c <= 0x148) return (c & 1) ? c + 1 : c;
    if (c >= 0x14A && c <= 0x177) return c | 1;
    // The small form of U+0178 lies back in Latin-1, so neither parity rule fits it.
    if (c == 0x178) return 0xFF;
    if (c >= 0x179 && c <= 0x17E) return (c & 1) ? c + 1 : c;
    if (c >= 0x391 && c <= 0x3AB && c != 0x3A2) return c + 32;
    if (c >= 0x410 && c <= 0x42F) return c + 32;
    // These capitals stand 80 below their small letters, not 32: 0x401 becomes 0x451.
    if (c >= 0x400 && c <= 0x40F) return c + 80;
    return c;
}

// The reverse of foldCodePoint for ordering keys. A result never exceeds 16 bits for a 16-bit
// input, so upcaseKey can narrow it without loss.
char32_t upcaseCodePoint(char32_t c) {
    if (c >= 'a' && c <= 'z') return c - 32;
    if (c < 0x80) return c;
    if (c >= 0xE0 && c <= 0xFE && c != 0xF7) return c - 32;
    if (c == 0xFF) return 0x178;
    if (c >= 0x100 && c <= 0x137) return c & ~char32_t{1};
    if (c >= 0x139 && c <= 0x148) return (c & 1) ? c : c - 1;
    if (c >= 0x14A && c <= 0x177) return c & ~char32_t{1};
    if (c >= 0x179 && c <= 0x17E) return (c & 1) ? c : c - 1;
    // U+03C2, the final sigma, is left alone: 32 less would be U+03A2, which is no letter.
    if (c >= 0x3B1 && c <= 0x3CB && c != 0x3C2) return c - 32;
    if (c >= 0x430 && c <= 0x44F) return c - 32;
    if (c >= 0x450 && c <= 0x45F) return c - 80;
    return c;
}

} // namespace

std::u16string upcaseKey(std::string_view utf8) {
    std::u16string units = utf8ToUtf16(utf8);
    // Surrogates are passed over, so characters above U+FFFF enter the key unchanged.
    for (char16_t& u : units)
        if (u < 0xD800 || u > 0xDFFF) u = static_cast<char16_t>(upcaseCodePoint(u));
    return units;
}

std::string foldCase(std::string_view utf8) {
    std::string out;
    out.reserve(utf8.size());
    size_t i = 0;
    while (i < utf8.size()) {
        auto b = static_cast<unsigned char>(utf8[i]);
        if (b < 0x80) { // fast path
            out += static_cast<char>(b >= 'A' && b <= 'Z' ? b + 32 : b);
            ++i;
            continue;
        }
        size_t start = i;
        bool valid = true;
        char32_t cp = decode(utf8, i, &valid);
        // decode gave back a raw byte here, not a character. Folding it would turn a stray C9 into
        // U+00E9 and make damaged names equal to sound ones, so the bytes are kept.
        if (!valid)
            out.append(utf8.substr(start, i - start));
        else
            encode(foldCodePoint(cp), out);
    }
    return out;
}

bool equalsNoCase(std::string_view a, std::string_view b) {
    // ASCII on both sides (the usual case) is compared in place, without folding copies
    size_t i = 0;
    for (; i < a.size() && i < b.size(); ++i) {
        const auto x = static_cast<unsigned char>(a[i]), y = static_cast<unsigned char>(b[i]);
        // Everything before i is ASCII and already matched, so both tails start on a character
        // boundary and foldCase sees whole sequences.
        if ((x | y) >= 0x80) break;
        if (x != y && (x | 0x20) != (y | 0x20)) return false;
        // Setting bit 0x20 also joins pairs that are no letters, such as '[' and '{' (0x5B and
        // 0x7B), so the result must lie in a to z.
        if (x != y && !((x | 0x20) >= 'a' && (x | 0x20) <= 'z')) return false;
    }
    // One text ended within the ASCII part: they are equal only if the other ended there too.
    if (i == a.size() || i == b.size()) return a.size() == b.size();
    return foldCase(a.substr(i)) == foldCase(b.substr(i));
}

std::string toUpperAscii(std::string_view text) {
    std::string out(text);
    for (char& c : out)
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 32);
    return out;
}

std::string_view trimRightControl(std::string_view text) {
    // Without the cast, a signed char would make bytes from 0x80 up negative, and the ends of
    // accented letters would be trimmed as control codes.
    while (!text.empty() && static_cast<unsigned char>(text.back()) <= 32)
        text.remove_suffix(1);
    return text;
}

std::string_view trimControl(std::string_view text) {
    while (!text.empty() && static_cast<unsigned char>(text.front()) <= 32)
        text.remove_prefix(1);
    return trimRightControl(text);
}

bool endsWith(std::string_view text, std::string_view suffix) {
    // The size test comes first: the subtraction would wrap for a suffix longer than the text, and
    // substr would throw.
    return text.size() >= suffix.size() && text.substr(text.size() - suffix.size()) == suffix;
}

bool startsWith(std::string_view text, std::string_view prefix) {
    // substr cuts the count to what is there, so a text shorter than the prefix simply compares
    // unequal.
    return text.substr(0, prefix.size()) == prefix;
}

bool isSeparator(char c) {
    return c == '\\' || c == '/';
}

// The parts are views into path, valid only as long as its characters are.
std::vector<std::string_view> splitPath(std::string_view path) {
    std::vector<std::string_view> parts;
    size_t i = 0;
    while (i < path.size()) {
        while (i < path.size() && isSeparator(path[i]))
            ++i;
        size_t start = i;
        while (i < path.size() && !isSeparator(path[i]))
            ++i;
        if (i > start) parts.push_back(path.substr(start, i - start));
    }
    return parts;
}

// Cuts at the same place as fileNamePart, so the two results joined give back the whole path.
std::string folderPart(std::string_view path) {
    const size_t cut = path.find_last_of("\\/:");
    return cut == std::string_view::npos ? std::string() : std::string(path.substr(0, cut + 1));
}

// The length alone protects a root: the three characters of "C:\" stay. Any other text of three
// characters or fewer is kept as it is too.
std::string withoutTrailingSeparators(std::string path) {
    while (path.size() > 3 && isSeparator(path.back()))
        path.pop_back();
    return path;
}

void put16(std::string& out, uint32_t value) {
    out += static_cast<char>(value & 0xFF);
    out += static_cast<char>((value >> 8) & 0xFF);
}

// The low half goes first, so 0x12345678 is written as 78 56 34 12.
void put32(std::string& out, uint32_t value) {
    put16(out, value & 0xFFFF);
    put16(out, value >> 16);
}

// Appends the units alone, with no length, byte order mark or terminating zero.
void putUtf16(std::string& out, std::u16string_view units) {
    out.reserve(out.size() + 2 * units.size());
    for (char16_t u : units)
        put16(out, u);
}

std::string_view fileNamePart(std::string_view path) {
    size_t pos = path.find_last_of("\\/:");
    return pos == std::string_view::npos ? path : path.substr(pos + 1);
}

std::string drivePart(std::string_view path) {
    std::string part;
    if (path.size() >= 2 && path[1] == ':') {
        part = path.substr(0, 2);
    } else if (path.size() >= 2 && isSeparator(path[0]) && isSeparator(path[1])) {
        // \\server\share: up to the end of the share name
        size_t server = path.find_first_of("\\/", 2);
        if (server == std::string_view::npos) {
            part = path;
        } else {
            // With nothing behind the share name this is npos, and substr then takes the path to
            // its end.
            size_t share = path.find_first_of("\\/", server + 1);
            part = path.substr(0, share);
        }
    }
    return toUpperAscii(part);
}

// Searches only the original text, so what is inserted is not searched again and replacing "a" by
// "aa" ends. Matches go from left to right without overlap: "aa" to "b" turns "aaa" into "ba".
std::string replaceAll(std::string text, std::string_view from, std::string_view to) {
    // An empty text is found at every position without moving pos, and the loop would never end.
    if (from.empty()) return text;
    std::string out;
    out.reserve(text.size());
    size_t pos = 0;
    while (true) {
        size_t hit = text.find(from, pos);
        if (hit == std::string::npos) break;
        out.append(text, pos, hit - pos);
        out.append(to);
        pos = hit + from.size();
    }
    out.append(text, pos, std::string::npos);
    return out;
}

std::u16string utf8ToUtf16(std::string_view utf8) {
    std::u16string out;
    out.reserve(utf8.size());
    size_t i = 0;
    while (i < utf8.size()) {
        char32_t cp = decode(utf8, i, nullptr, true);
        if (cp >= 0x10000) {
            // U+1F600 less 0x10000 is 0xF600: the upper ten bits give D83D, the lower ten DE00.
            cp -= 0x10000;
            out += static_cast<char16_t>(0xD800 + (cp >> 10));
            out += static_cast<char16_t>(0xDC00 + (cp & 0x3FF));
        } else {
            out += static_cast<char16_t>(cp);
        }
    }
    return out;
}

std::string utf16ToUtf8(std::u16string_view utf16) {
    // its length first: a long text is written into a buffer of its size, not one grown by doubling
    size_t bytes = 0;
    for (size_t i = 0; i < utf16.size(); ++i) {
        const char16_t u = utf16[i];
        // Pairs must be recognised exactly as in the writing loop below, or the reserved size
        // would be wrong: a pair takes four bytes, a lone surrogate three.
        if (u >= 0xD800 && u <= 0xDBFF && i + 1 < utf16.size() && utf16[i + 1] >= 0xDC00 &&
            utf16[i + 1] <= 0xDFFF) {
            bytes += 4;
            ++i;
        } else {
            bytes += u < 0x80 ? 1 : u < 0x800 ? 2 : 3;
        }
    }
    std::string out;
    out.reserve(bytes);
    for (size_t i = 0; i < utf16.size(); ++i) {
        char32_t cp = utf16[i];
        if (cp >= 0xD800 && cp <= 0xDBFF && i + 1 < utf16.size() && utf16[i + 1] >= 0xDC00 &&
            utf16[i + 1] <= 0xDFFF) {
            // D83D DE00 gives 0x10000 + 0xF400 + 0x200, which is 0x1F600.
            cp = 0x10000 + ((cp - 0xD800) << 10) + (utf16[i + 1] - 0xDC00);
            ++i;
        }
        encode(cp, out);
    }
    return out;
}

// Surrogate forms are refused here, unlike in utf8ToUtf16. i must be below the text's size, and
// *valid is never set to true, so the caller does that beforehand.
char32_t decodeUtf8(std::string_view utf8, size_t& i, bool* valid) {
    return decode(utf8, i, valid);
}

// Strict decoding, so an encoded surrogate makes the text invalid. An empty text is valid.
bool isValidUtf8(std::string_view text) {
    size_t i = 0;
    bool valid = true;
    while (i < text.size() && valid)
        decode(text, i, &valid);
    return valid;
}

namespace {
// Code page 1252 from 0x80 to 0x9F as Windows maps it; the five places it leaves undefined
// (0x81, 0x8D, 0x8F, 0x90, 0x9D) are 0 here and read as U+FFFD.
constexpr char16_t kWindows1252[32] = {0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
                                       0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0,      0x017D, 0,
                                       0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
                                       0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178};
} // namespace

std::string windows1252ToUtf8(std::string_view bytes) {
    std::string out;
    out.reserve(bytes.size() + bytes.size() / 4);
    for (const char c : bytes) {
        const auto b = static_cast<unsigned char>(c);
        if (b < 0x80) {
            out += c;
            continue;
        }
        // From 0xA0 up the code page agrees with Latin-1 and the byte is its own code point; below
        // that the table decides, 0x80 giving 0x20AC.
        const char32_t cp = b >= 0xA0 ? b : kWindows1252[b - 0x80];
        encode(cp ? cp : 0xFFFD, out);
    }
    return out;
}

std::string utf8ToWindows1252(std::string_view utf8) {
    std::string bytes;
    // Goes by UTF-16 units, so a character above U+FFFF becomes two question marks.
    for (char16_t unit : utf8ToUtf16(utf8)) {
        if (unit < 0x80 || (unit >= 0xA0 && unit <= 0xFF)) {
            bytes += static_cast<char>(unit);
            continue;
        }
        // The zeros of the undefined places cannot match, since a unit of 0 was already written as
        // ASCII. 0x20AC is found at place 0 and gives byte 0x80.
        const char16_t* at = std::find(std::begin(kWindows1252), std::end(kWindows1252), unit);
        bytes +=
            at != std::end(kWindows1252) ? static_cast<char>(0x80 + (at - std::begin(kWindows1252))) : '?';
    }
    return bytes;
}

// The tests run from the surest sign to the weakest: a mark, then strict UTF-8, then code page
// 1252, which accepts any byte. The text behind a UTF-8 mark is still checked and may end up read
// as 1252.
std::string textFileToUtf8(std::string_view bytes) {
    if (startsWith(bytes, "\xEF\xBB\xBF"))
        bytes.remove_prefix(3);
    else if (startsWith(bytes, "\xFF\xFE") || startsWith(bytes, "\xFE\xFF")) {
        const bool little = bytes[0] == '\xFF';
        std::u16string units;
        // Starts behind the two bytes of the mark; an odd byte at the end makes no unit and is
        // dropped.
        for (size_t i = 2; i + 1 < bytes.size(); i += 2) {
            const auto first = static_cast<unsigned char>(bytes[i]);
            const auto second = static_cast<unsigned char>(bytes[i + 1]);
            units.push_back(static_cast<char16_t>(little ? first | second << 8 : second | first << 8));
        }
        // a lone surrogate in a file's text is a damaged character, not a name to give back as
        // it was: it reads as U+FFFD, so that the text is UTF-8 any reader takes
        for (size_t i = 0; i < units.size(); ++i) {
            const char16_t u = units[i];
            if (u >= 0xD800 && u <= 0xDBFF && i + 1 < units.size() && units[i + 1] >= 0xDC00 &&
                units[i + 1] <= 0xDFFF)
                ++i; // a pair
            else if (u >= 0xD800 && u <= 0xDFFF)
                units[i] = 0xFFFD;
        }
        return utf16ToUtf8(units);
    }
    if (isValidUtf8(bytes)) return std::string(bytes);
    return windows1252ToUtf8(bytes);
}

bool isC1Control(std::string_view text, size_t i) {
    return static_cast<unsigned char>(text[i]) == 0xC2 && i + 1 < text.size() &&
           static_cast<unsigned char>(text[i + 1]) >= 0x80 && static_cast<unsigned char>(text[i + 1]) <= 0x9F;
}

std::string hexEscape(unsigned char byte) {
    static const char hex[] = "0123456789ABCDEF";
    return std::string("\\x") + hex[byte >> 4] + hex[byte & 15];
}

std::string escapedNonUtf8(std::string_view bytes) {
    std::string out;
    for (size_t i = 0; i < bytes.size();) {
        const auto lead = static_cast<unsigned char>(bytes[i]);
        // The lead byte only proposes a length; isValidUtf8 on exactly those bytes decides. A
        // stray continuation byte is tried as a single one and fails there.
        const size_t length = lead < 0xC0 ? 1 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4;
        if (i + length <= bytes.size() && isValidUtf8(bytes.substr(i, length))) {
            out.append(bytes.substr(i, length));
            i += length;
        } else {
            // Only the first byte is escaped and the next is tried anew, so C3 41 becomes \xC3
            // followed by a plain A.
            out += hexEscape(lead);
            ++i;
        }
    }
    return out;
}

namespace {
bool isShownControl(unsigned char c) {
    return (c < 0x20 && c != '\t') || c == 0x7F;
}
} // namespace

bool hasControls(std::string_view text) {
    // Eight bytes at a time, passed over when none of them is below a space, DEL or 0xC2 (the
    // first byte of the C1 controls U+0080 to U+009F): a report's lines are read here one by one.
    constexpr uint64_t kOnes = 0x0101010101010101, kHighs = 0x8080808080808080;
    // Taking 1 from a zero byte borrows into its top bit, and ~x rules out bytes that had that bit
    // already. A borrow may also mark the byte above a zero one, which does no harm as only the
    // whole word's answer is used.
    const auto hasZeroByte = [](uint64_t x) { return ((x - kOnes) & ~x & kHighs) != 0; };
    size_t i = 0;
    for (; i + 8 <= text.size(); i += 8) {
        uint64_t word;
        // Copied rather than read through a cast pointer, since the text may start at any address.
        std::memcpy(&word, text.data() + i, 8);
        // bytes below 0x20: their top three bits are clear
        const bool low = hasZeroByte(word & (0xE0 * kOnes));
        if (!low && !hasZeroByte(word ^ (0x7F * kOnes)) && !hasZeroByte(word ^ (0xC2 * kOnes))) continue;
        // The word test is only a hint: TAB and the C2 of U+00A9 trip it as well. isC1Control gets
        // the whole text, so a C2 in the eighth place is still seen with its second byte.
        for (size_t k = i; k < i + 8; ++k)
            if (isShownControl(static_cast<unsigned char>(text[k])) || isC1Control(text, k)) return true;
    }
    for (; i < text.size(); ++i)
        if (isShownControl(static_cast<unsigned char>(text[i])) || isC1Control(text, i)) return true;
    return false;
}

std::string visibleControls(std::string_view text) {
    if (!hasControls(text)) return std::string(text);
    std::string out;
    out.reserve(text.size() + 8);
    for (size_t i = 0; i < text.size(); ++i) {
        const auto c = static_cast<unsigned char>(text[i]);
        if (isShownControl(c)) {
            out += '^';
            // Adding 0x40 gives the caret letter: ESC, 0x1B, becomes 0x5B, which is '['.
            out += c == 0x7F ? '?' : static_cast<char>(c + 0x40);
        } else if (isC1Control(text, i)) {
            // Takes the second byte along, so that the loop does not meet it again.
            out += hexEscape(c) + hexEscape(static_cast<unsigned char>(text[++i]));
        } else {
            out += static_cast<char>(c);
        }
    }
    return out;
}

size_t completeUtf8Prefix(std::string_view bytes) {
    // the last sequence starts at the last byte that is not a continuation byte (10xxxxxx)
    size_t start = bytes.size();
    // Four bytes is the longest sequence, so looking further back could not find an unfinished
    // one.
    for (size_t back = 0; back < 4 && start > 0; ++back) {
        const unsigned char c = static_cast<unsigned char>(bytes[start - 1]);
        --start;
        if ((c & 0xC0) != 0x80) {
            const size_t length = c >= 0xF0 ? 4 : c >= 0xE0 ? 3 : c >= 0xC0 ? 2 : 1;
            // For 'a' E2 82 the last sequence starts at 1 with two of its three bytes, so 1 is
            // returned; once AC follows, the whole size of 4 is.
            return bytes.size() - start < length ? start : bytes.size();
        }
    }
    return bytes.size(); // only continuation bytes at the end: nothing more will complete them
}

size_t terminalColumns(std::string_view text) {
    size_t n = 0;
    for (unsigned char c : text)
        n += (c & 0xC0) != 0x80;
    return n;
}

size_t characterStart(std::string_view text, size_t n) {
    size_t i = 0;
    // seen counts only bytes that start a character. For C3 A9 62 and n = 1 the loop stops at byte
    // 2.
    for (size_t seen = 0; i < text.size(); ++i)
        if ((static_cast<unsigned char>(text[i]) & 0xC0) != 0x80 && seen++ == n) break;
    return i;
}

} // namespace voltisk
