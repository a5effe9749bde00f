// The map image's header: a size is believed only when the file could hold its pixels.
#include "host/text/Bmp.h"
#include "tests/fuzz/FuzzCheck.h"

#include <cstring>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // the first eight bytes give the file's size, the rest is the start of the file
    if (size < 8) return 0;
    int64_t fileSize;
    std::memcpy(&fileSize, data, 8);
    const std::string_view head = fuzzBytes(data + 8, size - 8);
    const auto found = voltisk::parseBmpSize(head, fileSize);
    if (!found) return 0;
    const auto [width, height] = *found;
    FUZZ_CHECK(width > 0 && height > 0);
    FUZZ_CHECK(head.size() >= 26 && head.substr(0, 2) == "BM");
    auto u16 = [&](size_t at) { return uint32_t(uint8_t(head[at])) | uint32_t(uint8_t(head[at + 1])) << 8; };
    auto u32 = [&](size_t at) { return u16(at) | u16(at + 2) << 16; };
    const bool core = u32(14) == 12;
    const uint32_t bits = core ? u16(24) : u16(28);
    const uint32_t compression = core ? 0 : u32(30);
    const __int128 pixelBytes = __int128(fileSize) - u32(10);
    FUZZ_CHECK(pixelBytes > 0);
    if (compression == 1 || compression == 2) // run lengths: 255 pixels per two bytes at most
        FUZZ_CHECK(__int128(width) * height <= pixelBytes / 2 * 255);
    else
        FUZZ_CHECK((__int128(width) * bits + 31) / 32 * 4 * height <= pixelBytes);
    return 0;
}
