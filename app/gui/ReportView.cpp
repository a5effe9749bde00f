#include "app/gui/ReportView.h"

#include "app/gui/QtText.h"
#include "host/text/Text.h"

#include <QAccessible>
#include <QAccessibleWidget>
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

// The view as a screen reader reads it: a read-only multi-line text, with the text interface a
// read-only editor has, its offsets counted as ReportView::offsetOf counts them.
class ReportViewAccessible : public QAccessibleWidget, public QAccessibleTextInterface {
  public:
    explicit ReportViewAccessible(QWidget* widget) : QAccessibleWidget(widget, QAccessible::EditableText) {}

    void* interface_cast(QAccessible::InterfaceType type) override {
        if (type == QAccessible::TextInterface) return static_cast<QAccessibleTextInterface*>(this);
        return QAccessibleWidget::interface_cast(type);
    }
    QAccessible::State state() const override {
        QAccessible::State state = QAccessibleWidget::state();
        state.readOnly = true;
        state.multiLine = true;
        state.selectableText = true;
        return state;
    }
    QString text(QAccessible::Text t) const override {
        if (t == QAccessible::Value) return view()->text(u"\n");
        return QAccessibleWidget::text(t);
    }

    void selection(int index, int* start, int* end) const override {
        *start = *end = 0;
        if (index != 0 || !view()->hasSelection()) return;
        *start = view()->offsetOf(earlier(view()->caret(), view()->anchor()));
        *end = view()->offsetOf(later(view()->caret(), view()->anchor()));
    }
    int selectionCount() const override { return view()->hasSelection() ? 1 : 0; }
    void addSelection(int start, int end) override { setSelection(0, start, end); }
    void removeSelection(int index) override {
        if (index == 0) view()->placeCaret(view()->caret());
    }
    void setSelection(int index, int start, int end) override {
        if (index != 0) return;
        view()->placeCaret(view()->spotOf(start));
        view()->placeCaret(view()->spotOf(end), true);
    }
    int cursorPosition() const override { return view()->offsetOf(view()->caret()); }
    void setCursorPosition(int position) override { view()->placeCaret(view()->spotOf(position)); }
    QString text(int start, int end) const override {
        const int count = characterCount();
        start = std::clamp(start, 0, count);
        end = std::clamp(end, start, count);
        return view()->textBetween(view()->spotOf(start), view()->spotOf(end));
    }
    int characterCount() const override { return view()->characterCount(); }

    // The texts before, at and after an offset, looked for in the line that holds it: lines and
    // paragraphs are the report's lines; characters, words and sentences do not cross them.
    QString textBeforeOffset(int offset, QAccessible::TextBoundaryType type, int* start,
                             int* end) const override {
        return around(offset, type, -1, start, end);
    }
    QString textAfterOffset(int offset, QAccessible::TextBoundaryType type, int* start,
                            int* end) const override {
        return around(offset, type, 1, start, end);
    }
    QString textAtOffset(int offset, QAccessible::TextBoundaryType type, int* start,
                         int* end) const override {
        return around(offset, type, 0, start, end);
    }

    QRect characterRect(int offset) const override {
        const ReportView::Spot spot = view()->spotOf(offset);
        const QRect local = view()->cursorRectAt(spot);
        return QRect(view()->viewport()->mapToGlobal(local.topLeft()), local.size());
    }
    int offsetAtPoint(const QPoint& point) const override {
        const QPoint local = view()->viewport()->mapFromGlobal(point);
        if (!view()->viewport()->rect().contains(local)) return -1;
        return view()->offsetOf(view()->spotAt(local));
    }
    void scrollToSubstring(int start, int) override { view()->showLine(view()->spotOf(start).line); }
    QString attributes(int offset, int* start, int* end) const override {
        *start = *end = offset;
        return {};
    }

  private:
    ReportView* view() const { return static_cast<ReportView*>(widget()); }

