#pragma once

#include "app/gui/LayoutFitting.h"

#include <Qt>

#include <span>
#include <string>
#include <vector>

class QTreeWidget;

// One column of a list as the layout gives it: its width and bounds, and the alignment of its
// caption, which its cells take, as in a report-style list.
struct ColumnLayout {
    LayoutFitting::Column fit;
    Qt::Alignment alignment = Qt::AlignLeft | Qt::AlignVCenter;
};

// A list of the window, by its object name, with its columns from column 0 (the item column the
// list keeps practically hidden, or the landscapes' tick).
struct ListLayout {
    const char* list;
    std::vector<ColumnLayout> columns;
};

// The layout of the window's three lists: what the window sets up and what its layout test
// holds it to.
std::span<const ListLayout> listLayouts();

// Sets up each list's header and hands its columns to `fitting`.
void setUpListColumns(std::span<QTreeWidget* const> lists, LayoutFitting& fitting);

// Replaces a list's rows: cell c of a row goes to column c + 1, aligned as that column's caption;
// with `checkable` each row has an unticked box.
void fillList(QTreeWidget* list, const std::vector<std::vector<std::string>>& rows, bool checkable = false);
