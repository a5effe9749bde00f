// Flight plans: a text in the Windows code page becomes valid UTF-8 a character per byte, UTF-8
// stays as it is, and a plan keeps its landscape whatever follows it in the file.
#include "app/flightplans/FlightPlan.h"
#include "host/text/Text.h"
#include "tests/fuzz/FuzzCheck.h"

#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace voltisk;
    const std::string_view bytes = fuzzBytes(data, size);
    const bool marked =
        startsWith(bytes, "\xEF\xBB\xBF") || startsWith(bytes, "\xFF\xFE") || startsWith(bytes, "\xFE\xFF");
    if (!marked) {
        const std::string text = textFileToUtf8(bytes);
        if (isValidUtf8(bytes)) {
            FUZZ_CHECK(text == bytes);
        } else {
            FUZZ_CHECK(isValidUtf8(text));
            FUZZ_CHECK(terminalColumns(text) == size);
        }
    }
    if (const auto plan = parseFlightPlan(bytes)) {
        FUZZ_CHECK(!plan->landscape.empty());
        FUZZ_CHECK(plan->turnPoints.size() <= 100);
    }
    // the first [Task] names the landscape: what follows does not change it
    const auto plan = parseFlightPlan("[Task]\r\nLandscape=AA3\r\n" + std::string(bytes));
    FUZZ_CHECK(plan && plan->landscape == "AA3");
    return 0;
}
