/*
 * Reads the picture size from the first bytes of a BMP and checks it against the length of the
 * file. The header size chooses between two field layouts, which are brought to one set of
 * variables before the common checks. Failing any check gives nullopt, so a caller never gets a
 * partial result.
 */
#include "host/common/Bmp.h"

#include <climits>

namespace voltisk {

namespace {
uint32_t u16(std::string_view b, size_t at) {
    return static_cast<unsigned char>(b[at]) | (static_cast<unsigned char>(b[at + 1]) << 8);
}
uint32_t u32(std::string_view b, size_t at) {
    return u16(b, at) | (u16(b, at + 2) << 16);
}
} // namespace

std::optional<std::pair<int32_t, int32_t>> parseBmpSize(std::string_view head, int64_t fileSize) {
    if (head.size() < 26 || head[0] != 'B' || head[1] != 'M') return std::nullopt;
    const uint32_t pixelOffset = u32(head, 10);
    const uint32_t headerSize = u32(head, 14);
    int64_t width = 0, height = 0;
    uint32_t bitCount = 0, compression = 0;
    if (headerSize == 12) {
        width = u16(head, 18);
        height = u16(head, 20);
        bitCount = u16(head, 24);
    } else if (headerSize >= 40 && headerSize <= 1024) {
        if (head.size() < 34) return std::nullopt;
        width = static_cast<int32_t>(u32(head, 18));
        height = static_cast<int32_t>(u32(head, 22));
        bitCount = u16(head, 28);
        compression = u32(head, 30);
    } else {
        return std::nullopt;
    }
    // INT_MIN is refused because its positive counterpart does not fit the int32_t returned.
    if (width <= 0 || height == 0 || height == INT_MIN) return std::nullopt;
    if (height < 0) height = -height;
    switch (bitCount) {
    case 1:
    case 2:
    case 4:
    case 8:
    case 16:
    case 24:
    case 32:
        break;
    default:
        return std::nullopt;
    }
    constexpr uint32_t kRgb = 0, kBitFields = 3, kAlphaBitFields = 6;
    if (compression == kRgb || compression == kBitFields || compression == kAlphaBitFields) {
        // Rows are padded to whole 4-byte units: 5 pixels of 24 bits are 120 bits, so 15 bytes
        // become a stride of 16.
        const int64_t stride = ((width * bitCount + 31) / 32) * 4;
        // Pixel data may not begin inside the 14-byte file header or the header after it.
        if (pixelOffset < 14 + headerSize) return std::nullopt;
        if (static_cast<int64_t>(pixelOffset) + stride * height > fileSize) return std::nullopt;
    } else if (pixelOffset >= fileSize) {
        return std::nullopt;
    }
    return std::make_pair(static_cast<int32_t>(width), static_cast<int32_t>(height));
}

} // namespace voltisk
