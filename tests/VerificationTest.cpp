/*
 * Runs the landscape verification on prefixes made for the purpose and compares what it reports
 * with the text expected for a language and a detail level. The tests enter at three depths: the
 * whole run over ticked rows, one landscape with its findings, and the tile and airport checks on
 * their own. The usual path is to write a landscape, set a session by hand, run the check and read
 * back the LinesReport and the RecordingInteraction. A LinesReport keeps adding to its lines, so a
 * test that reads them after a second run clears them or takes a new report first.
 */
#include "landscapes/Verification.h"
#include "host/text/Text.h"
#include "landscapes/Catalogue.h"
#include "tests/support/LookCount.h"
#include "tests/support/ShownRows.h"
#include "tests/support/TestPrefix.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>

#include <sys/stat.h>

using namespace voltisk;
using namespace voltisk::testing;

namespace {

// Makes one airport record of 72 bytes: a length byte, then up to 71 bytes of name, the rest zero.
// "Alpha" gives 5, the five letters and 66 zeros. A declaredLength of 0 or more replaces the true
// length, for a record whose length byte does not match its name.
std::string record(const std::string& name, int declaredLength = -1) {
    std::string r(72, '\0');
    r[0] = static_cast<char>(declaredLength < 0 ? name.size() : declaredLength);
    r.replace(1, std::min<size_t>(name.size(), 71), name.substr(0, 71));
    return r;
}

// Landscape "Test" with a 130 x 70 map (2 x 1 tiles): textures t0000 found, t0100 empty;
// forest maps 0000 only; no height maps; airports Alpha (complete) and Beta (O missing);
// ".cup" missing with two other ".cup" files; a nested "Test" folder and a hidden folder.
struct Fixture {
    TestPrefix p;
    Session s;
    RecordingInteraction ui;
    LinesReport report;
    Fixture(const std::string& lang, int level) {
        auto& b = p.build();
        b.standardWindows();
        const std::string d = "C:\\Condor2\\Landscapes\\Test";
        b.file(d + "\\Test.ini", "[General]\nVersion=2.0\n");
        for (const char* ext : {".apt", ".fha", ".obj", ".tdm", ".tha", ".trn"})
            b.file(d + "\\Test" + ext, "x");
        // Takes the place of the one-byte Test.apt from the loop above, so it must come after it.
        b.file(d + "\\Test.apt", record("Alpha") + record("Beta"));
        b.file(d + "\\old.cup", "x");
        b.file(d + "\\OTHER.CUP", "x");
        // A tile is 64 pixels wide and high, and parts of one do not count: 130 / 64 = 2 and 70 /
        // 64 = 1, hence the codes 0000 and 0100.
        b.bmp(d + "\\Test.bmp", 130, 70);
        b.file(d + "\\Airports\\AlphaG.c3d", "g");
        b.file(d + "\\Airports\\AlphaO.c3d", "o");
        b.file(d + "\\Airports\\BetaG.c3d", "g");
        b.file(d + "\\Textures\\t0000.dds", "t");
        b.file(d + "\\Textures\\t0100.dds", "");
        // This name and the next belong to no tile of the grid, which makes the "2 Textures in
        // excess".
        b.file(d + "\\Textures\\stray.dds", "s");
        b.file(d + "\\Textures\\more.dds", "s");
        b.file(d + "\\ForestMaps\\0000.for", "f");
        // A folder with the landscape's own name inside it is an anomaly the report names. Inner
        // shows that the directory list goes down to a second level.
        b.dir(d + "\\Test\\Inner");
        b.dir(d + "\\.svn");
        s.InstallDir = "C:\\Condor2";
        s.UiLanguage = lang;
        s.DetailLevel = level;
    }
    std::vector<std::string> run() {
        auto& host = p.host();
        // The listing comes first because it fills the session with the link data that the French
        // report prints ("Type de lien", "Drive").
        listLandscapes(host, s, ui);
        // One row is not ticked, so the report must count 1 landscape and say nothing of "Other".
        verifyLandscapes(host, s, report, ui, {{false, "Other"}, {true, "Test"}});
        return report.lines;
    }
};

} // namespace

