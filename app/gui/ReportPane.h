#pragma once

#include "app/model/Report.h"

#include <QString>

class QPlainTextEdit;

// The report pane: whole lines appended at its end, cleared, copied and read back for saving.
// Lines are gathered and laid out in one go at each flush (at most once a frame while an action
// runs), so that thousands of lines cost one layout.
class ReportPane : public voltisk::Report {
  public:
    explicit ReportPane(QPlainTextEdit* pane) : m_pane(pane) {}
    ~ReportPane() override { flush(); }
    ReportPane(const ReportPane&) = delete;
    ReportPane& operator=(const ReportPane&) = delete;

    void appendLine(std::string_view line) override;
    void setRed(bool red) override;
    // Shows what was appended since the last flush.
    void flush();
    // Empties the pane and sets its five tab stops.
    void clear();
    // Copies everything to the clipboard; from then on the selection is not shown while the pane
    // has no focus.
    void copyAll();
    // The lines as a report file holds them: joined by CR LF, "" for an empty pane.
    QString text();

  private:
    QPlainTextEdit* m_pane;
    QString m_pending;
    bool m_hasPending = false;
    bool m_red = false;
    bool m_startsBlank = true; // the pane's initial empty line, gone after the first clear
};
