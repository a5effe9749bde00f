#pragma once

#include "app/model/ReportLines.h"

#include <QAbstractScrollArea>
#include <QList>
#include <QString>
#include <QTextOption>

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

class QTextLayout;

// The report read: its lines kept as the program wrote them (in a ReportLines) and laid out
// only while they are on the screen, so that a line appended costs the same at the end of a long
// report as at its start and a verification's hundred thousand lines are shown as fast as they
// come. The lines are never wrapped; the view scrolls a line at a time.
//
// It reads as a read-only editor does: a cursor the keyboard moves (arrows, words with Ctrl, Home
// and End, Page Up and Down, Ctrl+Home and End), Shift selects, Ctrl+A selects all, Ctrl+C copies;
// the mouse places the cursor and selects; a screen reader reads the text, its lines and the
// cursor. Keys it has no use for go on to the window.
class ReportView : public QAbstractScrollArea {
    Q_OBJECT
  public:
    // A place in the text: a line, and a position in that line's text (in UTF-16 units).
    using Spot = voltisk::ReportSpot;

    explicit ReportView(QWidget* parent = nullptr);
    ~ReportView() override;

    // Adds a line at the end; nothing is laid out or painted until showAppended.
    void appendLine(std::string_view utf8, bool red);
    // Shows the lines appended since the last call: the scroll range grows, and the view follows
    // the end unless the reader scrolled up.
    void showAppended();
    void clear();

    int lineCount() const { return m_lines.count(); }
    // The longest line: its number and its length in UTF-16 units ({-1, 0} when there is none).
    using Longest = voltisk::ReportLines::Longest;
    Longest longestLine() const { return m_lines.longest(); }
    QString line(int n) const;
    bool isRed(int n) const { return m_lines.red(n); }
    // Every line, joined by the separator.
    QString text(QStringView separator) const;
    // A place as an offset into the text, counted in UTF-16 units with one separator after each
    // line but the last (as a screen reader counts), and back.
    int offsetOf(Spot spot) const;
    Spot spotOf(int offset) const;
    int characterCount() const;
    // Scrolls, if need be, until line n is on the screen.
    void showLine(int n);

    Spot caret() const { return m_cursor; }
    Spot anchor() const { return m_anchor; }
    bool hasSelection() const { return m_cursor != m_anchor; }
    // Moves the cursor, and the anchor with it unless the selection is to grow; the view scrolls
    // to show it.
    void placeCaret(Spot to, bool keepAnchor = false);
    // The selection's text, lines joined by "\n" as a copy holds them; and the text between two
    // places.
    QString selectedText() const;
    QString textBetween(Spot from, Spot to) const;
    void selectAll();
    void copy() const;
    // The place nearest to a point of the viewport, and where the caret stands at a place.
    Spot spotAt(QPoint viewportPoint) const;
    QRect cursorRectAt(Spot spot) const;

    // Tab stops, as a text option holds them (left tabs, in pixels from the line's start).
    void setTabs(const QList<QTextOption::Tab>& tabs);
    // The context menu's two entries, in the pilot's language.
    void setMenuTexts(const QString& copy, const QString& selectAll);

  protected:
    bool event(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void changeEvent(QEvent* event) override;
    void scrollContentsBy(int dx, int dy) override;

  private:
    std::string_view bytesOf(int n) const;
    // Lines from and to (both included), joined by "\n".
    QString joined(int from, int to) const;
    int length16(int n) const { return m_lines.length16(n); }
    void layOut(QTextLayout& layout, const QString& text) const;
    // Where a place stands from the start of its line, the place of line n nearest to x, and how
    // wide a text is laid out.
    qreal xOf(Spot spot) const;
    int columnAt(int n, qreal x) const;
    qreal naturalWidth(const QString& text) const;
    Spot endSpot() const;
    // A line's length in UTF-16 units and its width, near enough for the scroll range.
    struct Measure {
        uint32_t units = 0;
        qreal width = 0;
    };
    Measure measured(std::string_view utf8) const;
    qreal nextTab(qreal x) const;
    void measureFont();
    qreal advanceOf(char32_t c) const; // c below kTabled
    void remeasureLines();             // the widest line, after a change of font or tabs
    void updateScrollRanges();
    int fullLinesShown() const;
    qreal lineTop(int n) const;
    void ensureCursorShown();
    void moveCaret(QKeyEvent* event);

    voltisk::ReportLines m_lines;
    int m_shown = 0; // the lines the scroll range and the screen reader know of
    qreal m_widest = 0;
    Spot m_cursor;
    Spot m_anchor;
    qreal m_wantedX = -1; // where Up and Down keep the cursor, once it moved up or down
    QTextOption m_option;
    std::vector<qreal> m_tabStops; // the tabs' positions in order, for the widths of lines
    qreal m_lineHeight = 1;
    // The characters whose widths are kept, for the widths of lines: Latin with its accented
    // letters and the signs of Latin-1, what reports hold beyond ASCII (French words, names of
    // places). Each width is asked of the font when first needed, -1 until then.
    static constexpr char32_t kTabled = 0x250;
    mutable qreal m_advances[kTabled] = {};
    mutable bool m_asciiMeasured = false; // the table holds every ASCII character's width
    QString m_copyText = "Copy";
    QString m_selectAllText = "Select All";
};
