/*
 * Builds small simulator installations in a test prefix and checks what the folder, aircraft and
 * disk inventories report for them. Each test lays out files, fills a Session with folders and a
 * language, then compares displayed cells or chart points with expected values. Those values
 * follow from the byte sizes in the fixtures, through rounding, truncation and links. Sessions are
 * changed between calls, so later expectations in a test depend on the changes above them.
 */
#include "host/text/Text.h"
#include "inventory/Inventories.h"
#include "tests/support/LookCount.h"
#include "tests/support/ShownRows.h"
#include "tests/support/TestPrefix.h"

#include <gtest/gtest.h>

using namespace voltisk;
using namespace voltisk::testing;

namespace {
constexpr int64_t GiB = int64_t{1} << 30;

// FlightPlans adds up to 1000 + 1000 + 1048 = 3048 bytes, shown as 2.98 KB, but counts two plans:
// the extension test ignores case and descends into sub, while c.txt adds size only. ScreenShots
// counts both of its extensions, five files of one byte each. Changing a size or a name here
// changes the expected table below.
void baseDirectories(PrefixBuilder& b, const std::string& root) {
    b.file(root + "\\FlightPlans\\a.fpl", std::string(1000, 'a'));
    b.file(root + "\\FlightPlans\\sub\\b.FPL", std::string(1000, 'b'));
    b.file(root + "\\FlightPlans\\c.txt", std::string(1048, 'c'));
    b.dir(root + "\\Landscapes\\AA3");
    b.dir(root + "\\Landscapes\\Alps");
    b.dir(root + "\\Landscapes\\.old");
    b.file(root + "\\RaceResults\\x.fcsv", std::string(2048, 'x'));
    b.file(root + "\\ScreenShots\\1.jpg", "j");
    b.file(root + "\\ScreenShots\\2.JPG", "j");
    b.file(root + "\\ScreenShots\\deep\\3.jpg", "j");
    b.file(root + "\\ScreenShots\\4.bmp", "b");
    b.file(root + "\\ScreenShots\\5.bmp", "b");
}
} // namespace

TEST(Directories, RowsInBothLanguages) {
    TestPrefix p;
    auto& b = p.build();
    baseDirectories(b, "C:\\Condor2");
    b.mapDrive('d', b.root() / "drive_d");
    b.file("D:\\Far\\Linked\\big.trn", std::string(5000, 't'));
    // The link counts as the third landscape folder, but the 5000 bytes behind it stay out of the
    // size: only AA3's 3000 bytes are summed, and 3000 / 1024 gives 2.93 KB.
    b.linkDir("C:\\Condor2\\Landscapes\\Linked", "D:\\Far\\Linked");
    b.file("C:\\Condor2\\Landscapes\\AA3\\AA3.trn", std::string(3000, 't'));
    b.file("C:\\users\\pilot\\Documents\\Condor\\Replays\\r.rpy", std::string(4096, 'r'));
    auto& host = p.host();
    Session s;
    s.InstallDir = "C:\\Condor2";
    s.UserDir = "C:\\users\\pilot\\Documents\\Condor";
    s.UiLanguage = "EN";
    // The session is captured by reference and the rows are rebuilt at each call, so a change of
    // language or folder shows in the next call.
    auto directories = [&] { return shownRows(host, s, directoryColumns(), directoryRows(host, s)); };
    const std::vector<Cells> english = {
        {"FlightPlans", ".fpl", "2", "0", "2.98 KB", "0", "2.98 KB"},
        {"FlightTracks", ".ftr", "0", "0", "0", "0", "0"},
        {"Landscapes", "folders", "3", "0", "2.93 KB", "0", "2.93 KB"},
        {"Planes", "folders", "0", "0", "0", "0", "0"},
        {"RaceResults", ".fcsv, .fpl", "0", "0", "2 KB", "0", "2 KB"},
        {"Replays", ".rpy", "0", "1", "0", "4 KB", "4 KB"},
        {"ScreenShots", ".jpg, .bmp", "5", "0", "5", "0", "5"},
    };
    EXPECT_EQ(directories(), english);
    s.UiLanguage = "FR";
    auto french = directories();
    EXPECT_EQ(french[2][1], "répertoires");
    EXPECT_EQ(french[0][4], "2.98 Ko");
    // An empty user folder and an install folder that does not exist give zeros, not an error.
    s.UserDir.clear();
    s.InstallDir = "C:\\Missing";
    for (const Cells& row : directories()) {
        EXPECT_EQ(row[2], "0");
        EXPECT_EQ(row[6], "0");
    }
}

