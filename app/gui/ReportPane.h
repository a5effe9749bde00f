#pragma once

#include "app/model/Report.h"

#include <QString>

#include <array>
#include <functional>
#include <memory>
#include <vector>

class QObject;
class QPlainTextEdit;
class ReportView;

// The report pane: whole lines appended at its end, cleared, copied and read back for saving.
//
// It reads before it edits. In reading, the lines go into a ReportView, which keeps them as they
// came and lays out only those on the screen: a line costs the same at the end of a long report
// as at its start, and a flush (at most once a frame while an action runs) shows thousands of
// them at the cost of one screen. The keyboard moves, selects and copies (arrows, Page Up and
// Down, Ctrl+Home and End, Ctrl+A, Ctrl+C) and no key changes the text, so that keys meant for the
// list a moment before leave the findings as they are. A click into the text, or F2, makes it an
// editor: the lines, their colours, the caret and the scrolling go into a plain text editor laid
// over the view; Escape, or the next action that shows the report, takes what the pilot made of
// them back into the view. Nothing dropped onto either goes into the text: the window takes the
// drop (a flight plan).
class ReportPane : public voltisk::Report {
  public:
    explicit ReportPane(ReportView* view);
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
    // The lines as the pane shows them, each red or not: an empty pane shows one empty line.
    struct Line {
        QString text;
        bool red = false;
        friend bool operator==(const Line&, const Line&) = default;
    };
    std::vector<Line> lines();

    void setEditing(bool editing);
    bool editing() const { return m_editing; }
    // Told each time the pane goes from reading to editing or back.
    void onModeChange(std::function<void(bool editing)> changed) { m_modeChanged = std::move(changed); }
    // The editor laid over the view while the pilot edits.
    QPlainTextEdit* editor() const { return m_editor; }

  private:
    void startEditing();
    void stopEditing();
    void flushIntoEditor();
    std::array<QObject*, 3> watchedByModeKeys() const; // the view, its viewport and the editor

    ReportView* m_view;
    QPlainTextEdit* m_editor;
    std::unique_ptr<QObject> m_modeKeys; // the click and the keys that change the mode
    bool m_editing = false;
    std::function<void(bool)> m_modeChanged;
    // while editing, the lines gathered since the last flush, in runs of the same colour
    struct Run {
        QString text; // lines joined by paragraph separators
        bool red = false;
    };
    std::vector<Run> m_pending;
    bool m_red = false;
    bool m_startsBlank = true; // the pane's initial empty line, gone after the first clear
};
