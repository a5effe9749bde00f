// Whether a flight plan can be flown here: the plan's file read in its encodings, and its
// landscape, glider, skin and simulator version against a small installation.
#include "app/flightplans/FlightPlan.h"
#include "host/ForwardingHost.h"
#include "tests/support/LookCount.h"
#include "tests/support/TestPrefix.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

using namespace voltisk;
using namespace voltisk::testing;

namespace {

const std::string kPlans = "C:\\users\\pilot\\Documents\\Condor\\FlightPlans";

// A plan as the simulator writes it, CRLF lines.
std::string planText(const std::string& landscape, const std::string& glider,
                     const std::string& skin = "Default", const std::string& version = "2.2.0") {
    return "[Version]\r\nCondor version=" + version + "\r\n\r\n[Task]\r\nLandscape=" + landscape +
           "\r\nCount=2\r\nTPName0=North\r\nTPPosX0=100\r\nTPName1=South\r\nTPPosX1=200\r\n\r\n"
           "[Weather]\r\nWindDir=270\r\n\r\n[Plane]\r\nClass=Club\r\nName=" +
           glider + "\r\nSkin=" + skin + "\r\nWater=0\r\n\r\n[GameOptions]\r\nStartTime=13\r\n";
}

// Remembers every path a check asks the host about.
class PathRecordingHost : public ForwardingHost {
  public:
    using ForwardingHost::ForwardingHost;
    bool fileExists(std::string_view path) override { return note(path), ForwardingHost::fileExists(path); }
    bool directoryExists(std::string_view path) override {
        return note(path), ForwardingHost::directoryExists(path);
    }
    void enumerate(std::string_view pattern, uint32_t wanted, const EntryVisitor& visit,
                   Detail detail = Detail::Full) override {
        note(pattern);
        ForwardingHost::enumerate(pattern, wanted, visit, detail);
    }
    int64_t fileSize(std::string_view path) override { return note(path), ForwardingHost::fileSize(path); }
    std::string readFile(std::string_view path) override {
        return note(path), ForwardingHost::readFile(path);
    }
    std::unique_ptr<InputFile> openForReading(std::string_view path) override {
        return note(path), ForwardingHost::openForReading(path);
    }
    std::optional<std::string> readStart(std::string_view path, size_t count) override {
        return note(path), ForwardingHost::readStart(path, count);
    }
    std::vector<std::string> paths;

  private:
    void note(std::string_view path) { paths.emplace_back(path); }
};

// An installation with one complete landscape (AA3 at version 1.0, listed at 1.0 by the
// reference list), the glider ASK21 with the skin Blue, and the simulator at 2.2.0.
struct Installation {
    TestPrefix p;
    Session session;
    RecordingInteraction ui;

    Installation() {
        auto& b = p.build();
        b.standardWindows("040C");
        writeTileLandscape({[&](const std::string& d) { b.dir(d); },
                            [&](const std::string& f, const std::string& bytes) { b.file(f, bytes); }},
                           "C:\\Condor2", "AA3", 2, 0);
        b.file("C:\\Condor2\\Planes\\ASK21\\ASK21.cfg", "x");
        b.file("C:\\Condor2\\Planes\\ASK21\\Skins\\Blue.dds", "x");
        b.file("C:\\Secret\\Secret.ini", "[General]\r\nVersion=9\r\n"); // outside the installation
        session.InstallDir = "C:\\Condor2";
        session.UserDir = "C:\\users\\pilot\\Documents\\Condor";
        session.UiLanguage = "EN";
        session.SimVersion = "2.2.0";
        session.AllScenesRef = {{"Other", "3.0"}, {"AA3", "1.0"}};
    }
    FlightPlanCheck check(const std::string& bytes, Host* through = nullptr) {
        p.build().file(kPlans + "\\task.fpl", bytes);
        LinesReport report;
        FlightPlanCheck result =
            checkFlightPlan(through ? *through : p.host(), session, report, ui, kPlans + "\\task.fpl");
        EXPECT_EQ(report.lines, result.lines) << "what the check keeps is what it wrote";
        return result;
    }
};

bool has(const std::vector<std::string>& lines, const std::string& line) {
    return std::find(lines.begin(), lines.end(), line) != lines.end();
}

std::string joined(const std::vector<std::string>& lines) {
    std::string text;
    for (const auto& l : lines)
        text += l + "\n";
    return text;
}

} // namespace

