/*
 * Shows a long report at the cost of the lines on the screen: text stays as UTF-8 in m_lines, and
 * a line gets a QTextLayout when it is painted, when a caret place is worked out in it, or when
 * its width can't be added up from the table of advances. Appended lines are stored at once but
 * are painted and counted in the scroll range only after showAppended raises m_shown. Keys, mouse
 * and selectAll move the caret through placeCaret, which clamps it, scrolls to it and tells a
 * screen reader. A new font or new tab stops measure every line again.
 */
#include "app/gui/ReportView.h"

#include "app/gui/QtText.h"
#include "app/gui/ReportViewAccessible.h"
#include "host/text/Text.h"

#include <QAccessible>
#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QKeyEvent>
#include <QMenu>
#include <QPainter>
#include <QScrollBar>
#include <QTextBoundaryFinder>
#include <QTextLayout>

#include <algorithm>
#include <cmath>

namespace {
// the margin around the text, a plain text editor's own
constexpr qreal kMargin = 4;
// how far a tab past the last stop goes: QTextOption's distance
constexpr qreal kTabDistance = 80;
// the width lines are laid out in: never reached, since they do not wrap
constexpr qreal kUnbounded = 1e6;
constexpr int kHorizontalStep = 20;

ReportView::Spot earlier(ReportView::Spot a, ReportView::Spot b) {
    return b < a ? b : a;
}
ReportView::Spot later(ReportView::Spot a, ReportView::Spot b) {
    return a < b ? b : a;
}

} // namespace

ReportView::ReportView(QWidget* parent) : QAbstractScrollArea(parent) {
    // A static's initializer runs once, so the factory is installed with the first view and not
    // again for later ones.
    static const bool accessible = (QAccessible::installFactory(accessibleReportView), true);
    (void)accessible;
    setFocusPolicy(Qt::StrongFocus);
    setAttribute(Qt::WA_InputMethodEnabled, false);
    viewport()->setCursor(Qt::IBeamCursor);
    m_option.setWrapMode(QTextOption::NoWrap);
    m_option.setTabStopDistance(kTabDistance);
    horizontalScrollBar()->setSingleStep(kHorizontalStep);
    // Comes after the options, which its layout uses, and before the ranges, which divide by the
    // line height it finds.
    measureFont();
    updateScrollRanges();
}

ReportView::~ReportView() = default;

std::string_view ReportView::bytesOf(int n) const {
    return m_lines.bytes(n);
}

// Here `to` is the last line itself, not one past it. Callers make sure that there is at least one
// line.
QString ReportView::joined(int from, int to) const {
    // the lines of each chunk converted at once, with the separators between them
    QString out;
    bool first = true;
    for (const std::string_view run : m_lines.runs(from, to)) {
        if (!first) out += u'\n';
        out += q(run);
        first = false;
    }
    return out;
}

QString ReportView::line(int n) const {
    return q(bytesOf(n));
}

// Stores and measures the line without repainting or touching the scroll bars; showAppended does
// that for many lines at once.
void ReportView::appendLine(std::string_view utf8, bool red) {
    const Measure measure = measured(utf8);
    m_widest = std::max(m_widest, measure.width);
    // a caret or anchor at the end stays at the end, as an editor's does when text is added there
    const Spot end = endSpot();
    m_lines.append(utf8, red, measure.units);
    const Spot newEnd = m_lines.end();
    // Caret and anchor are compared separately. A selection from the middle to the end therefore
    // grows with the new line, while one that ends earlier stays as it is.
    if (m_cursor == end) m_cursor = newEnd;
    if (m_anchor == end) m_anchor = newEnd;
}

// The search is for a stop strictly beyond x, so a tab that begins exactly on a stop moves to the
// next. Past the last stop the multiples of 80 count: x = 170 gives (2 + 1) * 80 = 240.
qreal ReportView::nextTab(qreal x) const {
    auto next = std::upper_bound(m_tabStops.begin(), m_tabStops.end(), x);
    return next != m_tabStops.end() ? *next : (std::floor(x / kTabDistance) + 1) * kTabDistance;
}

