/*
 * Works out from the first bytes of a DDS file how long the whole file has to be, and whether a
 * texture meets a narrower set of rules. Both public functions check the signature and header
 * length before le32 reads further fields, find a Layout for the pixel format, and add up
 * levelBytes over the mip levels. ddsImpliedSize covers many formats, cube maps, arrays and
 * volumes, and returns nullopt when it cannot tell. condor3TextureRefusal accepts only square DXT1
 * or DXT3 textures with a full mip chain, and names the first rule broken.
 */
#include "landscapes/Dds.h"

#include <algorithm>
#include <bit>

namespace voltisk {

namespace {

// Reads least significant byte first, whatever the machine's own order: 7C 00 00 00 gives 124.
// There is no bounds check, so the caller must know that `at` + 4 bytes are there.
uint32_t le32(std::string_view bytes, size_t at) {
    uint32_t v = 0;
    for (int i = 3; i >= 0; --i)
        v = (v << 8) | static_cast<unsigned char>(bytes[at + i]);
    return v;
}

// The first character lands in the lowest byte, as le32 reads it from the file, so "DXT1" is
// 0x31545844. Being constexpr, it can serve as a case label.
constexpr uint32_t fourCC(const char (&code)[5]) {
    return static_cast<uint32_t>(static_cast<unsigned char>(code[0])) |
           static_cast<uint32_t>(static_cast<unsigned char>(code[1])) << 8 |
           static_cast<uint32_t>(static_cast<unsigned char>(code[2])) << 16 |
           static_cast<uint32_t>(static_cast<unsigned char>(code[3])) << 24;
}

// Offsets from the start of the file.
namespace at {
constexpr size_t HeaderSize = 4, Height = 12, Width = 16, Depth = 24, MipMapCount = 28;
constexpr size_t FormatFlags = 80, FourCC = 84, BitCount = 88, Caps2 = 112;
// These lie beyond the 128 bytes of the classic header and may be read only after the longer
// length check in the DX10 branch.
constexpr size_t DxgiFormat = 128, Dimension = 132, MiscFlag = 136, ArraySize = 140;
} // namespace at

namespace flag {
constexpr uint32_t FourCC = 0x4, Rgb = 0x40, Yuv = 0x200, Luminance = 0x20000, Alpha = 0x2;
// Bits of the caps2 word. CubeMap has the same value as Yuv above, which belongs to the format
// flags, so the two words must not be mixed up.
constexpr uint32_t CubeMap = 0x200, CubeFaces = 0xFC00, Volume = 0x200000;
constexpr uint32_t TextureCube = 0x4; // of the DX10 header's misc flag
} // namespace flag

// How a level's bytes follow from its width and height.
struct Layout {
    enum Kind { Blocks, Pixels, PixelPairs } kind;
    uint32_t bytes; // per 4 x 4 block, per pixel in bits, or per pair of pixels
};

std::optional<Layout> fourCCLayout(uint32_t code) {
    switch (code) {
    case fourCC("DXT1"):
    case fourCC("ATI1"):
    case fourCC("BC4U"):
    case fourCC("BC4S"):
        return Layout{Layout::Blocks, 8};
    case fourCC("DXT2"):
    case fourCC("DXT3"):
    case fourCC("DXT4"):
    case fourCC("DXT5"):
    case fourCC("ATI2"):
    case fourCC("BC5U"):
    case fourCC("BC5S"):
        return Layout{Layout::Blocks, 16};
    case fourCC("RGBG"):
    case fourCC("GRGB"):
    case fourCC("UYVY"):
    case fourCC("YUY2"):
        return Layout{Layout::PixelPairs, 4};
    // Direct3D 9 format numbers written as a FourCC
    case 36:
    case 110:
    case 113:
    case 115:
        return Layout{Layout::Pixels, 64}; // 16-bit x 4, 32-bit x 2
    case 111:
        return Layout{Layout::Pixels, 16}; // R16F
    case 112:
    case 114:
        return Layout{Layout::Pixels, 32}; // G16R16F, R32F
    case 116:
        return Layout{Layout::Pixels, 128}; // A32B32G32R32F
    default:
        return std::nullopt;
    }
}

// The ranges do not overlap, so their order is free. A number in none of them, such as 66 or 100,
// gives nullopt and ddsImpliedSize then reports no size.
std::optional<Layout> dxgiLayout(uint32_t format) {
    if (format >= 70 && format <= 72) return Layout{Layout::Blocks, 8};     // BC1
    if (format >= 73 && format <= 78) return Layout{Layout::Blocks, 16};    // BC2, BC3
    if (format >= 79 && format <= 81) return Layout{Layout::Blocks, 8};     // BC4
    if (format >= 82 && format <= 84) return Layout{Layout::Blocks, 16};    // BC5
    if (format >= 94 && format <= 99) return Layout{Layout::Blocks, 16};    // BC6H, BC7
    if (format >= 1 && format <= 4) return Layout{Layout::Pixels, 128};     // R32G32B32A32
    if (format >= 5 && format <= 8) return Layout{Layout::Pixels, 96};      // R32G32B32
    if (format >= 9 && format <= 22) return Layout{Layout::Pixels, 64};     // R16G16B16A16, R32G32, ...
    if (format >= 23 && format <= 47) return Layout{Layout::Pixels, 32};    // R10G10B10A2, R8G8B8A8, R32, ...
    if (format >= 48 && format <= 59) return Layout{Layout::Pixels, 16};    // R8G8, R16
    if (format >= 60 && format <= 65) return Layout{Layout::Pixels, 8};     // R8, A8
    if (format == 67) return Layout{Layout::Pixels, 32};                    // R9G9B9E5
    if (format == 68 || format == 69) return Layout{Layout::PixelPairs, 4}; // R8G8_B8G8, G8R8_G8B8
    if (format >= 85 && format <= 86) return Layout{Layout::Pixels, 16};    // B5G6R5, B5G5R5A1
    if (format >= 87 && format <= 93) return Layout{Layout::Pixels, 32};    // B8G8R8A8, B8G8R8X8, ...
    if (format == 115) return Layout{Layout::Pixels, 16};                   // B4G4R4A4
    return std::nullopt;
}

constexpr uint64_t kLimit = uint64_t{1} << 63;

// a * b, or nullopt past kLimit
std::optional<uint64_t> times(uint64_t a, uint64_t b) {
    // Dividing first finds the overflow before it can happen; the test for 0 guards the division.
    if (a != 0 && b > kLimit / a) return std::nullopt;
    return a * b;
}

std::optional<uint64_t> levelBytes(const Layout& layout, uint64_t width, uint64_t height) {
    switch (layout.kind) {
    case Layout::Blocks:
        // A partly covered block is stored whole: 5 x 5 pixels take 2 x 2 blocks, and 1 x 1 still
        // takes one. With 32-bit sides each factor is at most 2^30, so their product fits before
        // times checks the rest.
        return times(std::max<uint64_t>(1, (width + 3) / 4) * std::max<uint64_t>(1, (height + 3) / 4),
                     layout.bytes);
    case Layout::Pixels:
        // width < 2^32 and bits <= 128: no overflow in the row
        return times((width * layout.bytes + 7) / 8, height);
    case Layout::PixelPairs:
        // An odd last pixel takes a whole pair: width 5 makes 3 pairs, 12 bytes a row.
        return times((width + 1) / 2 * layout.bytes, height);
    }
    return std::nullopt;
}

} // namespace

// For a 4 x 4 DXT1 texture with 3 levels the result is 128 + 8 + 8 + 8 = 152, as the 2 x 2 and 1 x
// 1 levels each fill a block.
std::optional<uint64_t> ddsImpliedSize(std::string_view start) {
    constexpr size_t kClassic = 4 + 124;
    if (start.size() < kClassic || start.substr(0, 4) != "DDS " || le32(start, at::HeaderSize) != 124)
        return std::nullopt;
    const uint64_t width = le32(start, at::Width), height = le32(start, at::Height);
    if (width == 0 || height == 0) return std::nullopt;
    const uint32_t mipMaps = std::max<uint32_t>(1, le32(start, at::MipMapCount));
    if (mipMaps > 32) return std::nullopt; // more levels than a 32-bit size can halve into
    const uint32_t formatFlags = le32(start, at::FormatFlags);
    const uint32_t caps2 = le32(start, at::Caps2);

    uint64_t header = kClassic;
    uint64_t copies = 1; // faces times array slices
    uint64_t depth = 1;
    bool volume = (caps2 & flag::Volume) != 0;
    std::optional<Layout> layout;
    if (formatFlags & flag::FourCC) {
        const uint32_t code = le32(start, at::FourCC);
        if (code == fourCC("DX10")) {
            if (start.size() < kDdsHeaderBytes) return std::nullopt;
            header = kDdsHeaderBytes;
            layout = dxgiLayout(le32(start, at::DxgiFormat));
            const uint32_t dimension = le32(start, at::Dimension);
            if (dimension < 2 || dimension > 4) return std::nullopt; // 1D, 2D or 3D
            volume = dimension == 4;
            copies = le32(start, at::ArraySize);
            if (copies == 0) return std::nullopt;
            // The array size counts whole cubes, so 2 slices mean 12 faces.
            if (le32(start, at::MiscFlag) & flag::TextureCube) copies *= 6;
        } else {
            layout = fourCCLayout(code);
        }
    } else if (formatFlags & (flag::Rgb | flag::Luminance | flag::Alpha | flag::Yuv)) {
        const uint32_t bits = le32(start, at::BitCount);
        if (bits == 0 || bits > 128 || bits % 8 != 0) return std::nullopt;
        layout = Layout{Layout::Pixels, bits};
    }
    if (!layout) return std::nullopt;
    // Only for the classic header, where each face present has its own bit; with DX10 the copies
    // are already set from the array size.
    if (header == kClassic && (caps2 & flag::CubeMap)) {
        copies = static_cast<uint64_t>(std::popcount(caps2 & flag::CubeFaces));
        if (copies == 0) return std::nullopt;
    }
    // Depth is read for volumes alone, so whatever the field holds in a flat texture has no
    // effect.
    if (volume) depth = std::max<uint32_t>(1, le32(start, at::Depth));

    uint64_t total = header;
    for (uint32_t level = 0; level < mipMaps; ++level) {
        // Sides halve separately and stop at 1: 8 x 2 goes on as 4 x 1, 2 x 1, 1 x 1. Depth
        // shrinks likewise, but `copies` is the same at every level.
        const uint64_t w = std::max<uint64_t>(1, width >> level), h = std::max<uint64_t>(1, height >> level);
        const uint64_t d = std::max<uint64_t>(1, depth >> level);
        auto bytes = levelBytes(*layout, w, h);
        if (bytes) bytes = times(*bytes, d);
        if (bytes) bytes = times(*bytes, copies);
        // `total` never passes kLimit, so the subtraction cannot wrap.
        if (!bytes || *bytes > kLimit - total) return std::nullopt;
        total += *bytes;
    }
    return total;
}

// `size` is the length of the whole file, while `start` needs only the classic header. The order
// of the checks decides which reason is given when several apply.
std::optional<TextureRefusal> condor3TextureRefusal(std::string_view start, uint64_t size) {
    using Why = TextureRefusal::Why;
    constexpr size_t kClassic = 4 + 124;
    if (start.size() < kClassic || start.substr(0, 4) != "DDS " || le32(start, at::HeaderSize) != 124)
        return TextureRefusal{Why::Unreadable};
    const uint32_t width = le32(start, at::Width), height = le32(start, at::Height);
    if (width == 0 || height == 0) return TextureRefusal{Why::Unreadable};
    // Without the flag the field is ignored and the code is 0, which ends as OtherFormat, as does
    // a DX10 header.
    const uint32_t code = (le32(start, at::FormatFlags) & flag::FourCC) ? le32(start, at::FourCC) : 0;
    if (code == fourCC("DXT5")) return TextureRefusal{Why::Dxt5};
    if (code != fourCC("DXT1") && code != fourCC("DXT3")) return TextureRefusal{Why::OtherFormat};
    if (width != height) return TextureRefusal{Why::NotSquare};
    // Halving a side until it is 1 takes as many levels as it has binary digits: 256 gives 9.
    const uint32_t levels = static_cast<uint32_t>(std::bit_width(width)); // down to 1 x 1
    const uint32_t mipMaps = std::max<uint32_t>(1, le32(start, at::MipMapCount));
    if (mipMaps != levels) return TextureRefusal{Why::PartialMipChain, levels, mipMaps};
    const Layout layout{Layout::Blocks, code == fourCC("DXT1") ? 8u : 16u};
    uint64_t expected = kClassic;
    // A 256 x 256 DXT1 texture adds 32768, 8192, 2048, 512, 128, 32 and three times 8, which with
    // the 128 header bytes makes 43832.
    for (uint32_t level = 0; level < levels; ++level) {
        const uint64_t side = std::max<uint64_t>(1, width >> level);
        const auto bytes = levelBytes(layout, side, side);
        if (!bytes || *bytes > kLimit - expected) return TextureRefusal{Why::Unreadable}; // no such file
        expected += *bytes;
    }
    // The length must match exactly, so a file with bytes left over is refused like one cut short.
    if (size != expected) return TextureRefusal{Why::WrongSize, expected};
    return std::nullopt;
}

} // namespace voltisk
