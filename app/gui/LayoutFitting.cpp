#include "app/gui/LayoutFitting.h"

#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QScrollBar>
#include <QTreeWidget>

namespace {
// The width a control needs to show its text whole.
int textWidth(QWidget* w) {
    if (auto* label = qobject_cast<QLabel*>(w))
        return label->fontMetrics().horizontalAdvance(label->text()) + 2 * label->margin() + 2;
    return w->sizeHint().width();
}
} // namespace

namespace {
// The widest cell of a column, as the list's delegate would draw it.
int cellsWidth(QTreeWidget* list, int column) {
    QStyleOptionViewItem option;
    option.initFrom(list->viewport());
    option.font = list->font();
    option.fontMetrics = list->fontMetrics();
    QAbstractItemDelegate* delegate = list->itemDelegateForColumn(column);
    if (!delegate) delegate = list->itemDelegate();
    QAbstractItemModel* model = list->model();
    int widest = 0;
    for (int r = 0; r < model->rowCount(); ++r)
        widest = std::max(widest, delegate->sizeHint(option, model->index(r, column)).width());
    return widest;
}
} // namespace

void LayoutFitting::setColumnWidths(QTreeWidget* list, std::vector<int> widths) {
    for (int c = 0; c < static_cast<int>(widths.size()); ++c)
        list->setColumnWidth(c, widths[static_cast<size_t>(c)]);
    m_layoutWidths[list] = std::move(widths);
}

void LayoutFitting::fitColumns(QTreeWidget* list) {
    const std::vector<int>& layout = m_layoutWidths.at(list);
    QHeaderView* header = list->header();
    const int columns = static_cast<int>(layout.size());
    // what each column needs to show its title and cells uncut, and what it would like
    std::vector<int> need(layout.size()), want(layout.size());
    int total = 0, slack = 0;
    for (int c = 0; c < columns; ++c) {
        const size_t i = static_cast<size_t>(c);
        need[i] = c == 0 ? layout[0] : std::max(header->sectionSizeHint(c), cellsWidth(list, c));
        want[i] = std::max(layout[i], need[i]);
        total += want[i];
        slack += want[i] - need[i];
    }
    int room = list->width() - 2 * list->frameWidth();
    const int rowHeight = list->topLevelItemCount() ? list->sizeHintForRow(0) : 0;
    if (rowHeight * list->topLevelItemCount() >
        list->height() - header->sizeHint().height() - 2 * list->frameWidth())
        room -= list->verticalScrollBar()->sizeHint().width();
    // too wide: give back what columns hold beyond their need, in proportion
    const int excess = std::min(total - room, slack);
    int given = 0;
    for (int c = 0; c < columns; ++c) {
        const size_t i = static_cast<size_t>(c);
        int width = want[i];
        if (excess > 0 && slack > 0) {
            const int share =
                c == columns - 1
                    ? excess - given
                    : static_cast<int>(static_cast<long long>(excess) * (want[i] - need[i]) / slack);
            width -= std::min(share, want[i] - need[i]);
            given += share;
        }
        list->setColumnWidth(c, width);
    }
}

// Each action works on its own copy of the session and hands back what it found; the window
// takes it over only when the action has run to its end. A stopped or failed action changes
// nothing but the report.

void LayoutFitting::fitShownLists() {
    for (auto& entry : m_layoutWidths)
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
    for (const auto& row : rows) {
        int shift = 0;
        for (QWidget* w : row) {
            if (!m_designedRows.contains(w)) m_designedRows.insert(w, w->geometry());
            // across only: a row that closed up on a short screen stays where it is
            QRect r = m_designedRows.value(w).translated(shift, 0);
            r.moveTop(w->y());
            if (!qobject_cast<QGroupBox*>(w)) {
                const int grow = std::max(0, textWidth(w) - r.width());
                r.setWidth(r.width() + grow);
                shift += grow;
            }
            w->setGeometry(r);
        }
    }
}
