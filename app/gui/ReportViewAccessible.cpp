/*
 * Lets a screen reader read the report view as a read-only, multi-line text. A factory function at
 * the end wraps the view in an interface object that holds no text, cursor or selection of its
 * own; queries are answered from the view's current state. Assistive technology speaks in flat
 * UTF-16 offsets, the view in line and column, so calls convert with spotOf on the way in and
 * offsetOf on the way out. Reading by character, word, sentence or line goes through one shared
 * helper.
 */
#include "app/gui/ReportViewAccessible.h"

#include "app/gui/ReportView.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QTextBoundaryFinder>

#include <algorithm>

namespace {
// The cursor may stand before or after the anchor, so the ends of a selection are put in order
// before they are reported.
ReportView::Spot earlier(ReportView::Spot a, ReportView::Spot b) {
    return b < a ? b : a;
}
ReportView::Spot later(ReportView::Spot a, ReportView::Spot b) {
    return a < b ? b : a;
}

class ReportViewAccessible : public QAccessibleWidget, public QAccessibleTextInterface {
  public:
    explicit ReportViewAccessible(QWidget* widget) : QAccessibleWidget(widget, QAccessible::EditableText) {}

    // The cast comes before the conversion to void*, because the text interface is a second base
    // class and its pointer can differ from that of the object.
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
        // The separator is a single character, so positions in this string agree with the offsets
        // the view counts.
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
        // Placing the caret where it already stands, without keeping the anchor, brings the anchor
        // to it and so ends the selection.
        if (index == 0) view()->placeCaret(view()->caret());
    }
    void setSelection(int index, int start, int end) override {
        if (index != 0) return;
        // The first call sets both anchor and cursor at start; the second moves only the cursor,
        // so the order matters and the caret ends up at end.
        view()->placeCaret(view()->spotOf(start));
        view()->placeCaret(view()->spotOf(end), true);
    }
    int cursorPosition() const override { return view()->offsetOf(view()->caret()); }
    void setCursorPosition(int position) override { view()->placeCaret(view()->spotOf(position)); }
    QString text(int start, int end) const override {
        const int count = characterCount();
        // start is clamped first because it is the lower bound for end; a reversed range therefore
        // becomes empty.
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
        // The view answers in viewport coordinates, while accessibility rectangles are in screen
        // coordinates.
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

    // Direction -1, 0 or 1 picks the piece before, at or after the offset. Where there is no such
    // line or the offset is out of range, start and end stay -1 and the text is empty.
    QString around(int offset, QAccessible::TextBoundaryType type, int direction, int* start,
                   int* end) const {
        *start = *end = -1;
        const int count = characterCount();
        // Replaced before the range check, which would otherwise turn these negative values away.
        if (offset == -1 || offset == -2) offset = cursorPosition(); // the cursor and the caret
        if (offset < 0 || offset > count) return {};
        // Without a boundary the text is split at the offset: with offset 3 of 10, before is 0 to
        // 3, after is 3 to 10, and at is 0 to 10.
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
        // The finder works in columns of this one line; base turns its results back into offsets
        // of the whole text.
        const int base = view()->offsetOf({spot.line, 0});
        QTextBoundaryFinder::BoundaryType boundary = QTextBoundaryFinder::Grapheme;
        if (type == QAccessible::WordBoundary) boundary = QTextBoundaryFinder::Word;
        if (type == QAccessible::SentenceBoundary) boundary = QTextBoundaryFinder::Sentence;
        QTextBoundaryFinder finder(boundary, line);
        // the piece that holds the column, then the one before or after it
        finder.setPosition(spot.column);
        // At the line's end no piece follows, so the last one is taken. In "ab cd" by words,
        // column 4 steps back to 3 and the piece is 3 to 5, "cd"; the one before it is 2 to 3, the
        // space, and the one after is empty at 5.
        if (!finder.isAtBoundary() || spot.column == line.size()) finder.toPreviousBoundary();
        qsizetype from = std::max<qsizetype>(finder.position(), 0);
        qsizetype to = finder.toNextBoundary();
        // The finder returns -1 when it has no further boundary, as on an empty line; the piece
        // then stops at the line's end.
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
} // namespace

QAccessibleInterface* accessibleReportView(const QString& className, QObject* object) {
    // The name check is what makes the cast in view() valid, and the widget check does the same
    // for the cast here. A null result tells Qt that this factory does not handle the object.
    if (className == QLatin1String("ReportView") && object && object->isWidgetType())
        return new ReportViewAccessible(static_cast<QWidget*>(object));
    return nullptr;
}
