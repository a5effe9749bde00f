/*
 * Builds in memory the bytes of the simulator's airport, flight plan, texture, terrain and tile
 * files and of a minimal Windows program, and returns each as a string. The binary builders append
 * fixed-width fields in file order, so the order of the put calls is the layout and moving one
 * shifts whatever follows. No state is kept between calls and filler contents come from plain
 * formulas, so equal arguments give equal bytes. The hash and its line work on bytes already
 * built.
 */
#include "tools/demo/RealFiles.h"

#include "host/text/Text.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <iomanip>
#include <sstream>

namespace voltisk {

namespace {
void putFloat(std::string& out, float value) {
    uint32_t bits;
    std::memcpy(&bits, &value, sizeof bits);
    put32(out, bits);
}
} // namespace

std::string airportRecord(const AirportRecord& airport) {
    // The cut comes after the conversion because the limit is 35 bytes in the Windows code page,
    // where é takes one byte and not UTF-8's two. It also keeps the size within the single length
    // byte.
    std::string name = utf8ToWindows1252(airport.name).substr(0, 35);
    std::string record(1, static_cast<char>(name.size()));
    record += name;
    record.resize(36, '\0');
    putFloat(record, airport.latitude);
    putFloat(record, airport.longitude);
    putFloat(record, airport.height);
    // A heading of 90 degrees becomes 100000 + 9000 = 109000. A negative one works out too, as the
    // unsigned sum wraps: -90 gives 91000.
    put32(record, 100000 + static_cast<uint32_t>(std::lround(airport.heading * 100)));
    put32(record, airport.length);
    put32(record, airport.width);
    put32(record, airport.asphalt ? 1 : 0);
    putFloat(record, airport.frequency);
    put32(record, airport.flags);
    return record;
}

std::string airportRecord(std::string_view name) {
    AirportRecord airport;
    airport.name = name;
    return airportRecord(airport);
}

std::string airportFile(const std::vector<std::string>& names) {
    std::string apt;
    for (const std::string& name : names)
        apt += airportRecord(name);
    return apt;
}

std::string flightPlanFile(const PlanFile& plan) {
    std::ostringstream t;
    // Nine significant digits keep metre coordinates in plain notation; the stream's default of
    // six would print 5022720 as 5.02272e+06.
    t << std::setprecision(9);
    const char* crlf = "\r\n";
    t << "[Version]" << crlf << "Condor version=" << plan.version << crlf << crlf;
    t << "[Task]" << crlf << "Landscape=" << plan.landscape << crlf;
    t << "Count=" << (plan.count < 0 ? static_cast<int>(plan.turnPoints.size()) : plan.count) << crlf;
    for (size_t i = 0; i < plan.turnPoints.size(); ++i) {
        const PlanTurnPoint& p = plan.turnPoints[i];
        const bool first = i == 0, last = i + 1 == plan.turnPoints.size();
        t << "TPName" << i << "=" << utf8ToWindows1252(p.name) << crlf;
        t << "TPPosX" << i << "=" << p.x << crlf << "TPPosY" << i << "=" << p.y << crlf;
        t << "TPPosZ" << i << "=" << p.z << crlf << "TPAirport" << i << "=" << (p.airport ? 1 : 0) << crlf;
        t << "TPSectorType" << i << "=0" << crlf;
        // A lone turn point is both first and last: it gets radius 3000 and, as `first` is tested
        // before `last`, angle 90. Three points get the angles 90, 360 and 180.
        t << "TPRadius" << i << "=" << (first || last ? 3000 : 500) << crlf;
        t << "TPAngle" << i << "=" << (first ? 90 : last ? 180 : 360) << crlf;
        t << "TPAltitude" << i << "=1500" << crlf << "TPWidth" << i << "=0" << crlf;
        t << "TPHeight" << i << "=5000" << crlf << "TPAzimuth" << i << "=0" << crlf;
    }
    t << "PZCount=0" << crlf << crlf;
    // The version's first character picks the weather layout; "2200" and an empty version both
    // take the flat one.
    if (!plan.version.empty() && plan.version[0] == '3') {
        // Condor 3's weather: a count of zones, then a section per zone (the same write-up,
        // section 5.3)
        t << "[Weather]" << crlf << "WZCount=1" << crlf << "Pressure=1013" << crlf << crlf;
        t << "[WeatherZone0]" << crlf << "WindDir=237.7" << crlf << "WindSpeed=5.3" << crlf;
        t << "ThermalsTemp=22.8" << crlf << "ThermalsDew=2.1" << crlf << "ThermalsStrength=4" << crlf << crlf;
    } else {
        t << "[Weather]" << crlf << "WindDir=237.7" << crlf << "WindSpeed=5.3" << crlf;
        t << "WindDirVariation=2" << crlf << "WindSpeedVariation=2" << crlf << "WindTurbulence=1" << crlf;
        t << "ThermalsTemp=22.8" << crlf << "ThermalsDew=2.1" << crlf << "ThermalsStrength=4" << crlf;
        t << "ThermalsInversionheight=1800" << crlf << "Pressure=1013" << crlf;
        t << "RandomizeWeatherOnEachFlight=0" << crlf << crlf;
    }
    t << "[Plane]" << crlf << "Class=" << plan.gliderClass << crlf << "Name=" << plan.glider << crlf;
    t << "Skin=" << plan.skin << crlf << "Water=0" << crlf << "CGBias=0" << crlf << crlf;
    t << "[GameOptions]" << crlf << "StartTime=12" << crlf << "StartTimeWindow=0.25" << crlf;
    t << "TaskDate=46194" << crlf << "AllowPDA=1" << crlf << "StartType=" << plan.startType << crlf;
    t << "StartHeight=1500" << crlf << "MaxTowplanes=6" << crlf << crlf;
    t << "[Description]" << crlf << "Text=" << utf8ToWindows1252(plan.description) << crlf;
    return t.str();
}

// The resource section is built first because the headers need its size. With a version it has 180
// bytes, padded to 512 behind 512 bytes of headers, so the image has 1024; without one the image
// is the headers alone, whose section entry then has zero sizes.
std::string windowsProgram(uint16_t major, uint16_t minor, uint16_t build, uint16_t revision,
                           bool withVersion) {
    constexpr uint32_t kSectionRva = 0x1000, kSectionFile = 0x200;
    // the resource section: the type, name and language directories, one data entry, the version
    std::string rsrc;
    // A directory with its single entry takes 24 bytes, so the three calls below land at offsets
    // 0, 0x18 and 0x30, and the data entry follows at 0x48. A change of this layout must change
    // those literals too.
    auto directory = [&rsrc](uint32_t id, uint32_t target) {
        rsrc.append(12, '\0'); // characteristics, time stamp, version
        put16(rsrc, 0);        // named entries
        put16(rsrc, 1);        // numbered entries
        put32(rsrc, id);
        put32(rsrc, target);
    };
    // This bit marks a target as another directory; the third call leaves it out because it points
    // at the data entry.
    constexpr uint32_t kSubdirectory = 0x80000000;
    directory(16, kSubdirectory | 0x18); // RT_VERSION
    directory(1, kSubdirectory | 0x30);
    directory(0x409, 0x48);
    std::string info;
    put16(info, 92); // the block's length: its header, key, padding and the fixed part
    put16(info, 52); // the fixed part's
    put16(info, 0);  // binary
    for (char c : std::string("VS_VERSION_INFO"))
        put16(info, static_cast<uint16_t>(c));
    put16(info, 0); // the key's end
    put16(info, 0); // to 32 bits
    for (uint32_t field : {0xFEEF04BDu, 0x00010000u, uint32_t{major} << 16 | minor,
                           uint32_t{build} << 16 | revision, uint32_t{major} << 16 | minor,
                           uint32_t{build} << 16 | revision, 0x3Fu, 0u, 0x40004u, 1u, 0u, 0u, 0u})
        put32(info, field);
    // Directory targets count from the section's start, but this address counts from the image's,
    // hence kSectionRva. The data entry's own 16 bytes move the version block from 0x48 to 0x58.
    put32(rsrc, kSectionRva + 0x58); // the data entry: where the version is, its size
    put32(rsrc, static_cast<uint32_t>(info.size()));
    put32(rsrc, 0);
    put32(rsrc, 0);
    rsrc += info;
    if (!withVersion) rsrc.clear();

    std::string exe = "MZ";
    exe.resize(0x3C, '\0');
    put32(exe, 0x40); // e_lfanew
    exe += std::string("PE\0\0", 4);
    put16(exe, 0x14C); // i386
    put16(exe, 1);     // one section
    exe.append(12, '\0');
    put16(exe, 224);    // the optional header's size
    put16(exe, 0x0102); // an executable image for 32-bit words
    const size_t optional = exe.size();
    put16(exe, 0x10B); // PE32
    // The 92 bytes, the count below and 16 directories of 8 bytes add up to the 224 announced in
    // the COFF header.
    exe.resize(optional + 92, '\0');
    put32(exe, 16); // data directories
    for (int k = 0; k < 16; ++k) {
        put32(exe, k == 2 && withVersion ? kSectionRva : 0); // the resource table
        put32(exe, k == 2 && withVersion ? static_cast<uint32_t>(rsrc.size()) : 0);
    }
    exe += std::string(".rsrc\0\0\0", 8);
    const uint32_t raw = static_cast<uint32_t>((rsrc.size() + 0x1FF) / 0x200 * 0x200);
    for (uint32_t field : {static_cast<uint32_t>(rsrc.size()), kSectionRva, raw, kSectionFile, 0u, 0u, 0u})
        put32(exe, field);
    put32(exe, 0x40000040); // initialised data, readable
    exe.resize(kSectionFile, '\0');
    exe += rsrc;
    exe.resize(kSectionFile + raw, '\0');
    return exe;
}

// Halving until zero counts the levels: 256 gives 9, 1 gives 1. `format` needs four characters, as
// a shorter one would shift the header fields after it.
std::string condor3Texture(uint32_t side, std::string_view format) {
    uint32_t levels = 0;
    for (uint32_t s = side; s > 0; s >>= 1)
        ++levels;
    const uint32_t block = format == "DXT1" ? 8 : 16;
    std::string dds = "DDS ";
    for (uint32_t field :
         {124u, 0xA1007u, side, side, ((side + 3) / 4) * ((side + 3) / 4) * block, 0u, levels})
        put32(dds, field);
    dds.append(44, '\0');
    put32(dds, 32);
    put32(dds, 0x4); // a FourCC follows
    dds += std::string(format.substr(0, 4));
    dds.append(20, '\0');
    put32(dds, 0x401008); // complex, mipmapped, a texture
    dds.append(16, '\0');
    // Each level is rounded up to blocks of 4 x 4 pixels, so the levels of 2 and 1 pixels still
    // take a whole block. For 256 in DXT3 the chain has 87408 bytes, 87536 with the header.
    for (uint32_t s = side; s > 0; s >>= 1)
        dds.append(static_cast<size_t>(((s + 3) / 4) * ((s + 3) / 4) * block), '\x55');
    return dds;
}

std::string condor3EmptyTexture() {
    return condor3Texture(256, "DXT3");
}

std::string condor3Terrain(uint32_t width, uint32_t height, float dx, float dy) {
    std::string trn;
    put32(trn, width);
    put32(trn, height);
    for (float value : {90.0f, dx, dy, 645120.0f, 5022720.0f}) // Slovenia3's east and south edges
        putFloat(trn, value);
    put32(trn, 33);  // UTM zone
    put32(trn, 'N'); // hemisphere
    trn.reserve(trn.size() + size_t{width} * height * 2);
    // With x outermost the heights go column by column: cell (x, y) lies at byte 36 + 2 * (x *
    // height + y). Values stay within 300 to 1199; cell (1, 2) holds 300 + 7 + 6 = 313.
    for (uint32_t x = 0; x < width; ++x)
        for (uint32_t y = 0; y < height; ++y)
            put16(trn, 300 + (x * 7 + y * 3) % 900);
    return trn;
}

std::string condor3MapImage(int width, int height) {
    const uint32_t pixels = static_cast<uint32_t>(width) * static_cast<uint32_t>(height) * 4;
    std::string b = "BM";
    for (uint32_t field :
         {54 + pixels, 0u, 54u, 40u, static_cast<uint32_t>(width), static_cast<uint32_t>(height)})
        put32(b, field);
    put16(b, 1);
    put16(b, 32);
    for (uint32_t field : {0u, pixels, 2835u, 2835u, 0u, 0u})
        put32(b, field);
    // Adding 0 to 63 takes the lowest byte from 0x3A to 0x79 at most, so no carry reaches the
    // other channels.
    for (uint32_t k = 0; k < pixels / 4; ++k)
        put32(b, 0xFF4A7A3Au + (k % 64));
    return b;
}

std::string condor3ThermalMap(uint32_t width, uint32_t height) {
    std::string tm3;
    tm3.reserve(size_t{width} * height * 3);
    for (uint32_t cell = 0; cell < width * height; ++cell) {
        tm3 += static_cast<char>(cell % 3 == 0 ? 178 : 102); // fields and grass, as the guide paints them
        tm3 += static_cast<char>(cell % 40);                 // roughness
        tm3 += static_cast<char>(127);                       // flat
    }
    return tm3;
}

std::string condor3HeightMap(int column, int row) {
    std::string tr3;
    tr3.reserve(193 * 193 * 2);
    // Tile (1, 2) starts at 400 + 37 + 22 = 459, climbs by one a sample and falls back after 97
    // samples.
    for (int k = 0; k < 193 * 193; ++k)
        put16(tr3, static_cast<uint32_t>(400 + column * 37 + row * 11 + k % 97));
    return tr3;
}

std::string condor3FineHeightMap(int column, int row) {
    std::string tr3f;
    tr3f.reserve(257 * 257 * 4);
    for (int k = 0; k < 257 * 257; ++k)
        putFloat(tr3f, 400.25f + static_cast<float>(column * 37 + row * 11 + k % 89));
    return tr3f;
}

std::string condor3ForestMap(int column, int row) {
    std::string forest(512 * 512, '\0');
    // k / 512 is the line, so a line holds one class, and column + row shifts the cycle: tile (1,
    // 2) starts with class 3, then 0, 1 and 2.
    for (size_t k = 0; k < forest.size(); ++k)
        forest[k] = static_cast<char>((k / 512 + static_cast<size_t>(column) + static_cast<size_t>(row)) % 4);
    return forest;
}

// For the byte "A" and index 0, s = 65 + 1 = 66, seed = 3587468043 and the quotient 55.13 rounds
// to 55. Empty input gives 0 at any index. Both factors are below 2^32, so the result fits 32
// bits.
uint32_t condor3Hash(std::string_view bytes, uint32_t index) {
    uint64_t sum = 0;
    // The cast counts bytes from 0x80 up as 128 to 255; where char is signed they would lower the
    // sum instead.
    for (const char b : bytes)
        sum += static_cast<unsigned char>(b);
    const uint64_t s = (sum + bytes.size()) % (uint64_t{1} << 32);
    const uint64_t seed = ((index + uint64_t{0x14A68F2}) * 0x41C64E6D + 1) % (uint64_t{1} << 32);
    // the product of two 32-bit numbers is exact in a long double's 64 bits of mantissa
    return static_cast<uint32_t>(
        std::llroundl(static_cast<long double>(s) * static_cast<long double>(seed) / 4294967296.0L));
}

namespace {
// Column 12, row 34 gives "012034". Rows must stay below 1000: row 1000 of column 0 would share
// its key with row 0 of column 1.
std::string key(int column, int row) {
    std::ostringstream text;
    text << std::setw(6) << std::setfill('0') << column * 1000 + row;
    return text.str();
}
} // namespace

std::string condor3HashLine(int column, int row, int64_t value) {
    return key(column, row) + " " + std::to_string(value) + "\r\n";
}

} // namespace voltisk
