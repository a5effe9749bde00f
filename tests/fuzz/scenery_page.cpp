// The landscape list page: the one-pass parser gives the table of the plain reading.
#include "landscapes/Reference.h"
#include "tests/fuzz/FuzzCheck.h"
#include "tests/support/SceneryPageModel.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size > 1 << 14) return 0; // the plain reading is slow
    const std::string_view page = fuzzBytes(data, size);
    const auto refs = voltisk::parseSceneryPage(page);
    const auto expected = voltisk::testing::sceneryPageModel(page);
    FUZZ_CHECK(refs.size() == expected.size());
    for (size_t i = 0; i < refs.size(); ++i) {
        FUZZ_CHECK(refs[i].Name == expected[i].Name);
        FUZZ_CHECK(refs[i].Version == expected[i].Version);
    }
    return 0;
}
