// A texture's header: the size it implies fits in 63 bits, and nothing past the header is read.
#include "landscapes/Dds.h"
#include "tests/fuzz/FuzzCheck.h"

#include <cstring>
#include <memory>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const size_t headerBytes = size < voltisk::kDdsHeaderBytes ? size : voltisk::kDdsHeaderBytes;
    // the header alone, in a block of its own size: a read past it is caught by the sanitizer
    std::unique_ptr<char[]> header(new char[headerBytes ? headerBytes : 1]);
    std::memcpy(header.get(), data, headerBytes);
    const auto implied = voltisk::ddsImpliedSize({header.get(), headerBytes});
    // what follows the header changes nothing
    FUZZ_CHECK(implied == voltisk::ddsImpliedSize(fuzzBytes(data, size)));
    if (!implied) return 0;
    FUZZ_CHECK(*implied <= (uint64_t{1} << 63));
    FUZZ_CHECK(*implied > 128 && std::memcmp(data, "DDS ", 4) == 0);
    return 0;
}
