#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

namespace voltisk {

// The most of a DDS file its header takes: the magic "DDS ", the 124-byte header and the
// 20-byte extension header of the DX10 form.
constexpr size_t kDdsHeaderBytes = 4 + 124 + 20;

// The exact size of the DDS file whose first bytes are `start` (at most kDdsHeaderBytes of
// them are read): headers, then every mipmap level of every face, array slice or depth slice.
// nullopt when the header cannot be read: a wrong magic or header size, a start too short for
// the header it announces, a zero width or height, an impossible mipmap count, a pixel format
// whose size is unknown, or a size beyond what 63 bits hold.
std::optional<uint64_t> ddsImpliedSize(std::string_view start);

// Why Condor 3 refuses a tile texture. It takes square DXT1 or DXT3 textures (DXT5 is refused)
// with every mipmap level down to 1 x 1, in a file of exactly the header's 128 bytes and the
// chain's blocks (dlpgithub/condor3-mod, docs/TERRAIN_FORMAT.md, checked on Slovenia3).
struct TextureRefusal {
    enum class Why { Unreadable, Dxt5, OtherFormat, NotSquare, PartialMipChain, WrongSize } why;
    uint64_t expected = 0; // WrongSize: the size the chain gives; PartialMipChain: the levels it needs
    uint32_t found = 0;    // PartialMipChain: the levels the file has
};
// Nullopt when Condor 3 takes the texture whose file starts with `start` and holds `size` bytes.
std::optional<TextureRefusal> condor3TextureRefusal(std::string_view start, uint64_t size);

} // namespace voltisk
