// The summary for a forum post: what it names is what the verification and the plan check say,
// it stays within twenty lines whatever the installation, and it holds no account name.
#include "app/summary/ForumSummary.h"
#include "host/text/Text.h"
#include "host/wine/WinePrefixHost.h"
#include "tests/support/CliRun.h"
#include "tests/support/GeneratedPrefix.h"
#include "tests/support/TestPrefix.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

using namespace voltisk;
using namespace voltisk::testing;
namespace fs = std::filesystem;

namespace {

// An account name found nowhere else in the demo: a summary that shows it gives the account away.
constexpr const char* kAccount = "ymoreau";

// The demo's prefixes made for that account.
struct Prefix : GeneratedPrefix {
    explicit Prefix(Kind kind) : GeneratedPrefix(kind, kAccount) {}
};
using Kind = GeneratedPrefix::Kind;

// Splits on line feeds. A closing line feed adds no entry, so "a\nb\n" gives 2 and the size is the
// number of lines a reader sees; an empty text gives none.
std::vector<std::string> lines(const std::string& text) {
    std::vector<std::string> out;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);)
        out.push_back(line);
    return out;
}

// The landscapes an English verification report finds at fault, in its order: those whose
// section holds a bad finding.
std::vector<std::string> atFault(const std::string& report) {
    std::vector<std::string> names;
    std::string current;
    // Set once the section has given its name, so a landscape with several bad findings is listed
    // once.
    bool counted = false;
    for (const std::string& line : lines(report)) {
        if (line.starts_with("Selected Scenery : ")) {
            // The header "Selected Scenery : " is 19 characters long, and the name is what follows
            // it.
            current = line.substr(19);
            counted = false;
        } else if (!current.empty() && !counted && line.starts_with("   - ")) {
            // The match is on exactly three spaces, a dash and a space. Detail lines such as "
            // -- File ..." do not match, nor does "    - 2 Textures in excess" with its four
            // spaces, so those alone put no landscape at fault here.
            names.push_back(current);
            counted = true;
        }
    }
    return names;
}

// Whether jq reads the document and finds `filter` true.
bool jqHolds(const std::string& document, const std::string& filter) {
    TempDir dir;
    const fs::path file = dir.path() / "summary.json";
    // The stream is a temporary: it is flushed and closed at the end of this statement, before jq
    // opens the file.
    std::ofstream(file, std::ios::binary) << document;
    // -e makes jq's exit status follow the result: 0 unless the last value is false or null. The
    // filter stands between single quotes for the shell, so it must hold none itself.
    const std::string command = "jq -e '" + filter + "' '" + file.string() + "' >/dev/null";
    return std::system(command.c_str()) == 0;
}

} // namespace