TEST(Planes, PresenceSkinsAndLanguage) {
    TestPrefix p;
    auto& b = p.build();
    // The skin cell is the number of .dds files plus one: three give 4, and a plane folder without
    // skins shows 1. The readme is no skin, but its 72 bytes bring the size to 3072, exactly 3 KB.
    b.file("C:\\Condor2\\Planes\\ASK21\\skins\\a\\One.dds", std::string(1000, 's'));
    b.file("C:\\Condor2\\Planes\\ASK21\\skins\\a\\Two.DDS", std::string(1000, 's'));
    b.file("C:\\Condor2\\Planes\\ASK21\\skins\\b\\Three.dds", std::string(1000, 's'));
    b.file("C:\\Condor2\\Planes\\ASK21\\skins\\b\\readme.txt", std::string(72, 'r'));
    b.dir("C:\\Condor2\\Planes\\LS8neo");
    // The folder is matched without regard to case: this one marks the "Blanik" row as present,
    // and the row keeps its own spelling.
    b.dir("C:\\Condor2\\Planes\\blanik");
    b.dir("C:\\Condor2\\Planes\\Unknown");
    auto& host = p.host();
    Session s;
    s.InstallDir = "C:\\Condor2";
    s.UiLanguage = "EN";
    auto planes = [&] { return shownRows(host, s, aircraftColumns(), planeRows(host, s)); };
    auto rows = planes();
    // Rows exist for absent folders too, such as Textures. The assertion stops the test before the
    // fixed indexes below could run past the end.
    ASSERT_EQ(rows.size(), 41u);
    EXPECT_EQ(rows[0], (Cells{"Blanik", "Glider", "School", "Base", "Present", "1", "0"}));
    EXPECT_EQ(rows[7], (Cells{"LS8neo", "Glider", "Standard", "Option", "Present", "1", "0"}));
    EXPECT_EQ(rows[14], (Cells{"ASK21", "Glider", "School", "Option", "Present", "4", "3 KB"}));
    EXPECT_EQ(rows[37], (Cells{"Textures", "Resources", "-", "Base", "Absent", "---", "---"}));
    s.UiLanguage = "FR";
    rows = planes();
    EXPECT_EQ(rows[14], (Cells{"ASK21", "Planeur", "Ecole", "Option", "Présent", "4", "3 Ko"}));
    EXPECT_EQ(rows[6][2], "Biplace 20m");
    s.InstallDir = "C:\\Nothing";
    for (const Cells& row : planes())
        EXPECT_EQ(row[4], "Absent");
}

TEST(DiskChart, LinkedLandscapesCountOnTheirOwnDrive) {
    TestPrefix p;
    auto& b = p.build();
    b.standardWindows();
    b.mapDrive('d', b.root() / "drive_d");
    b.mapDrive('e', b.root() / "drive_e");
    b.setString(RegRoot::LocalMachine, "Software\\Wine\\Drives", "e:", "floppy");
    b.sparseFile("C:\\Condor2\\Condor.exe", 2 * GiB + 100);
    b.sparseFile("C:\\Condor2\\Landscapes\\Plain\\Plain.trn", GiB + GiB / 2);
    b.sparseFile("D:\\Scenery\\Big\\Big.trn", 3 * GiB + GiB / 2);
    // On its own this is 0.8 GiB and truncates to 0, yet it still takes part in the C: total,
    // which is truncated only after summing.
    b.sparseFile("D:\\Scenery\\Small\\Small.trn", GiB * 8 / 10);
    b.linkDir("C:\\Condor2\\Landscapes\\Big", "D:\\Scenery\\Big");
    b.linkDir("C:\\Condor2\\Landscapes\\Small", "D:\\Scenery\\Small");
    b.sparseFile("C:\\users\\pilot\\Documents\\Condor\\Tracks\\t.ftr", GiB + 5);
    b.setValue(RegRoot::LocalMachine, "Software\\Wine\\Drives", "z:", RegValue{regtype::Sz, "network", {}});
    auto& host = p.host();
    Session s;
    s.InstallDir = "C:\\Condor2";
    s.UserDir = "C:\\users\\pilot\\Documents\\Condor";
    RecordingInteraction ui;
    auto chart = measureDisks(host, s, ui);
    ASSERT_EQ(chart.DriveTable.size(), 2u) << "C: and D: are fixed; E: is a floppy and Z: a network drive";
    EXPECT_EQ(chart.DriveTable[0].root, "C:\\");
    EXPECT_TRUE(chart.DriveTable[0].holdsInstallation);
    EXPECT_TRUE(chart.DriveTable[0].holdsUserDirectory);
    // C: installation measured through the links (2 + 1.5 + 3.5 + 0.8 GiB = 7) minus the linked
    // landscapes' own truncated sizes (3 + 0), plus the user directory (1)
    EXPECT_EQ(chart.simulatorUse[0].y, 7 - 3 - 0 + 1);
    EXPECT_EQ(chart.simulatorUse[1].y, 3) << "D: holds Big (3 GiB); Small is under 1 GiB";
    EXPECT_EQ(chart.capacity[1].label, "D:\\");
    EXPECT_EQ(chart.capacity[0].x, 1);
    EXPECT_EQ(chart.capacity[1].x, 2);

    // Linked landscapes matter both to the C: total and to their own drive; the counting host
    // shows that this does not cost a second listing.
    LookCountingHost counting(host);
    auto again = measureDisks(counting, s, ui);
    EXPECT_EQ(again.simulatorUse.size(), chart.simulatorUse.size()) << "a second showing has the same points";
    EXPECT_EQ(again.simulatorUse[0].y, chart.simulatorUse[0].y);
    EXPECT_EQ(counting.listedTwice(), "") << "each folder is listed once, the linked landscapes' too";
    EXPECT_EQ(counting.listings.count(foldCase("C:\\Condor2\\Landscapes\\Big")), 1u);

    // Without the match on the drive letter, the 2 GiB of Condor.exe drop out of the C: figure,
    // while landscapes are still counted on the drives that hold them.
    s.InstallDir = "c:\\Condor2";
    auto lower = measureDisks(host, s, ui);
    EXPECT_FALSE(lower.DriveTable[0].holdsInstallation) << "the drive test keeps letter case";
    EXPECT_EQ(lower.simulatorUse[0].y, 1 + 1) << "the plain landscape (1.5 GiB) and the user directory";
    EXPECT_EQ(lower.simulatorUse[1].y, 3);
}
