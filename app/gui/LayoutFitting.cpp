#include "app/gui/LayoutFitting.h"

#include <QGroupBox>
#include <QHash>
#include <QHeaderView>
#include <QLabel>
#include <QScrollBar>
#include <QTreeWidget>

#include <algorithm>
#include <numeric>
#include <vector>

namespace {
// The width a control needs to show its text whole.
int textWidth(QWidget* w) {
    if (auto* label = qobject_cast<QLabel*>(w))
        return label->fontMetrics().horizontalAdvance(label->text()) + 2 * label->margin() + 2;
    return w->sizeHint().width();
}
} // namespace

namespace {
// The widest cell of a column, as the list's delegate would draw it. A column repeats its texts
// ("OK", a drive, a date): the delegate lays out each text once, in each font and with or without
// its tick, and the others of the same take its width.
int cellsWidth(QTreeWidget* list, int column) {
    QStyleOptionViewItem option;
    option.initFrom(list->viewport());
    option.font = list->font();
    option.fontMetrics = list->fontMetrics();
    QAbstractItemDelegate* delegate = list->itemDelegateForColumn(column);
    if (!delegate) delegate = list->itemDelegate();
    QAbstractItemModel* model = list->model();
    QHash<QString, int> measured;
    int widest = 0;
    for (int r = 0; r < model->rowCount(); ++r) {
        const QModelIndex index = model->index(r, column);
        const QVariant font = index.data(Qt::FontRole);
        const QString key = index.data(Qt::DisplayRole).toString() + QChar(0x1F) +
                            (index.data(Qt::CheckStateRole).isValid() ? "t" : "") + QChar(0x1F) +
                            (font.isValid() ? font.value<QFont>().key() : QString()) + QChar(0x1F) +
                            QString::number(index.data(Qt::TextAlignmentRole).toInt());
        auto width = measured.find(key);
        if (width == measured.end()) width = measured.insert(key, delegate->sizeHint(option, index).width());
        widest = std::max(widest, *width);
    }
    return widest;
}
} // namespace

namespace {
int bounded(const LayoutFitting::Column& column, int width) {
    if (column.maximum > 0) width = std::min(width, column.maximum);
    return std::max(width, column.minimum);
}

// What a caption needs when it breaks at its best space onto two lines, as the header draws it;
// what it needs on one line where it has no space.
int twoLineWidth(QHeaderView* header, const QString& caption, int oneLine) {
    const QFontMetrics metrics = header->fontMetrics();
    const int chrome = oneLine - metrics.horizontalAdvance(caption); // margins, and a sort mark
    int best = oneLine;
    for (qsizetype space = caption.indexOf(' '); space > 0; space = caption.indexOf(' ', space + 1)) {
        const int first = metrics.horizontalAdvance(caption.left(space).trimmed());
        const int second = metrics.horizontalAdvance(caption.mid(space).trimmed());
        best = std::min(best, std::max(first, second) + chrome + 1);
    }
    return best;
}

// The height of a caption wrapped to the width of its column, less that of one line.
int extraLines(QHeaderView* header, const QString& caption, int width, int oneLine) {
    const QFontMetrics metrics = header->fontMetrics();
    const int textWidth = std::max(1, width - (oneLine - metrics.horizontalAdvance(caption)));
    const QRect wrapped = metrics.boundingRect(QRect(0, 0, textWidth, 1 << 16), Qt::TextWordWrap, caption);
    return std::max(0, wrapped.height() - metrics.height());
}
} // namespace

void LayoutFitting::setColumns(QTreeWidget* list, std::vector<Column> columns) {
    for (int c = 0; c < static_cast<int>(columns.size()); ++c) {
        const Column& column = columns[static_cast<size_t>(c)];
        list->setColumnWidth(c, column.hidden ? column.width : bounded(column, column.width));
    }
    m_columns[list] = std::move(columns);
}

