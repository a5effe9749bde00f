// Condor 3 beside Condor 2 and alone: every command shows the installation asked for, its
// landscapes are judged by Condor 3's rules, and a plan is checked against the generation it was
// made for.
#include "cli/Cli.h"
#include "host/text/PeVersion.h"
#include "host/text/Text.h"
#include "host/wine/WinePrefixHost.h"
#include "landscapes/Dds.h"
#include "tests/support/CliRun.h"
#include "tests/support/SmallInstallation.h"
#include "tests/support/TestPrefix.h"
#include "tools/demo/DemoPrefix.h"
#include "tools/demo/RealFiles.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>

using namespace voltisk;
using namespace voltisk::testing;

namespace {

// A prefix made by the demo's generator, with a host on it: the demo's Condor 3 installation
// alone, or with the demo's Condor 2 beside it.
struct GeneratedPrefix {
    enum class Kind { Both, Condor3Alone };
    explicit GeneratedPrefix(Kind kind) {
        const std::filesystem::path root = dir.path() / "prefix";
        if (kind == Kind::Both) buildDemoPrefix(root, "pilot");
        if (kind == Kind::Condor3Alone) buildCondor3DemoPrefix(root, "pilot");
        WinePrefixHost::Options options;
        options.prefix = root.string();
        options.userName = "pilot";
        options.dataHome = (dir.path() / "data").string();
        // A fixed time keeps whatever a command takes from the clock the same on each run.
        options.clock = [] { return DateTime{2026, 12, 15, 13, 45, 10}; };
        // A default answer replaces the network, so the results do not depend on a server being
        // reachable.
        options.http = [](std::string_view) { return HttpAnswer{}; };
        host = std::make_unique<WinePrefixHost>(options);
    }
    // Asks the host for the place on disk, so that a test reaches a Windows path through the same
    // drive mapping as the commands it runs.
    std::filesystem::path native(const std::string& windowsPath) const {
        return host->toNativePath(windowsPath);
    }
    void file(const std::string& windowsPath, const std::string& bytes) const {
        std::filesystem::create_directories(native(windowsPath).parent_path());
        std::ofstream(native(windowsPath), std::ios::binary) << bytes;
    }
    // Must stay declared before the host: members are destroyed in reverse order, so the host goes
    // before the directory it works on.
    TempDir dir;
    std::unique_ptr<WinePrefixHost> host;
};
using Kind = GeneratedPrefix::Kind;

} // namespace

// Without --sim the command settles on Condor 2 when both are installed. With --sim 3 the same
// fields describe Condor 3, while the JSON list of installations still names both.
TEST(Condor3, InfoShowsTheGenerationAskedForAndListsBoth) {
    GeneratedPrefix both(Kind::Both);
    const Outcome condor2 = runOn(*both.host, {"--lang", "EN", "info"});
    ASSERT_EQ(condor2.status, 0) << condor2.err;
    EXPECT_TRUE(condor2.has("InstallDir\tC:\\Condor2\n")) << "Condor 2 first, where it is installed";
    EXPECT_TRUE(condor2.has("Simulator\tCondor 2\n"));
    // One string holds both lines, so their order and adjacency are checked along with their text.
    EXPECT_TRUE(condor2.has("Installation\tCondor 2 — C:\\Condor2\nInstallation\tCondor 3 — D:\\Condor3\n"));

    // The expected text is the same for both languages: field names, yes and the dashes for
    // unknown values must not be translated in this output.
    for (const char* lang : {"EN", "FR"}) {
        SCOPED_TRACE(lang);
        const Outcome condor3 = runOn(*both.host, {"--lang", lang, "--sim", "3", "info"});
        ASSERT_EQ(condor3.status, 0) << condor3.err;
        EXPECT_TRUE(condor3.has("InstallDir\tD:\\Condor3\nInstallDirValid\tyes\n")) << condor3.out;
        // The program is on D: while the user's folder is on C:, so a user folder worked out from
        // the installation's drive would fail here.
        EXPECT_TRUE(condor3.has("UserDir\tC:\\users\\pilot\\Documents\\Condor3\nUserDirValid\tyes\n"));
        // what no public source says of its registry stays unknown; the program says its version
        EXPECT_TRUE(condor3.has("Language\t---\nPilot\t---\nVersion\t3.1.0.0\nHangarVersion\t---\n"))
            << condor3.out;
        EXPECT_TRUE(condor3.has("IconLink\tD:\\Condor3\\Condor.exe\nIconLinkValid\tyes\n"));
        EXPECT_TRUE(condor3.has("Simulator\tCondor 3\n"));
    }
    const Outcome json = runOn(*both.host, {"--json", "--sim", "3", "info"});
    const auto document = nlohmann::json::parse(json.out);
    EXPECT_EQ(document["Simulator"], "Condor 3");
    // Comparing the whole array fixes the order of the installations and fails on an extra entry
    // or an extra key.
    EXPECT_EQ(document["Installations"],
              nlohmann::json::parse(R"([{"simulator": "Condor 2", "installDir": "C:\\Condor2"},
                                        {"simulator": "Condor 3", "installDir": "D:\\Condor3"}])"));
}

