// Whether a flight plan can be flown here: the plan's file read as the simulator's planner writes
// it, and its landscape, airfields, glider, skin and simulator version against a small
// installation.
#include "app/flightplans/FlightPlan.h"
#include "app/flightplans/SimulatorRelease.h"
#include "host/ForwardingHost.h"
#include "host/text/Text.h"
#include "tests/support/LookCount.h"
#include "tests/support/PathRecordingHost.h"
#include "tests/support/ShownRows.h"
#include "tests/support/TestPrefix.h"
#include "tools/demo/RealFiles.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

using namespace voltisk;
using namespace voltisk::testing;

namespace {

// Both paths have to agree with the UserDir and InstallDir that Installation puts in its session,
// or the plans and the landscape would be written where the checks do not look.
const std::string kPlans = "C:\\users\\pilot\\Documents\\Condor\\FlightPlans";
const std::string kLandscape = "C:\\Condor2\\Landscapes\\AA3";

// A plan as the planner saves it (tools/demo/RealFiles.h: the version as its code, CRLF lines,
// names in the Windows code page), taking off from and landing at the airfield North.
std::string planText(const std::string& landscape, const std::string& glider,
                     const std::string& skin = "Default", const std::string& version = "2200") {
    // North is both the first and the last turn point, so a plan from here gives two airfield
    // findings, for points 0 and 2. Middle is not flagged as an airfield and gives none.
    PlanFile plan;
    plan.version = version;
    plan.landscape = landscape;
    plan.turnPoints = {{"North", true}, {"Middle"}, {"North", true}};
    plan.glider = glider;
    plan.skin = skin;
    return flightPlanFile(plan);
}

// The same with these turn points (name, airfield or not).
std::string planWith(std::vector<PlanTurnPoint> points, int count = -1) {
    // A count of -1 announces as many turn points as are given. Version, glider and skin stay at
    // PlanFile's own defaults, so the tests that expect no shortfall rely on those defaults
    // suiting the Installation below.
    PlanFile plan;
    plan.landscape = "AA3";
    plan.turnPoints = std::move(points);
    plan.count = count;
    return flightPlanFile(plan);
}

// An installation with one complete landscape (AA3 at version 1.0, listed at 1.0 by the
// reference list, with the airports North and South), the glider ASK21 with the skin Blue, and
// the simulator at 2.2.0.
struct Installation {
    TestPrefix p;
    Session session;
    RecordingInteraction ui;

    // Each Installation is ready for a plan on AA3 with the glider ASK21. A test takes one thing
    // away or changes one session field, so the shortfall it sees comes from that change.
    Installation() {
        auto& b = p.build();
        b.standardWindows("040C");
        // The landscape writer knows nothing of the prefix: it hands each folder and file to these
        // two callbacks, which put them there.
        writeTileLandscape({[&](const std::string& d) { b.dir(d); },
                            [&](const std::string& f, const std::string& bytes) { b.file(f, bytes); }},
                           "C:\\Condor2", "AA3", 2, 0);
        b.file("C:\\Condor2\\Planes\\ASK21\\ASK21.txt", "x");
        b.file("C:\\Condor2\\Planes\\ASK21\\Skins\\Blue.dds", "x");
        b.file("C:\\Secret\\Secret.ini", "[General]\r\nVersion=9\r\n"); // outside the installation
        session.InstallDir = "C:\\Condor2";
        session.UserDir = "C:\\users\\pilot\\Documents\\Condor";
        // The language is set by hand, so the reports are in English although the prefix is given
        // a French install language. Tests of the French text change this field before the check.
        session.UiLanguage = "EN";
        session.SimVersion = "2.2.0";
        // AA3 is listed second, so a lookup that took the first entry would compare with 3.0 and
        // report another version.
        session.AllScenesRef = {{"Other", "3.0"}, {"AA3", "1.0"}};
    }
    // AA3's airports, with both object files unless named in `incomplete` (its "O" missing)
    void airports(const std::vector<std::string>& names, const std::vector<std::string>& incomplete = {}) {
        // Replaces the airport file with one that names just these airports. The object files of
        // North and South stay on the disk, and the cases that expect no shortfall show that such
        // leftovers are no fault.
        p.build().file(kLandscape + "\\AA3.apt", airportFile(names));
        for (const std::string& name : names) {
            // The "G" object is written for each airport, so an incomplete one lacks exactly one
            // of its two files.
            p.build().file(kLandscape + "\\Airports\\" + name + "G.c3d", "g");
            if (std::find(incomplete.begin(), incomplete.end(), name) == incomplete.end())
                p.build().file(kLandscape + "\\Airports\\" + name + "O.c3d", "o");
        }
    }
    // Writes the bytes as task.fpl, over the plan of an earlier call, and checks that file. A test
    // can call it repeatedly on one installation after changing the session. Passing a host in
    // `through` lets it observe the calls the check makes; that host has to wrap this prefix's
    // own, where the file is written.
    FlightPlanCheck check(const std::string& bytes, Host* through = nullptr) {
        p.build().file(kPlans + "\\task.fpl", bytes);
        LinesReport report;
        FlightPlanCheck result =
            checkFlightPlan(through ? *through : p.host(), session, report, ui, kPlans + "\\task.fpl");
        EXPECT_EQ(report.lines, result.lines) << "what the check keeps is what it wrote";
        return result;
    }
};

// Compares whole lines, marker and indentation included, so a finding that turns from "+" into "*"
// no longer matches.
bool has(const std::vector<std::string>& lines, const std::string& line) {
    return std::find(lines.begin(), lines.end(), line) != lines.end();
}

// Used for failure messages, to show the full report when an expected line is not in it.
std::string joined(const std::vector<std::string>& lines) {
    std::string text;
    for (const auto& l : lines)
        text += l + "\n";
    return text;
}

} // namespace

