#include "host/text/PeVersion.h"

#include <algorithm>

namespace voltisk {

namespace {

// A little-endian number at `at`; nullopt past the end.
template <class T> std::optional<T> number(std::string_view bytes, uint64_t at) {
    if (at > bytes.size() || bytes.size() - at < sizeof(T)) return std::nullopt;
    uint64_t value = 0;
    for (size_t k = 0; k < sizeof(T); ++k)
        value |= uint64_t{static_cast<unsigned char>(bytes[static_cast<size_t>(at) + k])} << (8 * k);
    return static_cast<T>(value);
}

constexpr uint32_t kVersionResource = 16; // RT_VERSION
constexpr uint32_t kSubdirectory = 0x80000000;
constexpr uint32_t kFixedFileInfoSignature = 0xFEEF04BD;

// The first entry of a resource directory (the one of type `type` at the root); its offset within
// the section, with the subdirectory flag, or nullopt.
std::optional<uint32_t> firstEntry(std::string_view section, uint32_t directory,
                                   std::optional<uint32_t> type) {
    const auto named = number<uint16_t>(section, directory + 12);
    const auto numbered = number<uint16_t>(section, directory + 14);
    if (!named || !numbered) return std::nullopt;
    const uint32_t count = uint32_t{*named} + *numbered;
    for (uint32_t k = 0; k < count; ++k) {
        const uint64_t entry = directory + 16 + uint64_t{k} * 8;
        const auto id = number<uint32_t>(section, entry);
        const auto target = number<uint32_t>(section, entry + 4);
        if (!id || !target) return std::nullopt;
        if (!type || *id == *type) return *target;
    }
    return std::nullopt;
}

} // namespace

std::optional<PeResourceSection> peResourceSection(std::string_view headers) {
    if (headers.substr(0, 2) != "MZ") return std::nullopt;
    const auto pe = number<uint32_t>(headers, 0x3C);
    // a program cut short may point past its own end
    if (!pe || *pe > headers.size() || headers.substr(*pe, 4) != std::string_view("PE\0\0", 4))
        return std::nullopt;
    const auto sections = number<uint16_t>(headers, *pe + 6);
    const auto optionalSize = number<uint16_t>(headers, *pe + 20);
    const auto magic = number<uint16_t>(headers, *pe + 24);
    if (!sections || !optionalSize || !magic) return std::nullopt;
    // the data directories follow the optional header's fields: 96 bytes of them in PE32, 112 in
    // PE32+; the resource table is the third directory
    const uint64_t directories = *pe + 24 + (*magic == 0x20B ? 112 : 96);
    const auto directoryCount = number<uint32_t>(headers, directories - 4);
    if (!directoryCount || *directoryCount < 3) return std::nullopt;
    const auto resources = number<uint32_t>(headers, directories + 2 * 8);
    if (!resources || *resources == 0) return std::nullopt;
    const uint64_t table = *pe + 24 + uint64_t{*optionalSize};
    for (uint32_t k = 0; k < *sections; ++k) {
        const uint64_t header = table + uint64_t{k} * 40;
        const auto virtualSize = number<uint32_t>(headers, header + 8);
        const auto virtualAddress = number<uint32_t>(headers, header + 12);
        const auto rawSize = number<uint32_t>(headers, header + 16);
        const auto rawOffset = number<uint32_t>(headers, header + 20);
        if (!virtualSize || !virtualAddress || !rawSize || !rawOffset) return std::nullopt;
        const uint32_t extent = std::max(*virtualSize, *rawSize);
        if (*resources >= *virtualAddress && *resources - *virtualAddress < extent) {
            const uint32_t into = *resources - *virtualAddress;
            // the table may lie in the part of the section that the file does not hold
            if (into >= *rawSize) return std::nullopt;
            return PeResourceSection{*rawOffset + uint64_t{into}, *rawSize - into, *resources};
        }
    }
    return std::nullopt;
}

std::optional<std::string> peFileVersion(std::string_view section, uint32_t virtualAddress) {
    // type, then name, then language: each level's first entry leads down, the last to the data
    std::optional<uint32_t> entry = firstEntry(section, 0, kVersionResource);
    for (int level = 0; level < 2 && entry; ++level) {
        if (!(*entry & kSubdirectory)) return std::nullopt;
        entry = firstEntry(section, *entry & ~kSubdirectory, std::nullopt);
    }
    if (!entry || (*entry & kSubdirectory)) return std::nullopt;
    const auto dataAddress = number<uint32_t>(section, *entry);
    const auto dataSize = number<uint32_t>(section, *entry + 4);
    if (!dataAddress || !dataSize || *dataAddress < virtualAddress) return std::nullopt;
    const uint64_t data = *dataAddress - virtualAddress;
    if (data > section.size()) return std::nullopt;
    const std::string_view info = section.substr(static_cast<size_t>(data), *dataSize);
    // VS_VERSIONINFO: three 16-bit words, the key "VS_VERSION_INFO" in UTF-16 with its
    // terminator, padding to 32 bits, then VS_FIXEDFILEINFO
    constexpr uint64_t kFixed = 6 + 16 * 2 + 2; // 40: already on a 32-bit boundary
    const auto signature = number<uint32_t>(info, kFixed);
    const auto high = number<uint32_t>(info, kFixed + 8);
    const auto low = number<uint32_t>(info, kFixed + 12);
    if (!signature || *signature != kFixedFileInfoSignature || !high || !low) return std::nullopt;
    return std::to_string(*high >> 16) + "." + std::to_string(*high & 0xFFFF) + "." +
           std::to_string(*low >> 16) + "." + std::to_string(*low & 0xFFFF);
}

} // namespace voltisk