ReportView::Measure ReportView::measured(std::string_view utf8) const {
    // the characters' widths added up where the table has them all; a line with others, or
    // with bytes that are not UTF-8, is laid out
    if (!m_asciiMeasured) {
        // Filled before the loop below, which reads the ASCII entries directly and would otherwise
        // add the -1 of an entry not yet asked for.
        for (char32_t c = 0; c < 0x80; ++c)
            advanceOf(c);
        m_asciiMeasured = true;
    }
    Measure measure;
    bool valid = true, tabled = true;
    for (size_t i = 0; i < utf8.size() && tabled;) {
        const auto byte = static_cast<unsigned char>(utf8[i]);
        if (byte < 0x80) {
            ++i;
            ++measure.units;
            // A tab jumps to a place instead of adding a width, so the order of the characters
            // matters: with advances of 7 and no stops set, "A", tab, "B" gives 7, then 80, then
            // 87.
            measure.width = byte == '\t' ? nextTab(measure.width) : measure.width + m_advances[byte];
            continue;
        }
        const char32_t c = voltisk::decodeUtf8(utf8, i, &valid);
        tabled = valid && c < kTabled;
        if (tabled) {
            ++measure.units; // below U+0250: one UTF-16 unit
            measure.width += advanceOf(c);
        }
    }
    if (tabled) return measure;
    // The sums so far are dropped here: both the units and the width are taken anew from the whole
    // converted line.
    const QString text = q(utf8);
    measure.units = static_cast<uint32_t>(text.size());
    measure.width = naturalWidth(text);
    return measure;
}

void ReportView::showAppended() {
    if (m_shown == lineCount()) return;
    QScrollBar* bar = verticalScrollBar();
    // a reader who scrolled up is left where they are; otherwise the view follows the end
    const bool following = bar->value() == bar->maximum();
    const int first = m_shown;
    m_shown = lineCount();
    updateScrollRanges();
    if (following) bar->setValue(bar->maximum());
    viewport()->update();
    // The inserted text is put together only while an accessibility client is active, so a flush
    // without one converts no lines for it.
    if (QAccessible::isActive()) {
        // the lines added, after the separator that now ends the line before them
        const int at = first == 0 ? 0 : static_cast<int>(m_lines.end16(first - 1));
        QAccessibleTextInsertEvent inserted(
            this, at, (first == 0 ? QString() : QString(u'\n')) + joined(first, m_shown - 1));
        QAccessible::updateAccessibility(&inserted);
    }
}

void ReportView::clear() {
    // a screen reader hears what went
    const QString removed = QAccessible::isActive() && m_shown > 0 ? joined(0, m_shown - 1) : QString();
    m_lines.clear();
    m_shown = 0;
    m_widest = 0;
    m_cursor = m_anchor = {};
    m_wantedX = -1;
    updateScrollRanges();
    verticalScrollBar()->setValue(0);
    horizontalScrollBar()->setValue(0);
    viewport()->update();
    // Sent last, so that a screen reader that asks back finds the view already empty.
    if (!removed.isEmpty()) {
        QAccessibleTextRemoveEvent cleared(this, 0, removed);
        QAccessible::updateAccessibility(&cleared);
    }
}

// Includes lines appended but not yet shown. The separator stands between lines and not after the
// last: "a" and "b" with CR LF give "a\r\nb".
QString ReportView::text(QStringView separator) const {
    if (m_lines.empty()) return {};
    QString all = joined(0, lineCount() - 1);
    if (separator != u"\n") all.replace(QChar(u'\n'), separator.toString());
    return all;
}

int ReportView::offsetOf(Spot spot) const {
    return m_lines.offsetOf(spot);
}

ReportView::Spot ReportView::spotOf(int offset) const {
    return m_lines.spotOf(offset);
}

int ReportView::characterCount() const {
    return m_lines.characterCount();
}