TEST(Verification, WholeReportLevel3English) {
    Fixture f("EN", 3);
    const std::vector<std::string> expected = {
        "Number of landscapes selected: 1",
        "____________________________________________",
        "12/15/2026 1:45:10 PM",
        "Selected Scenery : Test",
        "Base directory: C:\\Condor2",
        "Maximum detail ",
        "____________________________________________",
        "Basic check",
        "===========================================",
        "Scenery: \"Test\" selected",
        "Installed version : 2.0",
        "* Directories list",
        "C:\\Condor2\\Landscapes\\Test\\Airports (3)",
        "C:\\Condor2\\Landscapes\\Test\\Textures (4)",
        "C:\\Condor2\\Landscapes\\Test\\ForestMaps (1)",
        "C:\\Condor2\\Landscapes\\Test\\Test (0)",
        "C:\\Condor2\\Landscapes\\Test\\Test\\Inner (0)",
        "* Checking basic files",
        "   + File Test.ini present",
        "   + File Test.apt present",
        "   - File Test.cup missing",
        ".... trouvé : old.cup",
        ".... trouvé : OTHER.CUP",
        "   + File Test.fha present",
        "   + File Test.obj present",
        "   + File Test.tdm present",
        "   + File Test.tha present",
        "   + File Test.trn present",
        "   + File Test.bmp present",
        "   - Several basic files are missing",
        "* Searching airport files in Landscapes",
        "Base Airport file : Test.apt",
        "---------------------------",
        "   + Airport  # 1  GO: Alpha",
        "   -  Airport  # 2  G-: Beta",
        "   - Several airports are incomplete",
        "* Looking for anomaly in the directory structure",
        "   - Directory Testfound under   C:\\Condor2\\Landscapes\\Test==> KO",
        "   + Directory Airports found",
        "   + Directory Textures found",
        "   + Directory ForestMaps found",
        "   - Directory Heightmaps missing",
        "   - Errors detected in the directory \\Landscapes\\Test",
        "* Checking textures",
        "* Size of Test.bmp : 70x130",
        "   -- File Test\\Textures\\t0100.dds empty",
        "   - Textures found : 1 / 2  ==> KO and \\Textures\\empty.dds missing",
        "    - 2 Textures in excess under C:\\Condor2\\Landscapes\\Test\\Textures",
        "   -- File Test\\ForestMaps\\0100.for missing",
        "   - ForestMaps found : 1 / 2  ==> KO",
        "   - Directory HeightMaps missing under  C:\\Condor2\\Landscapes\\Test",
    };
    auto lines = f.run();
    // directory order is the file system's: compare the listing as a set, the rest exactly
    auto sortedBetween = [](std::vector<std::string> v, size_t from, size_t to) {
        std::sort(v.begin() + from, v.begin() + to);
        return v;
    };
    // Must hold before the ranges are sorted: with fewer than 17 lines the iterators would run
    // past the end.
    ASSERT_EQ(lines.size(), expected.size()) << joinLines(lines);
    // Entries 12 to 16, counted from 0, are the five folders under "* Directories list".
    EXPECT_EQ(sortedBetween(lines, 12, 17), sortedBetween(expected, 12, 17)) << joinLines(lines);
    // Sorting hid the order, so the one part of it that is fixed is checked apart: a folder is
    // followed at once by what it contains.
    auto nested = std::find(lines.begin(), lines.end(), "C:\\Condor2\\Landscapes\\Test\\Test (0)");
    ASSERT_NE(nested, lines.end());
    EXPECT_EQ(*(nested + 1), "C:\\Condor2\\Landscapes\\Test\\Test\\Inner (0)") << "depth first";
    // Entry 7, counted from 0, is "Basic check", the one line written in red.
    EXPECT_EQ(f.report.redLines, std::vector<size_t>{7});
    EXPECT_EQ(f.ui.reportPageShown, 1);
    // The working copy of Test.apt in the temporary folder must be gone once the check is done.
    EXPECT_FALSE(f.p.host().fileExists("C:\\users\\pilot\\AppData\\Local\\Temp\\airportemp.apt"));
}

// At level 1 the directory list and the lines per file, airport and tile disappear, but the lines
// that sum up a failed section stay. In French the link lines also come between the base directory
// and the detail level.
TEST(Verification, FrenchLevel1AndLinkLines) {
    Fixture f("FR", 1);
    auto lines = f.run();
    const std::vector<std::string> head = {
        "Nombre de scènes sélectionnées: 1",
        "____________________________________________",
        "12/15/2026 1:45:10 PM",
        "Scène sélectionnée : Test",
        "Répertoire sélectionné : C:\\Condor2",
        "Type de lien : Directory",
        "Drive : C:",
        "Détail minimum",
        "____________________________________________",
        "Niveau Basique",
        "===========================================",
        "Scène: \"Test\" sélectionnée",
        "Version installée: 2.0",
        "* Vérification de la présence des fichiers de base",
        // the minimum level tests the base files too (Test.cup is missing), without a line each
        "   - Certains fichiers de base absents",
        "* Recherche fichiers aéroports dans Landscapes",
        "Fichier airport de base : Test.apt",
        "---------------------------",
        "   - Certains aéroports sont incomplets",
        "* Recherche d'anomalies dans l'arborescence",
        "   - Erreur(s) détectée(s) dans l'arborescence du répertoire \\Landscapes\\Test",
        "* Vérification des textures",
        "   - Textures trouvées : 1 / 2  ==> KO et  \\Textures\\empty.dds non présent",
        "    - 2 Textures en trop sous C:\\Condor2\\Landscapes\\Test\\Textures",
        "   - ForestMaps trouvées : 1 / 2  ==> KO",
        "   - Répertoire HeightMaps absent sous  C:\\Condor2\\Landscapes\\Test",
    };
    EXPECT_EQ(lines, head) << joinLines(lines);
}

