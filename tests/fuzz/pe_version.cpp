// The version a Windows program's version resource gives, read as the start-up reads Condor.exe
// (its first 4 KiB for the headers, then its resource section): any bytes are taken without an
// offset read past them, and what is read is four dotted numbers that bytes after the program's
// end cannot change.
#include "host/text/PeVersion.h"
#include "tests/fuzz/FuzzCheck.h"

#include <algorithm>
#include <optional>
#include <string>

namespace {
std::optional<std::string> versionOf(std::string_view file) {
    const auto section = voltisk::peResourceSection(file.substr(0, 4096));
    if (!section || section->fileOffset >= file.size()) return std::nullopt;
    return voltisk::peFileVersion(file.substr(static_cast<size_t>(section->fileOffset), section->size),
                                  section->virtualAddress);
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view file = fuzzBytes(data, size);
    const std::optional<std::string> version = versionOf(file);
    if (!version) return 0;
    size_t dots = 0;
    for (const char c : *version) {
        FUZZ_CHECK((c >= '0' && c <= '9') || c == '.');
        dots += c == '.' ? 1 : 0;
    }
    FUZZ_CHECK(dots == 3 && version->front() != '.' && version->back() != '.');
    if (size > 4096) return 0; // bytes appended would move into the headers read
    FUZZ_CHECK(versionOf(std::string(file) + std::string(64, '\xAB')) == version);
    return 0;
}
