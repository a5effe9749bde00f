/*
 * Words an action's progress and its ending in French or English; the progress line takes its form
 * from the item count first, then from the file count.
 */
#include "app/model/Progress.h"

namespace voltisk {

std::string progressText(bool french, const ProgressState& state, int64_t files) {
    const std::string count = std::to_string(files) + (french ? " fichiers" : " files");
    if (state.count > 0) {
        const bool plan = state.kind == ProgressItemKind::FlightPlan;
        const char* noun =
            plan ? (french ? "Plan de vol " : "Flight plan ") : (french ? "Scène " : "Landscape ");
        std::string text = noun + std::to_string(state.index) + "/" + std::to_string(state.count) +
                           (french ? " : " : ": ") + state.item;
        // An empty check drops its dash too: item 2 of 20, AA3, with 1234 files gives "Landscape
        // 2/20: AA3 — 1234 files".
        if (!state.check.empty()) text += " — " + state.check;
        return text + " — " + count;
    }
    // Reached only without items; with items, a count of zero is still written.
    if (files == 0) return french ? "Action en cours…" : "Working…";
    return (french ? "Fichiers comptés : " : "Files counted: ") + std::to_string(files);
}

// The view is of a string literal, so it never dangles.
std::string_view interruptedLine(bool french) {
    return french ? "Action interrompue par l'utilisateur" : "Action interrupted by the user";
}

std::string failedLine(bool french, std::string_view what) {
    return (french ? "Action échouée : " : "Action failed: ") + std::string(what);
}

} // namespace voltisk
