/*
 * Chooses the wording of a long action's progress, stopped and failed lines from the model's text
 * catalogue, in French or English.
 */
#include "app/model/Progress.h"

#include "app/model/ModelTexts.h"

namespace voltisk {

std::string progressText(bool french, const ProgressState& state, int64_t files) {
    const std::string count = say(ModelText::Files, french, files);
    if (state.count > 0) {
        const bool plan = state.kind == ProgressItemKind::FlightPlan;
        std::string text = say(plan ? ModelText::FlightPlanItem : ModelText::LandscapeItem, french,
                               state.index, state.count, state.item);
        if (!state.check.empty()) text += " — " + state.check;
        return text + " — " + count;
    }
    // Reached only when there are no items: with no file counted yet, a plain working text
    // replaces a count of zero.
    if (files == 0) return say(ModelText::Working, french);
    return say(ModelText::FilesCounted, french, files);
}

std::string interruptedLine(bool french) {
    return say(ModelText::Interrupted, french);
}

std::string failedLine(bool french, std::string_view what) {
    return say(ModelText::Failed, french, what);
}

} // namespace voltisk