// What a caller that sums a verification up gets: each fault in a few words, once (the
// missing height maps are both an anomaly and a tile finding), at every level; and the
// airports with their objects.
TEST(Verification, FaultsInAFewWords) {
    for (int level : {1, 3}) {
        for (const char* lang : {"EN", "FR"}) {
            SCOPED_TRACE(std::string(lang) + " at level " + std::to_string(level));
            // A fresh fixture for each pass, so that no report or session carries over from the
            // last one.
            Fixture f(lang, level);
            listLandscapes(f.p.host(), f.s, f.ui);
            VerificationFindings findings;
            verifyLandscape(f.p.host(), f.s, f.report, f.ui, "C:\\Condor2", "Test", &findings);
            // The order is that of the report's sections: base files, airports, folders, tiles.
            // The counts give the missing out of the expected, where the report gives the found
            // out of the expected.
            const std::vector<std::string> expected =
                std::string(lang) == "EN" ? std::vector<std::string>{"Test.cup missing",
                                                                     "airport Beta incomplete",
                                                                     "folder Test nested in Test",
                                                                     "HeightMaps folder missing",
                                                                     "Textures: 1 of 2 missing or empty",
                                                                     "ForestMaps: 1 of 2 missing"}
                                          : std::vector<std::string>{"Test.cup absent",
                                                                     "aéroport Beta incomplet",
                                                                     "dossier Test imbriqué dans Test",
                                                                     "dossier HeightMaps absent",
                                                                     "Textures : 1 sur 2 absente ou vide",
                                                                     "ForestMaps : 1 sur 2 absente"};
            EXPECT_EQ(findings.faults, expected);
            // An ASSERT, as the lines below read through the optional.
            ASSERT_TRUE(findings.airports.has_value());
            EXPECT_TRUE(findings.airports->checked);
            ASSERT_EQ(findings.airports->airports.size(), 2u);
            EXPECT_TRUE(findings.airports->airports[0].complete());
            EXPECT_EQ(findings.airports->airports[1].name, "Beta");
            EXPECT_TRUE(findings.airports->airports[1].ground);
            EXPECT_FALSE(findings.airports->airports[1].objects);
        }
    }
    // a complete landscape has none; one whose textures empty.dds stands in for has none either
    TestPrefix p;
    auto& b = p.build();
    b.standardWindows();
    writeTileLandscape({[&](const std::string& d) { b.dir(d); },
                        [&](const std::string& f, const std::string& bytes) { b.file(f, bytes); }},
                       "C:\\Condor2", "AA3", 2, 0);
    Session s;
    s.InstallDir = "C:\\Condor2";
    s.DetailLevel = 1;
    LinesReport report;
    RecordingInteraction ui;
    VerificationFindings findings;
    verifyLandscape(p.host(), s, report, ui, "C:\\Condor2", "AA3", &findings);
    EXPECT_TRUE(findings.faults.empty()) << joinLines(findings.faults);
    // empty.dds is added and one real tile taken away: the missing texture is then covered and is
    // no fault.
    b.file("C:\\Condor2\\Landscapes\\AA3\\Textures\\empty.dds", "x");
    std::filesystem::remove(b.native("C:\\Condor2\\Landscapes\\AA3\\Textures\\t0000.dds"));
    VerificationFindings covered;
    verifyLandscape(p.host(), s, report, ui, "C:\\Condor2", "AA3", &covered);
    EXPECT_TRUE(covered.faults.empty()) << joinLines(covered.faults);
}

TEST(Verification, NoRowTickedAndMissingLandscape) {
    TestPrefix p;
    Session s;
    s.InstallDir = "C:\\Condor2";
    RecordingInteraction ui;
    LinesReport report;
    verifyLandscapes(p.host(), s, report, ui, {{false, "A"}});
    EXPECT_EQ(report.lines, std::vector<std::string>{"Number of landscapes selected: 0"});
    report.lines.clear();
    // No folder of that name exists in the prefix. The run still goes through its sections, and
    // the missing .ini is told on the same line as "Installed version".
    verifyLandscapes(p.host(), s, report, ui, {{true, "Gone"}});
    const std::string all = joinLines(report.lines);
    EXPECT_NE(all.find("Installed version :    - File Gone.ini missing\n"), std::string::npos) << all;
    EXPECT_NE(all.find("   - File Gone.apt missing \n   +  All airports are complete\n"), std::string::npos)
        << all;
    EXPECT_NE(all.find("   - File Gone.bmp missing \n"), std::string::npos) << all;
}

// The three sets of small grids: what each line says, by language and level.
TEST(Tiles, SetsOfSmallGrids) {
    using Make = std::function<void(PrefixBuilder&, const std::string&)>;
    // one tile of each set at 0000, under an image of `width` x `height`
    auto grid = [](int width, int height, bool fallback) -> Make {
        // Captures by value: the function returned runs later, when grid's parameters are gone.
        return [=](PrefixBuilder& b, const std::string& d) {
            b.bmp(d + "\\L.bmp", width, height);
            b.file(d + "\\Textures\\t0000.dds", "t");
            b.file(d + "\\ForestMaps\\0000.for", "f");
            b.file(d + "\\HeightMaps\\h0000.tr3", "h");
            // Written with no content, and the report still accepts it: unlike a tile, empty.dds
            // counts by being there.
            if (fallback) b.file(d + "\\Textures\\empty.dds", "");
        };
    };
    struct Case {
        const char* what;
        const char* lang;
        int level;
        Make make;
        std::vector<std::string> expected;
    };
    // The image size is printed height first: 63 wide and 200 high reads "200x63". The grid
    // follows from it in whole tiles of 64, so 63 / 64 gives no column and 0 / 0 is OK, while 192
    // x 64 gives 3 x 1 with tiles 0100 and 0200 missing. There empty.dds covers the textures, but
    // the forest and height maps have no such fallback.
    const Case cases[] = {
        {"under 64",
         "EN",
         2,
         grid(63, 200, false),
         {"* Size of L.bmp : 200x63", "   + Textures found : 0 / 0 : OK",
          "   + ForestMaps found : 0 / 0 : OK", "   + HeightMaps found : 0 / 0 : OK"}},
        {"fallback covers missing ones",
         "EN",
         3,
         grid(192, 64, true),
         {"* Size of L.bmp : 64x192",
          "   * Textures found : 1 / 3  ==> empty.dds will be used for 2 missing textures",
          "   -- File L\\ForestMaps\\0100.for missing", "   -- File L\\ForestMaps\\0200.for missing",
          "   - ForestMaps found : 1 / 3  ==> KO", "   -- File L\\HeightMaps\\h0100.tr3 missing",
          "   -- File L\\HeightMaps\\h0200.tr3 missing", "   - HeightMaps found : 1 / 3  ==> KO"}},
        {"damaged image",
         "EN",
         3,
         [](PrefixBuilder& b, const std::string& d) { b.file(d + "\\L.bmp", "BM not really"); },
         {"   - File L.bmp unreadable : image size unknown, tiles not checked"}},
        {"empty and missing height maps, their folder spelled in another case",
         "FR",
         3,
         [](PrefixBuilder& b, const std::string& d) {
             b.bmp(d + "\\L.bmp", 128, 64);
             for (const char* code : {"0000", "0100"}) {
                 b.file(d + "\\Textures\\t" + code + ".dds", "t");
                 b.file(d + "\\ForestMaps\\" + code + ".for", "f");
             }
             // An empty tile counts as not found, so with h0100 missing the total is 0 / 2. That
             // h0000 is called empty and not missing shows that the folder was found in spite of
             // its spelling.
             b.file(d + "\\Heightmaps\\h0000.tr3", "");
         },
         {"* Taille de L.bmp : 64x128", "   + Textures trouvées : 2 / 2 : OK",
          "   + ForestMaps trouvées : 2 / 2 : OK", "   -- Fichier L\\HeightMaps\\h0000.tr3 vide",
          "   -- Fichier L\\HeightMaps\\h0100.tr3 non présent", "   - HeightMaps trouvées : 0 / 2  ==> KO"}},
        {"no forest maps: no line for them nor for the height maps that are there",
         "EN",
         3,
         [](PrefixBuilder& b, const std::string& d) {
             b.bmp(d + "\\L.bmp", 64, 64);
             b.file(d + "\\Textures\\t0000.dds", "t");
             b.file(d + "\\HeightMaps\\h0000.tr3", "h");
         },
         {"* Size of L.bmp : 64x64", "   + Textures found : 1 / 1 : OK"}},
    };
    for (const Case& c : cases) {
        TestPrefix p;
        c.make(p.build(), "C:\\I\\Landscapes\\L");
        Session s;
        s.UiLanguage = c.lang;
        s.DetailLevel = c.level;
        LinesReport report;
        checkTiles(p.host(), s, report, "C:\\I", "L");
        EXPECT_EQ(report.lines, c.expected) << c.what << "\n" << joinLines(report.lines);
    }
    // The column comes first, then the row, each with at least two digits. The width is a minimum:
    // column 100 is written in full and gives a code of five characters.
    EXPECT_EQ(tileCode(3, 12), "0312");
    EXPECT_EQ(tileCode(12, 3), "1203");
    EXPECT_EQ(tileCode(100, 5), "10005");
}

