#pragma once

#include "app/model/Report.h"

#include <QString>

#include <array>
#include <functional>
#include <memory>
#include <vector>

class QObject;
class QPlainTextEdit;
class QTimer;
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

    // Editing begins at once where the editor can take the report within a slice of time; a
    // longer report is laid into it a slice at a time while the view stays as it was and the
    // window answers (preparing(); Escape, or setEditing(false), gives up), and the editor takes
    // over with the view's caret, selection and scrolling once it holds every line.
    void setEditing(bool editing);
    bool editing() const { return m_editing; }
    bool preparing() const { return m_preparing; }
    // Told each time the pane goes from reading to editing or back, and when it begins to prepare
    // the editor.
    void onModeChange(std::function<void(bool editing)> changed) { m_modeChanged = std::move(changed); }
    // A line longer than this is laid out by the editor in one piece, seconds for millions of
    // characters: a report holding one is read only (a path is 32 767 characters at most).
    static constexpr int kLongestEditedLine = 1 << 16;
    // How long the editor is filled before the first answer to the window, and then in each
    // slice (tests ask for nothing at once, so that every report is prepared a slice at a time).
    void setFillSlices(int firstMs, int sliceMs) {
        m_firstSliceMs = firstMs;
        m_sliceMs = sliceMs;
    }
    // Told when editing is asked for and refused: which line is too long, and its length.
    void onEditingRefused(std::function<void(int line, int length)> refused) {
        m_refused = std::move(refused);
    }
    // The editor laid over the view while the pilot edits.
    QPlainTextEdit* editor() const { return m_editor; }

  private:
    void startEditing();
    // Lays the view's lines from the next one on into the editor, a slice of `budgetMs` at most;
    // true once every line is there.
    bool fillEditor(int budgetMs);
    void finishEditing();
    void stopPreparing();
    void stopEditing();
    void flushIntoEditor();
    std::array<QObject*, 3> watchedByModeKeys() const; // the view, its viewport and the editor

    ReportView* m_view;
    QPlainTextEdit* m_editor;
    std::unique_ptr<QObject> m_modeKeys; // the click and the keys that change the mode
    bool m_editing = false;
    std::function<void(bool)> m_modeChanged;
    std::function<void(int, int)> m_refused;
    // while editing, the lines gathered since the last flush, in runs of the same colour
    struct Run {
        QString text; // lines joined by paragraph separators
        bool red = false;
    };
    std::vector<Run> m_pending;
    bool m_preparing = false; // the editor is being filled, the view shown meanwhile
    int m_filled = 0;         // the view's lines in the editor so far
    bool m_focused = false;   // the view had the focus when editing was asked for
    std::unique_ptr<QTimer> m_fillTimer;
    int m_firstSliceMs = 8; // a slice of a frame: a report of thousands of lines is in the editor at once
    int m_sliceMs = 6;
    bool m_red = false;
    bool m_startsBlank = true; // the pane's initial empty line, gone after the first clear
};
