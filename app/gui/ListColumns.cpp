#include "app/gui/ListColumns.h"

#include "inventory/Inventories.h"
#include "landscapes/Catalogue.h"

#include <QCollator>
#include <QFocusEvent>
#include <QFontMetrics>
#include <QHeaderView>
#include <QLocale>
#include <QStyledItemDelegate>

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

QCollator& collator() {
    static QCollator kCollator = [] {
        QCollator c{QLocale(QLocale::English)};
        c.setNumericMode(true);
        c.setCaseSensitivity(Qt::CaseInsensitive);
        return c;
    }();
    return kCollator;
}

// Rows tall enough for what their font draws above its ascent and below its descent: the
// accents of capitals (Österreich, Île-de-France) and the tails of letters stay whole at
// every scaling.
class WholeGlyphRows : public QStyledItemDelegate {
  public:
    using QStyledItemDelegate::QStyledItemDelegate;
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override {
        QSize size = QStyledItemDelegate::sizeHint(option, index);
        size.setHeight(std::max(size.height(), wholeGlyphRowHeight(option.fontMetrics)));
        return size;
    }
};

// A list reached with the keyboard shows where it is: the row the arrows move from is selected,
// the first where none was.
class KeyboardShowsTheRow : public QObject {
  public:
    using QObject::QObject;

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        auto* list = qobject_cast<QTreeWidget*>(watched);
        if (!list || event->type() != QEvent::FocusIn) return false;
        const Qt::FocusReason reason = static_cast<QFocusEvent*>(event)->reason();
        if (reason == Qt::MouseFocusReason || reason == Qt::PopupFocusReason ||
            reason == Qt::ActiveWindowFocusReason)
            return false;
        if (list->topLevelItemCount() == 0 || !list->selectedItems().isEmpty()) return false;
        QTreeWidgetItem* row = list->currentItem() ? list->currentItem() : list->topLevelItem(0);
        list->setCurrentItem(row);
        return false;
    }
};

// An item of the window's lists, which sort as sortsBefore says.
class ListItem : public QTreeWidgetItem {
  public:
    bool operator<(const QTreeWidgetItem& other) const override {
        return sortsBefore(*this, other, treeWidget() ? treeWidget()->sortColumn() : 0);
    }
};
} // namespace

int wholeGlyphRowHeight(const QFontMetrics& metrics) {
    // the inked box of the tallest accented capitals and the deepest tails, about the baseline
    const QRect ink = metrics.tightBoundingRect(QStringLiteral("ÉÎÖÅÇÑŸgjpqy|"));
    const int overTop = std::max(0, -ink.top() - metrics.ascent());
    const int overBottom = std::max(0, ink.bottom() + 1 - metrics.descent());
    // the line centred in the row, as the style draws a cell's text, with a pixel to spare
    // each side
    return metrics.height() + 2 * std::max(overTop, overBottom) + 2;
}

bool sortsBefore(const QTreeWidgetItem& a, const QTreeWidgetItem& b, int column) {
    const QVariant x = a.data(column, kOrderRole), y = b.data(column, kOrderRole);
    int order = 0;
    if (x.isValid() && y.isValid()) {
        const qlonglong u = x.toLongLong(), v = y.toLongLong();
        order = u < v ? -1 : u > v ? 1 : 0;
    } else {
        order = collator().compare(a.text(column), b.text(column));
    }
    if (order != 0) return order < 0;
    return rowOf(&a) < rowOf(&b);
}

void sortListsIn(bool french) {
    collator().setLocale(QLocale(french ? QLocale::French : QLocale::English,
                                 french ? QLocale::France : QLocale::UnitedKingdom));
}

void keepSorted(QTreeWidget* list) {
    list->setSortingEnabled(true);
    list->header()->setSortIndicatorShown(list->header()->sortIndicatorSection() != 0);
}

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
        list->setItemDelegate(new WholeGlyphRows(list));
        list->installEventFilter(new KeyboardShowsTheRow(list));
        // the arrow where the pilot sorts, none on the blank item column
        QObject::connect(list->header(), &QHeaderView::sortIndicatorChanged, list,
                         [header = list->header()](int section, Qt::SortOrder) {
                             header->setSortIndicatorShown(section != 0);
                         });
    }
}

void showListCaptions(std::span<QTreeWidget* const> lists, bool french, std::string_view simulator) {
    sortListsIn(french);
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
        auto* item = new ListItem();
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
