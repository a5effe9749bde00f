// UTF-8 and UTF-16: every UTF-16 string comes back unchanged, valid UTF-8 comes back unchanged,
// and folding case is stable and agrees with the comparison without case.
#include "host/text/Text.h"
#include "tests/fuzz/FuzzCheck.h"

#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace voltisk;
    const std::string_view bytes = fuzzBytes(data, size);
    std::u16string units;
    for (size_t i = 0; i + 1 < size; i += 2)
        units += char16_t(data[i] | data[i + 1] << 8);
    FUZZ_CHECK(utf8ToUtf16(utf16ToUtf8(units)) == units);
    const std::u16string decoded = utf8ToUtf16(bytes);
    FUZZ_CHECK(decoded.size() <= bytes.size());
    if (isValidUtf8(bytes)) FUZZ_CHECK(utf16ToUtf8(decoded) == bytes);
    const std::string folded = foldCase(bytes);
    FUZZ_CHECK(foldCase(folded) == folded);
    const std::string_view left = bytes.substr(0, size / 2), right = bytes.substr(size / 2);
    FUZZ_CHECK(equalsNoCase(left, right) == (foldCase(left) == foldCase(right)));
    FUZZ_CHECK(equalsNoCase(bytes, toUpperAscii(bytes)));
    return 0;
}
