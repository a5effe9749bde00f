// INI values: the value found is a piece of one line of the text, and what was written is read.
#include "host/text/Ini.h"
#include "tests/fuzz/FuzzCheck.h"

#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view text = fuzzBytes(data, size);
    // section and key names from the text itself, so that they are often found
    const size_t cut = size / 3;
    const std::string section(text.substr(0, std::min<size_t>(cut, 12)));
    const std::string key(text.substr(cut, std::min<size_t>(cut, 12)));
    const std::string value = voltisk::iniValue(text, section, key);
    FUZZ_CHECK(value.find_first_of("\r\n") == std::string::npos);
    FUZZ_CHECK(value.empty() || text.find(value) != std::string_view::npos);
    // a section of its own at the start, with a plain key, is always read back
    const std::string written = "[Fuzz Section]\r\nFuzzKey = fuzz value\r\n" + std::string(text);
    FUZZ_CHECK(voltisk::iniValue(written, "fuzz section", "FUZZKEY") == "fuzz value");
    return 0;
}
