#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace voltisk {

// What the items of a long action are.
enum class ProgressItemKind { Landscape, FlightPlan };

// What a long action is doing: the item under way (index from 1 of count; count 0 when the
// action has no items) and the check being made on it.
struct ProgressState {
    int index = 0;
    int count = 0;
    std::string item;
    std::string check;
    ProgressItemKind kind = ProgressItemKind::Landscape;
};
// The status bar's (and the companion's) progress line: "Scène 2/20 : AA3 — aéroports —
// 1234 fichiers" ("Plan de vol 1/6 : Race.fpl — …" for plans), or "Fichiers comptés : 1234" for
// an action without items.
std::string progressText(bool french, const ProgressState& state, int64_t files);

// The report line of an action the pilot stopped.
std::string interruptedLine(bool french);
// The report line (and message) of an action that a failure ended; `what` names the failure.
std::string failedLine(bool french, std::string_view what);

} // namespace voltisk
