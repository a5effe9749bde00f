#pragma once

#include "app/model/Words.h"

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace voltisk {

// What a cell holds: a text for people, in the interface's language, or a number, a truth or a
// list of keys, which a script reads as such and a row shows as text.
using Cell = std::variant<std::string, int64_t, bool, std::vector<std::string>>;

// A cell as a row shows it: numbers in decimal, a truth as "yes" or "no", keys joined by ", ".
std::string cellText(const Cell& cell);

// How the cells are written for people: in which language, and with the regional decimal
// separator.
struct CellForm {
    bool french = false;
    std::string decimal = ".";
};

enum class Align { Left, Centre, Right };

// How the window's list draws a column: at its designed width, kept within its bounds (0 where
// none), or sized to its caption and cells.
struct ColumnWidth {
    int width = 0;
    int minimum = 0;
    int maximum = 0;
    bool sized = false;
};

// One column of a list, for every place that shows the list: the key names it in JSON, the title
// stands over the companion's aligned rows, the caption over the window's list (the title where
// it has none), which draws it at `width`, aligned as said. A column for scripts alone is left
// out of the rows and the window. `order` is the value a list sorts the rows by where the text
// does not sort as its value (a size, a count, a date); text is sorted as the language sorts it.
template <class Row> struct Column {
    std::string_view key;
    bool scriptsOnly = false;
    // Its cells tell the rows apart (a name, a date, a path): where the rows must be shortened,
    // these are kept whole longest.
    bool identifies = false;
    Words title;
    Words caption;
    ColumnWidth width;
    Align align = Align::Left;
    // what the cell holds
    Cell (*cell)(const Row&, const CellForm&) = nullptr;
    // what a script reads where it is not the text people see (a key rather than its words)
    Cell (*forScripts)(const Row&) = nullptr;
    int64_t (*order)(const Row&) = nullptr;

    Words shownCaption() const { return caption.empty() ? title : caption; }
    Cell scriptCell(const Row& row, const CellForm& form) const {
        return forScripts ? forScripts(row) : cell(row, form);
    }
};

template <class Row> using Columns = std::span<const Column<Row>>;

// A list's rows with their columns' keys and titles, made once for whoever writes them: the
// companion's rows and JSON. `cells` holds what people read, `scriptCells` what scripts read,
// each row with one cell a column.
struct Sheet {
    std::vector<std::string_view> keys;
    std::vector<std::string> titles;
    std::vector<bool> scriptsOnly;
    std::vector<bool> identifies;
    std::vector<std::vector<Cell>> cells;
    std::vector<std::vector<Cell>> scriptCells;
};

template <class Row> Sheet sheetOf(Columns<Row> columns, const std::vector<Row>& rows, const CellForm& form) {
    Sheet sheet;
    for (const Column<Row>& column : columns) {
        sheet.keys.push_back(column.key);
        sheet.titles.emplace_back(column.title.in(form.french));
        sheet.scriptsOnly.push_back(column.scriptsOnly);
        sheet.identifies.push_back(column.identifies);
    }
    for (const Row& row : rows) {
        std::vector<Cell>& cells = sheet.cells.emplace_back();
        std::vector<Cell>& scripts = sheet.scriptCells.emplace_back();
        for (const Column<Row>& column : columns) {
            cells.push_back(column.cell(row, form));
            scripts.push_back(column.scriptCell(row, form));
        }
    }
    return sheet;
}

// The rows as people read them: each row's cells as text, the columns for scripts alone left out.
template <class Row>
std::vector<std::vector<std::string>> shownRows(Columns<Row> columns, const std::vector<Row>& rows,
                                                const CellForm& form) {
    std::vector<std::vector<std::string>> shown;
    shown.reserve(rows.size());
    for (const Row& row : rows) {
        std::vector<std::string>& cells = shown.emplace_back();
        for (const Column<Row>& column : columns)
            if (!column.scriptsOnly) cells.push_back(cellText(column.cell(row, form)));
    }
    return shown;
}

} // namespace voltisk