// With Condor 2 absent, the default moves to Condor 3 without --sim. Asking for the absent
// generation has to fail; falling back to the installed one would show the user the wrong
// simulator.
TEST(Condor3, AloneItIsTheOneShownAndCondor2IsNotThere) {
    GeneratedPrefix alone(Kind::Condor3Alone);
    const Outcome info = runOn(*alone.host, {"--lang", "EN", "info"});
    ASSERT_EQ(info.status, 0) << info.err;
    EXPECT_TRUE(info.has("InstallDir\tC:\\Condor3\n")) << info.out;
    EXPECT_TRUE(info.has("Installation\tCondor 3 — C:\\Condor3\n"));
    // The dash belongs to the Installation lines, so this looks for a listed Condor 2 and not for
    // a mere mention of the name.
    EXPECT_FALSE(info.has("Condor 2 —"));
    const Outcome asked = runOn(*alone.host, {"--lang", "EN", "--sim", "2", "info"});
    EXPECT_EQ(asked.status, 1);
    EXPECT_EQ(asked.err,
              "voltisk-cli: no Condor 2 installation here (no key HKEY_CURRENT_USER\\Software\\Condor2)\n");
    // Status 2 marks a generation the option does not accept, as against status 1 above for a
    // known generation that is not installed.
    EXPECT_EQ(runOn(*alone.host, {"--sim", "4", "info"}).status, 2);
}

TEST(Condor3, InventoriesAreOfItsFolders) {
    GeneratedPrefix alone(Kind::Condor3Alone);
    const Outcome planes = runOn(*alone.host, {"--lang", "EN", "planes"});
    ASSERT_EQ(planes.status, 0) << planes.err;
    // each folder of Planes with its description; no type or class is guessed
    EXPECT_TRUE(planes.has("ASK21\t---\t---\t---\tPresent\t---\t")) << planes.out;
    EXPECT_TRUE(planes.has("JS3-18\t---\t---\t---\tPresent\t---\t"));
    EXPECT_FALSE(planes.has("Blanik")) << "no row of Condor 2's table";
    const Outcome directories = runOn(*alone.host, {"--lang", "EN", "directories"});
    ASSERT_EQ(directories.status, 0) << directories.err;
    // The closing tab of a row ends its last number, so a count of 1 cannot be matched by 12. The
    // 2 for Planes and for Landscapes agrees with the two planes and the two landscapes looked for
    // in this test. For Turnpoints just the extension is checked, not the counts.
    for (const char* row :
         {"FlightPlans\t.fpl\t0\t1\t", "Pilots\tfolders\t0\t1\t", "Planes\tfolders\t2\t0\t",
          "Landscapes\tfolders\t2\t0\t", "RaceResults\t.csv, .fpl\t0\t2\t", "Turnpoints\t.cup\t"})
        EXPECT_TRUE(directories.has(row)) << row << " in\n" << directories.out;
    const Outcome landscapes = runOn(*alone.host, {"--lang", "EN", "landscapes"});
    EXPECT_TRUE(landscapes.has("Brandenburg\t1.0\t")) << landscapes.out;
    EXPECT_TRUE(landscapes.has("Kalmit\t1.0\t"));
}