// Any spot may be passed: the line is clamped first, because the column's limit is the length of
// that line. In an empty report the caret goes to the start.
void ReportView::placeCaret(Spot to, bool keepAnchor) {
    if (m_lines.empty()) {
        to = {};
    } else {
        to.line = std::clamp(to.line, 0, lineCount() - 1);
        to.column = std::clamp(to.column, 0, length16(to.line));
    }
    // Noted before the caret moves, so that a selection that collapses is announced as well as one
    // that begins or changes.
    const bool selectionBefore = hasSelection();
    m_cursor = to;
    if (!keepAnchor) m_anchor = to;
    ensureCursorShown();
    viewport()->update();
    if (QAccessible::isActive()) {
        QAccessibleTextCursorEvent moved(this, offsetOf(m_cursor));
        QAccessible::updateAccessibility(&moved);
        if (selectionBefore || hasSelection()) {
            QAccessibleTextSelectionEvent selected(this, offsetOf(earlier(m_cursor, m_anchor)),
                                                   offsetOf(later(m_cursor, m_anchor)));
            QAccessible::updateAccessibility(&selected);
        }
    }
}

QString ReportView::selectedText() const {
    return hasSelection() ? textBetween(earlier(m_cursor, m_anchor), later(m_cursor, m_anchor)) : QString();
}

QString ReportView::textBetween(Spot from, Spot to) const {
    if (m_lines.empty() || !(from < to)) return {};
    // the lines from the first to the last, cut at both ends
    QString text = joined(from.line, to.line);
    // The tail of the last line goes first, then the head of the first. From {0, 1} to {1, 2} in
    // "abc" and "defg", the joined text loses 4 - 2 = 2 characters at the end and one at the
    // start, leaving "bc\nde".
    text.chop(length16(to.line) - to.column);
    return text.mid(from.column);
}

// The caret ends up at the end of the report, so the view scrolls there too.
void ReportView::selectAll() {
    if (m_lines.empty()) return;
    m_anchor = {};
    placeCaret(endSpot(), true);
}

void ReportView::copy() const {
    // Without a selection the clipboard keeps what it had.
    if (hasSelection()) QApplication::clipboard()->setText(selectedText());
}

void ReportView::layOut(QTextLayout& layout, const QString& text) const {
    // paintEvent uses one layout for line after line, so what the last one left is cleared first.
    layout.clearLayout();
    // A line or paragraph separator inside a name would end the laid-out line there and hide the
    // rest: it is shown as a mark of its own, one character for one, so that places stay put
    // (the text copied or saved keeps it).
    const auto breaks = [](QChar c) { return c == QChar::LineSeparator || c == QChar::ParagraphSeparator; };
    if (std::any_of(text.begin(), text.end(), breaks)) {
        QString shown = text;
        std::replace_if(shown.begin(), shown.end(), breaks, QChar(0x21B5)); // ↵
        layout.setText(shown);
    } else {
        layout.setText(text);
    }
    layout.setFont(font());
    layout.setTextOption(m_option);
    layout.setCacheEnabled(true);
    layout.beginLayout();
    // One line takes the whole text, as wrapping is off and the separators that would break it are
    // replaced above. The callers rely on this when they read lineAt(0).
    QTextLine line = layout.createLine();
    if (line.isValid()) {
        line.setLeadingIncluded(true);
        line.setLineWidth(kUnbounded);
        line.setPosition({0, 0});
    }
    layout.endLayout();
}

ReportView::Spot ReportView::spotAt(QPoint point) const {
    if (m_lines.empty()) return {};
    const int n = std::clamp(
        verticalScrollBar()->value() +
            static_cast<int>(std::floor((point.y() - lineTop(verticalScrollBar()->value())) / m_lineHeight)),
        0, lineCount() - 1);
    return {n, columnAt(n, point.x() - kMargin + horizontalScrollBar()->value())};
}