    QString around(int offset, QAccessible::TextBoundaryType type, int direction, int* start,
                   int* end) const {
        *start = *end = -1;
        const int count = characterCount();
        if (offset == -1 || offset == -2) offset = cursorPosition(); // the cursor and the caret
        if (offset < 0 || offset > count) return {};
        if (type == QAccessible::NoBoundary) {
            *start = direction > 0 ? offset : 0;
            *end = direction < 0 ? offset : count;
            if (direction == 0) *start = 0;
            return text(*start, *end);
        }
        ReportView::Spot spot = view()->spotOf(offset);
        if (view()->lineCount() == 0) return {};
        const auto lineRange = [&](int n) {
            *start = view()->offsetOf({n, 0});
            // a line with its separator, as lines of text are told
            *end = n + 1 < view()->lineCount() ? view()->offsetOf({n + 1, 0}) : characterCount();
            return text(*start, *end);
        };
        if (type == QAccessible::LineBoundary || type == QAccessible::ParagraphBoundary) {
            const int n = spot.line + direction;
            if (n < 0 || n >= view()->lineCount()) return {};
            return lineRange(n);
        }
        const QString line = view()->line(spot.line);
        const int base = view()->offsetOf({spot.line, 0});
        QTextBoundaryFinder::BoundaryType boundary = QTextBoundaryFinder::Grapheme;
        if (type == QAccessible::WordBoundary) boundary = QTextBoundaryFinder::Word;
        if (type == QAccessible::SentenceBoundary) boundary = QTextBoundaryFinder::Sentence;
        QTextBoundaryFinder finder(boundary, line);
        // the piece that holds the column, then the one before or after it
        finder.setPosition(spot.column);
        if (!finder.isAtBoundary() || spot.column == line.size()) finder.toPreviousBoundary();
        qsizetype from = std::max<qsizetype>(finder.position(), 0);
        qsizetype to = finder.toNextBoundary();
        if (to < 0) to = line.size();
        if (direction < 0) {
            finder.setPosition(from);
            to = from;
            from = std::max<qsizetype>(finder.toPreviousBoundary(), 0);
        } else if (direction > 0) {
            finder.setPosition(to);
            from = to;
            to = finder.toNextBoundary();
            if (to < 0) to = line.size();
        }
        *start = base + static_cast<int>(from);
        *end = base + static_cast<int>(to);
        return line.mid(from, to - from);
    }
};

QAccessibleInterface* accessibleReportView(const QString& className, QObject* object) {
    if (className == QLatin1String("ReportView") && object && object->isWidgetType())
        return new ReportViewAccessible(static_cast<QWidget*>(object));
    return nullptr;
}
} // namespace

ReportView::ReportView(QWidget* parent) : QAbstractScrollArea(parent) {
    static const bool accessible = (QAccessible::installFactory(accessibleReportView), true);
    (void)accessible;
    setFocusPolicy(Qt::StrongFocus);
    setAttribute(Qt::WA_InputMethodEnabled, false);
    viewport()->setCursor(Qt::IBeamCursor);
    m_option.setWrapMode(QTextOption::NoWrap);
    m_option.setTabStopDistance(kTabDistance);
    horizontalScrollBar()->setSingleStep(kHorizontalStep);
    measureFont();
    updateScrollRanges();
}

ReportView::~ReportView() = default;

std::string_view ReportView::bytesOf(int n) const {
    const Line& line = m_lines[static_cast<size_t>(n)];
    return std::string_view(m_chunks[line.chunk]).substr(line.start, line.length);
}

QString ReportView::joined(int from, int to) const {
    QString out;
    for (int n = from; n <= to;) {
        // the lines of the range in n's chunk, converted at once with the separators between them
        const Line& first = m_lines[static_cast<size_t>(n)];
        int last = n;
        while (last < to && m_lines[static_cast<size_t>(last) + 1].chunk == first.chunk)
            ++last;
        const Line& end = m_lines[static_cast<size_t>(last)];
        if (n > from) out += u'\n';
        out += q(std::string_view(m_chunks[first.chunk])
                     .substr(first.start, end.start + end.length - first.start));
        n = last + 1;
    }
    return out;
}

QString ReportView::line(int n) const {
    return q(bytesOf(n));
}