// Readiness, one shortfall at a time, with the line that says it.
TEST(FlightPlan, WhatStandsBetweenAPlanAndTheFlight) {
    struct Case {
        const char* what;
        std::string plan;
        std::function<void(Installation&)> change;
        std::vector<Shortfall> shortfalls;
        std::string line;
    };
    const Case cases[] = {
        {"ready", planText("AA3", "ASK21"), {}, {}, "   + Ready to fly"},
        {"the landscape's version is the reference list's",
         planText("AA3", "ASK21"),
         {},
         {},
         "   + Aerhub repository version: 1.0, the same"},
        {"its own skin", planText("AA3", "ASK21", "Blue"), {}, {}, "   + Skin Blue installed"},
        {"names in another case",
         planText("aa3", "ask21", "BLUE"),
         {},
         {},
         "   + Landscape AA3 installed, version 1.0"},
        {"a plan of an older simulator",
         planText("AA3", "ASK21", "Default", "2.1.9"),
         {},
         {},
         "   + Plan's simulator version: 2.1.9, installed: 2.2.0"},
        {"a landscape the reference list does not know",
         planText("AA3", "ASK21"),
         [](Installation& i) {
             i.session.AllScenesRef = {{"Other", "3.0"}};
         },
         {},
         "   * Landscape not in the Aerhub repository: version not compared"},
        {"no reference list",
         planText("AA3", "ASK21"),
         [](Installation& i) { i.session.AllScenesRef.clear(); },
         {},
         "   * Aerhub landscapes repository not loaded: version not compared"},
        {"a missing landscape",
         planText("Provence", "ASK21"),
         {},
         {Shortfall::LandscapeMissing},
         "   - Landscape Provence not installed"},
        {"another version than the reference list's",
         planText("AA3", "ASK21"),
         [](Installation& i) {
             i.session.AllScenesRef = {{"AA3", "1.1"}};
         },
         {Shortfall::OtherVersion},
         "   - Aerhub repository version: 1.1, installed: 1.0"},
        {"a damaged landscape",
         planText("AA3", "ASK21"),
         [](Installation& i) {
             std::filesystem::remove(i.p.build().native("C:\\Condor2\\Landscapes\\AA3\\Textures\\t0101.dds"));
         },
         {Shortfall::LandscapeFaults},
         "   - Minimum check: 1 fault"},
        {"a missing glider",
         planText("AA3", "LS8"),
         {},
         {Shortfall::GliderMissing},
         "   - Glider LS8 (Club) not installed"},
        {"a missing skin",
         planText("AA3", "ASK21", "Red"),
         {},
         {Shortfall::SkinMissing},
         "   - Skin Red not installed"},
        {"a plan of a newer simulator",
         planText("AA3", "ASK21", "Default", "2.10.0"),
         {},
         {Shortfall::NewerSimulator},
         "   - Plan's simulator version: 2.10.0, installed: 2.2.0"},
        {"two shortfalls",
         planText("Provence", "LS8"),
         {},
         {Shortfall::LandscapeMissing, Shortfall::GliderMissing},
         "   - Not ready: landscape missing, glider missing"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Installation i;
        if (c.change) c.change(i);
        const FlightPlanCheck check = i.check(c.plan);
        EXPECT_EQ(check.shortfalls, c.shortfalls) << joined(check.lines);
        EXPECT_EQ(check.ready(), c.shortfalls.empty());
        EXPECT_TRUE(has(check.lines, c.line)) << joined(check.lines);
    }
}

// The report in the verification's style, in French: the header in red, then the findings.
TEST(FlightPlan, TheReportInFrench) {
    Installation i;
    i.session.UiLanguage = "FR";
    i.p.build().file(kPlans + "\\Race.fpl", planText("AA3", "ASK21", "Red"));
    LinesReport report;
    const FlightPlanCheck check = checkFlightPlan(i.p.host(), i.session, report, i.ui, kPlans + "\\Race.fpl");
    ASSERT_GE(report.lines.size(), 3u);
    EXPECT_EQ(report.lines[0], std::string(44, '_'));
    EXPECT_EQ(report.lines[1].rfind("Plan de vol : Race.fpl du ", 0), 0u) << report.lines[1];
    EXPECT_EQ(report.redLines, (std::vector<size_t>{1})) << "the plan's name, as a landscape's";
    EXPECT_EQ(
        std::vector<std::string>(report.lines.begin() + 2, report.lines.end()),
        (std::vector<std::string>{
            "Fichier : " + kPlans + "\\Race.fpl", "Tâche : AA3, 2 points : North, South",
            "   + Scène AA3 installée, version 1.0", "   + Version du référentiel Aerhub : 1.0, la même",
            "   + Vérification minimum : aucun défaut", "   + Planeur ASK21 (Club) installé",
            "   - Livrée Red non installée", "   + Version du simulateur du plan : 2.2.0, installée : 2.2.0",
            "   - Pas prêt : livrée absente"}));
    EXPECT_EQ(check.skinInstalled, false);
}

// A name from the plan is looked up among the folder's entries; one that would lead elsewhere
// is refused, and nothing outside the installation is asked for.
TEST(FlightPlan, ANameThatLeadsElsewhereIsRefusedUnopened) {
    for (const std::string name :
         {"..\\..\\Secret", "C:\\Secret", "..", "AA3\\..\\..\\..\\Secret", "AA3.", "AA3*"}) {
        SCOPED_TRACE(name);
        Installation i;
        PathRecordingHost recording(i.p.host());
        const FlightPlanCheck check = i.check(planText(name, "ASK21"), &recording);
        EXPECT_EQ(check.shortfalls, std::vector<Shortfall>{Shortfall::LandscapeRefused})
            << joined(check.lines);
        EXPECT_TRUE(has(check.lines, "   - Landscape name refused: \"" + name + "\" is not a folder name"));
        EXPECT_FALSE(check.landscapeInstalled);
        for (const std::string& path : recording.paths) {
            EXPECT_EQ(path.find("Secret"), std::string::npos) << path;
            EXPECT_EQ(path.find(".."), std::string::npos) << path;
        }
    }
    // the glider's and the skin's names likewise
    Installation i;
    PathRecordingHost recording(i.p.host());
    FlightPlanCheck check = i.check(planText("AA3", "..\\..\\..\\Secret"), &recording);
    EXPECT_EQ(check.shortfalls, std::vector<Shortfall>{Shortfall::GliderRefused});
    check = i.check(planText("AA3", "ASK21", "..\\..\\..\\..\\Secret\\Secret"), &recording);
    EXPECT_EQ(check.shortfalls, std::vector<Shortfall>{Shortfall::SkinMissing});
    for (const std::string& path : recording.paths)
        EXPECT_EQ(path.find("Secret"), std::string::npos) << path;
}

TEST(FlightPlan, NotAPlanOrUnreadable) {
    struct Case {
        const char* what;
        std::string bytes;
    };
    const Case cases[] = {
        {"an empty file", ""},
        {"no [Task] section", "[Version]\r\nCondor version=2.2.0\r\n[Plane]\r\nName=ASK21\r\n"},
        {"a task without its landscape", "[Task]\r\nCount=0\r\n[Plane]\r\nName=ASK21\r\n"},
        {"the landscape in another section", "[Plane]\r\nLandscape=AA3\r\n"},
        {"a picture", std::string("\x89PNG\r\n\x1a\n\0\0\0\rIHDR", 16)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Installation i;
        const FlightPlanCheck check = i.check(c.bytes);
        EXPECT_FALSE(check.plan.has_value());
        EXPECT_EQ(check.shortfalls, std::vector<Shortfall>{Shortfall::NotAFlightPlan});
        EXPECT_TRUE(
            has(check.lines,
                "   - This file is not a flight plan: no [Task] section naming its landscape (Landscape)"))
            << joined(check.lines);
    }
    Installation i;
    LinesReport report;
    const FlightPlanCheck gone = checkFlightPlan(i.p.host(), i.session, report, i.ui, kPlans + "\\gone.fpl");
    EXPECT_EQ(gone.shortfalls, std::vector<Shortfall>{Shortfall::Unreadable});
    EXPECT_TRUE(has(gone.lines, "   - File not found"));
}

// The plan's text in the encodings pilots' files come in, keys in any case and order.
TEST(FlightPlan, ReadInItsEncodings) {
    struct Case {
        const char* what;
        std::string bytes;
        std::string landscape;
        std::vector<std::string> turnPoints;
        std::string glider;
    };
    const Case cases[] = {
        {"UTF-8 with its mark",
         "\xEF\xBB\xBF[Task]\r\nLandscape=AA3\r\nCount=1\r\nTPName0=Tolmin (\xC3\xA9glise)\r\n",
         "AA3",
         {"Tolmin (église)"},
         ""},
        {"UTF-8 without a mark",
         "[Task]\nLandscape=AA3\nCount=1\nTPName0=Saint-R\xC3\xA9my\n",
         "AA3",
         {"Saint-Rémy"},
         ""},
        {"the Windows code page",
         "[Task]\r\nLandscape=AA3\r\nCount=2\r\nTPName0=Tolmin (\xE9glise)\r\nTPName1=\x80 \x9C\r\n",
         "AA3",
         {"Tolmin (église)", "€ œ"},
         ""},
        {"UTF-16 with its mark",
         std::string("\xFF\xFE[\0T\0a\0s\0k\0]\0\r\0\n\0L\0a\0n\0d\0s\0c\0a\0p\0e\0=\0\xE9\0\r\0\n\0", 44),
         "é",
         {},
         ""},
        {"sections and keys in other cases and orders",
         "[PLANE]\r\nskin=Blue\r\nNAME=ASK21\r\n[task]\r\nTPNAME1=South\r\ncount=2\r\nlandscape="
         "AA3\r\ntpname0=North\r\n"
         "[Unknown]\r\nLandscape=Other\r\n",
         "AA3",
         {"North", "South"},
         "ASK21"},
        {"no count: the turn points as long as they are named",
         "[Task]\r\nLandscape = AA3 \r\nTPName0=North\r\nTPName1=South\r\nTPName3=Lost\r\n",
         "AA3",
         {"North", "South"},
         ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const auto plan = parseFlightPlan(c.bytes);
        ASSERT_TRUE(plan.has_value());
        EXPECT_EQ(plan->landscape, c.landscape);
        EXPECT_EQ(plan->turnPoints, c.turnPoints);
        EXPECT_EQ(plan->glider, c.glider);
    }
    // the accented turn point reaches the report as UTF-8
    Installation i;
    const FlightPlanCheck check = i.check(
        "[Task]\r\nLandscape=AA3\r\nCount=1\r\nTPName0=Tolmin (\xE9glise)\r\n[Plane]\r\nName=ASK21\r\n");
    EXPECT_TRUE(has(check.lines, "Task: AA3, 1 points: Tolmin (église)")) << joined(check.lines);
    EXPECT_TRUE(check.ready()) << joined(check.lines);
}

TEST(FlightPlan, PlainNames) {
    for (const char* good : {"AA3", "Slovenia 3", "Saint-Rémy", ".hidden", "a.b"})
        EXPECT_TRUE(isPlainName(good)) << good;
    for (const char* bad : {"", ".", "..", "..\\AA3", "a/b", "C:AA3", "C:\\AA3", "AA3 ", "AA3.", "AA*", "A?",
                            "a\"b", "a<b", "a|b", "a\tb"})
        EXPECT_FALSE(isPlainName(bad)) << bad;
}

// The pilot's plans: the user's folder first, then the installation's, sub-folders included;
// folders whose names begin with a dot are left out.
TEST(FlightPlan, ThePilotsPlansAreFound) {
    Installation i;
    auto& b = i.p.build();
    b.file(kPlans + "\\Race.fpl", planText("AA3", "ASK21"));
    b.file(kPlans + "\\Cups\\2026\\Round 1.FPL", planText("Provence", "ASK21"));
    b.file(kPlans + "\\.old\\Stale.fpl", planText("AA3", "ASK21"));
    b.file(kPlans + "\\notes.txt", "x");
    b.file("C:\\Condor2\\FlightPlans\\Training\\Circuit.fpl", "fpl");
    std::vector<std::string> found = findFlightPlans(i.p.host(), i.session);
    std::sort(found.begin(), found.begin() + 2); // the file system's order within a folder
    EXPECT_EQ(found, (std::vector<std::string>{kPlans + "\\Cups\\2026\\Round 1.FPL", kPlans + "\\Race.fpl",
                                               "C:\\Condor2\\FlightPlans\\Training\\Circuit.fpl"}));
    std::vector<std::vector<std::string>> rows = flightPlanRows(i.p.host(), i.session, i.ui);
    std::sort(rows.begin(), rows.end());
    EXPECT_EQ(rows, (std::vector<std::vector<std::string>>{
                        {"C:\\Condor2\\FlightPlans\\Training\\Circuit.fpl", "", "", "not a flight plan"},
                        {kPlans + "\\Cups\\2026\\Round 1.FPL", "Provence", "ASK21", "landscape missing"},
                        {kPlans + "\\Race.fpl", "AA3", "ASK21", "ready"}}));
}

// Plans on one landscape verify it once: the second takes the first one's fault count.
TEST(FlightPlan, PlansOnOneLandscapeVerifyItOnce) {
    Installation i;
    i.p.build().file(kPlans + "\\One.fpl", planText("AA3", "ASK21"));
    i.p.build().file(kPlans + "\\Two.fpl", planText("aa3", "LS8"));
    LookCountingHost counting(i.p.host());
    VerifiedLandscapes verified;
    LinesReport report;
    const FlightPlanCheck one =
        checkFlightPlan(counting, i.session, report, i.ui, kPlans + "\\One.fpl", &verified);
    const FlightPlanCheck two =
        checkFlightPlan(counting, i.session, report, i.ui, kPlans + "\\Two.fpl", &verified);
    EXPECT_EQ(one.faults, 0);
    EXPECT_EQ(two.faults, 0);
    EXPECT_EQ(verified, (VerifiedLandscapes{{"AA3", 0}}));
    // the landscapes' folder is listed for each plan, the landscape's own folders once
    EXPECT_EQ(counting.listings["c:\\condor2\\landscapes"], 2);
    EXPECT_EQ(counting.listings["c:\\condor2\\landscapes\\aa3\\textures"], 1) << counting.listedTwice();
}