QRect ReportView::cursorRectAt(Spot spot) const {
    // An empty report has no line to lay out, yet its caret still needs a place: the top left
    // corner inside the margins.
    if (m_lines.empty()) return QRect(QPoint(kMargin, kMargin), QSize(1, static_cast<int>(m_lineHeight)));
    return QRectF(kMargin + xOf(spot) - horizontalScrollBar()->value(), lineTop(spot.line), 1, m_lineHeight)
        .toAlignedRect();
}

qreal ReportView::xOf(Spot spot) const {
    QTextLayout layout;
    layOut(layout, line(spot.line));
    return layout.lineAt(0).cursorToX(spot.column);
}

int ReportView::columnAt(int n, qreal x) const {
    QTextLayout layout;
    layOut(layout, line(n));
    return layout.lineAt(0).xToCursor(x);
}

qreal ReportView::naturalWidth(const QString& text) const {
    QTextLayout layout;
    layOut(layout, text);
    return layout.lineAt(0).naturalTextWidth();
}

ReportView::Spot ReportView::endSpot() const {
    return m_lines.end();
}

void ReportView::setTabs(const QList<QTextOption::Tab>& tabs) {
    // The stops are held twice, in the option for layouts and in m_tabStops for measured. Both
    // have to change together, or the added-up widths would no longer fit what is drawn.
    m_option.setTabs(tabs);
    m_tabStops.clear();
    for (const QTextOption::Tab& tab : tabs)
        m_tabStops.push_back(tab.position);
    // nextTab does a binary search, which needs them in ascending order.
    std::sort(m_tabStops.begin(), m_tabStops.end());
    remeasureLines();
    viewport()->update();
}

void ReportView::setMenuTexts(const QString& copy, const QString& selectAll) {
    m_copyText = copy;
    m_selectAllText = selectAll;
}

void ReportView::measureFont() {
    QTextLayout layout;
    layOut(layout, QStringLiteral("X"));
    // Rounded up to a whole pixel and at least 1, since places and page sizes are found by
    // dividing by it.
    m_lineHeight = std::max<qreal>(1, std::ceil(layout.lineAt(0).height()));
    // the characters' widths are asked of the font as lines need them
    std::fill(std::begin(m_advances), std::end(m_advances), -1);
    // The table is emptied before the lines are measured again, or they would be added up with the
    // former font's widths.
    m_asciiMeasured = false;
    remeasureLines();
}

// Fills the table as it goes: a negative entry has not been asked for yet. The index isn't
// checked, so c must be below kTabled.
qreal ReportView::advanceOf(char32_t c) const {
    qreal& advance = m_advances[c];
    if (advance < 0) advance = QFontMetricsF(font()).horizontalAdvance(QChar(c));
    return advance;
}

// Goes through the whole report, so its cost grows with the number of lines. Elsewhere m_widest
// only grows or is reset by clear; here it can also shrink.
void ReportView::remeasureLines() {
    m_widest = 0;
    for (int n = 0; n < lineCount(); ++n)
        m_widest = std::max(m_widest, measured(bytesOf(n)).width);
    updateScrollRanges();
}

// Counts whole lines only: a height of 108 with lines of 20 gives (108 - 8) / 20 = 5. The minimum
// of 1 keeps the page keys moving in a very low window.
int ReportView::fullLinesShown() const {
    // a margin above the lines and one below, as in a plain text editor
    return std::max(1, static_cast<int>((viewport()->height() - 2 * kMargin) / m_lineHeight));
}

qreal ReportView::lineTop(int n) const {
    // the margin above the first line scrolls away with it, as in a plain text editor
    const int first = verticalScrollBar()->value();
    // The vertical scroll bar's value is the number of the top line, not a pixel offset. Lines
    // above it get a negative top.
    return (first == 0 ? kMargin : 0) + (n - first) * m_lineHeight;
}