TEST(Condor3, ItsRegistryBranchesAreExported) {
    GeneratedPrefix alone(Kind::Condor3Alone);
    std::filesystem::create_directories(alone.native("C:\\export"));
    const Outcome exported =
        runOn(*alone.host, {"--lang", "EN", "export-registry", "C:\\export", "--no-suffix"});
    EXPECT_EQ(exported.status, 0) << exported.err;
    // The uneven spaces after Key and before C: in these three messages are part of the expected
    // output, so tidying them here alone makes the test fail. The three file names must also
    // differ by more than case, or one export would replace another on Windows.
    EXPECT_TRUE(exported.has("Key  HKEY_CLASSES_ROOT\\Cndr3 saved in C:\\export\\cndr3R.reg"))
        << exported.out;
    EXPECT_TRUE(exported.has("Key HKEY_CURRENT_USER\\Software\\Condor3 saved in  C:\\export\\Condor3.reg"));
    EXPECT_TRUE(
        exported.has("Key HKEY_LOCAL_MACHINE\\SOFTWARE\\Classes\\cndr3 saved in C:\\export\\Cndr3.reg"));
    // regedit's own form: UTF-16 with its mark
    const std::string file = textFileToUtf8(readNative(alone.native("C:\\export\\Condor3.reg")));
    // The search works on the converted text: in UTF-16 each of these characters takes two bytes,
    // so the key would not be found in the raw file.
    EXPECT_NE(file.find("[HKEY_CURRENT_USER\\Software\\Condor3]"), std::string::npos);
}

