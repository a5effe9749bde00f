#pragma once

#include "app/gui/LayoutFitting.h"
#include "app/gui/QtText.h"
#include "app/model/Columns.h"

#include <QFontMetrics>
#include <QTreeWidget>
#include <Qt>

#include <span>
#include <string>
#include <string_view>
#include <vector>

// One column of a list as the layout gives it: its width and bounds, and the alignment of its
// caption, which its cells take, as in a report-style list.
struct ColumnLayout {
    LayoutFitting::Column fit;
    Qt::Alignment alignment = Qt::AlignLeft | Qt::AlignVCenter;
};

// A list of the window, by its object name, with its columns from column 0 (the item column the
// list keeps practically hidden, or the landscapes' tick), then its table's, and their captions.
struct ListLayout {
    const char* list;
    std::vector<ColumnLayout> columns;
    std::vector<voltisk::Words> captions; // of column 1 onward
};

// The layout of the window's three lists, made from their tables: what the window sets up and
// what its layout test holds it to.
std::span<const ListLayout> listLayouts();

// Sets up each list's columns and header and hands its columns to `fitting`.
void setUpListColumns(std::span<QTreeWidget* const> lists, LayoutFitting& fitting);
// Puts the captions of one language over the lists; they name Condor 2 where they name the
// simulator, which takes the name of the generation shown.
void showListCaptions(std::span<QTreeWidget* const> lists, bool french, std::string_view simulator);

// Marks an item with the place of its row in what filled the list, which a sort does not change.
inline constexpr int kRowRole = Qt::UserRole + 1;
inline size_t rowOf(const QTreeWidgetItem* item) {
    return item->data(0, kRowRole).toULongLong();
}
// What a cell sorts by where its text does not sort as its value: a size, a count, a date.
inline constexpr int kOrderRole = Qt::UserRole + 2;

// Whether the first of two cells of `column` comes before the second: by their values where
// both have one, else by their text as the interface's language sorts it (accents, case and
// numbers as a reader takes them: "Écrins" before "West", "2.9" before "2.10"); rows alike
// keep the order they came in.
bool sortsBefore(const QTreeWidgetItem& a, const QTreeWidgetItem& b, int column);
// The height of a list's row whose text `metrics` draws, centred: whole accented capitals
// above, whole tails below.
int wholeGlyphRowHeight(const QFontMetrics& metrics);

// The language the lists sort their text in; set with the captions.
void sortListsIn(bool french);
// Sorts the list by the column the pilot chose (clicking a caption) and keeps it sorted, the
// arrow shown on that caption; none on the blank item column, which keeps the rows' order.
void keepSorted(QTreeWidget* list);

// Replaces a list's rows: the cell of a row's column c goes to the list's column c + 1, aligned
// as that column's caption; with `checkable` each row has an unticked box.
void fillListCells(QTreeWidget* list, const std::vector<std::vector<std::string>>& rows, bool checkable);
template <class Row>
void fillList(QTreeWidget* list, voltisk::Columns<Row> columns, const std::vector<Row>& rows,
              const voltisk::CellForm& form, bool checkable = false) {
    fillListCells(list, voltisk::shownRows(columns, rows, form), checkable);
    // the items are still in the rows' order
    for (size_t r = 0; r < rows.size(); ++r) {
        QTreeWidgetItem* item = list->topLevelItem(static_cast<int>(r));
        int shown = 1;
        for (const voltisk::Column<Row>& column : columns) {
            if (column.scriptsOnly) continue;
            if (column.order) item->setData(shown, kOrderRole, static_cast<qlonglong>(column.order(rows[r])));
            ++shown;
        }
    }
}