void ReportView::updateScrollRanges() {
    const int shown = fullLinesShown();
    QScrollBar* vertical = verticalScrollBar();
    // Counts the lines shown, not those stored. With 100 shown and 30 fitting, the range is 0 to
    // 70, and at 70 the last line stands at the bottom.
    vertical->setRange(0, std::max(0, m_shown - shown));
    vertical->setPageStep(shown);
    vertical->setSingleStep(1);
    const int width = static_cast<int>(std::ceil(m_widest + 2 * kMargin + 1));
    QScrollBar* horizontal = horizontalScrollBar();
    horizontal->setRange(0, std::max(0, width - viewport()->width()));
    horizontal->setPageStep(viewport()->width());
}

void ReportView::showLine(int n) {
    QScrollBar* bar = verticalScrollBar();
    if (n < bar->value())
        bar->setValue(n);
    else if (n >= bar->value() + fullLinesShown())
        bar->setValue(n - fullLinesShown() + 1);
}

void ReportView::ensureCursorShown() {
    if (m_cursor.line >= m_shown) updateScrollRanges(); // a line appended and not yet shown
    showLine(m_cursor.line);
    // In viewport coordinates, so a caret scrolled off to the left has a negative left edge. At
    // -20 with the bar at 100, the bar goes to 100 - 20 - 4 = 76, which puts the caret right at
    // the margin.
    const QRect at = cursorRectAt(m_cursor);
    QScrollBar* bar = horizontalScrollBar();
    if (at.left() < kMargin)
        bar->setValue(bar->value() + at.left() - static_cast<int>(kMargin));
    else if (at.right() > viewport()->width() - kMargin)
        bar->setValue(bar->value() + at.right() - viewport()->width() + static_cast<int>(kMargin));
}

bool ReportView::event(QEvent* event) {
    if (event->type() == QEvent::ShortcutOverride) {
        // the keys the view reads are its own while it has the focus, whatever the window's
        // shortcuts
        auto* key = static_cast<QKeyEvent*>(event);
        if (key == QKeySequence::Copy || key == QKeySequence::SelectAll) {
            event->accept();
            return true;
        }
    }
    return QAbstractScrollArea::event(event);
}

void ReportView::keyPressEvent(QKeyEvent* event) {
    if (event == QKeySequence::SelectAll) return selectAll();
    if (event == QKeySequence::Copy) return copy();
    moveCaret(event);
}

