// The lists' column tables: every list names each column once, with its key, its titles in both
// languages and its cell, and what the companion and the window show comes from there.
#include "app/flightplans/FlightPlan.h"
#include "app/model/ReportLines.h"
#include "app/startup/Discovery.h"
#include "inventory/Inventories.h"
#include "landscapes/Catalogue.h"
#include "landscapes/Manifest.h"

#include <gtest/gtest.h>

#include <set>

using namespace voltisk;

namespace {

// What every table is held to, whatever its rows.
struct TableFacts {
    std::string name;
    bool inWindow = false; // shown as a list of the window: its captions too
    std::vector<std::string> problems;
};

template <class Row> TableFacts check(std::string name, Columns<Row> columns, bool inWindow) {
    TableFacts facts{std::move(name), inWindow, {}};
    std::set<std::string_view> keys;
    auto problem = [&](std::string_view key, const std::string& what) {
        facts.problems.push_back(std::string(key) + ": " + what);
    };
    if (columns.empty()) facts.problems.push_back("no columns");
    for (const Column<Row>& column : columns) {
        if (column.key.empty()) problem(column.key, "no key");
        if (!keys.insert(column.key).second) problem(column.key, "key given twice");
        if (!column.cell) problem(column.key, "no cell");
        if (column.scriptsOnly) continue;
        if (column.title.fr.empty()) problem(column.key, "no French title");
        if (column.title.en.empty()) problem(column.key, "no English title");
        if (inWindow) {
            // the window's captions are its own words, given for every column
            if (column.caption.fr.empty()) problem(column.key, "no French caption");
            if (column.caption.en.empty()) problem(column.key, "no English caption");
            if (column.width.width <= 0 && !column.width.sized) problem(column.key, "no width in the window");
        }
    }
    return facts;
}

} // namespace

TEST(Lists, EveryColumnHasItsKeyTitlesAndCell) {
    const TableFacts tables[] = {
        check("catalogue", catalogueColumns(), true), check("directories", directoryColumns(), true),
        check("aircraft", aircraftColumns(), true),   check("disks", diskColumns(), false),
        check("plans", planColumns(), false),         check("installations", installationColumns(), false),
        check("prefixes", prefixColumns(), false),    check("manifest", manifestColumns(), false),
    };
    for (const TableFacts& table : tables)
        EXPECT_EQ(table.problems, std::vector<std::string>{}) << table.name;
}

TEST(Lists, ASheetGivesPeopleTextAndScriptsTheirValues) {
    CheckedPlan ready;
    ready.found = {"C:\\Plans\\a.fpl", PlanKind::LastPilot};
    ready.check.plan = FlightPlan{};
    ready.check.plan->landscape = "AA3";
    CheckedPlan lacking;
    lacking.found = {"C:\\Plans\\b.fpl", PlanKind::Race};
    lacking.check.shortfalls = {Shortfall::LandscapeMissing};
    const Sheet sheet = sheetOf(planColumns(), {ready, lacking}, CellForm{true});
    const std::vector<std::string> keys(sheet.keys.begin(), sheet.keys.end());
    EXPECT_EQ(keys, (std::vector<std::string>{"file", "landscape", "glider", "status", "kind", "ready",
                                              "shortfalls"}));
    // people read the kind and the status in their language; scripts read keys and values
    EXPECT_EQ(shownRows(planColumns(), {ready, lacking}, CellForm{true}),
              (std::vector<std::vector<std::string>>{
                  {"C:\\Plans\\a.fpl", "AA3", "", "prêt", "plan retenu du dernier pilote"},
                  {"C:\\Plans\\b.fpl", "", "", "scène absente", "course en réseau"}}));
    EXPECT_EQ(sheet.scriptCells[0][4], Cell(std::string("lastPilot")));
    EXPECT_EQ(sheet.scriptCells[0][5], Cell(true));
    EXPECT_EQ(sheet.scriptCells[1][5], Cell(false));
    EXPECT_EQ(sheet.scriptCells[1][6], Cell(std::vector<std::string>{"landscapeMissing"}));
    EXPECT_EQ(sheet.titles[3], "État");
}

