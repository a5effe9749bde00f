#include "app/gui/ListColumns.h"

#include "app/gui/QtText.h"

#include <QHeaderView>
#include <QTreeWidget>

namespace {
using Column = LayoutFitting::Column;
constexpr Qt::Alignment kLeft = Qt::AlignLeft | Qt::AlignVCenter;
constexpr Qt::Alignment kCentre = Qt::AlignCenter;
constexpr Qt::Alignment kRight = Qt::AlignRight | Qt::AlignVCenter;
const ColumnLayout kHidden{{.width = 1, .hidden = true}, kLeft};

// The fitting widens what the fonts at hand would cut, within each column's bounds, and sizes
// some to their contents.
const std::vector<ListLayout> kLists = {
    {"ListRepertoires",
     {kHidden,
      {{.width = 69, .minimum = 80, .maximum = 110, .sized = true}, kCentre},
      {{.width = 90, .minimum = 70, .maximum = 90}, kLeft},
      {{.width = 200, .minimum = 70, .maximum = 250}, kCentre},
      {{.width = 200, .minimum = 70, .maximum = 250}, kCentre},
      {{.width = 86, .minimum = 80, .maximum = 110}, kRight},
      {{.width = 80, .minimum = 80, .maximum = 110}, kRight},
      {{.width = 125}, kCentre}}},
    {"ListPlanes",
     {kHidden,
      {{150}, kLeft},
      {{150}, kLeft},
      {{120}, kLeft},
      {{100}, kLeft},
      {{80}, kLeft},
      {{70}, kCentre},
      {{209}, kLeft}}},
    {"ListScenes",
     {{{.width = 0, .sized = true}, kLeft},
      {{.width = 75, .minimum = 100, .sized = true}, kLeft},
      {{81}, kLeft},
      {{98}, kCentre},
      {{52}, kCentre},
      {{52}, kCentre},
      {{59}, kCentre},
      {{.width = 39, .sized = true}, kCentre},
      {{.width = 42, .sized = true}, kRight},
      {{42}, kCentre},
      {{324}, kLeft}}},
};
} // namespace

std::span<const ListLayout> listLayouts() {
    return kLists;
}

void setUpListColumns(std::span<QTreeWidget* const> lists, LayoutFitting& fitting) {
    for (QTreeWidget* list : lists) {
        list->header()->setStretchLastSection(true);
        // the blank item column stays practically hidden (the style's minimum is wider)
        list->header()->setMinimumSectionSize(1);
        for (const ListLayout& layout : kLists) {
            if (list->objectName() != layout.list) continue;
            std::vector<Column> columns;
            for (size_t c = 0; c < layout.columns.size(); ++c) {
                columns.push_back(layout.columns[c].fit);
                // left is the header's own: only the others are said
                if (layout.columns[c].alignment != kLeft)
                    list->headerItem()->setTextAlignment(static_cast<int>(c), layout.columns[c].alignment);
            }
            fitting.setColumns(list, std::move(columns));
        }
    }
}

void fillList(QTreeWidget* list, const std::vector<std::vector<std::string>>& rows, bool checkable) {
    list->setUpdatesEnabled(false);
    list->setSortingEnabled(false);
    list->clear();
    QList<QTreeWidgetItem*> items;
    const QTreeWidgetItem* captions = list->headerItem();
    for (const auto& row : rows) {
        auto* item = new QTreeWidgetItem();
        for (size_t c = 0; c < row.size(); ++c) {
            const int column = static_cast<int>(c + 1);
            item->setText(column, q(row[c]));
            // aligned as its column's caption
            // (a long caption may wrap, its cells never do)
            if (const int alignment = captions->textAlignment(column) & ~Qt::TextWordWrap)
                item->setTextAlignment(column, Qt::Alignment::fromInt(alignment));
        }
        if (checkable) {
            item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
            item->setCheckState(0, Qt::Unchecked);
        }
        items.append(item);
    }
    list->addTopLevelItems(items);
    list->setUpdatesEnabled(true);
}
