#include "inventory/measure/Measurement.h"
#include "app/model/Report.h"
#include "host/text/Text.h"
#include "landscapes/Verification.h"
#include "tests/support/LookCount.h"
#include "tests/support/TestPrefix.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

using namespace voltisk;
using namespace voltisk::testing;

// A tree with every kind of directory the rules tell apart.
class MeasurementTree : public ::testing::Test {
  protected:
    void SetUp() override {
        auto& b = p.build();
        b.file("C:\\M\\a.fpl", std::string(100, 'a'));
        b.file("C:\\M\\plain\\b.FPL", std::string(10, 'b'));
        b.file("C:\\M\\plain\\deeper\\c.fpl", std::string(1, 'c'));
        b.file("C:\\M\\.cache\\d.fpl", std::string(1000, 'd'));
        b.file("C:\\M\\hidden\\e.fpl", std::string(10000, 'e'));
        b.file("C:\\M\\system\\f.fpl", std::string(20000, 'f'));
        b.file("C:\\M\\readonly\\g.fpl", std::string(100000, 'g'));
        b.file("C:\\M\\unindexed\\h.fpl", std::string(1000000, 'h'));
        b.file("C:\\M\\x.fpl2", std::string(7, 'x'));
        b.file("C:\\Other\\i.fpl", std::string(5000000, 'i'));
        b.linkDir("C:\\M\\link", "C:\\Other");
        // as on Windows, a dot-named directory that is not hidden (Wine hides dot names
        // unless the attribute word says otherwise)
        b.dosAttributes("C:\\M\\.cache", 0);
        b.dosAttributes("C:\\M\\hidden", attr::Hidden);
        b.dosAttributes("C:\\M\\system", attr::System);
        b.dosAttributes("C:\\M\\unindexed", attr::NotContentIndexed);
        std::filesystem::permissions(b.native("C:\\M\\readonly"), std::filesystem::perms(0555));
    }
    TestPrefix p;
};

TEST_F(MeasurementTree, EachWalkHasItsOwnRule) {
    auto& host = p.host();
    int64_t total = 0;
    Find(host, "C:\\M", total);
    EXPECT_EQ(total, 100 + 10 + 1 + 1000 + 1000000 + 7) << "plain, dot-named and unindexed directories only";
    int64_t again = 0;
    Find(host, "C:\\M\\", again);
    EXPECT_EQ(again, total) << "a trailing separator is the same directory";
    int64_t viaLink = 0;
    Find(host, "C:\\M\\link", viaLink);
    EXPECT_EQ(viaLink, 5000000) << "a link given as the start is measured";

    EXPECT_EQ(GetDirSize(host, "C:\\M", true), 100 + 10 + 1 + 10000 + 20000 + 100000 + 1000000 + 7 + 5000000)
        << "every directory but dot-named ones, links followed";
    EXPECT_EQ(GetDirSize(host, "C:\\M", false), 100 + 7);

    EXPECT_EQ(CountMatchingFiles(host, "C:\\M", "*.fpl"), 1 + 1 + 1 + 1 + 1 + 1 + 1)
        << "a, b, c, .cache, readonly, unindexed, link; not hidden, system or .fpl2";
    EXPECT_EQ(CountSubdirectories(host, "C:\\M"), 6) << "plain, .cache, system, readonly, unindexed, link";
    EXPECT_EQ(CountFilesInFolder(host, "C:\\M"), 2);
    EXPECT_EQ(CountFilesInFolder(host, "C:\\M\\"), 2);
    EXPECT_EQ(CountFilesInFolder(host, "C:\\M/"), 2);
}

// Find's rule and GetDirSize's from one walk are what each gives alone, and a walk that knows a
// subtree's size takes it instead of listing that subtree again.
TEST_F(MeasurementTree, OneWalkGivesBothRulesAndAKnownSubtreeIsNotWalkedAgain) {
    auto& host = p.host();
    for (const char* start : {"C:\\M", "C:\\M\\link", "C:\\M\\plain", "C:\\Nowhere"}) {
        int64_t find = 0;
        Find(host, start, find);
        LookCountingHost counting(host);
        const TreeSizes both = measureBothWays(counting, start);
        EXPECT_EQ(both.find, find) << start;
        EXPECT_EQ(both.whole, GetDirSize(host, start, true)) << start;
        EXPECT_EQ(counting.listedTwice(), "") << start;
    }
    const std::map<std::string, int64_t> known{{"C:\\M\\plain\\", 5}};
    LookCountingHost counting(host);
    EXPECT_EQ(GetDirSize(counting, "C:\\M", true, known), GetDirSize(host, "C:\\M", true) - 11 + 5);
    EXPECT_EQ(counting.listings.count(foldCase("C:\\M\\plain")), 0u);
    EXPECT_EQ(counting.listings.count(foldCase("C:\\M\\plain\\deeper")), 0u);
    EXPECT_EQ(counting.listings.count(foldCase("C:\\M\\hidden")), 1u);
}

