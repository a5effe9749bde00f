// Condor 3's landscape files as its loader reads them: a hash list's lines each name the tile their
// key gives, in the order the text holds them, a line read or counted as unread; a terrain header
// is read from its first 36 bytes alone; the hash is the description's formula, rounded.
#include "landscapes/TerrainFiles.h"
#include "tests/fuzz/FuzzCheck.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace voltisk;
    const std::string_view text = fuzzBytes(data, size);
    const HashList list = parseHashList(text);
    // CRLF, CR and LF each end a line
    size_t lines = 1;
    for (size_t k = 0; k < size; ++k)
        if (text[k] == '\n' || (text[k] == '\r' && (k + 1 == size || text[k + 1] != '\n'))) ++lines;
    FUZZ_CHECK(list.lines.size() + list.unread <= lines);
    size_t previous = 0;
    for (const HashLine& line : list.lines) {
        FUZZ_CHECK(line.line > previous && line.line <= lines);
        previous = line.line;
        FUZZ_CHECK(line.column >= 0 && line.row >= 0 && line.row < 1000);
        // the key written again names the same tile
        const HashList again = parseHashList(tileKey(line.column, line.row) + " " + line.value + "\r\n");
        FUZZ_CHECK(again.lines.size() == 1 && again.unread == 0);
        FUZZ_CHECK(again.lines[0].column == line.column && again.lines[0].row == line.row);
        FUZZ_CHECK(again.lines[0].value == line.value);
        FUZZ_CHECK(line.value.find_first_of("\r\n") == std::string::npos);
    }

    const auto header = parseTrnHeader(text);
    FUZZ_CHECK(header.has_value() == (size >= kTrnHeaderBytes));
    if (header) {
        FUZZ_CHECK(parseTrnHeader(text.substr(0, kTrnHeaderBytes))->width == header->width);
        FUZZ_CHECK(trnFileSize(*header) >= kTrnHeaderBytes);
        // NaN and infinities are out of range
        if (std::isnan(header->dx) || std::isinf(header->dx)) FUZZ_CHECK(!trnCalibrated(*header));
    }

    if (size >= 12) {
        uint32_t sum, index, length;
        std::memcpy(&sum, data, 4);
        std::memcpy(&index, data + 4, 4);
        std::memcpy(&length, data + 8, 4);
        const uint64_t s = (uint64_t{sum} + length) % (uint64_t{1} << 32);
        const uint64_t seed = ((index + uint64_t{0x14A68F2}) * 0x41C64E6D + 1) % (uint64_t{1} << 32);
        const long double exact =
            static_cast<long double>(s) * static_cast<long double>(seed) / 4294967296.0L;
        const uint32_t hash = terrainHash(sum, length, index);
        FUZZ_CHECK(std::fabs(static_cast<long double>(hash) - exact) <= 0.5L);
        FUZZ_CHECK(hashAccepted(hash, hash) && hashAccepted(int64_t{hash} + 1, hash));
        FUZZ_CHECK(!hashAccepted(int64_t{hash} + 2, hash));
    }

    const std::string_view version = text.substr(0, std::min<size_t>(size, 16));
    if (isPlainIntegerVersion(version))
        FUZZ_CHECK(version.find('.') == std::string_view::npos &&
                   version.find_first_of("0123456789") != std::string_view::npos);
    return 0;
}