// Readiness, one shortfall at a time, with the line that says it.
TEST(FlightPlan, WhatStandsBetweenAPlanAndTheFlight) {
    // A line starts with "+" for what is in order, "-" for a shortfall and "*" for what could not
    // be compared. A starred line does not keep a plan from being ready: without a reference list
    // the version is not compared, and the shortfalls stay empty.
    struct Case {
        const char* what;
        std::string plan;
        // Changes the installation after it is built and before the plan is checked. Left empty
        // when the plan's own text makes the case.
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
        {"a landscape the reference list does not know",
         planText("AA3", "ASK21"),
         [](Installation& i) {
             // A list that does not name AA3 differs from an empty list: both leave the plan
             // ready, but each has its own line.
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
             // The installed landscape is 1.0, so a listed 1.1 makes the difference. This is a
             // shortfall even though the landscape itself is complete.
             i.session.AllScenesRef = {{"AA3", "1.1"}};
         },
         {Shortfall::OtherVersion},
         "   - Aerhub repository version: 1.1, installed: 1.0"},
        {"a damaged landscape",
         planText("AA3", "ASK21"),
         [](Installation& i) {
             // Removes one of the landscape's four textures, hence "1 of 4 missing". The folder is
             // still there, so the landscape counts as installed and the minimum check finds the
             // gap.
             std::filesystem::remove(i.p.build().native(kLandscape + "\\Textures\\t0101.dds"));
         },
         {Shortfall::LandscapeFaults},
         "   - Minimum check: 1 fault: Textures: 1 of 4 missing"},
        {"a landscape without its .cup, which the simulator refuses",
         planText("AA3", "ASK21"),
         [](Installation& i) { std::filesystem::remove(i.p.build().native(kLandscape + "\\AA3.cup")); },
         {Shortfall::LandscapeFaults},
         "   - Minimum check: 1 fault: AA3.cup missing"},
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
        {"two shortfalls",
         planText("Provence", "LS8"),
         {},
         {Shortfall::LandscapeMissing, Shortfall::GliderMissing},
         "   - Not ready: landscape missing, glider missing"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Built anew for each case, since the changes delete files and replace the reference list.
        Installation i;
        // Calling an empty std::function throws, so the cases without a change are passed over.
        if (c.change) c.change(i);
        const FlightPlanCheck check = i.check(c.plan);
        // The order counts too: a missing landscape comes before a missing glider, as the verdict
        // line names them.
        EXPECT_EQ(check.shortfalls, c.shortfalls) << joined(check.lines);
        EXPECT_EQ(check.ready(), c.shortfalls.empty());
        EXPECT_TRUE(has(check.lines, c.line)) << joined(check.lines);
    }
}

// The report in the verification's style, in French: the header in red, then the findings.
TEST(FlightPlan, TheReportInFrench) {
    Installation i;
    i.session.UiLanguage = "FR";
    // The plan has its own name instead of task.fpl because the report's header and its file line
    // both show it.
    i.p.build().file(kPlans + "\\Race.fpl", planText("AA3", "ASK21", "Red"));
    LinesReport report;
    const FlightPlanCheck check = checkFlightPlan(i.p.host(), i.session, report, i.ui, kPlans + "\\Race.fpl");
    // Asserted, because the lines below index the report and take a range from its third line on.
    ASSERT_GE(report.lines.size(), 3u);
    EXPECT_EQ(report.lines[0], std::string(44, '_'));
    // Only the start is compared: the text goes on after "du" with something the test does not
    // fix. rfind with position 0 returns 0 just when the line begins with the given text.
    EXPECT_EQ(report.lines[1].rfind("Plan de vol : Race.fpl du ", 0), 0u) << report.lines[1];
    EXPECT_EQ(report.redLines, (std::vector<size_t>{1})) << "the plan's name, as a landscape's";
    // The rest is compared as one list, so a line added, lost or moved fails the test. The order
    // is landscape, airfields, glider, skin, simulator version and verdict.
    EXPECT_EQ(
        std::vector<std::string>(report.lines.begin() + 2, report.lines.end()),
        (std::vector<std::string>{
            "Fichier : " + kPlans + "\\Race.fpl", "Tâche : AA3, 3 points : North, Middle, North",
            "   + Scène AA3 installée, version 1.0", "   + Version du référentiel Aerhub : 1.0, la même",
            "   + Vérification minimum : aucun défaut",
            "   + Aérodrome North (point 0, décollage) dans AA3.apt avec ses objets",
            "   + Aérodrome North (point 2, arrivée) dans AA3.apt avec ses objets",
            "   + Planeur ASK21 (Club) installé", "   - Livrée Red non installée",
            "   + Version du simulateur du plan : 2.2.0 (2200), installée : 2.2.0",
            "   - Pas prêt : livrée absente"}));
    EXPECT_EQ(check.skinInstalled, false);
}

// The simulator writes its release as a code of four digits, each one of its numbers; the
// registry and older tools write dotted text. Both compare in one scale.
TEST(FlightPlan, SimulatorReleasesReadInEitherForm) {
    struct Case {
        const char* text;
        // A code gives four numbers, dotted text as many as it has: "2200" is {2, 2, 0, 0} and
        // "2.2.0" is {2, 2, 0}.
        std::vector<long long> numbers;
        bool code;
        // The dotted form leaves out a fourth number that is zero: 2200 gives 2.2.0, but 2002
        // keeps its last digit and gives 2.0.0.2.
        const char* dotted;
        // What the report prints: for a code the dotted form with the code in brackets, for other
        // text the text as written, so "v2.2" keeps its v and "2.2.0 beta" its last word.
        const char* shown;
    };
    const Case cases[] = {
        {"2200", {2, 2, 0, 0}, true, "2.2.0", "2.2.0 (2200)"},
        {"2002", {2, 0, 0, 2}, true, "2.0.0.2", "2.0.0.2 (2002)"},
        {"1150", {1, 1, 5, 0}, true, "1.1.5", "1.1.5 (1150)"},
        {"3100", {3, 1, 0, 0}, true, "3.1.0", "3.1.0 (3100)"},
        {" 2200\r", {2, 2, 0, 0}, true, "2.2.0", "2.2.0 (2200)"},
        {"2.2.0", {2, 2, 0}, false, "2.2.0", "2.2.0"},
        {"2.10.1", {2, 10, 1}, false, "2.10.1", "2.10.1"},
        {"v2.2", {2, 2}, false, "2.2", "v2.2"},
        {"2.2.0 beta", {2, 2, 0}, false, "2.2.0", "2.2.0 beta"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        const auto release = readSimulatorRelease(c.text);
        // Asserted, because the release is dereferenced below.
        ASSERT_TRUE(release.has_value());
        EXPECT_EQ(release->numbers, c.numbers);
        EXPECT_EQ(release->fromCode, c.code);
        EXPECT_EQ(release->dotted(), c.dotted);
        EXPECT_EQ(release->shown(), c.shown);
    }
    // Digits without a dot are read only when there are four of them and they name a release: 22
    // and 22000 have the wrong length, and 0123, 4000 and 9999 begin with a digit that is refused.
    // Dotted text may not begin with its dot.
    for (const char* unknown : {"", "22", "22000", "beta", "2", "-2200", ".2.2", "9999", "0123", "4000"})
        EXPECT_FALSE(readSimulatorRelease(unknown).has_value()) << unknown;
    // Dereferences without looking, so it is for texts that the table above shows to be readable.
    auto release = [](const char* text) { return *readSimulatorRelease(text); };
    // Neither is later than the other, so the two are equal although one has four numbers and the
    // other three: a number that is not given counts as zero.
    EXPECT_FALSE(laterRelease(release("2200"), release("2.2.0")));
    EXPECT_FALSE(laterRelease(release("2.2.0"), release("2200")));
    EXPECT_TRUE(laterRelease(release("2201"), release("2.2.0")));
    // The parts compare as numbers. As text "2.10" would come before "2.9.9", since 1 sorts before
    // 9.
    EXPECT_TRUE(laterRelease(release("2.10"), release("2.9.9")));
    EXPECT_TRUE(laterRelease(release("2300"), release("2.2")));
}

// The plan's release against the installed one: the codes of public plan collections against
// an installed 2.2.0, and an installed version given as a code.
TEST(FlightPlan, ThePlansReleaseAgainstTheInstalledOne) {
    // A plan from the same or an earlier release of Condor 2 passes, and a later one is a
    // shortfall. The first number is treated apart: a Condor 3 plan is refused, while a Condor 1
    // plan gets a starred line and stays ready. An unreadable or missing version on either side is
    // reported without a shortfall.
    struct Case {
        const char* plan;
        const char* installed;
        std::vector<Shortfall> shortfalls;
        std::string line;
    };
    const Case cases[] = {
        {"2200", "2.2.0", {}, "   + Plan's simulator version: 2.2.0 (2200), installed: 2.2.0"},
        {"2002", "2.2.0", {}, "   + Plan's simulator version: 2.0.0.2 (2002), installed: 2.2.0"},
        {"2000", "2.2.0", {}, "   + Plan's simulator version: 2.0.0 (2000), installed: 2.2.0"},
        {"2.1.9", "2.2.0", {}, "   + Plan's simulator version: 2.1.9, installed: 2.2.0"},
        {"2.2.0", "2200", {}, "   + Plan's simulator version: 2.2.0, installed: 2.2.0 (2200)"},
        {"2200", "2200", {}, "   + Plan's simulator version: 2.2.0 (2200), installed: 2.2.0 (2200)"},
        {"2300",
         "2.2.0",
         {Shortfall::NewerSimulator},
         "   - Plan's simulator version: 2.3.0 (2300), installed: 2.2.0"},
        {"2.10.0",
         "2.2.0",
         {Shortfall::NewerSimulator},
         "   - Plan's simulator version: 2.10.0, installed: 2.2.0"},
        {"2201",
         "2200",
         {Shortfall::NewerSimulator},
         "   - Plan's simulator version: 2.2.0.1 (2201), installed: 2.2.0 (2200)"},
        {"1150", "2.2.0", {}, "   * Plan made for Condor 1 (1.1.5), installed: 2.2.0: versions not compared"},
        {"3100",
         "2.2.0",
         {Shortfall::OtherSimulator},
         "   - Plan made for Condor 3 (3.1.0): it cannot be flown in Condor 2"},
        {"3000",
         "2200",
         {Shortfall::OtherSimulator},
         "   - Plan made for Condor 3 (3.0.0): it cannot be flown in Condor 2"},
        {"2200", "", {}, "   * Plan's simulator version: 2.2.0 (2200), installed: unknown"},
        {"", "2.2.0", {}, "   * Simulator version not given by the plan, installed: 2.2.0"},
        {"22",
         "2.2.0",
         {},
         "   * Plan's simulator version: 22, of a form not known: not compared, installed: 2.2.0"},
        // a code that names no release is shown as written, not as "Condor 9 (9.9.9.9)"
        {"9999",
         "2.2.0",
         {},
         "   * Plan's simulator version: 9999, of a form not known: not compared, installed: 2.2.0"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.plan) + " against " + c.installed);
        Installation i;
        // Stands for the version read from the installation. It may be a code as well, and the
        // report then shows it with its brackets, as it does the plan's.
        i.session.SimVersion = c.installed;
        const FlightPlanCheck check = i.check(planText("AA3", "ASK21", "Default", c.plan));
        EXPECT_EQ(check.shortfalls, c.shortfalls) << joined(check.lines);
        EXPECT_TRUE(has(check.lines, c.line)) << joined(check.lines);
    }
    // The refusal of a Condor 3 plan once more, in French, where the sentence is worded
    // separately.
    Installation i;
    i.session.UiLanguage = "FR";
    EXPECT_TRUE(has(i.check(planText("AA3", "ASK21", "Default", "3100")).lines,
                    "   - Plan fait pour Condor 3 (3.1.0) : il ne peut pas être volé dans Condor 2"));
}

// Every turn point flagged as an airfield must be an airport of the landscape with its two
// objects; the newer simulator keeps 16 characters of a turn point's name.
TEST(FlightPlan, TheTasksAirfieldsAreAirportsOfTheLandscape) {
    struct Case {
        const char* what;
        // Position decides the words in the report: the first point is the take-off and the last
        // the finish. A point between them that is not flagged has no line of its own.
        std::vector<PlanTurnPoint> points;
        std::vector<Shortfall> shortfalls;
        std::vector<std::string> lines; // the airfield lines, in order
        bool notschIncomplete = false;  // Nötsch's "O" object missing
    };
    // The cut names are exactly 16 characters: "Fayence-Tourrett" is 7 + 1 + 8. At that length a
    // name may match an airport that begins with it; "Fayence", with 7, may not and is reported as
    // no airport. "Barcelonnette-Sa" begins two airports' names, so no choice is made between them
    // and no shortfall is given.
    const Case cases[] = {
        {"take-off and finish",
         {{"Lesce", true}, {"Radovljica"}, {"Saint-Crépin", true}},
         {},
         {"   + Airfield Lesce (turn point 0, take-off) in AA3.apt with its objects",
          "   + Airfield Saint-Crépin (turn point 2, finish) in AA3.apt with its objects"}},
        {"names compare without case, accents included",
         {{"SAINT-CRÉPIN", true}, {"lesce", true}},
         {},
         {"   + Airfield SAINT-CRÉPIN (turn point 0, take-off) in AA3.apt with its objects",
          "   + Airfield lesce (turn point 1, finish) in AA3.apt with its objects"}},
        {"a name cut to 16 characters",
         {{"Fayence-Tourrett", true}, {"Lesce", true}},
         {},
         {"   + Airfield Fayence-Tourrett (turn point 0, take-off): Fayence-Tourrettes cut to 16 characters, "
          "in "
          "AA3.apt with its objects",
          "   + Airfield Lesce (turn point 1, finish) in AA3.apt with its objects"}},
        {"16 characters that begin two airports' names",
         {{"Barcelonnette-Sa", true}, {"Lesce", true}},
         {},
         {"   * Airfield Barcelonnette-Sa (turn point 0, take-off) begins the names of 2 airports of AA3.apt "
          "(Barcelonnette-Saint-Pons, Barcelonnette-Sauze): not checked",
          "   + Airfield Lesce (turn point 1, finish) in AA3.apt with its objects"}},
        {"a shorter start of a name is no airport",
         {{"Fayence", true}, {"Lesce", true}},
         {Shortfall::AirportMissing},
         {"   - Airfield Fayence (turn point 0, take-off) is no airport of AA3.apt: the simulator stops with "
          "\"Airport is not installed\"",
          "   + Airfield Lesce (turn point 1, finish) in AA3.apt with its objects"}},
        {"an airfield the landscape does not have",
         {{"Gap-Tallard", true}, {"Lesce"}, {"Gap-Tallard", true}},
         {Shortfall::AirportMissing},
         {"   - Airfield Gap-Tallard (turn point 0, take-off) is no airport of AA3.apt: the simulator stops "
          "with \"Airport is not installed\"",
          "   - Airfield Gap-Tallard (turn point 2, finish) is no airport of AA3.apt: the simulator stops "
          "with \"Airport is not installed\""}},
        {"an airport without its objects",
         {{"Nötsch", true}, {"Lesce", true}},
         {Shortfall::LandscapeFaults, Shortfall::AirportIncomplete},
         {"   - Airfield Nötsch (turn point 0, take-off) in AA3.apt without NötschO.c3d",
          "   + Airfield Lesce (turn point 1, finish) in AA3.apt with its objects"},
         true},
        {"turn points that are no airfields are not looked up", {{"Gap-Tallard"}, {"Nowhere"}}, {}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Installation i;
        // The same six airports serve each case, so the two that begin with "Barcelonnette-Sa" are
        // there even when the plan does not name them.
        i.airports({"Lesce", "Saint-Crépin", "Fayence-Tourrettes", "Barcelonnette-Saint-Pons",
                    "Barcelonnette-Sauze", "Nötsch"},
                   c.notschIncomplete ? std::vector<std::string>{"Nötsch"} : std::vector<std::string>{});
        const FlightPlanCheck check = i.check(planWith(c.points));
        // An airport without its object counts twice: once as a fault of the landscape, found by
        // the minimum check, and once for the plan that uses it.
        EXPECT_EQ(check.shortfalls, c.shortfalls) << joined(check.lines);
        // Picks out the airfield findings so that they can be compared as a complete list. An
        // extra line, such as one for a turn point not flagged as an airfield, would then fail the
        // case.
        std::vector<std::string> airfieldLines;
        for (const std::string& line : check.lines)
            if (line.find("Airfield ") != std::string::npos) airfieldLines.push_back(line);
        EXPECT_EQ(airfieldLines, c.lines) << joined(check.lines);
    }
    {
        // as a French pilot writes it: "d'AA3.apt"
        Installation i;
        // French shortens "de" before a vowel, so the landscape's name changes the wording in
        // front of it.
        i.session.UiLanguage = "FR";
        i.airports({"Lesce"});
        EXPECT_TRUE(
            has(i.check(planWith({{"Gap-Tallard", true}, {"Lesce", true}})).lines,
                "   - Aérodrome Gap-Tallard (point 0, décollage) absent d'AA3.apt : le simulateur s'arrête "
                "sur \"Airport is not installed\""));
    }
    // what the simulator meets without an airport file at all
    Installation i;
    std::filesystem::remove(i.p.build().native(kLandscape + "\\AA3.apt"));
    // Only North is flagged, so one airfield is recorded although the task has two points.
    const FlightPlanCheck check = i.check(planWith({{"North", true}, {"South"}}));
    EXPECT_TRUE(has(check.lines, "   - Airfield North (turn point 0, take-off): AA3.apt missing"))
        << joined(check.lines);
    // The missing file is found by both checks: the landscape's own, which comes first, and the
    // search for the plan's airfield.
    EXPECT_EQ(check.shortfalls,
              (std::vector<Shortfall>{Shortfall::LandscapeFaults, Shortfall::AirportMissing}));
    // Asserted before the entry is indexed. Its `airport` stays empty because no airport of the
    // landscape was matched to the plan's name.
    ASSERT_EQ(check.airfields.size(), 1u);
    EXPECT_TRUE(check.airfields[0].airport.empty());
}

// The summary of the minimum check names what it found, and a check that could not run to its
// end says so instead of "no fault".
TEST(FlightPlan, TheMinimumCheckSaysWhatItFoundOrThatItCouldNotRun) {
    {
        Installation i;
        std::filesystem::remove(i.p.build().native(kLandscape + "\\AA3.cup"));
        // The plan uses North only, yet South's missing object is reported: the minimum check
        // covers the landscape whole, not just what the task needs.
        std::filesystem::remove(i.p.build().native(kLandscape + "\\Airports\\SouthO.c3d"));
        FlightPlanCheck check = i.check(planText("AA3", "ASK21"));
        EXPECT_TRUE(
            has(check.lines, "   - Minimum check: 2 faults: AA3.cup missing, airport South incomplete"))
            << joined(check.lines);
        // The faults are also kept as separate words, without the count and punctuation of the
        // summary line.
        EXPECT_EQ(check.faultWords,
                  (std::vector<std::string>{"AA3.cup missing", "airport South incomplete"}));
        // The same damaged installation is checked again with just the language changed. No
        // earlier findings are passed in, so the faults are worded anew in French.
        i.session.UiLanguage = "FR";
        check = i.check(planText("AA3", "ASK21"));
        EXPECT_TRUE(has(check.lines,
                        "   - Vérification minimum : 2 défauts : AA3.cup absent, aéroport South incomplet"))
            << joined(check.lines);
    }
    {
        // many faults: the first five named, the others counted
        Installation i;
        // Six files are removed in an order that differs from the report's, which lists them by
        // name: .cup, .fha, .obj, .tdm and .tha are shown, and .trn is the "1 more".
        for (const char* ext : {".cup", ".obj", ".tdm", ".tha", ".fha", ".trn"})
            std::filesystem::remove(i.p.build().native(kLandscape + "\\AA3" + ext));
        const FlightPlanCheck check = i.check(planText("AA3", "ASK21"));
        EXPECT_TRUE(has(check.lines,
                        "   - Minimum check: 6 faults: AA3.cup missing, AA3.fha missing, AA3.obj "
                        "missing, AA3.tdm missing, AA3.tha missing, and 1 more"))
            << joined(check.lines);
    }
    {
        // the airport file's working copy cannot be made: TEMP names a folder that is not there
        Installation i;
        // The landscape itself is intact here. The check copies the airport file into the TEMP
        // folder to read it, and that copy is what fails.
        i.p.build().setString(RegRoot::CurrentUser, "Environment", "TEMP", "C:\\gone");
        i.p.build().write();
        const FlightPlanCheck check = i.check(planText("AA3", "ASK21"));
        // A check that could not finish has a shortfall of its own, distinct from LandscapeFaults,
        // so the plan is not ready although no fault was found.
        EXPECT_EQ(check.shortfalls, std::vector<Shortfall>{Shortfall::LandscapeUnchecked})
            << joined(check.lines);
        EXPECT_FALSE(check.landscapeChecked);
        EXPECT_TRUE(has(check.lines, "   - Minimum check incomplete: airports not checked, working copy "
                                     "C:\\gone\\airportemp.apt not accessible"))
            << joined(check.lines);
        EXPECT_TRUE(has(check.lines,
                        "   * Airfield North (turn point 0, take-off) not checked: the airport file "
                        "could not be read"))
            << joined(check.lines);
        // No line may give the impression of success: neither the summary's "no fault" nor the
        // final verdict.
        for (const std::string& line : check.lines) {
            EXPECT_EQ(line.find("no fault"), std::string::npos) << line;
            EXPECT_EQ(line.find("Ready to fly"), std::string::npos) << line;
        }
    }
}

// Files that give no plan fall into separate kinds: empty, too large, not a flight plan and
// unreadable. Each has its own shortfall and explanation, and no landscape or glider finding is
// added to it.
TEST(FlightPlan, NotAPlanOrUnreadable) {
    struct Case {
        const char* what;
        std::string bytes;
        Shortfall shortfall;
        std::string line;
    };
    // Four of the cases share this line: what makes a plan is a landscape named inside [Task], not
    // the presence of other sections or of the key elsewhere.
    const std::string notAPlan =
        "   - This file is not a flight plan: no [Task] section naming its landscape (Landscape)";
    // The large file is 1048577 bytes, one above the bound of 1048576. The picture's text is given
    // its length of 16, because it holds zero bytes and would otherwise end at the first of them.
    const Case cases[] = {
        {"a download that needed a login", "", Shortfall::EmptyFile,
         "   - Empty file: often a download that needed a login to the plan's site"},
        {"larger than any plan", std::string((1 << 20) + 1, ' '), Shortfall::TooLarge,
         "   - File too large for a flight plan: over 1048576 bytes"},
        {"no [Task] section", "[Version]\r\nCondor version=2200\r\n[Plane]\r\nName=ASK21\r\n",
         Shortfall::NotAFlightPlan, notAPlan},
        {"a task without its landscape", "[Task]\r\nCount=0\r\n[Plane]\r\nName=ASK21\r\n",
         Shortfall::NotAFlightPlan, notAPlan},
        {"the landscape in another section", "[Plane]\r\nLandscape=AA3\r\n", Shortfall::NotAFlightPlan,
         notAPlan},
        {"a picture", std::string("\x89PNG\r\n\x1a\n\0\0\0\rIHDR", 16), Shortfall::NotAFlightPlan, notAPlan},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Installation i;
        const FlightPlanCheck check = i.check(c.bytes);
        EXPECT_FALSE(check.plan.has_value());
        // Exactly one shortfall: once the file is refused, nothing else is held against it.
        EXPECT_EQ(check.shortfalls, std::vector<Shortfall>{c.shortfall});
        EXPECT_TRUE(has(check.lines, c.line)) << joined(check.lines);
        // its verdict, as every plan's
        EXPECT_EQ(check.lines.back().rfind("   - Not ready: ", 0), 0u) << joined(check.lines);
    }
    // a plan just below the bound is still read as one
    Installation i;
    // 1043576 spaces follow the plan, which leaves 5000 bytes for its own text below the bound.
    // The padding must not disturb the reading either, as the plan is still ready.
    EXPECT_TRUE(i.check(planText("AA3", "ASK21") + std::string((1 << 20) - 5000, ' ')).ready());
    LinesReport report;
    // The file was never written. The report object is used again by the next check, so the
    // assertions read the lines kept in each result.
    const FlightPlanCheck gone = checkFlightPlan(i.p.host(), i.session, report, i.ui, kPlans + "\\gone.fpl");
    EXPECT_EQ(gone.shortfalls, std::vector<Shortfall>{Shortfall::Unreadable});
    EXPECT_TRUE(has(gone.lines, "   - File not found"));
    // a file that says it is empty and never ends is too large, not unreadable nor empty
    std::filesystem::create_symlink("/proc/self/pagemap", i.p.build().native(kPlans + "\\endless.fpl"));
    // The size the file gives cannot be relied on here, so the bound has to hold for the bytes
    // actually read; otherwise the reading would go on without an end in sight.
    const FlightPlanCheck endless =
        checkFlightPlan(i.p.host(), i.session, report, i.ui, kPlans + "\\endless.fpl");
    EXPECT_EQ(endless.shortfalls, std::vector<Shortfall>{Shortfall::TooLarge}) << joined(endless.lines);
}

// A Linux folder may hold a plan whose name has a TAB or a line break: it is read like any other.
TEST(FlightPlan, ANameWithControlCharactersIsReadLikeAnyOther) {
    // Held as std::string because the name is joined to the folder's path below.
    for (const std::string name : {"Tab\there.fpl", "Line\nbreak.fpl", "Return\r.fpl"}) {
        SCOPED_TRACE(name);
        Installation i;
        i.p.build().file(kPlans + "\\" + name, planText("AA3", "ASK21"));
        LinesReport report;
        const FlightPlanCheck check =
            checkFlightPlan(i.p.host(), i.session, report, i.ui, kPlans + "\\" + name);
        EXPECT_TRUE(check.ready()) << joined(check.lines);
        // Opening a plan by its path and finding it in a listing are separate ways to reach it.
        // The name has to come through the listing unchanged, with its control character, or the
        // path found could not be opened.
        std::vector<std::string> found;
        for (const FoundPlan& plan : findFlightPlans(i.p.host(), i.session))
            found.push_back(plan.path);
        EXPECT_EQ(found, std::vector<std::string>{kPlans + "\\" + name});
    }
}

// A task holds the turn points its Count announces; fewer is said, not listed with empty names.
TEST(FlightPlan, TheTurnPointsATaskAnnounces) {
    struct Case {
        const char* what;
        std::string bytes;
        std::vector<std::string> names;
        // Only a task with fewer names than its Count is short. One with more is cut to the Count
        // without a shortfall.
        std::vector<Shortfall> shortfalls;
        std::string line;
    };
    // With a Count of 3 and names for 0 and 2, both names are kept and the task is one short.
    // Without a Count the reading stops at the first gap, so TPName3 is left out when TPName2 is
    // not there. A key with an empty value still counts as given: TPName0 then gives a point with
    // an empty name.
    const Case cases[] = {
        {"as many as announced",
         planWith({{"North", true}, {"Middle"}, {"South", true}}),
         {"North", "Middle", "South"},
         {},
         "Task: AA3, 3 points: North, Middle, South"},
        {"fewer than announced",
         planWith({{"North", true}, {"Middle"}, {"South", true}}, 5),
         {"North", "Middle", "South"},
         {Shortfall::TurnPointsMissing},
         "   - 5 turn points announced, 3 given"},
        {"more than announced: those counted",
         planWith({{"North", true}, {"Middle"}, {"South", true}}, 2),
         {"North", "Middle"},
         {},
         "Task: AA3, 2 points: North, Middle"},
        {"a gap in the indices",
         "[Task]\r\nLandscape=AA3\r\nCount=3\r\nTPName0=North\r\nTPName2=South\r\n[Plane]\r\nName=ASK21\r\n",
         {"North", "South"},
         {Shortfall::TurnPointsMissing},
         "   - 3 turn points announced, 2 given"},
        {"no count: as long as they are named",
         "[Task]\r\nLandscape = AA3 "
         "\r\nTPName0=North\r\nTPName1=South\r\nTPName3=Lost\r\n[Plane]\r\nName=ASK21\r\n",
         {"North", "South"},
         {},
         "Task: AA3, 2 points: North, South"},
        {"a name may be empty",
         "[Task]\r\nLandscape=AA3\r\nCount=2\r\nTPName0=\r\nTPName1=South\r\n[Plane]\r\nName=ASK21\r\n",
         {"", "South"},
         {},
         "Task: AA3, 2 points: , South"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Installation i;
        const FlightPlanCheck check = i.check(c.bytes);
        // Asserted, because the turn points are read through the optional plan. A task short of
        // points is still a plan.
        ASSERT_TRUE(check.plan.has_value());
        EXPECT_EQ(check.plan->turnPointNames(), c.names);
        EXPECT_EQ(check.shortfalls, c.shortfalls) << joined(check.lines);
        EXPECT_TRUE(has(check.lines, c.line)) << joined(check.lines);
    }
}

// A name from the plan is looked up among the folder's entries; one that would lead elsewhere
// is refused, and nothing outside the installation is asked for.
TEST(FlightPlan, ANameThatLeadsElsewhereIsRefusedUnopened) {
    // "AA3." and "AA3*" lead nowhere else but are refused too: Windows drops a dot at the end of a
    // name, so the first would open AA3, and the star is a wildcard that would match it.
    for (const std::string name :
         {"..\\..\\Secret", "C:\\Secret", "..", "AA3\\..\\..\\..\\Secret", "AA3.", "AA3*"}) {
        SCOPED_TRACE(name);
        Installation i;
        // Passes the check's calls on to the real host and keeps the paths they ask for, so the
        // test can tell a refusal made beforehand from a lookup that merely failed.
        PathRecordingHost recording(i.p.host());
        const FlightPlanCheck check = i.check(planText(name, "ASK21"), &recording);
        // The glider is a good one, so the refused landscape is the only shortfall.
        EXPECT_EQ(check.shortfalls, std::vector<Shortfall>{Shortfall::LandscapeRefused})
            << joined(check.lines);
        EXPECT_TRUE(has(check.lines, "   - Landscape name refused: \"" + name + "\" is not a folder name"));
        EXPECT_FALSE(check.landscapeInstalled);
        // The refusal line quotes the name, but no path given to the host may contain it. The
        // folder C:\Secret does exist in the prefix, so a lookup that followed the name would find
        // something.
        for (const std::string& path : recording.paths) {
            EXPECT_EQ(path.find("Secret"), std::string::npos) << path;
            EXPECT_EQ(path.find(".."), std::string::npos) << path;
        }
    }
    // the glider's and the skin's names likewise
    Installation i;
    // One recorder serves both checks below, so the loop at the end covers the paths of the two.
    PathRecordingHost recording(i.p.host());
    FlightPlanCheck check = i.check(planText("AA3", "..\\..\\..\\Secret"), &recording);
    EXPECT_EQ(check.shortfalls, std::vector<Shortfall>{Shortfall::GliderRefused});
    check = i.check(planText("AA3", "ASK21", "..\\..\\..\\..\\Secret\\Secret"), &recording);
    // A skin's name has no refusal of its own: it matches no skin of the glider and is reported as
    // missing, still without a path built from it.
    EXPECT_EQ(check.shortfalls, std::vector<Shortfall>{Shortfall::SkinMissing});
    for (const std::string& path : recording.paths)
        EXPECT_EQ(path.find("Secret"), std::string::npos) << path;
}

// The plan's text in the encodings pilots' files come in, keys in any case and order.
TEST(FlightPlan, ReadInItsEncodings) {
    // These cases go to the parser alone, with no installation, so a glider or landscape that is
    // not installed makes no difference.
    struct Case {
        const char* what;
        std::string bytes;
        std::string landscape;
        std::vector<std::string> turnPoints;
        // Empty when the plan has no [Plane] section, which does not keep it from being read.
        std::string glider;
    };
    // Bytes that are not valid UTF-8 are read in the Windows code page: E9 is é, 80 is € and 9C is
    // œ. Byte 81 has no character there and becomes the replacement character U+FFFD. The UTF-16
    // text is given its length, 22 units or 44 bytes, because of its zero bytes. A Landscape key
    // in a section other than [Task] does not override the task's.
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
         "[Task]\r\nLandscape=AA3\r\nCount=3\r\nTPName0=Tolmin (\xE9glise)\r\nTPName1=\x80 "
         "\x9C\r\nTPName2=a\x81z\r\n",
         "AA3",
         {"Tolmin (église)", "€ œ", "a\xEF\xBF\xBDz"},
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
        {"a Condor 1 plan, beginning with empty lines as the planner's samples do",
         "\r\n\r\n\r\n\r\n" + planText("Provence-Oisans2", "ASG29", "Default", "1150"),
         "Provence-Oisans2",
         {"North", "Middle", "North"},
         "ASG29"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const auto plan = parseFlightPlan(c.bytes);
        ASSERT_TRUE(plan.has_value());
        EXPECT_EQ(plan->landscape, c.landscape);
        EXPECT_EQ(plan->turnPointNames(), c.turnPoints);
        EXPECT_EQ(plan->glider, c.glider);
        // Whatever the encoding of the file, the names leave the parser as valid UTF-8, the
        // undefined byte's included.
        for (const std::string& name : plan->turnPointNames())
            EXPECT_TRUE(isValidUtf8(name)) << name;
    }
    // the airfield flags travel with their turn points
    const auto plan = parseFlightPlan(planWith({{"North", true}, {"Middle"}, {"South", true}}));
    ASSERT_TRUE(plan.has_value());
    // planWith was given no count, so it announces the three points it writes.
    EXPECT_EQ(plan->announcedTurnPoints, 3);
    ASSERT_EQ(plan->turnPoints.size(), 3u);
    EXPECT_TRUE(plan->turnPoints[0].airport);
    EXPECT_FALSE(plan->turnPoints[1].airport);
    EXPECT_TRUE(plan->turnPoints[2].airport);
    // the accented turn point reaches the report as UTF-8
    Installation i;
    // The same accented name, now through the whole check: it is decoded before it reaches the
    // report. The plan has no [Version] section, and its one point is not flagged as an airfield,
    // so neither stands in the way of being ready.
    const FlightPlanCheck check = i.check(
        "[Task]\r\nLandscape=AA3\r\nCount=1\r\nTPName0=Tolmin (\xE9glise)\r\n[Plane]\r\nName=ASK21\r\n");
    EXPECT_TRUE(has(check.lines, "Task: AA3, 1 points: Tolmin (église)")) << joined(check.lines);
    EXPECT_TRUE(check.ready()) << joined(check.lines);
}

TEST(FlightPlan, PlainNames) {
    // A plain name is a single folder or file name. Spaces inside it, accents and a dot at its
    // start or in its middle are allowed.
    for (const char* good : {"AA3", "Slovenia 3", "Saint-Rémy", ".hidden", "a.b"})
        EXPECT_TRUE(isPlainName(good)) << good;
    // Refused are the empty name, the two names for the current and the parent folder, anything
    // with a separator, a drive colon or a wildcard, the other characters Windows reserves,
    // control characters, and a dot or space at the end.
    for (const char* bad : {"", ".", "..", "..\\AA3", "a/b", "C:AA3", "C:\\AA3", "AA3 ", "AA3.", "AA*", "A?",
                            "a\"b", "a<b", "a|b", "a\tb"})
        EXPECT_FALSE(isPlainName(bad)) << bad;
}

// The plans the simulator loads itself (the pilots' retained plans, the last pilot's first),
// the user's and the installation's FlightPlans folders with their sub-folders (those whose
// names begin with a dot left out), and the race plans.
TEST(FlightPlan, ThePlansAreFoundWhereTheSimulatorKeepsThem) {
    Installation i;
    // The registry gives the pilot as first name and last name, while the folder is Lefèvre_Ann,
    // last name first. The search has to turn one into the other.
    i.session.LastPlayer = "Ann Lefèvre";
    auto& b = i.p.build();
    const std::string user = "C:\\users\\pilot\\Documents\\Condor";
    b.file(kPlans + "\\Race.fpl", planText("AA3", "ASK21"));
    // Two folders deep and with its extension in capitals; it must be found all the same.
    b.file(kPlans + "\\Cups\\2026\\Round 1.FPL", planText("Provence", "ASK21"));
    b.file(kPlans + "\\.old\\Stale.fpl", planText("AA3", "ASK21"));
    b.file(kPlans + "\\notes.txt", "x");
    b.file("C:\\Condor2\\FlightPlans\\Training\\Circuit.fpl", planText("AA3", "ASK21"));
    b.file(user + "\\Pilots\\Dupré_Zoé\\Flightplan.fpl", planText("AA3", "LS8"));
    b.file(user + "\\Pilots\\Lefèvre_Ann\\FLIGHTPLAN.FPL", planText("AA3", "ASK21"));
    b.file(user + "\\Pilots\\Lefèvre_Ann\\Other.fpl", planText("AA3", "ASK21")); // not the retained one
    b.file("C:\\Condor2\\Pilots\\Old_Pilot\\Flightplan.fpl", planText("AA3", "ASK21"));
    b.file(user + "\\RaceResults\\Race 729773665 on 2026.06.10.fpl", planText("AA3", "ASK21"));
    b.file(user + "\\RaceResults\\Race 729773665 on 2026.06.10.csv", "pos;name\r\n");
    const std::vector<FoundPlan> found = findFlightPlans(i.p.host(), i.session);
    // Path and kind are listed together, because the kind depends on the folder where a plan was
    // found. Only the order of the groups is fixed, so the pairs at 1 and 2 and at 3 and 4 are
    // sorted before the comparison.
    std::vector<std::pair<std::string, PlanKind>> listed;
    for (const FoundPlan& plan : found)
        listed.emplace_back(plan.path, plan.kind);
    // within a folder the file system's order
    std::sort(listed.begin() + 1, listed.begin() + 3);
    std::sort(listed.begin() + 3, listed.begin() + 5);
    // The whole list is compared, so the plan in .old, notes.txt, Other.fpl and the .csv result
    // must each be absent.
    EXPECT_EQ(listed, (std::vector<std::pair<std::string, PlanKind>>{
                          {user + "\\Pilots\\Lefèvre_Ann\\FLIGHTPLAN.FPL", PlanKind::LastPilot},
                          {"C:\\Condor2\\Pilots\\Old_Pilot\\Flightplan.fpl", PlanKind::Pilot},
                          {user + "\\Pilots\\Dupré_Zoé\\Flightplan.fpl", PlanKind::Pilot},
                          {kPlans + "\\Cups\\2026\\Round 1.FPL", PlanKind::Saved},
                          {kPlans + "\\Race.fpl", PlanKind::Saved},
                          {"C:\\Condor2\\FlightPlans\\Training\\Circuit.fpl", PlanKind::Saved},
                          {user + "\\RaceResults\\Race 729773665 on 2026.06.10.fpl", PlanKind::Race}}));
    EXPECT_EQ(lastPilotPlans(i.p.host(), i.session),
              std::vector<std::string>{user + "\\Pilots\\Lefèvre_Ann\\FLIGHTPLAN.FPL"});

    // the last pilot named as the folder is, or not known at all
    i.session.LastPlayer = "lefèvre_ann";
    // The folder's own form, last name first with the underscore, is accepted too and compared
    // without case.
    EXPECT_EQ(lastPilotPlans(i.p.host(), i.session).size(), 1u);
    // The whole name has to match: a first name alone, or one with a word too many, finds no
    // folder.
    for (const char* unknown : {"", "Ann", "Ann Lefèvre Junior"}) {
        i.session.LastPlayer = unknown;
        EXPECT_TRUE(lastPilotPlans(i.p.host(), i.session).empty()) << unknown;
        // The search still runs without a known last pilot; it just marks no plan as that pilot's.
        for (const FoundPlan& plan : findFlightPlans(i.p.host(), i.session))
            EXPECT_NE(plan.kind, PlanKind::LastPilot) << unknown << ": " << plan.path;
    }

    // Set back to the known pilot, since the loop above ended with a name that matches no folder
    // and the first row depends on it.
    i.session.LastPlayer = "Ann Lefèvre";
    const std::vector<CheckedPlan> checked = checkFoundFlightPlans(i.p.host(), i.session, i.ui);
    // Asserted, because the rows below are taken by position: one checked plan for each plan
    // found.
    ASSERT_EQ(checked.size(), found.size());
    const std::vector<Cells> rows = shownRows(planColumns(), checked, CellForm{i.session.french()});
    EXPECT_EQ(rows[0], (Cells{user + "\\Pilots\\Lefèvre_Ann\\FLIGHTPLAN.FPL", "AA3", "ASK21", "ready",
                              "last pilot's retained plan"}));
    // Rows and checked plans share their index. The plan is searched for by its name because these
    // lists were not sorted and its place among the saved plans is not fixed.
    for (size_t k = 0; k < checked.size(); ++k) {
        if (checked[k].found.path.find("Round 1") != std::string::npos) {
            EXPECT_EQ(rows[k][3], "landscape missing");
        }
    }
}

// Plans on one landscape verify it once: the second takes the first one's findings.
TEST(FlightPlan, PlansOnOneLandscapeVerifyItOnce) {
    Installation i;
    // Gives the landscape a fault that both plans must report. If the second took over nothing
    // from the first, its list of faults would be empty.
    std::filesystem::remove(i.p.build().native(kLandscape + "\\AA3.cup"));
    i.p.build().file(kPlans + "\\One.fpl", planText("AA3", "ASK21"));
    // Written in lower case, so the findings have to be recognised by the folder that was found
    // and not by the plan's spelling. Its glider is not installed, which has no bearing on the
    // landscape.
    i.p.build().file(kPlans + "\\Two.fpl", planText("aa3", "LS8"));
    LookCountingHost counting(i.p.host());
    // Belongs to the caller and is passed to both checks. The first fills it and the second reads
    // it; a check without it verifies the landscape itself.
    VerifiedLandscapes verified;
    LinesReport report;
    const FlightPlanCheck one =
        checkFlightPlan(counting, i.session, report, i.ui, kPlans + "\\One.fpl", &verified);
    const FlightPlanCheck two =
        checkFlightPlan(counting, i.session, report, i.ui, kPlans + "\\Two.fpl", &verified);
    EXPECT_EQ(one.faultWords, std::vector<std::string>{"AA3.cup missing"});
    EXPECT_EQ(two.faultWords, one.faultWords);
    // The second plan has its take-off and finish at North. Both can be looked up although the
    // airport file is not read for it again.
    EXPECT_EQ(two.airfields.size(), 2u) << "the airports the first verification read";
    // One entry, in the spelling of the folder on the disk.
    EXPECT_EQ(verified.folders(), std::vector<std::string>{"AA3"});
    // the landscapes' folder is listed for each plan, the landscape's own folders once
    EXPECT_EQ(counting.listings["c:\\condor2\\landscapes"], 2);
    // The counts are kept under lower-case paths, so the key is written that way. Without the
    // shared findings the count would be 2, once for each plan.
    EXPECT_EQ(counting.listings["c:\\condor2\\landscapes\\aa3\\textures"], 1) << counting.listedTwice();
}
