#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace voltisk {

// The files of the simulator, its planner and the landscape tools, shaped as they write them,
// for the demo installation and the tests' fixtures. Each shape says which public source it
// rests on.

// One airport of a landscape's ".apt" file.
struct AirportRecord {
    std::string name; // UTF-8; written in the Windows code page
    float latitude = 46.0f;
    float longitude = 13.8f;
    float height = 500.0f;
    double heading = 90.0; // degrees
    uint32_t length = 800;
    uint32_t width = 30;
    bool asphalt = false;
    float frequency = 123.5f;
    uint32_t flags = 0;
};
// Its 72 bytes, no header: a Pascal string of 36 bytes (the length, then at most 35 name bytes,
// zero-padded), the floats latitude, longitude and height, the 32-bit words 100000 + heading x
// 100, length, width and asphalt, the float frequency and a word of flags, little-endian
// (intercipere/Condor3-Brandenburg, Werkzeuge/bb_grunddateien.py, apt_satz).
std::string airportRecord(const AirportRecord& airport);
std::string airportRecord(std::string_view name);
// Records of these names, in order.
std::string airportFile(const std::vector<std::string>& names);

// A turn point of a plan's task.
struct PlanTurnPoint {
    std::string name;     // UTF-8; written in the Windows code page
    bool airport = false; // TPAirport: the take-off or landing airfield
    double x = 0, y = 0, z = 500;
};

// A flight plan as the simulator's planner saves it.
struct PlanFile {
    std::string version = "2200"; // [Version] Condor version: the release's code (2200 is 2.2.0)
    std::string landscape;
    std::vector<PlanTurnPoint> turnPoints;
    int count = -1; // [Task] Count; -1: as many as there are turn points
    std::string gliderClass = "Club";
    std::string glider = "ASK21";
    std::string skin = "Default";
    std::string description; // [Description] Text, often empty
    int startType = 0;       // [GameOptions] StartType: 0 aerotow, 1 winch, 2 airborne
};
// Its text: INI sections in the planner's order, CRLF lines, names in the Windows code page;
// the keys of each turn point and the Condor 1/2 flat weather (the plan format as lordfolken's write-up on
// GitHub describes it, sections 2 and 5 and appendix C, and its Condor 1 sample
// reference_pycondor_C1_default.fpl).
std::string flightPlanFile(const PlanFile& plan);

// A Windows program as small as one can be that still carries a version resource: a PE32 image
// (the DOS stub's "MZ" and its e_lfanew, the "PE" signature, the COFF and optional headers with
// their sixteen data directories, one ".rsrc" section) whose resource tree holds one
// VS_VERSIONINFO with its VS_FIXEDFILEINFO (Microsoft's "PE Format" and "VS_FIXEDFILEINFO"
// references). Condor.exe is a 32-bit program (public installation studies); without
// `withVersion`, the image has no resources at all.
std::string windowsProgram(uint16_t major, uint16_t minor, uint16_t build, uint16_t revision,
                           bool withVersion = true);

// A tile texture as Condor 3 takes it: square, DXT1 or DXT3, every mipmap level down to 1 x 1,
// and a file exactly as long as the header's 128 bytes and the chain's blocks; `format` "DXT5"
// makes one it refuses (dlpgithub/condor3-mod, docs/TERRAIN_FORMAT.md).
std::string condor3Texture(uint32_t side, std::string_view format = "DXT1");
// Textures\empty.dds as Condor 3 landscapes ship it: 256 x 256 DXT3 with 9 mipmap levels.
std::string condor3EmptyTexture();

// A Condor 3 landscape's own files, as its loader reads them (dlpgithub/condor3-mod,
// docs/TERRAIN_FORMAT.md, sections 4.1 to 4.9 and 7.2: read from the program and checked on every
// file of the stock Slovenia3).
//
// <L>.trn: the width and height in cells of 90 m (64 a tile), 90, the calibration dx and dy
// (refused outside 80 to 100 m), the UTM easting of the east edge and northing of the south
// edge, the zone and the hemisphere's letter, then width x height 16-bit heights.
std::string condor3Terrain(uint32_t width, uint32_t height, float dx = -90.0f, float dy = 90.0f);
// <L>.bmp, the planner's map: 32 bits a pixel, uncompressed, bottom-up, the .trn's size.
std::string condor3MapImage(int width, int height);
// <L>.tm3: three bytes a cell of the .trn's grid (thermals, roughness, slope).
std::string condor3ThermalMap(uint32_t width, uint32_t height);
// A tile's HeightMaps\h<tile>.tr3 (193 x 193 16-bit heights, 74 498 bytes), its
// HeightMaps\22.5m\h<tile>.tr3f (257 x 257 floats, 264 196 bytes) and its ForestMaps\<tile>.for
// (512 x 512 tree classes, 262 144 bytes), of contents that differ from tile to tile.
std::string condor3HeightMap(int column, int row);
std::string condor3FineHeightMap(int column, int row);
std::string condor3ForestMap(int column, int row);
// The hash the simulator keeps of a tile's file (<L>.tha, <L>.fha) and of <L>.air (<L>.aha, index
// 0), worked out as the description writes it: s = (sum of the bytes + length) mod 2^32, seed =
// ((index + 0x14A68F2) x 0x41C64E6D + 1) mod 2^32, round(s x seed / 2^32); a tile's index is
// tilesY x column + row.
uint32_t condor3Hash(std::string_view bytes, uint32_t index);
// A line of <L>.tha, <L>.fha: "%06d %d" of the key column x 1000 + row and the value, CRLF.
std::string condor3HashLine(int column, int row, int64_t value);
// A line of <L>.oha: the key, then the MD5 of the tile's autogen file in hexadecimal, or nothing
// where the tile has no autogen. With md5Hex, in the demo's library alone (it links OpenSSL).
std::string condor3AutogenLine(int column, int row, std::string_view autogen);
// The MD5 of bytes, in lower-case hexadecimal (OpenSSL's).
std::string md5Hex(std::string_view bytes);

} // namespace voltisk
