#pragma once

#include <span>
#include <string>
#include <string_view>

class QWidget;
namespace Ui {
class TMain;
}

namespace voltisk {

// Which property of a control a text goes to.
enum class UiProperty {
    Caption,        // label, button, menu entry, group title
    Hint,           // tool tip, and the name a screen reader says for a button that shows only an icon
    AccessibleName, // what a screen reader says for a control that shows no text of its own
    TabCaption,     // the tab of a page
    ChartTitle,     // first line of a chart's title
    AxisTitle,      // the chart's vertical axis title
    SeriesTitle,    // a chart series' legend entry
    Directory,      // a directory edit: text and directory both
    Filter,         // a save dialog's filter
};

// A fixed text of the window in both languages, next to each other.
struct UiText {
    std::string_view control; // object name
    UiProperty property;
    std::string_view english;
    std::string_view french;
};

// Every text that the flag buttons switch, but the lists' captions, which come with their columns.
std::span<const UiText> uiTexts();
// The text of one control's property in one language; "" where the table has none.
std::string_view uiText(std::string_view control, UiProperty property, bool french);
// Puts the texts of one language on the window's controls, found by their object names. The
// texts name Condor 2 ("Condor2"); `simulator` is the name they take for the generation shown.
void applyUiTexts(Ui::TMain& form, QWidget& window, bool french, std::string_view simulator = "Condor2");

// Texts of the shell actions and status bar that are not control properties.
struct ShellTexts {
    static constexpr std::string_view referenceNotLoaded = "Référentiel AerhubFr non chargé";
};

} // namespace voltisk