// Each way a Condor 3 landscape falls short, and a complete one, at every level.
TEST(Condor3, LandscapesAreJudgedByItsRules) {
    struct Case {
        const char* what;
        // Spoils a complete landscape whose Windows path is the second argument. It works on files
        // already written, so it has to run after the landscape is built.
        std::function<void(PrefixBuilder&, const std::string& dir)> damage;
        // The exit status: 0 when the landscape can be used, even with remarks, and 3 when
        // something in it is an error.
        int status;
        std::vector<std::string> lines; // the report says each
    };
    const std::vector<Case> cases = {
        {"complete", [](PrefixBuilder&, const std::string&) {}, 0, {"   + Textures found : 4 / 4 : OK"}},
        {"a texture missing",
         [](PrefixBuilder& b, const std::string& d) {
             // A missing texture is a remark and not an error as long as empty.dds is there to
             // replace it, hence status 0 with 3 of 4 found.
             std::filesystem::remove(b.native(d + "\\Textures\\t001000.dds"));
         },
         0,
         {"   * Textures found : 3 / 4  ==> empty.dds will be used for 1 missing textures"}},
        {"two-digit names, as older tools write them",
         [](PrefixBuilder& b, const std::string& d) {
             // The same tile goes from three digits per coordinate to two, 001001 to 0101. Both
             // spellings have to count as that tile, otherwise the totals would drop to 3 / 4.
             std::filesystem::rename(b.native(d + "\\Textures\\t001001.dds"),
                                     b.native(d + "\\Textures\\t0101.dds"));
             std::filesystem::rename(b.native(d + "\\ForestMaps\\001001.for"),
                                     b.native(d + "\\ForestMaps\\0101.for"));
         },
         0,
         {"   + Textures found : 4 / 4 : OK", "   + ForestMaps found : 4 / 4 : OK"}},
        {"empty.dds missing",
         [](PrefixBuilder& b, const std::string& d) {
             // All four textures are still present here, so the error shows that empty.dds is
             // required in its own right and not just when a tile lacks its texture.
             std::filesystem::remove(b.native(d + "\\Textures\\empty.dds"));
         },
         3,
         {"   - File Textures\\empty.dds missing: the simulator needs it"}},
        {"the thermal map missing",
         [](PrefixBuilder& b, const std::string& d) { std::filesystem::remove(b.native(d + "\\Test3.tm3")); },
         3,
         {"   - File Test3.tm3 missing", "   - Several basic files are missing"}},
        {"a height map missing",
         [](PrefixBuilder& b, const std::string& d) {
             // Unlike a texture, a height map has no file to replace it, so one missing map is
             // enough for status 3.
             std::filesystem::remove(b.native(d + "\\HeightMaps\\h000001.tr3"));
         },
         3,
         {"   - HeightMaps found : 3 / 4  ==> KO"}},
        {"a texture in DXT5",
         [](PrefixBuilder& b, const std::string& d) {
             // The reported 176 bytes are the 128 of the header and three levels, 4, 2 and 1
             // pixels wide, of one 16-byte block each. The size is right for DXT5, so the format
             // alone causes the refusal.
             b.file(d + "\\Textures\\t000001.dds", condor3Texture(4, "DXT5"));
         },
         3,
         {"   - File Test3\\Textures\\t000001.dds refused by the simulator: DXT5, which the simulator "
          "refuses (DXT1 "
          "or DXT3) (176 bytes)",
          "   - Textures: 1 damaged file"}},
        {"a texture cut short",
         [](PrefixBuilder& b, const std::string& d) {
             // A whole 4 x 4 DXT1 file has 128 + 3 x 8 = 152 bytes. Cutting at 140 leaves the
             // header intact, so the file is refused for its size and not as unreadable.
             b.file(d + "\\Textures\\t000001.dds", condor3Texture(4).substr(0, 140));
         },
         3,
         {"   - File Test3\\Textures\\t000001.dds refused by the simulator: expected size 152 bytes (140 "
          "bytes)"}},
    };
    // Each case gets a prefix of its own, so one case's damage cannot reach the next. The order
    // inside matters: the landscape is written, then damaged, then verified. A rename before the
    // tiles exist would throw.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TestPrefix p;
        p.build().standardWindows("0409");
        buildCondor3Installation(p.build(), "C:\\Condor3", "pilot");
        const std::string dir = "C:\\Condor3\\Landscapes\\Test3";
        // An image of 128 x 128 makes a landscape of 2 x 2 tiles, which is where the 4 in the
        // expected totals comes from.
        condor3Landscape(p.build(), "C:\\Condor3\\Landscapes", "Test3", 128, 128, {"Alpha"});
        c.damage(p.build(), dir);
        const Outcome r = runOn(p.host(), {"--lang", "EN", "verify", "--level", "3", "--content", "Test3"});
        EXPECT_EQ(r.status, c.status) << r.out << r.err;
        // The added line end makes the match reach the end of the report's line, so a message with
        // something more after the expected text does not pass.
        for (const std::string& line : c.lines)
            EXPECT_TRUE(r.has(line + "\n")) << line << " in\n" << r.out;
        // what no public source gives a rule for is said to be unchecked, never judged
        EXPECT_TRUE(r.has(
            "   * Autogen, World\\Objects and HeightMaps\\22.5m not checked: their rules are not known\n"));
        // A status of 0 goes with a report free of error lines, which are the ones marked with a
        // minus. The line break in front ties the mark to the start of a line.
        if (c.status == 0) {
            EXPECT_EQ(r.out.find("\n   - "), std::string::npos) << r.out;
        }
    }
}