void ReportView::appendLine(std::string_view utf8, bool red) {
    const Measure measure = measured(utf8);
    m_widest = std::max(m_widest, measure.width);
    if (static_cast<int>(measure.units) > m_longest.length)
        m_longest = {lineCount(), static_cast<int>(measure.units)};
    // a caret or anchor at the end stays at the end, as an editor's does when text is added there
    const Spot end = endSpot();
    constexpr size_t kChunk = 1 << 20;
    if (m_chunks.empty() || m_chunks.back().size() + utf8.size() + 1 > m_chunks.back().capacity()) {
        m_chunks.emplace_back();
        m_chunks.back().reserve(std::max(kChunk, utf8.size() + 1));
    }
    std::string& chunk = m_chunks.back();
    m_lines.push_back({static_cast<uint32_t>(m_chunks.size() - 1), static_cast<uint32_t>(chunk.size()),
                       static_cast<uint32_t>(utf8.size()), start16(lineCount()) + measure.units, red});
    chunk += utf8;
    chunk += '\n';
    const Spot newEnd{lineCount() - 1, static_cast<int>(measure.units)};
    if (m_cursor == end) m_cursor = newEnd;
    if (m_anchor == end) m_anchor = newEnd;
}

qreal ReportView::nextTab(qreal x) const {
    auto next = std::upper_bound(m_tabStops.begin(), m_tabStops.end(), x);
    return next != m_tabStops.end() ? *next : (std::floor(x / kTabDistance) + 1) * kTabDistance;
}