// No fault is written out by hand: the same prefix is asked for the verification, the plans' list
// and the summary in both forms, and the summary must agree with the other two.
TEST(Summary, NamesWhatTheVerificationAndThePlanCheckFind) {
    struct Case {
        const char* what;
        Kind kind;
        std::vector<std::string> simulator;
    } cases[] = {
        {"Condor 2 beside Condor 3", Kind::Both, {}},
        {"Condor 3 beside Condor 2", Kind::Both, {"--sim", "3"}},
        {"Condor 3 alone", Kind::Condor3Alone, {}},
        {"corner cases", Kind::Edges, {}},
    };
    for (const Case& c : cases) {
        Prefix prefix(c.kind);
        for (const bool content : {false, true}) {
            SCOPED_TRACE(std::string(c.what) + (content ? ", with content checks" : ""));
            auto args = [&](std::vector<std::string> command) {
                std::vector<std::string> all = c.simulator;
                all.insert(all.end(), command.begin(), command.end());
                return all;
            };
            const std::vector<std::string> contents =
                content ? std::vector<std::string>{"--content"} : std::vector<std::string>{};
            // Adds --content after the command and the simulator before it. The four runs share
            // these options, as a summary made with content checks can only be compared with a
            // verification that made them too.
            auto with = [&](std::vector<std::string> command) {
                command.insert(command.end(), contents.begin(), contents.end());
                return args(command);
            };
            // English is needed here, since atFault looks for the English section header.
            std::vector<std::string> verifyArgs = with({"--lang", "EN", "verify", "--level", "2"});
            verifyArgs.push_back("--all");
            const Outcome verify = runOn(*prefix.host, verifyArgs);
            const Outcome plans = runOn(*prefix.host, with({"--json", "flightplans"}));
            const Outcome text = runOn(*prefix.host, with({"--lang", "EN", "summary"}));
            const Outcome json = runOn(*prefix.host, with({"--json", "summary"}));
            // 0 and 3 are both answers (nothing wrong, something wrong). With another status the
            // command did not do its work, and its output is not worth parsing.
            ASSERT_TRUE(text.status == 0 || text.status == 3) << text.err;
            EXPECT_EQ(json.status, text.status);
            EXPECT_TRUE(jqHolds(json.out, ".lines | length <= 20")) << json.out;
            const auto document = nlohmann::json::parse(json.out);

            // the landscapes at fault: those the verification finds, by name and in its order
            std::vector<std::string> named;
            for (const auto& fault : document["faults"])
                named.push_back(fault["landscape"]);
            EXPECT_EQ(named, atFault(verify.out)) << verify.out;
            for (const std::string& name : named)
                EXPECT_NE(text.out.find("- " + name + ": "), std::string::npos) << text.out;

            // the last pilot's retained plan: the verdict of the plans' list
            const auto list = nlohmann::json::parse(plans.out);
            // Points into list, which must stay alive and unchanged while it is used. It stays
            // null when the list has no such plan, and the summary must then say that none was
            // found.
            const nlohmann::json* retained = nullptr;
            for (const auto& plan : list)
                if (plan.contains("kind") && plan["kind"] == "lastPilot") retained = &plan;
            const auto& summed = document["lastPilotPlan"];
            // Ends the test if the two disagree, so the plan's fields are compared below only when
            // both sides have one.
            ASSERT_EQ(summed["found"].get<bool>(), retained != nullptr) << plans.out;
            if (retained) {
                EXPECT_EQ(summed["ready"], (*retained)["ready"]);
                EXPECT_EQ(summed["shortfalls"], (*retained)["shortfalls"]);
            }

            // exit 3 exactly when something is wrong
            const bool wrong = !named.empty() || !document["installDir"]["found"].get<bool>() ||
                               !document["userDir"]["found"].get<bool>() ||
                               (retained && !(*retained)["ready"].get<bool>());
            // A pilot with no retained plan is not an error; a retained plan that is not ready is.
            EXPECT_EQ(text.status, wrong ? 3 : 0);

            // nothing that gives the account away, in either form
            for (const std::string* out : {&text.out, &json.out})
                EXPECT_EQ(foldCase(*out).find(kAccount), std::string::npos) << *out;
            EXPECT_LE(lines(text.out).size(), kMostSummaryLines) << text.out;
            // The absence of the name would also hold for a summary that left the folder out; this
            // asks for the path to be there, shortened.
            EXPECT_TRUE(text.has("%USERPROFILE%\\Documents\\")) << "the user folder, from the profile on";
        }
    }
}

TEST(Summary, ACleanInstallationExitsZeroAndSaysItInBothLanguages) {
    Prefix prefix(Kind::Both);
    // the demo's one landscape at fault, taken away
    fs::remove_all(prefix.host->toNativePath("C:\\Condor2\\Landscapes\\Slovenia3"));
    const Outcome en = runOn(*prefix.host, {"--lang", "EN", "summary"});
    EXPECT_EQ(en.status, 0) << en.out;
    // The line ends right after the parenthesis. With faults it would end in a colon and a list
    // would follow, as in the test of a hundred landscapes.
    EXPECT_TRUE(en.has("Landscapes: 2, none at fault (Standard check, tiles' contents not read)\n"))
        << en.out;
    EXPECT_TRUE(en.has("The last pilot's retained plan: landscape AA3, ready to fly\n"));
    EXPECT_TRUE(en.has("Condor 2 installation folder: C:\\Condor2 (found)\n"));
    EXPECT_TRUE(en.has("Condor 3 3.1.0.0 installed in D:\\Condor3\n"))
        << "both generations, each with its release";
    EXPECT_TRUE(en.has("Free space: C: ")) << en.out;
    const Outcome fr = runOn(*prefix.host, {"--lang", "FR", "summary"});
    EXPECT_EQ(fr.status, 0);
    EXPECT_TRUE(fr.has("Scènes : 2, aucune en défaut (vérification standard, contenu des tuiles non lu)\n"))
        << fr.out;
    EXPECT_TRUE(fr.has("Plan retenu du dernier pilote : scène AA3, prêt à voler\n"));
    EXPECT_EQ(lines(fr.out).size(), lines(en.out).size()) << "the same lines in either language";
}

