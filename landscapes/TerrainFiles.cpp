/*
 * Decodes the bytes and text lines of a landscape's terrain files into plain values, and computes
 * the hash that stored entries are compared with. It works only on data the caller already holds
 * and opens no file. Input that does not parse comes back as nullopt or as a count of unread
 * lines. parseHashList keeps each value as text, so a decimal one still has to go through
 * parseHashValue before hashAccepted can compare it.
 */
#include "landscapes/TerrainFiles.h"

#include "host/text/Text.h"

#include <charconv>
#include <cmath>
#include <cstring>

namespace voltisk {

namespace {
// Does no bounds check: the caller makes sure that at + 4 bytes exist. The cast to unsigned char
// keeps bytes from 0x80 up from being sign-extended.
uint32_t le32(std::string_view bytes, size_t at) {
    uint32_t value = 0;
    for (size_t k = 0; k < 4; ++k)
        value |= uint32_t{static_cast<unsigned char>(bytes[at + k])} << (8 * k);
    return value;
}
float leFloat(std::string_view bytes, size_t at) {
    const uint32_t bits = le32(bytes, at);
    float value;
    // Copies the bit pattern; a plain conversion would turn the integer's value into a float
    // instead.
    std::memcpy(&value, &bits, sizeof value);
    return value;
}
bool within(float cell) {
    const float size = std::fabs(cell);
    return size >= 80.0f && size <= 100.0f; // false for NaN
}
} // namespace

std::optional<TrnHeader> parseTrnHeader(std::string_view start) {
    // This one check covers every read below: the last field starts at 32 and ends at 36.
    if (start.size() < kTrnHeaderBytes) return std::nullopt;
    TrnHeader header;
    header.width = le32(start, 0);
    header.height = le32(start, 4);
    header.cellSize = leFloat(start, 8);
    header.dx = leFloat(start, 12);
    header.dy = leFloat(start, 16);
    header.east = leFloat(start, 20);
    header.north = leFloat(start, 24);
    header.zone = le32(start, 28);
    header.hemisphere = le32(start, 32);
    return header;
}

uint64_t trnFileSize(const TrnHeader& header) {
    // Widened before multiplying, since 65536 x 65536 would wrap to 0 in 32 bits. A 64 x 64 grid
    // gives 36 + 8192 = 8228.
    return kTrnHeaderBytes + uint64_t{header.width} * header.height * 2;
}

bool trnCalibrated(const TrnHeader& header) {
    return within(header.dx) && within(header.dy);
}

uint32_t terrainHash(uint32_t byteSum, uint64_t length, uint32_t index) {
    const uint32_t s = byteSum + static_cast<uint32_t>(length);
    const uint32_t seed = (index + 0x14A68F2u) * 0x41C64E6Du + 1u;
    // s x seed / 2^32, rounded: the product fits in 64 bits, and so does the half added
    return static_cast<uint32_t>((uint64_t{s} * seed + (uint64_t{1} << 31)) >> 32);
}

bool hashAccepted(int64_t stored, uint32_t computed) {
    // Signed 64-bit, so a computed 0 against a stored 1 gives 1 and not a wrapped value.
    const int64_t difference = stored - int64_t{computed};
    return difference >= -1 && difference <= 1;
}

std::string tileKey(int column, int row) {
    // Column 12, row 5 gives 12005, padded to "012005". A row of 1000 or more would run into the
    // column.
    std::string digits = std::to_string(column * 1000 + row);
    return std::string(digits.size() < 6 ? 6 - digits.size() : 0, '0') + digits;
}

std::optional<int64_t> parseHashValue(std::string_view text) {
    text = trimControl(text);
    // Up to 18 characters always fit in int64_t.
    if (text.empty() || text.size() > 18) return std::nullopt;
    int64_t value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // from_chars stops at the first character it cannot use, so "12x" is refused here.
    if (error != std::errc() || end != text.data() + text.size()) return std::nullopt;
    return value;
}

HashList parseHashList(std::string_view text) {
    HashList list;
    size_t number = 0;
    while (!text.empty()) {
        // lines end with CRLF, or with a CR or an LF alone, as the simulator's text lists read them
        const size_t end = text.find_first_of("\r\n");
        std::string_view line = text.substr(0, end);
        const size_t next = end == std::string_view::npos                     ? text.size()
                            : text.substr(end, 2) == std::string_view("\r\n") ? end + 2
                                                                              : end + 1;
        text = text.substr(next);
        // Counted before blank lines are skipped, so it stays the line's place in the text.
        ++number;
        line = trimControl(line);
        if (line.empty()) continue;
        const size_t blank = line.find_first_of(" \t");
        const std::string_view key = line.substr(0, blank);
        unsigned value = 0;
        const auto [last, error] = std::from_chars(key.data(), key.data() + key.size(), value);
        // Nine digits at most keep the column within 999999; shorter keys than six digits are
        // taken too.
        if (error != std::errc() || last != key.data() + key.size() || key.size() > 9) {
            ++list.unread;
            continue;
        }
        HashLine entry;
        entry.line = number;
        entry.column = static_cast<int>(value / 1000);
        entry.row = static_cast<int>(value % 1000);
        if (blank != std::string_view::npos) entry.value = std::string(trimControl(line.substr(blank)));
        list.lines.push_back(std::move(entry));
    }
    return list;
}

bool isPlainIntegerVersion(std::string_view version) {
    version = trimControl(version);
    if (version.empty()) return false;
    for (const char c : version)
        if (c < '0' || c > '9') return false;
    return true;
}

} // namespace voltisk