TEST(Tiles, TilesAreFoundAsTheFileSystemFindsThem) {
    // one texture tile of a 1 x 1 grid, in each of the forms a folder can hold it
    const std::vector<std::string> found = {"   + Textures trouvées : 1 / 1 : OK"};
    // Ends both failing cases below: an empty tile and a folder of that name are not found, and
    // there is no empty.dds to stand in.
    const std::string ko = "   - Textures trouvées : 0 / 1  ==> KO et  \\Textures\\empty.dds non présent";
    struct Case {
        const char* what;
        std::function<void(PrefixBuilder&, const std::string&)> make;
        std::vector<std::string> expected; // the texture lines at level Maximum
    };
    const Case cases[] = {
        {"spelled as asked", [](PrefixBuilder& b, const std::string& t) { b.file(t + "\\t0000.dds", "x"); },
         found},
        {"another letter case",
         [](PrefixBuilder& b, const std::string& t) { b.file(t + "\\T0000.DDS", "x"); }, found},
        {"hidden",
         [](PrefixBuilder& b, const std::string& t) {
             b.file(t + "\\t0000.dds", "x");
             // The attribute hides the file from a plain listing, not from a program that opens it
             // by name, so the tile counts.
             b.dosAttributes(t + "\\t0000.dds", attr::Hidden);
         },
         found},
        {"a link to a file elsewhere",
         [](PrefixBuilder& b, const std::string& t) {
             auto target = b.file("C:\\Elsewhere\\tile.dds", "x");
             std::filesystem::create_symlink(target, b.native(t) / "t0000.dds");
         },
         found},
        {"empty",
         [](PrefixBuilder& b, const std::string& t) { b.file(t + "\\t0000.dds", ""); },
         {"   -- Fichier L\\Textures\\t0000.dds vide", ko}},
        {"a folder of that name",
         [](PrefixBuilder& b, const std::string& t) { b.dir(t + "\\t0000.dds"); },
         {"   -- Fichier L\\Textures\\t0000.dds non présent", ko}},
    };
    for (const Case& c : cases) {
        TestPrefix p;
        const std::string d = "C:\\I\\Landscapes\\L";
        p.build().bmp(d + "\\L.bmp", 64, 64);
        // Made first, since the link case writes into it with create_symlink, which makes no
        // parent folder.
        p.build().dir(d + "\\Textures");
        c.make(p.build(), d + "\\Textures");
        Session s;
        s.UiLanguage = "FR";
        s.DetailLevel = 3;
        LinesReport report;
        checkTiles(p.host(), s, report, "C:\\I", "L");
        // Takes the lines after the first, the image size, and no more than are expected, so
        // anything said later about the other sets is left out. The minimum keeps the range inside
        // the report when it has fewer lines than expected.
        const std::vector<std::string> textures(
            report.lines.begin() + 1,
            report.lines.begin() + 1 +
                static_cast<long>(std::min(report.lines.size() - 1, c.expected.size())));
        EXPECT_EQ(textures, c.expected) << c.what << "\n" << joinLines(report.lines);
    }
}