TEST(Lists, CellsAndPlacesAsText) {
    EXPECT_EQ(cellText(Cell(int64_t{-12})), "-12");
    EXPECT_EQ(cellText(Cell(true)), "yes");
    EXPECT_EQ(cellText(Cell(std::vector<std::string>{"a", "b"})), "a, b");
    struct Case {
        std::string_view pattern;
        std::string expected;
    };
    const Case cases[] = {
        {"File {1}.ini missing", "File one.ini missing"},
        {"{2} of {1}", "two of one"},
        {"{1}{1}", "oneone"},
        {"{3} is not given", " is not given"},
        {"{x} {0} { 1} {1", "{x} {0} { 1} {1"}, // only {1} to {9} are places
        {"", ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(fill(c.pattern, {"one", "two"}), c.expected) << c.pattern;
}

// The report's lines, kept without Qt: places and offsets agree both ways, each line's separator
// counted once, across the chunks the bytes are kept in.
TEST(ReportLines, PlacesAndOffsetsAgreeAcrossChunks) {
    ReportLines lines;
    EXPECT_EQ(lines.spotOf(5), ReportSpot{});
    EXPECT_EQ(lines.offsetOf({3, 3}), 0);
    EXPECT_TRUE(lines.runs(0, -1).empty());
    // "été" is 5 bytes and 3 UTF-16 units; a line of two megabytes takes a chunk of its own
    const std::string big(2 << 20, 'x');
    lines.append("été", false, 3);
    lines.append("", true, 0);
    lines.append(big, false, static_cast<uint32_t>(big.size()));
    lines.append("end", false, 3);
    ASSERT_EQ(lines.count(), 4);
    EXPECT_EQ(lines.bytes(0), "été");
    EXPECT_TRUE(lines.red(1));
    EXPECT_EQ(lines.longest().line, 2);
    EXPECT_EQ(lines.characterCount(), 3 + 1 + 0 + 1 + static_cast<int>(big.size()) + 1 + 3);
    struct Case {
        ReportSpot spot;
        int offset;
    };
    const int bigStart = 5, endStart = bigStart + static_cast<int>(big.size()) + 1;
    const Case cases[] = {
        {{0, 0}, 0},
        {{0, 3}, 3},
        {{1, 0}, 4},
        {{2, 0}, bigStart},
        {{2, 7}, bigStart + 7},
        {{3, 0}, endStart},
        {{3, 3}, endStart + 3},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(lines.offsetOf(c.spot), c.offset) << c.spot.line << ":" << c.spot.column;
        EXPECT_EQ(lines.spotOf(c.offset), c.spot) << c.offset;
    }
    EXPECT_EQ(lines.offsetOf({0, 99}), 3) << "a column beyond its line is the line's end";
    EXPECT_EQ(lines.offsetOf({9, 0}), endStart) << "a line beyond the text is the last";
    EXPECT_EQ(lines.spotOf(1 << 30), (ReportSpot{3, 3}));
    std::string joined;
    for (const std::string_view run : lines.runs(0, 3))
        joined += std::string(run) + "\n";
    EXPECT_EQ(joined, "été\n\n" + big + "\nend\n") << "the runs hold every line once, in order";
    EXPECT_GE(lines.runs(0, 3).size(), 2u) << "the large line is in a chunk of its own";
    lines.clear();
    EXPECT_EQ(lines.count(), 0);
    EXPECT_EQ(lines.longest().line, -1);
}

// The aircraft's words are their table's, both languages beside each other.
TEST(Lists, EveryAircraftHasItsWordsInBothLanguages) {
    for (const AircraftInfo& plane : AircraftTable) {
        SCOPED_TRACE(plane.folder);
        for (const char* word : {plane.typeFr, plane.typeEn, plane.classFr, plane.classEn, plane.origin})
            EXPECT_NE(std::string_view(word), "");
    }
}
