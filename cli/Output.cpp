#include "cli/Output.h"

#include "host/text/Text.h"

#include <algorithm>
#include <cstdio>

namespace voltisk {

namespace {
// The characters that break a line or turn the text's direction where a terminal shows them:
// the line and paragraph separators, the bidirectional marks, embeddings, overrides and isolates.
// Their length in bytes where one starts at `i`, else 0.
size_t layoutControlAt(const std::string& text, size_t i) {
    if (i + 2 < text.size() && text[i] == '\xE2' && text[i + 1] == '\x80') {
        const auto c = static_cast<unsigned char>(text[i + 2]);
        if (c == 0x8E || c == 0x8F || (c >= 0xA8 && c <= 0xAE)) return 3; // U+200E/F, U+2028 to U+202E
    }
    if (i + 2 < text.size() && text[i] == '\xE2' && text[i + 1] == '\x81') {
        const auto c = static_cast<unsigned char>(text[i + 2]);
        if (c >= 0xA6 && c <= 0xA9) return 3; // U+2066 to U+2069
    }
    if (i + 1 < text.size() && text[i] == '\xD8' && text[i + 1] == '\x9C') return 2; // U+061C
    return 0;
}
bool holdsLayoutControls(const std::string& text) {
    for (size_t i = text.find_first_of("\xE2\xD8"); i != std::string::npos;
         i = text.find_first_of("\xE2\xD8", i + 1))
        if (layoutControlAt(text, i)) return true;
    return false;
}
} // namespace

// A cell as people read it: as it is (a Windows path keeps its single backslashes), unless it
// holds a TAB, a line break or another control character, C0, DEL or C1 (names on Linux may), or
// a line separator or a mark that turns the text's direction, which would break the row, drive
// the terminal or show the cells in another order; such a cell is written in the $'...' form GNU
// ls uses for such names (\u2028 for a line separator, as bash reads it).
std::string shownCell(const std::string& cell) {
    const bool plain =
        cell.find('\t') == std::string::npos && !hasControls(cell) && !holdsLayoutControls(cell);
    if (plain) return cell;
    std::string quoted = "$'";
    for (size_t i = 0; i < cell.size(); ++i) {
        const char c = cell[i];
        const auto u = static_cast<unsigned char>(c);
        if (isC1Control(cell, i)) { // as its two bytes
            quoted += hexEscape(u) + hexEscape(static_cast<unsigned char>(cell[++i]));
            continue;
        }
        if (const size_t length = layoutControlAt(cell, i)) {
            size_t at = i;
            char digits[8];
            std::snprintf(digits, sizeof digits, "%04X", static_cast<unsigned>(decodeUtf8(cell, at)));
            quoted += std::string("\\u") + digits;
            i += length - 1;
            continue;
        }
        switch (c) {
        case '\t':
            quoted += "\\t";
            break;
        case '\n':
            quoted += "\\n";
            break;
        case '\r':
            quoted += "\\r";
            break;
        case '\\':
            quoted += "\\\\";
            break;
        case '\'':
            quoted += "\\'";
            break;
        default:
            if (u < 0x20 || u == 0x7f) {
                quoted += hexEscape(u);
            } else {
                quoted += c;
            }
        }
    }
    return quoted + "'";
}

namespace {
// A row is its cells joined by TAB.
void printRow(std::ostream& out, const std::vector<std::string>& cells) {
    std::string line;
    for (size_t i = 0; i < cells.size(); ++i) {
        if (i) line += '\t';
        line += shownCell(cells[i]);
    }
    out << line << "\n";
}

} // namespace

namespace {
// Whether a cell holds a path: a Windows one, or a Linux one (the prefixes).
bool isPath(const std::string& text) {
    return text.find('\\') != std::string::npos || (!text.empty() && text.front() == '/');
}

// `text` in `width` terminal columns at most: whole when it fits, else cut with "…". A path loses
// its middle (its file name is at its end), other text its end.
std::string shortened(const std::string& text, size_t width, bool path) {
    const size_t columns = terminalColumns(text);
    if (columns <= width) return text;
    if (width == 0) return {};
    // a path keeps its drive or root and its end: "C:\\…\\Lefèvre_Ann\\Flightplan.fpl"
    const size_t head = path ? std::min<size_t>((width - 1) / 3, 3) : width - 1;
    const size_t tail = width - 1 - head;
    return text.substr(0, characterStart(text, head)) + "…" +
           text.substr(characterStart(text, columns - tail));
}

// Takes `over` columns of characters from `widths`, from each in proportion to what it holds
// beyond `floor` (a long path gives most), as far as they hold any.
void shrinkInProportion(std::vector<size_t>& widths, size_t over, size_t floor) {
    size_t beyond = 0;
    for (size_t w : widths)
        beyond += w > floor ? w - floor : 0;
    over = std::min(over, beyond);
    size_t given = 0, cut = 0; // running sums, so that the shares add up to `over` exactly
    for (size_t& w : widths) {
        if (w <= floor) continue;
        given += w - floor;
        const size_t share = over * given / beyond - cut;
        cut += share;
        w -= share;
    }
}

// How long a column keeps its cells whole on a narrow terminal: the others give first, then the
// paths that tell the rows apart (their drive and end stay), then the names and dates.
enum class Tier { Other, Path, Name };

// The columns' widths on a terminal `available` columns wide (0: no bound), two spaces apart.
// Where the rows would be wider, the titles give way to their cells first (a column of "OK" is
// two wide whatever its title); then the cells, each tier in proportion to its widths: the
// others down to six characters, the paths to sixteen, the others to two, the paths to six,
// the names and dates to six, and on a very narrow terminal every column to two. Room left over
// goes back to the titles cut, in column order.
std::vector<size_t> fittedWidths(const std::vector<size_t>& whole, const std::vector<size_t>& cells,
                                 const std::vector<Tier>& tiers, size_t available) {
    if (available == 0 || whole.empty()) return whole;
    constexpr size_t kReadable = 6, kNarrowest = 2, kPathEnds = 16;
    std::vector<size_t> widths = whole;
    auto sum = [&] {
        size_t total = 2 * (widths.size() - 1);
        for (size_t w : widths)
            total += w;
        return total;
    };
    auto over = [&] { return sum() > available ? sum() - available : 0; };
    // each title gives in proportion to what it holds beyond its cells
    std::vector<size_t> floors, beyond;
    for (size_t k = 0; k < widths.size(); ++k) {
        floors.push_back(std::max<size_t>(cells[k], std::min(whole[k], kNarrowest)));
        beyond.push_back(widths[k] - std::min(widths[k], floors[k]));
    }
    shrinkInProportion(beyond, over(), 0);
    for (size_t k = 0; k < widths.size(); ++k)
        widths[k] = std::min(widths[k], floors[k] + beyond[k]);
    // shrinks the columns of one tier, leaving the others as they are
    auto shrink = [&](Tier tier, size_t floor) {
        std::vector<size_t> some;
        for (size_t k = 0; k < widths.size(); ++k)
            if (tiers[k] == tier) some.push_back(widths[k]);
        shrinkInProportion(some, over(), floor);
        for (size_t k = 0, i = 0; k < widths.size(); ++k)
            if (tiers[k] == tier) widths[k] = some[i++];
    };
    shrink(Tier::Other, kReadable);
    shrink(Tier::Path, kPathEnds);
    shrink(Tier::Other, kNarrowest);
    shrink(Tier::Path, kReadable);
    shrink(Tier::Name, kReadable);
    for (Tier tier : {Tier::Other, Tier::Path, Tier::Name})
        shrink(tier, kNarrowest);
    for (size_t k = 0; k < widths.size() && sum() < available; ++k)
        if (widths[k] < whole[k]) widths[k] += std::min(whole[k] - widths[k], available - sum());
    return widths;
}

} // namespace

bool printAligned(std::ostream& out, const std::vector<std::string>& titles,
                  const std::vector<std::vector<std::string>>& rows, size_t available,
                  const std::vector<bool>& keep) {
    std::vector<std::vector<std::string>> lines;
    if (!titles.empty()) lines.push_back(titles);
    for (const auto& row : rows) {
        std::vector<std::string> shown;
        for (const std::string& cell : row)
            shown.push_back(shownCell(cell));
        lines.push_back(std::move(shown));
    }
    std::vector<size_t> widths, cells;
    for (size_t r = 0; r < lines.size(); ++r)
        for (size_t k = 0; k < lines[r].size(); ++k) {
            if (k >= widths.size()) widths.resize(k + 1, 0), cells.resize(k + 1, 0);
            widths[k] = std::max(widths[k], terminalColumns(lines[r][k]));
            if (r > 0 || titles.empty()) cells[k] = std::max(cells[k], terminalColumns(lines[r][k]));
        }
    std::vector<Tier> tiers(widths.size(), Tier::Other);
    for (size_t k = 0; k < tiers.size() && k < keep.size(); ++k) {
        if (!keep[k]) continue;
        tiers[k] = Tier::Name;
        for (size_t r = titles.empty() ? 0 : 1; r < lines.size(); ++r)
            if (k < lines[r].size() && isPath(lines[r][k])) tiers[k] = Tier::Path;
    }
    widths = fittedWidths(widths, cells, tiers, available);
    bool cut = false;
    for (size_t r = 0; r < lines.size(); ++r) {
        const auto& line = lines[r];
        const bool isTitle = r == 0 && !titles.empty();
        std::string text;
        for (size_t k = 0; k < line.size(); ++k) {
            if (k) text += "  ";
            const std::string cell = shortened(line[k], widths[k], isPath(line[k]));
            if (!isTitle && cell != line[k]) cut = true;
            text += cell;
            if (k + 1 < line.size()) text.append(widths[k] - terminalColumns(cell), ' ');
        }
        // more columns than even two characters each leave room for: the line ends at the edge
        if (available > 0 && terminalColumns(text) > available) {
            text = shortened(text, available, false);
            if (!isTitle) cut = true;
        }
        out << text << "\n";
    }
    return cut;
}

void Output::print(const Json& document) {
    m_out << jsonText(document);
}

namespace {
Json jsonOf(const Cell& cell) {
    return std::visit([](const auto& value) { return Json(value); }, cell);
}
} // namespace

void Output::rows(const Sheet& sheet) {
    std::vector<std::string> titles;
    std::vector<std::vector<std::string>> rows;
    for (size_t k = 0; k < sheet.keys.size(); ++k)
        if (!sheet.scriptsOnly[k]) titles.push_back(sheet.titles[k]);
    for (const std::vector<Cell>& cells : sheet.cells) {
        std::vector<std::string>& row = rows.emplace_back();
        for (size_t k = 0; k < cells.size(); ++k)
            if (!sheet.scriptsOnly[k]) row.push_back(cellText(cells[k]));
    }
    if (!m_form.terminal) {
        for (const auto& row : rows)
            printRow(m_out, row);
        return;
    }
    std::vector<bool> keep;
    for (size_t k = 0; k < sheet.keys.size(); ++k)
        if (!sheet.scriptsOnly[k]) keep.push_back(sheet.identifies[k]);
    if (printAligned(m_out, titles, rows, width(), keep)) m_shortened = true;
}

size_t Output::width() const {
    return m_form.wide ? 0 : static_cast<size_t>(std::max(m_form.columns, 0));
}

void Output::fields(const std::vector<std::vector<std::string>>& rows) {
    if (!m_form.terminal) {
        for (const auto& row : rows)
            printRow(m_out, row);
        return;
    }
    // a fact is its key and its value: the key tells the rows apart
    if (printAligned(m_out, {}, rows, width(), {true, false})) m_shortened = true;
}

Json Output::objects(const Sheet& sheet) {
    Json array = Json::array();
    for (const std::vector<Cell>& cells : sheet.scriptCells) {
        Json object = Json::object();
        for (size_t k = 0; k < cells.size(); ++k)
            object[std::string(sheet.keys[k])] = jsonOf(cells[k]);
        array.push_back(std::move(object));
    }
    return array;
}

void Output::table(const Sheet& sheet) {
    if (m_form.json)
        print(objects(sheet));
    else
        rows(sheet);
}

void Output::reportDocument(const Json& lines, const std::vector<std::string>& messages,
                            std::string_view outcome) {
    Json document = Json::object();
    document["report"] = lines;
    document["messages"] = messages;
    document["outcome"] = outcome;
    print(document);
}

} // namespace voltisk