TEST_F(MeasurementTree, MissingDirectoriesMeasureNothing) {
    auto& host = p.host();
    int64_t total = 42;
    Find(host, "C:\\Nowhere", total);
    EXPECT_EQ(total, 42);
    EXPECT_EQ(GetDirSize(host, "C:\\Nowhere", true), 0);
    EXPECT_EQ(CountMatchingFiles(host, "C:\\Nowhere", "*"), 0);
    EXPECT_EQ(CountSubdirectories(host, "C:\\Nowhere"), 0);
    EXPECT_EQ(CountFilesInFolder(host, ""), 0);
}

// Two links back to the walk's own directories: followed until the paths grow too long, they
// make 2^depth paths. Each walk that follows links enters a loop at most once.
TEST(MeasurementLoops, LinksBackToADirectoryAboveAreNotEnteredAgain) {
    TestPrefix p;
    auto& b = p.build();
    b.file("C:\\L\\Land\\a.fpl", std::string(10, 'a'));
    b.file("C:\\L\\Land\\sub\\b.fpl", std::string(20, 'b'));
    b.linkDir("C:\\L\\Land\\self1", "C:\\L\\Land");
    b.linkDir("C:\\L\\Land\\self2", "C:\\L\\Land");
    b.linkDir("C:\\L\\Land\\sub\\up", "C:\\L\\Land");
    b.linkDir("C:\\L\\Land\\elsewhere", "C:\\Far"); // a link to a directory outside: followed
    b.file("C:\\Far\\c.fpl", std::string(40, 'c'));
    auto& host = p.host();
    EXPECT_EQ(GetDirSize(host, "C:\\L\\Land", true), 10 + 20 + 40);
    EXPECT_EQ(CountMatchingFiles(host, "C:\\L\\Land", "*.fpl"), 3);

    LinesReport report;
    ListeRep(host, report, "C:\\L\\Land");
    std::vector<std::string> expected = {"C:\\L\\Land\\elsewhere (1)", "C:\\L\\Land\\self1 (1)",
                                         "C:\\L\\Land\\self2 (1)", "C:\\L\\Land\\sub (1)",
                                         "C:\\L\\Land\\sub\\up (1)"};
    std::vector<std::string> lines = report.lines;
    std::sort(lines.begin(), lines.end());
    EXPECT_EQ(lines, expected) << "every link is listed once and not entered";
}

// A link to a folder above where the walk began (an aircraft's skins\parent to the aircraft) is a
// folder the walk is in as well: not measured again.
TEST(MeasurementLoops, ALinkToAFolderAboveTheStartIsNotEntered) {
    TestPrefix p;
    auto& b = p.build();
    b.file("C:\\Planes\\ASK21\\ASK21.dds", std::string(100, 'p'));
    b.file("C:\\Planes\\ASK21\\skins\\red.dds", std::string(10, 'r'));
    b.linkDir("C:\\Planes\\ASK21\\skins\\parent", "C:\\Planes\\ASK21");
    b.linkDir("C:\\Planes\\ASK21\\skins\\root", "C:\\");
    auto& host = p.host();
    EXPECT_EQ(CountMatchingFiles(host, "C:\\Planes\\ASK21\\skins", "*.dds"), 1) << "one skin file, not two";
    EXPECT_EQ(GetDirSize(host, "C:\\Planes\\ASK21\\skins", true), 10);
    LinesReport report;
    ListeRep(host, report, "C:\\Planes\\ASK21\\skins");
    std::vector<std::string> lines = report.lines;
    std::sort(lines.begin(), lines.end());
    EXPECT_EQ(lines, (std::vector<std::string>{"C:\\Planes\\ASK21\\skins\\parent (1)",
                                               "C:\\Planes\\ASK21\\skins\\root (0)"}))
        << "listed, not entered";
}