// The generation comes from the version written in the plan, not from the installation shown by
// default: 3100 is read as 3.1.0 and looked for among the installations.
TEST(Condor3, APlanIsCheckedAgainstTheGenerationItWasMadeFor) {
    const std::string plan = "C:\\users\\pilot\\Documents\\Condor3\\FlightPlans\\Brandenburg 18m.fpl";
    GeneratedPrefix both(Kind::Both);
    // Condor 2 is the one shown; the plan says 3100, and Condor 3 is installed beside it
    const Outcome checked = runOn(*both.host, {"--lang", "EN", "flightplan", plan});
    EXPECT_EQ(checked.status, 0) << checked.out << checked.err;
    EXPECT_TRUE(checked.has("   * Checked against the installation of Condor 3: D:\\Condor3\n"))
        << checked.out;
    EXPECT_TRUE(checked.has("   + Plan's simulator version: 3.1.0 (3100), installed: 3.1.0.0\n"))
        << checked.out;
    EXPECT_TRUE(checked.has("   + Ready to fly\n"));
    const Outcome json = runOn(*both.host, {"--json", "flightplan", plan});
    const auto documents = nlohmann::json::parse(json.out);
    // The JSON answer is an array with an object per plan, so a single plan is still read at index
    // 0.
    EXPECT_EQ(documents[0]["checkedAgainst"], "Condor 3");
    EXPECT_EQ(documents[0]["simulator"]["installed"], "3.1.0.0");

    // where Condor 3 is not installed, the same plan cannot be flown
    TestPrefix condor2;
    buildSmallInstallation(condor2.build());
    PlanFile alien;
    alien.version = "3100";
    alien.landscape = "AA3";
    // The plan is put at the same Windows path as before, so the different outcome comes from the
    // installations present and not from where the file lies.
    condor2.build().file(plan, flightPlanFile(alien));
    const Outcome refused = runOn(condor2.host(), {"--lang", "EN", "flightplan", plan});
    EXPECT_EQ(refused.status, 3);
    EXPECT_TRUE(refused.has("Plan made for Condor 3 (3.1.0): it cannot be flown in Condor 2")) << refused.out;

    // Condor 3 shown: its own plans, its race and its pilot's retained plan
    const Outcome plans = runOn(*both.host, {"--lang", "EN", "--sim", "3", "flightplans"});
    EXPECT_TRUE(plans.has("Brandenburg 18m.fpl")) << plans.out;
    EXPECT_TRUE(plans.has("Race 812345678 on 2026.11.03.fpl"));
    EXPECT_TRUE(plans.has("Flightplan.fpl"));
    // The list takes the status of its worst plan: the Brandenburg plan alone gave 0 above, yet
    // one plan on a damaged landscape turns the whole list to 3.
    EXPECT_EQ(plans.status, 3) << "the race is on Kalmit, which is damaged";
}

// The version resource of a program as the linkers write it, and what is no such program.
TEST(PeVersion, ReadsTheFixedFileVersion) {
    // Four different numbers, so that two parts read in the wrong order would show.
    const std::string program = windowsProgram(3, 1, 4, 15);
    // Reading takes two steps: the headers tell where the resource section lies, then the version
    // is looked for in that section's bytes alone.
    const auto section = peResourceSection(program);
    ASSERT_TRUE(section);
    const std::string bytes = program.substr(static_cast<size_t>(section->fileOffset), section->size);
    // The section's virtual address is needed because resource entries give the place of their
    // data as an address in the loaded image; subtracting it gives the offset within these bytes.
    EXPECT_EQ(peFileVersion(bytes, section->virtualAddress), "3.1.4.15");
    EXPECT_FALSE(peResourceSection(windowsProgram(3, 1, 0, 0, false))) << "no resources";
    EXPECT_FALSE(peResourceSection("MZ")) << "no PE header";
    EXPECT_FALSE(peResourceSection(std::string(4096, 'x')));
    // every cut of the file is either read whole or refused, never past its end
    for (size_t cut = 0; cut < program.size(); cut += 7) {
        const std::string start = program.substr(0, cut);
        const auto part = peResourceSection(start);
        // An offset equal to the length is let through because substr then returns an empty
        // string; a larger one would make it throw.
        if (!part || part->fileOffset > start.size()) continue;
        const auto version =
            peFileVersion(start.substr(static_cast<size_t>(part->fileOffset)), part->virtualAddress);
        // A cut program may yield no version at all, but a version that does come back has to be
        // the full, correct one.
        if (version) {
            EXPECT_EQ(*version, "3.1.4.15") << cut;
        }
    }
}

