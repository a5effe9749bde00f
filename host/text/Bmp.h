#pragma once

#include <cstdint>
#include <optional>
#include <string_view>
#include <utility>

namespace voltisk {

// Width and height (rows, positive) from the start of a BMP file. Handles the 12-byte core
// header and the 40-byte and later headers (negative height: top-down rows). nullopt when the
// bytes are not a BMP, are cut short, give a zero or negative width, use a compression other
// than none, bit fields or run lengths, or when `fileSize` cannot hold the pixels the header
// declares (for run lengths: more than 255 pixels per two bytes of pixel data).
std::optional<std::pair<int32_t, int32_t>> parseBmpSize(std::string_view head, int64_t fileSize);

} // namespace voltisk