void LayoutFitting::fitColumns(QTreeWidget* list) {
    const std::vector<Column>& layout = m_columns.at(list);
    QHeaderView* header = list->header();
    QTreeWidgetItem* captions = list->headerItem();
    const int columns = static_cast<int>(layout.size());
    const size_t last = layout.size() - 1;
    // per column: what it would like, what it takes with its caption on two lines, and below
    // what a cell or its caption would be cut
    std::vector<int> oneLine(layout.size()), want(layout.size()), wrapped(layout.size()),
        floor(layout.size());
    for (size_t i = 0; i < layout.size(); ++i) {
        const Column& column = layout[i];
        const int c = static_cast<int>(i);
        if (column.hidden) {
            oneLine[i] = want[i] = wrapped[i] = floor[i] = column.width;
            continue;
        }
        oneLine[i] = header->sectionSizeHint(c);
        const int cells = cellsWidth(list, c);
        const int twoLines = twoLineWidth(header, captions->text(c), oneLine[i]);
        // the last column takes what remains: it asks for its need only
        const int designed = column.sized || i == last ? 0 : column.width;
        want[i] = bounded(column, std::max({designed, oneLine[i], cells}));
        wrapped[i] = std::min(want[i], bounded(column, std::max({designed, twoLines, cells})));
        floor[i] = std::min(wrapped[i], bounded(column, std::max(twoLines, cells)));
    }
    int room = list->width() - 2 * list->frameWidth();
    const int rowHeight = list->topLevelItemCount() ? list->sizeHintForRow(0) : 0;
    if (rowHeight * list->topLevelItemCount() >
        list->height() - header->sizeHint().height() - 2 * list->frameWidth())
        room -= list->verticalScrollBar()->sizeHint().width();
    int total = std::accumulate(want.begin(), want.end(), 0);
    // too wide: long captions wrap, their columns back at their designed widths, those that give
    // back the most first, until the columns fit; then the others that can
    std::vector<size_t> byGain(layout.size());
    std::iota(byGain.begin(), byGain.end(), size_t{0});
    std::stable_sort(byGain.begin(), byGain.end(),
                     [&](size_t a, size_t b) { return want[a] - wrapped[a] > want[b] - wrapped[b]; });
    bool wrapping = false;
    for (size_t i : byGain) {
        if (want[i] == wrapped[i] || (total <= room && !wrapping)) continue;
        // once the header has two lines, every caption wider than its column uses them
        wrapping = true;
        total -= want[i] - wrapped[i];
        want[i] = wrapped[i];
    }
    // still too wide: columns give back what they hold beyond their floor, in proportion
    int slack = 0;
    for (size_t i = 0; i < layout.size(); ++i)
        slack += want[i] - floor[i];
    const int excess = std::min(total - room, slack);
    int given = 0;
    int extra = 0; // what the tallest wrapped caption adds to the header
    for (int c = 0; c < columns; ++c) {
        const size_t i = static_cast<size_t>(c);
        int width = want[i];
        if (excess > 0 && slack > 0) {
            const int share =
                c == columns - 1
                    ? excess - given
                    : static_cast<int>(static_cast<long long>(excess) * (want[i] - floor[i]) / slack);
            width -= std::min(share, want[i] - floor[i]);
            given += share;
        }
        list->setColumnWidth(c, width);
        // a caption wider than its column wraps, and the header grows to hold its lines
        const bool wraps = !layout[i].hidden && oneLine[i] > width;
        const int alignment = captions->textAlignment(c) ? captions->textAlignment(c)
                                                         : static_cast<int>(header->defaultAlignment());
        captions->setTextAlignment(
            c, Qt::Alignment::fromInt(wraps ? alignment | Qt::TextWordWrap : alignment & ~Qt::TextWordWrap));
        if (wraps) extra = std::max(extra, extraLines(header, captions->text(c), width, oneLine[i]));
    }
    header->setMinimumHeight(extra ? header->sizeHint().height() + extra : 0);
}

void LayoutFitting::fitShownLists() {
    for (auto& entry : m_columns)
        if (entry.first->isVisible())
            fitColumns(entry.first);
        else
            m_unfitted.insert(entry.first);
}

void LayoutFitting::fitListsNowShown() {
    for (auto it = m_unfitted.begin(); it != m_unfitted.end();)
        if ((*it)->isVisible()) {
            fitColumns(*it);
            it = m_unfitted.erase(it);
        } else {
            ++it;
        }
}

void LayoutFitting::fitRows(std::initializer_list<std::initializer_list<QWidget*>> rows) {
    for (const auto& row : rows)
        fitRow(row, 0);
}

void LayoutFitting::fitRow(std::initializer_list<QWidget*> row, int limit) {
    std::vector<QWidget*> widgets(row);
    std::vector<QRect> placed;
    int shift = 0;
    for (QWidget* w : widgets) {
        if (!m_designedRows.contains(w)) m_designedRows.insert(w, w->geometry());
        // across only: a row that closed up on a short screen stays where it is
        QRect r = m_designedRows.value(w).translated(shift, 0);
        r.moveTop(w->y());
        if (!qobject_cast<QGroupBox*>(w)) {
            const int grow = std::max(0, textWidth(w) - r.width());
            r.setWidth(r.width() + grow);
            shift += grow;
        }
        placed.push_back(r);
    }
    // from the right end: each ends a few pixels before the next, or at the limit
    constexpr int kGap = 4;
    for (size_t k = placed.size(); limit > 0 && k-- > 0;) {
        const int end = k + 1 == placed.size() ? limit : placed[k + 1].left() - kGap;
        if (placed[k].right() + 1 > end) placed[k].moveLeft(std::max(0, end - placed[k].width()));
    }
    for (size_t k = 0; k < widgets.size(); ++k)
        widgets[k]->setGeometry(placed[k]);
}