// Its speed is measured by scripts/bench.sh (the grid row), not here.
TEST(Tiles, LargeGridAllMissingListsEveryTile) {
    TestPrefix p;
    const std::string d = "C:\\I\\Landscapes\\Big";
    // 6400 / 64 = 100 each way, which is 10000 tiles per set.
    p.build().bmp(d + "\\Big.bmp", 6400, 6400);
    p.build().dir(d + "\\Textures");
    p.build().dir(d + "\\ForestMaps");
    // The three folders must be there: without ForestMaps, for one, the check would write no line
    // for the height maps.
    p.build().dir(d + "\\HeightMaps");
    auto& host = p.host();
    Session s;
    s.DetailLevel = 3;
    LinesReport report;
    checkTiles(host, s, report, "C:\\I", "Big");
    // 3 sets x 10000 missing tiles, plus the line of the image size and one total for each set:
    // 30000 + 4.
    EXPECT_EQ(report.lines.size(), 30000u + 4u);
    EXPECT_EQ(report.lines.back(), "   - HeightMaps found : 0 / 10000  ==> KO");
}

TEST(Airports, ShortRecordsLongNamesAndEmptyFiles) {
    struct Case {
        const char* what;
        std::string apt;
        int level;
        // The lines that follow the two header lines. Level 3 lists complete and incomplete
        // airports, level 2 the incomplete ones, level 1 none, while the returned value still
        // tells whether one was incomplete.
        std::vector<std::string> airportLines;
        // What ChercheAirports returns: true when no airport lacks a file, and so also for a file
        // with no record.
        bool sectionOk;
    };
    // Longer than the 71 bytes a record has for it. Its case also declares a length of 200, and
    // the name read must still stop at 71.
    const std::string longName(80, 'N');
    // The short record is 5 bytes, a length of 4 and "Beta", and is read although the file ends
    // before its 72. Its literal is in two pieces because B and e are hexadecimal digits and would
    // join the escape \x04. The accented names are single bytes of the Windows code page, such as
    // F6 for ö, and must come out as UTF-8; byte 81 has no character there and becomes U+FFFD.
    const Case cases[] = {
        {"empty file", "", 3, {}, true},
        {"short last record",
         record("Alpha") + std::string("\x04"
                                       "Beta",
                                       5),
         2,
         {"   -  Airport   # 2  --: Beta"},
         false},
        {"name over 71",
         record(longName, 200),
         3,
         {"   -  Airport  # 1  --: " + std::string(71, 'N')},
         false},
        {"empty name", record(""), 3, {"   + Airport  # 1  GO: "}, true},
        {"level 1 writes nothing", record("Beta"), 1, {}, false},
        // names in the Windows code page, objects named in Unicode: Austrian and French
        // landscapes are full of them
        {"accented names",
         record("N\xF6tsch") + record("Saint-Cr\xE9pin") + record("\xC9\x9Cl\x80"),
         3,
         {"   + Airport  # 1  GO: Nötsch", "   + Airport  # 2  GO: Saint-Crépin",
          "   + Airport  # 3  GO: Éœl€"},
         true},
        {"accented names in another case", record("N\xD6TSCH"), 3, {"   + Airport  # 1  GO: NÖTSCH"}, true},
        {"a byte the code page leaves undefined",
         record("A\x81"),
         2,
         {"   -  Airport   # 1  --: A\uFFFD"},
         false},
        {"an accented name whose object is missing",
         record("Saint-Cr\xE9pin") + record("S\xE9"
                                            "ez"),
         2,
         {"   -  Airport   # 2  G-: Séez"},
         false},
    };
    for (const Case& c : cases) {
        TestPrefix p;
        p.build().standardWindows();
        const std::string d = "C:\\C2\\Landscapes\\L";
        p.build().file(d + "\\L.apt", c.apt);
        // These files decide the results: both for Alpha, Nötsch, Saint-Crépin, Éœl€ and the empty
        // name, the G file alone for Séez, none for Beta. NÖTSCH has no file in its own spelling
        // and must find those of Nötsch.
        for (const char* f :
             {"AlphaG.c3d", "AlphaO.c3d", "G.c3d", "O.c3d", "NötschG.c3d", "NötschO.c3d", "Saint-CrépinG.c3d",
              "Saint-CrépinO.c3d", "Éœl€G.c3d", "Éœl€O.c3d", "SéezG.c3d"})
            p.build().file(d + "\\Airports\\" + f, "x");
        auto& host = p.host();
        Session s;
        s.DetailLevel = c.level;
        LinesReport report;
        RecordingInteraction ui;
        const bool complete = ChercheAirports(host, s, report, ui, "C:\\C2\\Landscapes\\", "L");
        std::vector<std::string> expected = {"Base Airport file : L.apt", "---------------------------"};
        expected.insert(expected.end(), c.airportLines.begin(), c.airportLines.end());
        EXPECT_EQ(report.lines, expected) << c.what;
        EXPECT_EQ(complete, c.sectionOk) << c.what;
        // The names come from single-byte text, so an accented byte passed on unchanged would
        // break the line's UTF-8.
        for (const std::string& line : report.lines)
            EXPECT_TRUE(isValidUtf8(line)) << c.what << ": " << line;
        EXPECT_FALSE(host.fileExists("C:\\users\\pilot\\AppData\\Local\\Temp\\airportemp.apt")) << c.what;
    }
}

TEST(Airports, WithoutTempUsesAPrivateFolderAndUnreachableCopyIsReported) {
    TestPrefix p; // no TEMP or TMP in this prefix
    // "A" has no files under Airports, which is why the check returns false below. The empty
    // message list is what shows that the copy could be made.
    p.build().file("C:\\C2\\Landscapes\\L\\L.apt", record("A"));
    auto& host = p.host();
    Session s;
    LinesReport report;
    RecordingInteraction ui;
    EXPECT_FALSE(ChercheAirports(host, s, report, ui, "C:\\C2\\Landscapes\\", "L"));
    EXPECT_TRUE(ui.messages.empty());
    EXPECT_FALSE(host.fileExists(host.privateTempDirectory() + "\\airportemp.apt"));
}

