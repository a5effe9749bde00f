// Flight plans: a text in the Windows code page becomes valid UTF-8 a character per byte, UTF-8
// stays as it is, a plan keeps its landscape whatever follows it in the file, its turn points
// come in index order and no more than its Count, and its release reads into one scale.
#include "app/flightplans/FlightPlan.h"
#include "app/flightplans/SimulatorRelease.h"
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
        FUZZ_CHECK(plan->turnPoints.size() <= 1000);
        if (plan->announcedTurnPoints >= 0)
            FUZZ_CHECK(plan->turnPoints.size() <= static_cast<size_t>(plan->announcedTurnPoints));
        for (size_t k = 0; k < plan->turnPoints.size(); ++k) {
            FUZZ_CHECK(k == 0 || plan->turnPoints[k - 1].index < plan->turnPoints[k].index);
            FUZZ_CHECK(isValidUtf8(plan->turnPoints[k].name) || marked);
        }
        if (const auto release = readSimulatorRelease(plan->simulatorVersion)) {
            FUZZ_CHECK(release->numbers.size() >= 2);
            FUZZ_CHECK(!laterRelease(*release, *release));
            FUZZ_CHECK(!release->shown().empty() && !release->dotted().empty());
            // a code and its dotted form are the same release
            if (release->fromCode) {
                const auto dotted = readSimulatorRelease(release->dotted());
                FUZZ_CHECK(dotted && !laterRelease(*dotted, *release) && !laterRelease(*release, *dotted));
            }
        }
    }
    // the first [Task] names the landscape: what follows does not change it
    const auto plan = parseFlightPlan("[Task]\r\nLandscape=AA3\r\n" + std::string(bytes));
    FUZZ_CHECK(plan && plan->landscape == "AA3");
    return 0;
}