ReportView::Measure ReportView::measured(std::string_view utf8) const {
    // the characters' widths added up where the table has them all; a line with others, or
    // with bytes that are not UTF-8, is laid out
    if (!m_asciiMeasured) {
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
    if (QAccessible::isActive()) {
        // the lines added, after the separator that now ends the line before them
        const int at = first == 0 ? 0 : static_cast<int>(m_lines[static_cast<size_t>(first) - 1].end16);
        QAccessibleTextInsertEvent inserted(
            this, at, (first == 0 ? QString() : QString(u'\n')) + joined(first, m_shown - 1));
        QAccessible::updateAccessibility(&inserted);
    }
}

void ReportView::clear() {
    // a screen reader hears what went
    const QString removed = QAccessible::isActive() && m_shown > 0 ? joined(0, m_shown - 1) : QString();
    m_chunks = {};
    m_lines = {};
    m_shown = 0;
    m_widest = 0;
    m_longest = {};
    m_cursor = m_anchor = {};
    m_wantedX = -1;
    updateScrollRanges();
    verticalScrollBar()->setValue(0);
    horizontalScrollBar()->setValue(0);
    viewport()->update();
    if (!removed.isEmpty()) {
        QAccessibleTextRemoveEvent cleared(this, 0, removed);
        QAccessible::updateAccessibility(&cleared);
    }
}

QString ReportView::text(QStringView separator) const {
    if (m_lines.empty()) return {};
    QString all = joined(0, lineCount() - 1);
    if (separator != u"\n") all.replace(QChar(u'\n'), separator.toString());
    return all;
}

int ReportView::offsetOf(Spot spot) const {
    if (m_lines.empty()) return 0;
    spot.line = std::clamp(spot.line, 0, lineCount() - 1);
    return static_cast<int>(start16(spot.line)) + std::clamp(spot.column, 0, length16(spot.line));
}

ReportView::Spot ReportView::spotOf(int offset) const {
    if (m_lines.empty()) return {};
    // the first line ending at or after the offset
    auto it = std::lower_bound(m_lines.begin(), m_lines.end(), static_cast<uint32_t>(std::max(offset, 0)),
                               [](const Line& l, uint32_t o) { return l.end16 < o; });
    if (it == m_lines.end()) return endSpot();
    const int n = static_cast<int>(it - m_lines.begin());
    return {n, std::max(offset, 0) - static_cast<int>(start16(n))};
}

int ReportView::characterCount() const {
    return m_lines.empty() ? 0 : static_cast<int>(m_lines.back().end16);
}

void ReportView::placeCaret(Spot to, bool keepAnchor) {
    if (m_lines.empty()) {
        to = {};
    } else {
        to.line = std::clamp(to.line, 0, lineCount() - 1);
        to.column = std::clamp(to.column, 0, length16(to.line));
    }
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
    text.chop(length16(to.line) - to.column);
    return text.mid(from.column);
}

void ReportView::selectAll() {
    if (m_lines.empty()) return;
    m_anchor = {};
    placeCaret(endSpot(), true);
}

void ReportView::copy() const {
    if (hasSelection()) QApplication::clipboard()->setText(selectedText());
}

void ReportView::layOut(QTextLayout& layout, const QString& text) const {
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
    return m_lines.empty() ? Spot{} : Spot{lineCount() - 1, length16(lineCount() - 1)};
}

void ReportView::setTabs(const QList<QTextOption::Tab>& tabs) {
    m_option.setTabs(tabs);
    m_tabStops.clear();
    for (const QTextOption::Tab& tab : tabs)
        m_tabStops.push_back(tab.position);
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
    m_lineHeight = std::max<qreal>(1, std::ceil(layout.lineAt(0).height()));
    // the characters' widths are asked of the font as lines need them
    std::fill(std::begin(m_advances), std::end(m_advances), -1);
    m_asciiMeasured = false;
    remeasureLines();
}

qreal ReportView::advanceOf(char32_t c) const {
    qreal& advance = m_advances[c];
    if (advance < 0) advance = QFontMetricsF(font()).horizontalAdvance(QChar(c));
    return advance;
}

void ReportView::remeasureLines() {
    m_widest = 0;
    for (int n = 0; n < lineCount(); ++n)
        m_widest = std::max(m_widest, measured(bytesOf(n)).width);
    updateScrollRanges();
}

int ReportView::fullLinesShown() const {
    // a margin above the lines and one below, as in a plain text editor
    return std::max(1, static_cast<int>((viewport()->height() - 2 * kMargin) / m_lineHeight));
}

qreal ReportView::lineTop(int n) const {
    // the margin above the first line scrolls away with it, as in a plain text editor
    const int first = verticalScrollBar()->value();
    return (first == 0 ? kMargin : 0) + (n - first) * m_lineHeight;
}

void ReportView::updateScrollRanges() {
    const int shown = fullLinesShown();
    QScrollBar* vertical = verticalScrollBar();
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
    if (m_lines.empty()) return;
    const int last = lineCount() - 1;
    Spot to = m_cursor;
    const bool vertical = key->by == Move::Line || key->by == Move::Page;
    if (vertical && m_wantedX < 0) m_wantedX = xOf(to);
    switch (key->by) {
    case Move::Char:
    case Move::Word: {
        const auto mode = key->by == Move::Char ? QTextLayout::SkipCharacters : QTextLayout::SkipWords;
        QTextLayout layout;
        layOut(layout, line(to.line));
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
    if (!vertical) m_wantedX = -1;
    placeCaret(to, select);
}

void ReportView::mousePressEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) return QAbstractScrollArea::mousePressEvent(event);
    m_wantedX = -1;
    placeCaret(spotAt(event->position().toPoint()), event->modifiers() & Qt::ShiftModifier);
}

void ReportView::mouseMoveEvent(QMouseEvent* event) {
    if (event->buttons() & Qt::LeftButton) placeCaret(spotAt(event->position().toPoint()), true);
}

void ReportView::mouseDoubleClickEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton || m_lines.empty()) return;
    // the word under the pointer
    const Spot at = spotAt(event->position().toPoint());
    const QString text = line(at.line);
    QTextBoundaryFinder finder(QTextBoundaryFinder::Word, text);
    finder.setPosition(at.column);
    const qsizetype start =
        finder.isAtBoundary() ? at.column : std::max<qsizetype>(finder.toPreviousBoundary(), 0);
    finder.setPosition(start);
    const qsizetype end = finder.toNextBoundary();
    placeCaret({at.line, static_cast<int>(start)});
    placeCaret({at.line, static_cast<int>(end < 0 ? text.size() : end)}, true);
}

void ReportView::contextMenuEvent(QContextMenuEvent* event) {
    QMenu menu(this);
    QAction* copyIt = menu.addAction(m_copyText, this, &ReportView::copy);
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
    if (event->type() == QEvent::FontChange) measureFont();
    if (event->type() == QEvent::FontChange || event->type() == QEvent::PaletteChange) viewport()->update();
}

void ReportView::resizeEvent(QResizeEvent* event) {
    QAbstractScrollArea::resizeEvent(event);
    updateScrollRanges();
}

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
    const int first =
        std::max(top, top + static_cast<int>(std::floor((area.top() - lineTop(top)) / m_lineHeight)));
    QTextLayout layout;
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
    if (hasFocus() && m_lines.empty()) painter.fillRect(cursorRectAt({}), text);
}