namespace {
// The airport check of landscape "L" in C:\\C2\\Landscapes, at `level`.
struct AirportCheck {
    Session session;
    LinesReport report;
    RecordingInteraction ui;
};
// Runs the check at once and returns the report and the messages with the session, for the tests
// to read. The landscape must be written to the prefix beforehand, and the check's own result is
// dropped.
std::unique_ptr<AirportCheck> checkAirportsOfL(Host& host, int level = 3) {
    auto run = std::make_unique<AirportCheck>();
    run->session.DetailLevel = level;
    ChercheAirports(host, run->session, run->report, run->ui, "C:\\C2\\Landscapes\\", "L");
    return run;
}

} // namespace

TEST(Airports, WhateverHoldsTheWorkingCopysNameIsNeitherFollowedNorReused) {
    // TEMP may be a folder others write to: what they plant under the fixed name must not make
    // the check write through a link, hang on a FIFO or read a stale copy.
    namespace fs = std::filesystem;
    struct Case {
        const char* what;
        std::function<void(const fs::path& name, const fs::path& victim)> plant;
        bool usable; // the check runs; else "Non accessible"
    };
    // In the first four cases the name can be freed by removing one entry, and the check goes on
    // with a fresh copy. The folder holds something, so it cannot be removed that way, and the
    // check gives up with a message.
    const Case cases[] = {
        {"link to another file", [](const fs::path& n, const fs::path& v) { fs::create_symlink(v, n); },
         true},
        {"dangling link",
         [](const fs::path& n, const fs::path& v) { fs::create_symlink(v.string() + ".none", n); }, true},
        {"FIFO", [](const fs::path& n, const fs::path&) { ASSERT_EQ(::mkfifo(n.c_str(), 0666), 0); }, true},
        {"stale copy of other airports",
         [](const fs::path& n, const fs::path&) { std::ofstream(n, std::ios::binary) << record("Stale"); },
         true},
        {"folder", [](const fs::path& n, const fs::path&) { fs::create_directories(n / "inside"); }, false},
    };
    for (const Case& c : cases) {
        TestPrefix p;
        p.build().standardWindows();
        const std::string d = "C:\\C2\\Landscapes\\L";
        p.build().file(d + "\\L.apt", record("Alpha"));
        const fs::path victim = p.build().file("C:\\users\\pilot\\secret.txt", "keep me");
        ::chmod(victim.c_str(), 0600);
        const std::string copyName = "C:\\users\\pilot\\AppData\\Local\\Temp\\airportemp.apt";
        // The folder must exist before anything is planted, as create_symlink and mkfifo make no
        // parents.
        p.build().dir("C:\\users\\pilot\\AppData\\Local\\Temp");
        c.plant(p.build().native(copyName), victim);
        auto& host = p.host();
        const auto run = checkAirportsOfL(host);
        // Holds for all five cases; a copy written through the link would replace this text with a
        // record.
        EXPECT_EQ(host.readFile("C:\\users\\pilot\\secret.txt"), "keep me") << c.what;
        if (c.usable) {
            EXPECT_TRUE(run->ui.messages.empty()) << c.what;
            // Alpha and not Stale: the airports come from the landscape's own file. The "--" is
            // expected, since no object file was made.
            EXPECT_EQ(run->report.lines.back(), "   -  Airport  # 1  --: Alpha") << c.what;
            // symlink_status looks at the link itself. A plain exists would follow a dangling link
            // and find nothing, so a link left behind would go unseen.
            EXPECT_FALSE(fs::exists(fs::symlink_status(p.build().native(copyName)))) << c.what;
        } else {
            EXPECT_EQ(run->ui.messages, std::vector<std::string>{"Fichier " + copyName + " Non accessible"})
                << c.what;
            // The folder that was in the way keeps its content: the check must not clear it
            // recursively.
            EXPECT_TRUE(fs::exists(p.build().native(copyName) / "inside")) << c.what;
        }
    }
}

TEST(Airports, AMissingAirportFileIsReportedNotAnOldCopyRead) {
    TestPrefix p;
    p.build().standardWindows();
    // An old copy is there, but landscape L has no .apt at all, so an airport in the report could
    // only come from the copy.
    p.build().file("C:\\users\\pilot\\AppData\\Local\\Temp\\airportemp.apt", record("Old"));
    const auto run = checkAirportsOfL(p.host());
    EXPECT_EQ(run->ui.messages,
              std::vector<std::string>{
                  "Fichier C:\\users\\pilot\\AppData\\Local\\Temp\\airportemp.apt Non accessible"});
    EXPECT_EQ(run->report.lines,
              (std::vector<std::string>{"Base Airport file : L.apt", std::string(27, '-')}));
}

TEST(Airports, ACopyOfManyPiecesReadsEveryRecord) {
    // 40 000 records: several pieces of the copy, records straddling their borders
    TestPrefix p;
    p.build().standardWindows();
    std::string apt;
    // 40000 x 72 = 2880000 bytes, well under the 16 MiB above which the check refuses an .apt
    // file.
    for (int k = 1; k <= 40000; ++k)
        apt += record("A" + std::to_string(k));
    p.build().file("C:\\C2\\Landscapes\\L\\L.apt", apt);
    // The last record alone has its two files, so its "GO" shows that the name was still read
    // correctly at the very end.
    p.build().file("C:\\C2\\Landscapes\\L\\Airports\\A40000G.c3d", "g");
    p.build().file("C:\\C2\\Landscapes\\L\\Airports\\A40000O.c3d", "o");
    const auto run = checkAirportsOfL(p.host());
    ASSERT_EQ(run->report.lines.size(), 2u + 40000u);
    // Records are numbered from 1 and follow two header lines, so entry 2 + 20000 is number 20001.
    EXPECT_EQ(run->report.lines[2 + 20000], "   -  Airport  # 20001  --: A20001");
    EXPECT_EQ(run->report.lines.back(), "   + Airport  # 40000  GO: A40000");
}

