#pragma once

#include "app/gui/WindowParts.h"
#include "app/startup/StartUp.h"

#include <QObject>

#include <string>

// The report page: the pane's reading and editing modes said beside its buttons, the buttons
// that clear, save and copy it, and the one that writes the summary for a forum post.
class ReportPage : public QObject {
    Q_OBJECT
  public:
    explicit ReportPage(WindowParts parts);

    // What the pane does with keys, where the pilot sees it and a screen reader says it; or why
    // it refused to be edited.
    void showReportMode(const std::string& refusal = {});

    void EffSpeedClick();  // clears
    void SaveSpeedClick(); // saves as a file the pilot names
    void PPSpeedClick();   // copies to the clipboard
    // writes the summary for a forum post into the pane and copies it to the clipboard
    void SummarySpeedClick();

    // What the start-up found, which the summary sums up.
    void setStartUp(voltisk::StartUpOutcome outcome) { m_startUp = std::move(outcome); }

  private:
    WindowParts m_parts;
    voltisk::StartUpOutcome m_startUp;
};