void ReportView::moveCaret(QKeyEvent* event) {
    using K = QKeySequence::StandardKey;
    enum class Move { Char, Word, Line, Page, LineEdge, Document };
    struct Key {
        K move;
        K select;
        Move by;
        int direction;
    };
    // Each entry pairs a plain move with its selecting twin, which differ only in whether the
    // anchor stays. The first match wins.
    static const Key keys[] = {
        {K::MoveToNextChar, K::SelectNextChar, Move::Char, 1},
        {K::MoveToPreviousChar, K::SelectPreviousChar, Move::Char, -1},
        {K::MoveToNextWord, K::SelectNextWord, Move::Word, 1},
        {K::MoveToPreviousWord, K::SelectPreviousWord, Move::Word, -1},
        {K::MoveToNextLine, K::SelectNextLine, Move::Line, 1},
        {K::MoveToPreviousLine, K::SelectPreviousLine, Move::Line, -1},
        {K::MoveToNextPage, K::SelectNextPage, Move::Page, 1},
        {K::MoveToPreviousPage, K::SelectPreviousPage, Move::Page, -1},
        {K::MoveToEndOfLine, K::SelectEndOfLine, Move::LineEdge, 1},
        {K::MoveToStartOfLine, K::SelectStartOfLine, Move::LineEdge, -1},
        {K::MoveToEndOfDocument, K::SelectEndOfDocument, Move::Document, 1},
        {K::MoveToStartOfDocument, K::SelectStartOfDocument, Move::Document, -1},
    };
    const Key* key = nullptr;
    bool select = false;
    for (const Key& k : keys) {
        if (event->matches(k.move) || event->matches(k.select)) {
            key = &k;
            select = event->matches(k.select);
            break;
        }
    }
    if (!key) return event->ignore(); // the window's
    // In an empty report the key counts as handled but moves nothing.
    if (m_lines.empty()) return;
    const int last = lineCount() - 1;
    Spot to = m_cursor;
    const bool vertical = key->by == Move::Line || key->by == Move::Page;
    // The x where a run of vertical moves began, kept through all of them. A caret at x = 200 that
    // passes a short line stops at that line's end and is back near 200 in the next long one.
    if (vertical && m_wantedX < 0) m_wantedX = xOf(to);
    switch (key->by) {
    case Move::Char:
    case Move::Word: {
        const auto mode = key->by == Move::Char ? QTextLayout::SkipCharacters : QTextLayout::SkipWords;
        QTextLayout layout;
        layOut(layout, line(to.line));
        // At a line's end or start, a step by character or word goes to the neighbouring line and
        // no further. At either end of the report it stays.
        if (key->direction > 0) {
            if (to.column < length16(to.line))
                to.column = layout.nextCursorPosition(to.column, mode);
            else if (to.line < last)
                to = {to.line + 1, 0};
        } else {
            if (to.column > 0)
                to.column = layout.previousCursorPosition(to.column, mode);
            else if (to.line > 0)
                to = {to.line - 1, length16(to.line - 1)};
        }
        break;
    }
    case Move::Line:
    case Move::Page: {
        const int step = key->by == Move::Line ? 1 : fullLinesShown();
        to.line = std::clamp(to.line + key->direction * step, 0, last);
        // The view scrolls by the same number of lines as the caret, which so keeps its row on the
        // screen where the range allows it.
        if (key->by == Move::Page)
            verticalScrollBar()->setValue(verticalScrollBar()->value() + key->direction * step);
        to.column = columnAt(to.line, m_wantedX);
        break;
    }
    case Move::LineEdge:
        to.column = key->direction > 0 ? length16(to.line) : 0;
        break;
    case Move::Document:
        to = key->direction > 0 ? endSpot() : Spot{};
        break;
    }
    // Any sideways move or jump forgets the kept x, and the next vertical move takes a new one.
    if (!vertical) m_wantedX = -1;
    placeCaret(to, select);
}

void ReportView::mousePressEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) return QAbstractScrollArea::mousePressEvent(event);
    m_wantedX = -1;
    // With Shift the anchor stays and the selection reaches to the click; without it the click
    // drops the selection.
    placeCaret(spotAt(event->position().toPoint()), event->modifiers() & Qt::ShiftModifier);
}

void ReportView::mouseMoveEvent(QMouseEvent* event) {
    // The anchor is still where the press put it, so dragging selects from there.
    if (event->buttons() & Qt::LeftButton) placeCaret(spotAt(event->position().toPoint()), true);
}

void ReportView::mouseDoubleClickEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton || m_lines.empty()) return;
    // the word under the pointer
    const Spot at = spotAt(event->position().toPoint());
    const QString text = line(at.line);
    QTextBoundaryFinder finder(QTextBoundaryFinder::Word, text);
    finder.setPosition(at.column);
    // A click inside a word goes back to its start, one on a boundary starts there: in "ab cd",
    // column 4 gives 3 and the next boundary is 5, which selects "cd".
    const qsizetype start =
        finder.isAtBoundary() ? at.column : std::max<qsizetype>(finder.toPreviousBoundary(), 0);
    finder.setPosition(start);
    const qsizetype end = finder.toNextBoundary();
    // Two calls, the first to set the anchor at the start and the second to draw the caret to the
    // end. With no boundary left, the end is that of the line.
    placeCaret({at.line, static_cast<int>(start)});
    placeCaret({at.line, static_cast<int>(end < 0 ? text.size() : end)}, true);
}

void ReportView::contextMenuEvent(QContextMenuEvent* event) {
    QMenu menu(this);
    QAction* copyIt = menu.addAction(m_copyText, this, &ReportView::copy);
    // What is enabled is settled before the menu opens; exec returns once it is closed.
    copyIt->setEnabled(hasSelection());
    menu.addAction(m_selectAllText, this, &ReportView::selectAll)->setEnabled(!m_lines.empty());
    menu.exec(event->globalPos());
}