TEST(Verification, AnUnreadableIniGivesALineAndTheRunGoesOn) {
    TestPrefix p;
    p.build().dir("C:\\C2\\Landscapes\\Pipe");
    // a named pipe cannot be read as a file (and would block a plain read for ever)
    ASSERT_EQ(::mkfifo(p.build().native("C:\\C2\\Landscapes\\Pipe\\Pipe.ini").c_str(), 0644), 0);
    auto& host = p.host();
    for (const char* lang : {"EN", "FR"}) {
        Session s;
        s.InstallDir = "C:\\C2";
        s.UiLanguage = lang;
        RecordingInteraction ui;
        LinesReport report;
        verifyLandscapes(host, s, report, ui, {{true, "Pipe"}});
        const std::string all = joinLines(report.lines);
        // The message goes on the line already begun with "Installed version", as it does for a
        // missing .ini.
        EXPECT_NE(all.find(s.french() ? "Version installée:    - Fichier Pipe.ini illisible\n"
                                      : "Installed version :    - File Pipe.ini unreadable\n"),
                  std::string::npos)
            << all;
        // The line on the .bmp is the last of the run, so finding it shows that the sections after
        // the .ini were reached.
        EXPECT_EQ(report.lines.back(),
                  s.french() ? "   - Fichier Pipe.bmp absent " : "   - File Pipe.bmp missing ");
        // The catalogue meets the same pipe when it lists the landscapes; it must keep the row and
        // say so in its second column.
        auto rows = shownRows(host, s, catalogueColumns(), listLandscapes(host, s, ui));
        ASSERT_EQ(rows.size(), 1u);
        EXPECT_EQ(rows[0][1], s.french() ? ".ini illisible" : ".ini unreadable");
    }
}

// A landscape whose ".ini" and ".apt" never end (linked to a file of the system that says it is
// empty), and one checked with no place for the airports' working copy: each says what was not
// read or checked, and nothing claims the airports are complete.
TEST(Verification, FilesWithoutEndAndNoWorkingCopyAreSaidNotChecked) {
    struct Case {
        const char* landscape;
        const char* temp; // TEMP; a file where the folder should be stands for a full disk
        // Looked for anywhere in the report, each with its line end. The last one also decides
        // below whether the claim of complete airports is forbidden.
        std::vector<std::string> lines;
        std::string message; // the message box, if any
    } cases[] = {
        // each bounded read says its bound
        {"Endless",
         "C:\\users\\pilot\\Temp",
         {"Installed version :    - File Endless.ini larger than 1 MiB: not read",
          "   * Airports not checked: Endless.apt larger than 16 MiB"},
         "File Endless.apt larger than 16 MiB: not read"},
        {"Plain",
         "C:\\users\\pilot\\Temp\\full",
         {"   * Airports not checked: no working copy of the file"},
         "Fichier C:\\users\\pilot\\Temp\\full\\airportemp.apt Non accessible"},
        {"Plain", "C:\\users\\pilot\\Temp", {"   +  All airports are complete"}, ""},
    };
    for (const Case& c : cases) {
        TestPrefix p;
        auto& b = p.build();
        b.standardWindows();
        b.setString(RegRoot::CurrentUser, "Environment", "TEMP", c.temp);
        b.file("C:\\users\\pilot\\Temp\\full", "a file, not a folder");
        b.dir("C:\\C2\\Landscapes\\Endless");
        // pagemap gives a size of 0 but yields data when read, so a look at the size beforehand
        // would let it through; the bound has to be on the bytes read.
        for (const char* ext : {".ini", ".apt"})
            std::filesystem::create_symlink(
                "/proc/self/pagemap", b.native(std::string("C:\\C2\\Landscapes\\Endless\\Endless") + ext));
        b.file("C:\\C2\\Landscapes\\Plain\\Plain.apt", record("Alpha"));
        b.file("C:\\C2\\Landscapes\\Plain\\Airports\\AlphaG.c3d", "g");
        b.file("C:\\C2\\Landscapes\\Plain\\Airports\\AlphaO.c3d", "o");
        auto& host = p.host();
        Session s;
        s.InstallDir = "C:\\C2";
        s.UiLanguage = "EN";
        s.DetailLevel = 3;
        RecordingInteraction ui;
        LinesReport report;
        verifyLandscapes(host, s, report, ui, {{true, c.landscape}});
        const std::string all = joinLines(report.lines);
        for (const std::string& line : c.lines)
            EXPECT_NE(all.find(line + "\n"), std::string::npos) << c.landscape << ": " << line << "\n" << all;
        // The third case does expect the airports to be complete, so the ban applies only when the
        // expected text says that they were not checked.
        if (c.lines.back().find("not checked") != std::string::npos) {
            EXPECT_EQ(all.find("All airports are complete"), std::string::npos) << all;
        }
        EXPECT_EQ(ui.messages,
                  c.message.empty() ? std::vector<std::string>{} : std::vector<std::string>{c.message});
    }
}

