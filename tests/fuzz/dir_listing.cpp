// The "dir" listing of the landscapes folder: no line can swallow the next one, and every entry
// comes from a line of its own.
#include "landscapes/Catalogue.h"
#include "tests/fuzz/FuzzCheck.h"

#include <algorithm>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string output(fuzzBytes(data, size));
    const auto entries = voltisk::parseDirListing(output, "c:\\Condor2\\Landscapes");
    const size_t lines =
        1 + std::count(output.begin(), output.end(), '\n') + std::count(output.begin(), output.end(), '\r');
    FUZZ_CHECK(entries.size() <= lines);
    for (const auto& e : entries) {
        FUZZ_CHECK(e.Name.find_first_of("\r\n") == std::string::npos);
        FUZZ_CHECK(e.Name.empty() || (uint8_t(e.Name.front()) > 32 && uint8_t(e.Name.back()) > 32));
    }
    const auto more = voltisk::parseDirListing(
        output + "\r\n05/14/2021  10:20 PM    <DIR>          Last one\r\n", "c:\\Condor2\\Landscapes");
    FUZZ_CHECK(more.size() == entries.size() + 1 && more.back().Name == "Last one");
    return 0;
}
