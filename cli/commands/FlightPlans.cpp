// flightplans [--content]: every plan found (the pilots' retained plans, the saved plans and the
// race plans), ready or what each lacks; exit 3 when one cannot be flown.
#include "app/flightplans/FlightPlan.h"
#include "cli/commands/Commands.h"
#include "host/text/Text.h"

#include <algorithm>

namespace voltisk {

namespace {

int runFlightPlans(Context& c) {
    if (c.args.has("--content")) c.session.CheckContents = true;
    c.startProgress();
    std::vector<SkippedPlan> skipped;
    // a plan made for the other generation installed here is checked against it
    OtherInstallations others =
        otherInstallations(otherGenerationSessions(c.counted, c.session, c.discovery.installations));
    const std::vector<CheckedPlan> plans =
        checkFoundFlightPlans(c.counted, c.session, c.ui, &skipped, &others);
    c.endProgress();
    // what the search could not take is said, never dropped in silence
    if (!skipped.empty()) {
        std::string line = "voltisk-cli: " + std::to_string(skipped.size()) + " left out:";
        for (size_t k = 0; k < skipped.size(); ++k)
            line += std::string(k ? "," : "") + " " + skipped[k].path + " (" +
                    skippedText(skipped[k].why, c.session) + ")";
        c.err << visibleControls(line) << "\n";
    }
    const bool allReady =
        std::all_of(plans.begin(), plans.end(), [](const CheckedPlan& p) { return p.check.ready(); });
    const Sheet sheet = c.sheet(planColumns(), plans);
    if (c.json()) {
        Json array = Output::objects(sheet);
        // after the plans, what was left out, each with why
        for (const SkippedPlan& plan : skipped)
            array.push_back(Json{{"file", plan.path}, {"skipped", std::string(skippedKey(plan.why))}});
        c.output.print(array);
    } else {
        c.output.rows(sheet);
    }
    return allReady ? 0 : 3;
}

} // namespace

extern const Command flightPlansCommand{"flightplans",
                                        {.options = {{.name = "--content"}}},
                                        "the plans found: the pilots' retained plans (the last pilot's,\n"
                                        "which the simulator loads, first), the FlightPlans\n"
                                        "folders' and the race plans; ready, or what they lack;\n"
                                        "exit 3 when one cannot be flown",
                                        Needs::Simulator,
                                        runFlightPlans};

} // namespace voltisk
