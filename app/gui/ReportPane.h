#pragma once

#include "app/model/Report.h"

#include <QString>

#include <functional>
#include <memory>
#include <vector>

class QObject;
class QPlainTextEdit;

// The report pane: whole lines appended at its end, cleared, copied and read back for saving.
// Lines are gathered, red or not, and go into the text in one edit at each flush (at most once a
// frame while an action runs): the pane lays out and scrolls once for thousands of lines, and a
// line costs the same at the end of a long report as at its start (the text's layout only
// places the blocks added and those on the screen).
//
// The pane reads before it edits: in reading, the keyboard moves, selects and copies (arrows,
// Page Up and Down, Ctrl+Home and End, Ctrl+A, Ctrl+C) and no key changes the text, so that keys
// meant for the list a moment before leave the findings as they are. A click into the text, or
// F2, makes it an editor; Escape, or the next action that shows the report, makes it read again.
// Nothing dropped onto it goes into the text: the window takes the drop (a flight plan).
class ReportPane : public voltisk::Report {
  public:
    explicit ReportPane(QPlainTextEdit* pane);
    ~ReportPane() override;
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

    void setEditing(bool editing);
    bool editing() const { return m_editing; }
    // Told each time the pane goes from reading to editing or back.
    void onModeChange(std::function<void(bool editing)> changed) { m_modeChanged = std::move(changed); }

  private:
    QPlainTextEdit* m_pane;
    std::unique_ptr<QObject> m_modeKeys; // the click and the keys that change the mode
    bool m_editing = true;
    std::function<void(bool)> m_modeChanged;
    // the lines gathered since the last flush, in runs of the same colour
    struct Run {
        QString text; // lines joined by paragraph separators
        bool red = false;
    };
    std::vector<Run> m_pending;
    bool m_red = false;
    bool m_startsBlank = true; // the pane's initial empty line, gone after the first clear
};
