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

} // namespace voltisk
