#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

namespace voltisk {

// Which property of a control a text goes to.
enum class UiProperty {
    Caption,     // label, button, menu entry, group title
    Hint,        // tool tip
    TabCaption,  // the tab of a page
    Column,      // a list's column title; `column` says which
    ChartTitle,  // first line of a chart's title
    AxisTitle,   // the chart's vertical axis title
    SeriesTitle, // a chart series' legend entry
    Directory,   // a directory edit: text and directory both
    Filter,      // a save dialog's filter
};

// A fixed text of the window in both languages, next to each other.
struct UiText {
    std::string_view control; // object name
    UiProperty property;
    int column; // for UiProperty::Column, counted from 0
    std::string_view english;
    std::string_view french;
};

// Every text that the flag buttons switch.
std::span<const UiText> uiTexts();

// What a long action is doing: the item under way (index from 1 of count; count 0 when the
// action has no items) and the check being made on it.
struct ProgressState {
    int index = 0;
    int count = 0;
    std::string item;
    std::string check;
};
// The status bar's (and the companion's) progress line: "Scène 2/20 : AA3 — aéroports —
// 1234 fichiers", or "Fichiers comptés : 1234" for an action without items.
std::string progressText(bool french, const ProgressState& state, int64_t files);

// The report line of an action the pilot stopped.
std::string_view interruptedLine(bool french);

// Texts of the shell actions and status bar that are not control properties.
struct ShellTexts {
    static constexpr std::string_view referenceNotLoaded = "Référentiel AerhubFr non chargé";
};

} // namespace voltisk
