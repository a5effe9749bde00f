#pragma once

#include "app/gui/WindowParts.h"

#include <QObject>

#include <string>

// The report page: the pane's reading and editing modes said beside its buttons, and the
// buttons that clear, save and copy it.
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

  private:
    WindowParts m_parts;
};
