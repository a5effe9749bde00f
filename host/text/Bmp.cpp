#include "host/text/Bmp.h"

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
    // Only a size that the file can hold is believed: a damaged header must not size the tile
    // grid (it could ask for 10^15 tiles). All products stay below 2^63: width and height are
    // under 2^31 and a stride under 2^34.
    constexpr uint32_t kRgb = 0, kRle8 = 1, kRle4 = 2, kBitFields = 3, kAlphaBitFields = 6;
    if (pixelOffset >= fileSize) return std::nullopt;
    const int64_t pixelBytes = fileSize - pixelOffset;
    switch (compression) {
    case kRgb:
    case kBitFields:
    case kAlphaBitFields: {
        if (pixelOffset < 14 + headerSize) return std::nullopt;
        const int64_t stride = ((width * bitCount + 31) / 32) * 4;
        if (height > pixelBytes / stride) return std::nullopt; // stride * height > pixelBytes
        break;
    }
    case kRle8:
    case kRle4: {
        if (bitCount != (compression == kRle8 ? 8u : 4u)) return std::nullopt;
        // every two bytes of run-length data give at most 255 pixels
        const int64_t most = pixelBytes / 2 * 255;
        if (width > most || height > most / width) return std::nullopt;
        break;
    }
    default: // JPEG and PNG inside a BMP have no bit count here; anything else is unknown
        return std::nullopt;
    }
    return std::make_pair(static_cast<int32_t>(width), static_cast<int32_t>(height));
}

} // namespace voltisk
