#include "app/gui/ListColumns.h"

#include "inventory/Inventories.h"
#include "landscapes/Catalogue.h"

#include <QHeaderView>

namespace {
using Column = LayoutFitting::Column;
using voltisk::Align;
constexpr Qt::Alignment kLeft = Qt::AlignLeft | Qt::AlignVCenter;
const ColumnLayout kHidden{{.width = 1, .hidden = true}, kLeft};
const ColumnLayout kTick{{.width = 0, .sized = true}, kLeft};

Qt::Alignment alignmentOf(Align align) {
    switch (align) {
    case Align::Centre:
        return Qt::AlignCenter;
    case Align::Right:
        return Qt::AlignRight | Qt::AlignVCenter;
    case Align::Left:
        break;
    }
    return kLeft;
}

template <class Row> ListLayout layoutOf(const char* list, ColumnLayout first, voltisk::Columns<Row> table) {
    ListLayout layout{list, {first}, {}};
    for (const voltisk::Column<Row>& column : table) {
        if (column.scriptsOnly) continue;
        const voltisk::ColumnWidth& w = column.width;
        layout.columns.push_back({{w.width, w.minimum, w.maximum, w.sized}, alignmentOf(column.align)});
        layout.captions.push_back(column.shownCaption());
    }
    return layout;
}

// The fitting widens what the fonts at hand would cut, within each column's bounds, and sizes
// some to their contents.
const std::vector<ListLayout>& lists() {
    static const std::vector<ListLayout> kLists = {
        layoutOf("ListRepertoires", kHidden, voltisk::directoryColumns()),
        layoutOf("ListPlanes", kHidden, voltisk::aircraftColumns()),
        layoutOf("ListScenes", kTick, voltisk::catalogueColumns()),
    };
    return kLists;
}

const ListLayout* layoutOf(const QTreeWidget* list) {
    for (const ListLayout& layout : lists())
        if (list->objectName() == layout.list) return &layout;
    return nullptr;
}
} // namespace

std::span<const ListLayout> listLayouts() {
    return lists();
}

void setUpListColumns(std::span<QTreeWidget* const> lists, LayoutFitting& fitting) {
    for (QTreeWidget* list : lists) {
        const ListLayout* layout = layoutOf(list);
        if (!layout) continue;
        list->setColumnCount(static_cast<int>(layout->columns.size()));
        list->headerItem()->setText(0, QString()); // the tick's, or the hidden item column's
        list->header()->setStretchLastSection(true);
        // the blank item column stays practically hidden (the style's minimum is wider)
        list->header()->setMinimumSectionSize(1);
        std::vector<Column> columns;
        for (size_t c = 0; c < layout->columns.size(); ++c) {
            columns.push_back(layout->columns[c].fit);
            // left is the header's own: only the others are said
            if (layout->columns[c].alignment != kLeft)
                list->headerItem()->setTextAlignment(static_cast<int>(c), layout->columns[c].alignment);
        }
        fitting.setColumns(list, std::move(columns));
    }
}

void showListCaptions(std::span<QTreeWidget* const> lists, bool french, std::string_view simulator) {
    for (QTreeWidget* list : lists) {
        const ListLayout* layout = layoutOf(list);
        if (!layout) continue;
        for (size_t c = 0; c < layout->captions.size(); ++c) {
            QString text = q(layout->captions[c].in(french));
            if (simulator != "Condor2") text.replace("Condor2", q(simulator));
            list->headerItem()->setText(static_cast<int>(c + 1), text);
        }
    }
}

void fillListCells(QTreeWidget* list, const std::vector<std::vector<std::string>>& rows, bool checkable) {
    list->setUpdatesEnabled(false);
    list->setSortingEnabled(false);
    list->clear();
    QList<QTreeWidgetItem*> items;
    const QTreeWidgetItem* captions = list->headerItem();
    for (size_t r = 0; r < rows.size(); ++r) {
        auto* item = new QTreeWidgetItem();
        item->setData(0, kRowRole, static_cast<qulonglong>(r));
        for (size_t c = 0; c < rows[r].size(); ++c) {
            const int column = static_cast<int>(c + 1);
            item->setText(column, q(rows[r][c]));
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
