#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace voltisk {

// The files of a landscape as Condor 3's loader reads them (dlpgithub/condor3-mod,
// docs/TERRAIN_FORMAT.md, sections 4.1, 4.7, 4.9 and 7.2: read from the program and checked on
// every file of the stock Slovenia3).

// The header of <L>.trn: its grid of 90 m cells (64 a tile), the calibration the loader holds
// against 80 to 100 m in each axis, the georeference; width x height 16-bit heights follow it.
struct TrnHeader {
    uint32_t width = 0, height = 0; // cells
    float cellSize = 0;             // 90
    float dx = 0, dy = 0;           // -90, +90
    float east = 0, north = 0;      // UTM of the east and south edges
    uint32_t zone = 0;
    uint32_t hemisphere = 0; // 'N' or 'S'
};
inline constexpr size_t kTrnHeaderBytes = 36;
// Nullopt when `start` is shorter than the header.
std::optional<TrnHeader> parseTrnHeader(std::string_view start);
// The size of a .trn whose header is `header`: the header and its heights.
uint64_t trnFileSize(const TrnHeader& header);
// Whether the loader takes the header's calibration: 80 <= |dx| <= 100 and 80 <= |dy| <= 100.
bool trnCalibrated(const TrnHeader& header);

// The hash the simulator keeps of a tile's file in <L>.tha and <L>.fha, and of <L>.air in
// <L>.aha: s = (byte sum + length) mod 2^32, seed = ((index + 0x14A68F2) x 0x41C64E6D + 1) mod
// 2^32, hash = round(s x seed / 2^32). `index` is tilesY x column + row for a tile (tilesY: the
// landscape's number of tile rows), 0 for the airspace.
uint32_t terrainHash(uint32_t byteSum, uint64_t length, uint32_t index);
// The simulator takes a stored hash within 1 of the file's.
bool hashAccepted(int64_t stored, uint32_t computed);

// A tile's key in the hash lists: column x 1000 + row, written "%06d".
std::string tileKey(int column, int row);

// One line of <L>.tha, <L>.fha or <L>.oha: "<key> <value>", CRLF (a CR or an LF alone ends a line
// too). For .tha and .fha the value
// is a decimal hash, for .oha the MD5 of the tile's autogen file in hexadecimal, or nothing (no
// autogen for the tile).
struct HashLine {
    size_t line = 0; // from 1
    int column = 0, row = 0;
    std::string value; // as written, blanks around it dropped
};
struct HashList {
    std::vector<HashLine> lines;
    size_t unread = 0; // lines that are no key (blank lines aside)
};
HashList parseHashList(std::string_view text);
// A decimal hash as a .tha, .fha or .aha line writes it; nullopt when the text is none.
std::optional<int64_t> parseHashValue(std::string_view text);

// Whether a landscape's [General] Version is a plain integer ("2", "10"), which Condor 3's
// planner does not list (it lists "1.02" as "<L> [1.02]").
bool isPlainIntegerVersion(std::string_view version);

} // namespace voltisk