TEST(Verification, FrenchLevel3DetailLines) {
    Fixture f("FR", 3);
    auto lines = f.run();
    // Only the end of the report is compared as a block; the sections before it are sampled below
    // by three single lines.
    const std::vector<std::string> expectedTail = {
        "* Recherche d'anomalies dans l'arborescence",
        "   - Répertoire Testtrouvé sous  C:\\Condor2\\Landscapes\\Test==> KO",
        "   + Répertoire Airports présent",
        "   + Répertoire Textures présent",
        "   + Répertoire ForestMaps présent",
        "   - Répertoire Heightmaps absent",
        "   - Erreur(s) détectée(s) dans l'arborescence du répertoire \\Landscapes\\Test",
        "* Vérification des textures",
        "* Taille de Test.bmp : 70x130",
        "   -- Fichier Test\\Textures\\t0100.dds vide",
        "   - Textures trouvées : 1 / 2  ==> KO et  \\Textures\\empty.dds non présent",
        "    - 2 Textures en trop sous C:\\Condor2\\Landscapes\\Test\\Textures",
        "   -- Fichier Test\\ForestMaps\\0100.for non présent",
        "   - ForestMaps trouvées : 1 / 2  ==> KO",
        "   - Répertoire HeightMaps absent sous  C:\\Condor2\\Landscapes\\Test",
    };
    // Keeps the subtraction below from going before the first line.
    ASSERT_GE(lines.size(), expectedTail.size());
    EXPECT_EQ(std::vector<std::string>(lines.end() - static_cast<long>(expectedTail.size()), lines.end()),
              expectedTail)
        << joinLines(lines);
    EXPECT_NE(std::find(lines.begin(), lines.end(), "   + Aéroport  n° 1  GO: Alpha"), lines.end());
    EXPECT_NE(std::find(lines.begin(), lines.end(), "   -  Aéroport  n° 2  G-: Beta"), lines.end());
    EXPECT_NE(std::find(lines.begin(), lines.end(), "   - Fichier Test.cup absent"), lines.end());
}

TEST(Verification, AnomaliesAndLinkLinesOfEveryEntryOfTheName) {
    TestPrefix p;
    const std::string d = "C:\\C2\\Landscapes\\L";
    // Textures inside Textures is the one anomaly here; the folders hold no files, as this test is
    // about folders and links.
    for (const char* sub : {"\\Airports", "\\Textures\\Textures", "\\ForestMaps", "\\HeightMaps"})
        p.build().dir(d + sub);
    auto& host = p.host();
    Session s;
    s.InstallDir = "C:\\C2";
    s.UiLanguage = "FR";
    // Set by hand, without a listing. The two entries "L" are both printed and "l" is not, so
    // letter case counts in the match. The fourth field is the target: the first entry leaves it
    // empty and gets no "Cible" line.
    s.InfoScenery = {{"L", "Directory", "C:", "", 0},
                     {"l", "SYMLINKD", "E:", "E:\\x", 0},
                     {"L", "JONCTION", "D:", "D:\\L", 0}};
    RecordingInteraction ui;
    LinesReport report;
    verifyLandscapes(host, s, report, ui, {{true, "L"}});
    const std::string all = joinLines(report.lines);
    EXPECT_NE(all.find("Répertoire sélectionné : C:\\C2\nType de lien : Directory\nDrive : C:\n"
                       "Type de lien : JONCTION\nDrive : D:\nCible : D:\\L\nDétail standard\n"),
              std::string::npos)
        << all;
    EXPECT_NE(all.find("   - Répertoire Textures trouvé sous  C:\\C2\\Landscapes\\L\\Textures==> KO\n"),
              std::string::npos)
        << all;
    EXPECT_NE(all.find("   - Erreur(s) détectée(s) dans l'arborescence du répertoire \\Landscapes\\L\n"),
              std::string::npos);
    s.UiLanguage = "EN";
    report.lines.clear();
    verifyLandscapes(host, s, report, ui, {{true, "L"}});
    EXPECT_EQ(joinLines(report.lines).find("Type de lien"), std::string::npos) << "no link lines in English";
    EXPECT_NE(joinLines(report.lines)
                  .find("   - Directory  Textures found under  C:\\C2\\Landscapes\\L\\Textures==> KO\n"),
              std::string::npos);
}

// A verification looks at each file once: it lists each folder of the landscape once, and then
// asks the host nothing per tile (the content check reads each texture's header, nothing more).
// The host calls are the same for a grid of 2 x 2 tiles as for one of 9 x 9.
TEST(Verification, EachFolderIsListedOnceAndNothingIsAskedPerTile) {
    // A new prefix for each call, so that nothing kept by one host can lower the count of the
    // next.
    auto looks = [](int tiles, int level, bool contents) {
        TestPrefix p;
        PrefixBuilder& b = p.build();
        writeTileLandscape({[&](const std::string& d) { b.dir(d); },
                            [&](const std::string& f, const std::string& bytes) { b.file(f, bytes); }},
                           "C:\\I", "L", tiles, 30);
        return countVerificationLooks(p.host(), "C:\\I", "L", level, contents);
    };
    for (int level : {1, 2, 3})
        for (bool contents : {false, true}) {
            // 2 gives 4 tiles per set and 9 gives 81. The rest is the same for both, so the
            // difference in calls is what the extra tiles cost.
            const VerificationLooks small = looks(2, level, contents), large = looks(9, level, contents);
            const std::string what = "level " + std::to_string(level) + (contents ? " with contents" : "");
            EXPECT_EQ(small.listedTwice, "") << what;
            EXPECT_EQ(large.listedTwice, "") << what;
            // one header read per texture, when the contents are checked
            EXPECT_EQ(large.calls - small.calls, contents ? 81 - 4 : 0) << what;
            // Guards against a count that is low because the tiles were not looked at: all 81 must
            // have been found.
            EXPECT_NE(
                std::find(large.report.begin(), large.report.end(), "   + Textures found : 81 / 81 : OK"),
                large.report.end())
                << what << "\n"
                << joinLines(large.report);
        }
}