void ReportView::focusInEvent(QFocusEvent* event) {
    QAbstractScrollArea::focusInEvent(event);
    viewport()->update(); // the cursor, and the selection in the focused colours
}

void ReportView::focusOutEvent(QFocusEvent* event) {
    QAbstractScrollArea::focusOutEvent(event);
    viewport()->update();
}

void ReportView::changeEvent(QEvent* event) {
    QAbstractScrollArea::changeEvent(event);
    // Before the repaint, which places the lines by the new height.
    if (event->type() == QEvent::FontChange) measureFont();
    if (event->type() == QEvent::FontChange || event->type() == QEvent::PaletteChange) viewport()->update();
}

void ReportView::resizeEvent(QResizeEvent* event) {
    QAbstractScrollArea::resizeEvent(event);
    // A different size fits more or fewer lines and another width, so both ranges change. Qt pulls
    // a value now out of range back into it.
    updateScrollRanges();
}

// The vertical distance would count lines, not pixels, and leaving the top also takes the margin
// away, so the whole viewport is painted anew instead of being shifted.
void ReportView::scrollContentsBy(int, int) {
    viewport()->update();
}

void ReportView::paintEvent(QPaintEvent* event) {
    QPainter painter(viewport());
    const QRect area = event->rect();
    const QPalette::ColorGroup group = hasFocus() ? QPalette::Active : QPalette::Inactive;
    const QColor text = palette().color(group, QPalette::Text);
    const Spot from = earlier(m_cursor, m_anchor);
    const Spot to = later(m_cursor, m_anchor);
    const qreal x = kMargin - horizontalScrollBar()->value();
    const int top = verticalScrollBar()->value();
    // An area that begins in the top margin would give a line before the top one; the maximum
    // holds it at the top line.
    const int first =
        std::max(top, top + static_cast<int>(std::floor((area.top() - lineTop(top)) / m_lineHeight)));
    QTextLayout layout;
    // Ends at m_shown, so lines stored since the last showAppended are not painted early.
    for (int n = first; n < m_shown && lineTop(n) <= area.bottom(); ++n) {
        layOut(layout, line(n));
        QList<QTextLayout::FormatRange> selections;
        const bool selected = hasSelection() && from.line <= n && n <= to.line;
        if (selected) {
            QTextLayout::FormatRange range;
            range.start = n == from.line ? from.column : 0;
            range.length = (n == to.line ? to.column : length16(n)) - range.start;
            range.format.setBackground(palette().brush(group, QPalette::Highlight));
            range.format.setForeground(palette().brush(group, QPalette::HighlightedText));
            selections.append(range);
        }
        painter.setPen(isRed(n) ? QColor(Qt::red) : text);
        const QPointF at(x, lineTop(n));
        layout.draw(&painter, at, selections);
        const QTextLine textLine = layout.lineAt(0);
        if (textLine.naturalTextWidth() > m_widest) {
            // wider as laid out than added up (kerning): the scroll range grows after this paint
            m_widest = textLine.naturalTextWidth();
            // Queued, because a new range can move the bars and ask for a repaint, which has to
            // wait until this one is over. With the view as its context, the call is dropped if
            // the view goes first.
            QMetaObject::invokeMethod(
                this, [this] { updateScrollRanges(); }, Qt::QueuedConnection);
        }
        if (selected && n < to.line) {
            // the line's end is selected too: a space's width of it
            const qreal end = textLine.cursorToX(length16(n));
            painter.fillRect(
                QRectF(at.x() + end, at.y(), QFontMetricsF(font()).horizontalAdvance(u' '), m_lineHeight),
                palette().brush(group, QPalette::Highlight));
        }
        if (hasFocus() && n == m_cursor.line) layout.drawCursor(&painter, at, m_cursor.column, 1);
    }
    // The loop draws the caret along with its line, and an empty report has none, so it is drawn
    // here.
    if (hasFocus() && m_lines.empty()) painter.fillRect(cursorRectAt({}), text);
}