// A hundred landscapes at fault: the first five are named, the others counted, and the summary
// keeps within twenty lines.
TEST(Summary, AHundredLandscapesAtFaultKeepWithinTwentyLines) {
    TestPrefix p(kAccount);
    auto& b = p.build();
    b.standardWindows();
    b.setString(RegRoot::CurrentUser, "Software\\Condor2", "InstallDir", "C:\\Condor2");
    b.file("C:\\users\\" + std::string(kAccount) + "\\Documents\\Condor\\Pilots\\.keep", "");
    std::vector<std::string> names;
    for (int n = 0; n < 100; ++n) {
        char name[8];
        // Zeros in front make the order by name the order by number, L002 before L010, so names[k]
        // below is the fault expected at place k.
        std::snprintf(name, sizeof name, "L%03d", n);
        names.push_back(name);
        // an ".ini" alone: every other base file missing
        b.file("C:\\Condor2\\Landscapes\\" + names.back() + "\\" + names.back() + ".ini",
               "[General]\nVersion=1.0\n");
    }
    const Outcome r = runOn(p.host(), {"--lang", "EN", "summary"});
    EXPECT_EQ(r.status, 3) << r.err;
    const std::vector<std::string> shown = lines(r.out);
    EXPECT_LE(shown.size(), kMostSummaryLines) << r.out;
    const auto first = std::find(shown.begin(), shown.end(),
                                 "Landscapes: 100, 100 at fault (Standard check, tiles' contents not read):");
    ASSERT_NE(first, shown.end()) << r.out;
    for (size_t k = 0; k < kNamedFaults; ++k) {
        // Checked before the line is read, since a summary cut short would put the iterator past
        // the end.
        ASSERT_LT(static_cast<size_t>(first - shown.begin()) + 1 + k, shown.size());
        EXPECT_TRUE(first[1 + static_cast<ptrdiff_t>(k)].starts_with("- " + names[k] + ": ")) << r.out;
    }
    // The named faults take places 1 to 5 after the header, so the count of the rest stands at
    // place 6: 100 - 5 = 95.
    EXPECT_EQ(first[1 + kNamedFaults], "- and 95 more") << r.out;
    EXPECT_EQ(foldCase(r.out).find(kAccount), std::string::npos) << r.out;
}

// What fromUserProfile must keep to: letter case does not matter; the profile matches only up to
// the end of a folder name, so ymoreau2 stays whole under the profile ymoreau; it is also found
// inside a sentence; and an empty profile changes nothing.
TEST(Summary, PathsInsideTheProfileAreWrittenFromItsVariable) {
    struct Case {
        std::string path, profile, shown;
    } cases[] = {
        {"C:\\users\\ymoreau\\Documents\\Condor", "C:\\users\\ymoreau", "%USERPROFILE%\\Documents\\Condor"},
        {"c:\\USERS\\YMoreau\\Documents", "C:\\users\\ymoreau", "%USERPROFILE%\\Documents"},
        {"C:\\users\\ymoreau", "C:\\users\\ymoreau", "%USERPROFILE%"},
        {"C:\\users\\ymoreau2\\Documents", "C:\\users\\ymoreau", "C:\\users\\ymoreau2\\Documents"},
        {"User folder: C:\\users\\Zoé\\Documents (found)", "C:\\users\\Zoé",
         "User folder: %USERPROFILE%\\Documents (found)"},
        {"D:\\Condor3", "C:\\users\\ymoreau", "D:\\Condor3"},
        {"C:\\users\\ymoreau\\Documents", "", "C:\\users\\ymoreau\\Documents"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(fromUserProfile(c.path, c.profile), c.shown) << c.path;
}