TEST(Condor3Texture, TheSimulatorsRulesForItsTiles) {
    using Why = TextureRefusal::Why;
    struct Case {
        const char* what;
        std::string file;
        // Empty when the simulator accepts the file.
        std::optional<Why> refused;
    };
    const std::string dxt1 = condor3Texture(16);
    std::string tall = dxt1;
    // Byte 12 is the low byte of the height, after the magic, the header size and the flags. The
    // file keeps its length, which no longer fits 16 x 32, so the shape has to be judged before
    // the size to give NotSquare.
    tall[12] = 32; // height 32, width 16
    std::string partial = dxt1;
    // Byte 28 is the low byte of the mipmap count. A 16-pixel tile has the levels 16, 8, 4, 2 and
    // 1; with 3 declared, the unchanged length is too long as well, so the chain too must be
    // judged before the size.
    partial[28] = 3; // 3 of its 5 levels
    // The length has to match exactly, and one byte too many is refused like one too few. This is
    // stricter than the general tile check, which accepts a texture longer than its header says.
    const std::vector<Case> cases = {
        {"DXT1, whole", dxt1, std::nullopt},
        {"DXT3, whole", condor3Texture(16, "DXT3"), std::nullopt},
        {"empty.dds as shipped", condor3EmptyTexture(), std::nullopt},
        {"DXT5", condor3Texture(16, "DXT5"), Why::Dxt5},
        {"not square", tall, Why::NotSquare},
        {"a part of the chain", partial, Why::PartialMipChain},
        {"a byte short", dxt1.substr(0, dxt1.size() - 1), Why::WrongSize},
        {"a byte over", dxt1 + "x", Why::WrongSize},
        {"no DDS", "not a texture", Why::Unreadable},
    };
    for (const Case& c : cases) {
        // The rule gets the header and the file's full length, not the pixels. For a file shorter
        // than a header, substr hands over what there is.
        const auto refusal = condor3TextureRefusal(c.file.substr(0, kDdsHeaderBytes), c.file.size());
        EXPECT_EQ(refusal ? std::optional<Why>(refusal->why) : std::nullopt, c.refused) << c.what;
    }
    // The levels hold 4096 + 1024 + 256 + 64 + 16 + 4 + 1 + 1 + 1 = 5463 blocks of 16 bytes, which
    // makes 87408.
    EXPECT_EQ(condor3EmptyTexture().size(), 128u + 87408u) << "256 x 256 DXT3, 9 levels";
}

// Every command, in both languages, on Condor 3 asked for beside Condor 2 and on Condor 3 alone:
// it runs to its end and shows Condor 3's installation, never a path of Condor 2's.
TEST(Condor3, EveryCommandShowsTheInstallationAsked) {
    for (const Kind kind : {Kind::Both, Kind::Condor3Alone}) {
        // The runs of one kind share this prefix, so the second language exports into a folder the
        // first has already used.
        GeneratedPrefix prefix(kind);
        std::filesystem::create_directories(prefix.native("C:\\export"));
        const std::string install = kind == Kind::Both ? "D:\\Condor3" : "C:\\Condor3";
        // The first word is the command's name, which the messages and the last check below rely
        // on; its options follow it.
        const std::vector<std::vector<std::string>> commands = {
            {"info"},
            {"directories"},
            {"planes"},
            {"landscapes"},
            {"disks"},
            {"verify", "--level", "3", "--all"},
            {"manifest", "Brandenburg"},
            {"flightplans"},
            {"flightplan", "C:\\users\\pilot\\Documents\\Condor3\\Pilots\\Lefèvre_Ann\\Flightplan.fpl"},
            {"export-registry", "C:\\export"},
        };
        for (const char* lang : {"EN", "FR"})
            for (const auto& command : commands) {
                std::vector<std::string> args = {"--lang", lang};
                // Alone, Condor 3 has to be chosen without being asked for, so the option is left
                // out there.
                if (kind == Kind::Both) args.insert(args.end(), {"--sim", "3"});
                args.insert(args.end(), command.begin(), command.end());
                const std::string what =
                    std::string(lang) + " " + command[0] + (kind == Kind::Both ? ", both" : ", alone");
                const Outcome r = runOn(*prefix.host, args);
                // Status 3 is accepted because the demo holds a damaged landscape: reporting it is
                // a completed run, while 1 and 2 mean that the command was refused.
                EXPECT_TRUE(r.status == 0 || r.status == 3) << what << "\n" << r.err;
                // but the list of the installations found, which names both
                std::string shown;
                std::istringstream lines(r.out);
                for (std::string line; std::getline(lines, line);)
                    if (line.rfind("Installation\t", 0) != 0) shown += line + "\n";
                // Written without a space, as in paths and registry keys, so the displayed name
                // Condor 2 does not trip this check.
                EXPECT_EQ(shown.find("Condor2"), std::string::npos) << what << "\n" << r.out;
                // Just these commands are required to name a folder or key of Condor 3; the others
                // are checked for the absence of Condor 2's.
                if (command[0] == "info" || command[0] == "verify" || command[0] == "flightplan" ||
                    command[0] == "export-registry") {
                    EXPECT_TRUE(r.has(install) || r.has("Condor3")) << what << "\n" << r.out;
                }
            }
    }
}
