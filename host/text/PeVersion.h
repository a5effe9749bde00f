#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace voltisk {

// Where a Windows program keeps its resources: its ".rsrc" section, as the file lays it out.
struct PeResourceSection {
    uint64_t fileOffset = 0;     // of its first byte in the file
    uint32_t size = 0;           // bytes of it in the file
    uint32_t virtualAddress = 0; // where the program's own offsets into it start
};

// The resource section, from the file's first bytes (the DOS and PE headers and the section
// table, within the first 4 KiB of any program the linkers write); nullopt when the bytes are no
// Windows program or it has no resources.
std::optional<PeResourceSection> peResourceSection(std::string_view headers);

// The file version of the program's version resource (VS_FIXEDFILEINFO), as four dotted
// numbers ("3.0.8.0"), from its resource section's bytes; nullopt when it holds none.
std::optional<std::string> peFileVersion(std::string_view section, uint32_t virtualAddress);

} // namespace voltisk
