// Condor 3 beside Condor 2 and alone: every command shows the installation asked for, its
// landscapes are judged by Condor 3's rules, and a plan is checked against the generation it was
// made for.
#include "cli/Cli.h"
#include "host/text/PeVersion.h"
#include "host/text/Text.h"
#include "host/wine/WinePrefixHost.h"
#include "landscapes/Dds.h"
#include "landscapes/Verification.h"
#include "tests/support/CliRun.h"
#include "tests/support/GeneratedPrefix.h"
#include "tests/support/SmallInstallation.h"
#include "tests/support/TestPrefix.h"
#include "tools/demo/DemoPrefix.h"
#include "tools/demo/RealFiles.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <sstream>

using namespace voltisk;
using namespace voltisk::testing;

namespace {

using Kind = GeneratedPrefix::Kind;

} // namespace

// Both generations live in one generated prefix, Condor 2 on C: and Condor 3 on D:, so a command
// that mixed up the two would show the wrong drive letter. The first run gives no --sim and must
// fall on Condor 2.
TEST(Condor3, InfoShowsTheGenerationAskedForAndListsBoth) {
    GeneratedPrefix both(Kind::Both);
    const Outcome condor2 = runOn(*both.host, {"--lang", "EN", "info"});
    // The assertion ends the test on a failed run, with the error text shown, so that the checks
    // below don't report a string of missing rows that all have the same cause.
    ASSERT_EQ(condor2.status, 0) << condor2.err;
    EXPECT_TRUE(condor2.has("InstallDir\tC:\\Condor2\n")) << "Condor 2 first, where it is installed";
    EXPECT_TRUE(condor2.has("Simulator\tCondor 2\n"));
    // One needle spans both rows with the line break between them, so it checks their order and
    // that nothing stands in between, as well as their presence.
    EXPECT_TRUE(condor2.has("Installation\tCondor 2 — C:\\Condor2\nInstallation\tCondor 3 — D:\\Condor3\n"));

    // The row keys are expected unchanged in both languages: the same English needles are looked
    // for in the FR run, so translating a key such as InstallDir would break this loop.
    for (const char* lang : {"EN", "FR"}) {
        SCOPED_TRACE(lang);
        const Outcome condor3 = runOn(*both.host, {"--lang", lang, "--sim", "3", "info"});
        ASSERT_EQ(condor3.status, 0) << condor3.err;
        // The folder and its validity are matched as one string, which ties the "yes" to this
        // folder and not to some other row of the output.
        EXPECT_TRUE(condor3.has("InstallDir\tD:\\Condor3\nInstallDirValid\tyes\n")) << condor3.out;
        EXPECT_TRUE(condor3.has("UserDir\tC:\\users\\pilot\\Documents\\Condor3\nUserDirValid\tyes\n"));
        // what no public source says of its registry stays unknown; the program says its version,
        // and LastPlayer the last pilot's folder
        EXPECT_TRUE(condor3.has("Language\t---\nPilot\tLefèvre_Ann\nVersion\t3.1.0.0\nHangarVersion\t---\n"))
            << condor3.out;
        EXPECT_TRUE(condor3.has("IconLink\tD:\\Condor3\\Condor.exe\nIconLinkValid\tyes\n"));
        EXPECT_TRUE(condor3.has("Simulator\tCondor 3\n"));
    }
    const Outcome json = runOn(*both.host, {"--json", "--sim", "3", "info"});
    const auto document = nlohmann::json::parse(json.out);
    EXPECT_EQ(document["Simulator"], "Condor 3");
    // Parsed values are compared, so spacing and the order of keys within an object don't matter,
    // while the order of the array does: Condor 2 must come first. The doubled backslashes are
    // JSON escapes inside a raw string, so "C:\\Condor2" parses to a path with a single backslash.
    EXPECT_EQ(document["Installations"],
              nlohmann::json::parse(R"([{"simulator": "Condor 2", "installDir": "C:\\Condor2"},
                                        {"simulator": "Condor 3", "installDir": "D:\\Condor3"}])"));
}

// Here Condor 3 sits on C:, and no --sim is needed to reach it. Three exit statuses are told
// apart: 0 for the installation shown, 1 for a generation that is not installed, 2 for a --sim
// value that names none.
TEST(Condor3, AloneItIsTheOneShownAndCondor2IsNotThere) {
    GeneratedPrefix alone(Kind::Condor3Alone);
    const Outcome info = runOn(*alone.host, {"--lang", "EN", "info"});
    ASSERT_EQ(info.status, 0) << info.err;
    EXPECT_TRUE(info.has("InstallDir\tC:\\Condor3\n")) << info.out;
    EXPECT_TRUE(info.has("Installation\tCondor 3 — C:\\Condor3\n"));
    // The needle ends in the dash that an Installation row puts between name and folder, so it
    // looks for that row and not for any mention of Condor 2.
    EXPECT_FALSE(info.has("Condor 2 —"));
    const Outcome asked = runOn(*alone.host, {"--lang", "EN", "--sim", "2", "info"});
    EXPECT_EQ(asked.status, 1);
    // The whole error output is compared, not searched, so any extra line, such as a second
    // message about the same key, fails the test.
    EXPECT_EQ(asked.err,
              "voltisk-cli: no Condor 2 installation here (no key HKEY_CURRENT_USER\\Software\\Condor2)\n");
    // Neither generation is numbered 4, so this is a usage error with status 2, distinct from the
    // status 1 above for a valid number without an installation.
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
    // Each needle is the start of a row: name, what is counted, then two counts in separate
    // columns. Planes and landscapes are counted in the first column, plans, pilots and race
    // results in the second, so a count put in the wrong column fails even if the number is right.
    // The Turnpoints needle stops before its counts and leaves them open.
    for (const char* row :
         {"FlightPlans\t.fpl\t0\t2\t", "Pilots\tfolders\t0\t1\t", "Planes\tfolders\t2\t0\t",
          "Landscapes\tfolders\t3\t0\t", "RaceResults\t.csv, .fpl\t0\t2\t", "Turnpoints\t.cup\t"})
        EXPECT_TRUE(directories.has(row)) << row << " in\n" << directories.out;
    const Outcome landscapes = runOn(*alone.host, {"--lang", "EN", "landscapes"});
    EXPECT_TRUE(landscapes.has("Brandenburg\t1.0\t")) << landscapes.out;
    EXPECT_TRUE(landscapes.has("Kalmit\t1.0\t"));
}

TEST(Condor3, ItsRegistryBranchesAreExported) {
    GeneratedPrefix alone(Kind::Condor3Alone);
    // The target folder is made on the host side before the command runs, through the same mapping
    // from Windows path to native path that is used below to read the exported file back.
    std::filesystem::create_directories(alone.native("C:\\export"));
    const Outcome exported =
        runOn(*alone.host, {"--lang", "EN", "export-registry", "C:\\export", "--no-suffix"});
    EXPECT_EQ(exported.status, 0) << exported.err;
    // These messages are matched to the letter, uneven double spaces included ("Key  HKEY" here,
    // "saved in  C:" in the next), so tidying either side alone breaks the test. The R in
    // cndr3R.reg keeps the classes root export apart from Cndr3.reg, whose name would otherwise
    // differ only by case.
    EXPECT_TRUE(exported.has("Key  HKEY_CLASSES_ROOT\\Cndr3 saved in C:\\export\\cndr3R.reg"))
        << exported.out;
    EXPECT_TRUE(exported.has("Key HKEY_CURRENT_USER\\Software\\Condor3 saved in  C:\\export\\Condor3.reg"));
    EXPECT_TRUE(
        exported.has("Key HKEY_LOCAL_MACHINE\\SOFTWARE\\Classes\\cndr3 saved in C:\\export\\Cndr3.reg"));
    // regedit's own form: UTF-16 with its mark
    const std::string file = textFileToUtf8(readNative(alone.native("C:\\export\\Condor3.reg")));
    // The search works on the text converted to UTF-8. In the raw UTF-16 bytes each of these
    // characters takes two bytes, and the plain string would not be found.
    EXPECT_NE(file.find("[HKEY_CURRENT_USER\\Software\\Condor3]"), std::string::npos);
}

namespace {

// A Condor 3 installation with one small landscape, Test3, of 2 x 2 tiles, made by the demo's
// generator from the formats docs/TERRAIN_FORMAT.md (dlpgithub/condor3-mod) gives, its hashes
// worked out as that description writes them (RealFiles.h): each case below damages it.
struct Condor3Landscape {
    // The folder name Test3 is also written out in the expected messages, in the file names passed
    // to the helpers and in the constants below, so all of them must change together.
    static constexpr const char* kDir = "C:\\Condor3\\Landscapes\\Test3";
    // It is mutable so that the const helpers, such as native() and read(), can still go through
    // p.build().
    mutable TestPrefix p;
    Condor3Landscape() {
        p.build().standardWindows("0409");
        // The order matters to the reader of the tree: a standard Windows first, then the Condor 3
        // installation with its own landscapes, then Test3 added beside them in its Landscapes
        // folder.
        buildCondor3Installation(p.build(), "C:\\Condor3", "pilot");
        // 128 x 128 cells make the 2 x 2 tiles that the counts of 4 below rest on, 64 cells a side
        // for each tile.
        condor3Landscape(p.build(), "C:\\Condor3\\Landscapes", "Test3", 128, 128, {"Alpha"});
    }
    // Paths are given relative to the landscape's folder in Windows form, with backslashes, and
    // come back as a path the host's file functions can open.
    std::filesystem::path native(const std::string& relative) const {
        return p.build().native(std::string(kDir) + "\\" + relative);
    }
    std::string read(const std::string& relative) const { return readNative(native(relative)); }
    // This replaces the file's whole content and touches no hash list. A tile written this way
    // therefore disagrees with its .tha or .fha until exportHashes() runs, and some cases below
    // rely on exactly that.
    void write(const std::string& relative, const std::string& bytes) {
        p.build().file(std::string(kDir) + "\\" + relative, bytes);
    }
    // The name has to match a file that exists: std::filesystem::remove returns false for an
    // absent one and reports no error, so the landscape would simply stay complete.
    void remove(const std::string& relative) const { std::filesystem::remove(native(relative)); }
    // The .tha and .fha exported again from the tiles as they now are, as the landscape editor
    // does (a line per tile, the .tr3f's hash where there is one).
    void exportHashes() {
        // Both lists are rebuilt from nothing, so the loops must visit all four tiles. They go
        // column by column: 000000, 000001, 001000, 001001.
        std::string tha, fha;
        for (int c = 0; c < 2; ++c)
            for (int r = 0; r < 2; ++r) {
                const std::string code = wideTileCode(c, r);
                // The tile's position in that walk goes into its hash, so equal bytes in another
                // tile need not give the same value. With two rows a column, tile 001000 (c = 1, r
                // = 0) has index 2 and tile 001001 has index 3, the numbers the expected messages
                // below pass to condor3Hash.
                const auto index = static_cast<uint32_t>(2 * c + r);
                // Where a tile has a 22.5 m map, its hash is taken from that one and not from the
                // .tr3 beside it. In this landscape tile 000000 has one.
                const std::filesystem::path fine = native("HeightMaps\\22.5m\\h" + code + ".tr3f");
                tha += condor3HashLine(c, r,
                                       condor3Hash(std::filesystem::exists(fine)
                                                       ? readNative(fine)
                                                       : read("HeightMaps\\h" + code + ".tr3"),
                                                   index));
                // Forest tiles use the same index but have no finer variant to prefer.
                fha += condor3HashLine(c, r, condor3Hash(read("ForestMaps\\" + code + ".for"), index));
            }
        // The files are written only once both texts are complete. Test3.oha is left as it was,
        // since autogen files are listed by MD5 and no case here needs them exported again.
        write("Test3.tha", tha);
        write("Test3.fha", fha);
    }
    // A line of a hash list given another value.
    void setLine(const std::string& list, int column, int row, const std::string& value) {
        // The first six characters of a generated line are the tile's key, for example 001001 for
        // column 1, row 1; the value 0 passed here is thrown away.
        const std::string key = condor3HashLine(column, row, 0).substr(0, 6);
        std::string text = read(list);
        // The space after the key keeps the search off the values, which are followed by a line
        // end. It also means the line must still hold a value: once emptied, it is no longer
        // found.
        const size_t at = text.find(key + " ");
        // A fatal assertion returns from this function only, not from the test that called it, and
        // it can be used here because the function returns void.
        ASSERT_NE(at, std::string::npos) << key;
        const size_t end = text.find("\r\n", at);
        // The line break lies outside the replaced range and stays. An empty value leaves the bare
        // key without a trailing space, which is how a list says that a tile has no file.
        text.replace(at, end - at, key + (value.empty() ? "" : " " + value));
        write(list, text);
    }
    // The value the verification should work out for a tile as it is now, with the same preference
    // for the .tr3f and the same index as exportHashes(). Cases add or subtract from it to test
    // the tolerance, so the two must follow one rule.
    uint32_t heightHash(int column, int row) const {
        const std::string code = wideTileCode(column, row);
        const std::filesystem::path fine = native("HeightMaps\\22.5m\\h" + code + ".tr3f");
        return condor3Hash(std::filesystem::exists(fine) ? readNative(fine)
                                                         : read("HeightMaps\\h" + code + ".tr3"),
                           static_cast<uint32_t>(2 * column + row));
    }
};

// The report's bad findings ("   - " lines), in order.
std::vector<std::string> badLines(const std::string& report) {
    std::vector<std::string> bad;
    std::istringstream lines(report);
    // Calling rfind with position 0 tests only the start of the line. Lines marked "   + " or "
    // * " are passed over, and the bad ones are returned whole, prefix included, which is why the
    // expected strings carry it too.
    for (std::string line; std::getline(lines, line);)
        if (line.rfind("   - ", 0) == 0) bad.push_back(line);
    return bad;
}

// This is the tail of the summary line that counts mismatched tiles and begins with the colon that
// joins it. The lines for single tiles do not have it. Height, forest and autogen mismatches share
// it.
const std::string kWrongHash =
    ": the simulator loads the landscape without a word, and in flight the control stick jumps (read from "
    "the program, and seen in flight by a landscape maker); the way out: export the landscape's hashes again "
    "in the landscape editor, or install the landscape again";
// Unlike the tail above it has no leading colon, since the cases join it to two different
// beginnings: the .aha missing, and the .aha holding another value.
const std::string kAirspaceRefused =
    "the simulator refuses the landscape at load with \"Test3: modified airspace "
    "file detected or airspace hash file (.aha) missing!\" (read from the program)";
// A complete line, expected last, after the finding that explains it. It goes with the cases
// refused at load: airspace, map image size and calibration. Missing base files end in another
// sentence, that the simulator does not load the landscape.
const std::string kRefused = "   - The simulator refuses this landscape at load (read from its program)";

} // namespace

// Each way a Condor 3 landscape falls short of what its loader reads, refuses or checks in
// silence, and a complete one: each found with its words and nothing else, at every level, and
// what only content checks can see only with them.
TEST(Condor3, LandscapesAreJudgedAsItsLoaderReadsThem) {
    struct Case {
        const char* what;
        // It receives a freshly built landscape and is the only thing that sets one case apart
        // from another.
        std::function<void(Condor3Landscape&)> damage;
        std::vector<std::string> bad; // the "   - " lines at the maximum level with content checks
        // the same without content checks, where they differ
        std::optional<std::vector<std::string>> withoutContent = std::nullopt;
    };
    // A named empty list is needed for cases where the run without content checks finds nothing.
    // Writing {} in that place would make an empty optional, which means "the same as with content
    // checks", the opposite of what is wanted.
    const std::vector<std::string> none;
    std::string edited = condor3HeightMap(1, 0); // a height changed by 100 m
    // One byte changes and the size stays the same, so the size check still passes and only the
    // hash can tell.
    edited[500] = static_cast<char>(edited[500] + 100);
    // Expected lines are compared whole and in report order. Their numbers follow from the 128 x
    // 128 cells: a thermal map at 3 bytes a cell needs 128 x 128 x 3 = 49152 bytes. Calibration is
    // judged by magnitude with both bounds allowed: -50 is reported as 50 and refused, 101.5 is
    // refused, while -80 with 100 passes.
    const std::vector<Case> cases = {
        {"complete, without a .tdm", [](Condor3Landscape&) {}, {}},
        {"a texture missing: empty.dds stands in",
         [](Condor3Landscape& l) { l.remove("Textures\\t001000.dds"); },
         {}},
        {"two-digit names, as older tools write them",
         [](Condor3Landscape& l) {
             // One file of each kind gets the short name while the others keep the six-digit form,
             // so both forms stand side by side. The lists still say 001001, so the forest tile
             // must be found under 0101 and matched to that key for the expected count of 4 to
             // hold.
             std::filesystem::rename(l.native("Textures\\t001001.dds"), l.native("Textures\\t0101.dds"));
             std::filesystem::rename(l.native("ForestMaps\\001001.for"), l.native("ForestMaps\\0101.for"));
             std::filesystem::rename(l.native("Autogen\\o001001.c3d"), l.native("Autogen\\o0101.c3d"));
         },
         {}},
        {"the .cup missing",
         [](Condor3Landscape& l) { l.remove("Test3.cup"); },
         {"   - File Test3.cup missing: choosing the landscape, the simulator says \"Test3 landscape not "
          "installed / corrupted.\"",
          "   - Several basic files are missing",
          "   - The simulator does not load this landscape: base files it reads are missing"}},
        {"the thermal map missing",
         [](Condor3Landscape& l) { l.remove("Test3.tm3"); },
         {"   - File Test3.tm3 missing: the simulator quits after \"Initializing Thermals.\"",
          "   - Several basic files are missing",
          "   - The simulator does not load this landscape: base files it reads are missing"}},
        {"the .aha missing",
         [](Condor3Landscape& l) { l.remove("Test3.aha"); },
         {"   - File Test3.aha missing", "   - Several basic files are missing",
          "   - Test3.aha missing: " + kAirspaceRefused, kRefused}},
        {"the .air changed after its .aha was written",
         [](Condor3Landscape& l) { l.write("Test3.air", l.read("Test3.air") + "DC 3\r\n"); },
         {"   - Test3.aha holds " +
              std::to_string(condor3Hash("* Test3\r\nAC D\r\nAN Test3 CTR\r\nAL GND\r\nAH FL 65\r\n"
                                         "V X=52:56:30 N 012:23:30 E\r\nDC 2\r\n",
                                         0)) +
              ", the hash of Test3.air is " +
              std::to_string(condor3Hash("* Test3\r\nAC D\r\nAN Test3 CTR\r\nAL GND\r\nAH FL 65\r\n"
                                         "V X=52:56:30 N 012:23:30 E\r\nDC 2\r\nDC 3\r\n",
                                         0)) +
              ": " + kAirspaceRefused,
          kRefused}},
        {"the .aha one above the .air's hash: taken",
         [](Condor3Landscape& l) {
             // The hash is taken over the .air as it stands, with index 0. For a hash H, the value
             // H + 1 is accepted here, and the next case shows H + 2 refused.
             l.write("Test3.aha", std::to_string(condor3Hash(l.read("Test3.air"), 0) + 1) + "\r\n");
         },
         {}},
        {"the .aha two above: refused",
         [](Condor3Landscape& l) {
             // The expected message recomputes the hash from a copy of the generated airspace
             // text. If the generator's text for Test3.air changes, the copies in this table have
             // to change with it.
             l.write("Test3.aha", std::to_string(condor3Hash(l.read("Test3.air"), 0) + 2) + "\r\n");
         },
         {"   - Test3.aha holds " +
              std::to_string(condor3Hash("* Test3\r\nAC D\r\nAN Test3 CTR\r\nAL GND\r\nAH FL 65\r\n"
                                         "V X=52:56:30 N 012:23:30 E\r\nDC 2\r\n",
                                         0) +
                             2) +
              ", the hash of Test3.air is " +
              std::to_string(condor3Hash("* Test3\r\nAC D\r\nAN Test3 CTR\r\nAL GND\r\nAH FL 65\r\n"
                                         "V X=52:56:30 N 012:23:30 E\r\nDC 2\r\n",
                                         0)) +
              ": " + kAirspaceRefused,
          kRefused}},
        {"an empty airspace, its .aha 0",
         [](Condor3Landscape& l) {
             // An airspace without any content is valid as long as the .aha agrees. Both files
             // must still exist: a missing .aha is refused in a case above.
             l.write("Test3.air", "");
             l.write("Test3.aha", "0\r\n");
         },
         {}},
        {"a map image narrower than the terrain",
         [](Condor3Landscape& l) { l.write("Test3.bmp", condor3MapImage(64, 128)); },
         {"   - Test3.bmp of 64 x 128 pixels, Test3.trn of 128 x 128 cells: the simulator refuses the "
          "landscape "
          "at load with \"Map bitmap dimensions differ from TRN header dimensions!\" (read from the program)",
          kRefused}},
        {"the terrain calibrated at 50 m",
         [](Condor3Landscape& l) { l.write("Test3.trn", condor3Terrain(128, 128, -50.0f, 90.0f)); },
         {"   - Test3.trn calibrated at 50 x 90 m, outside 80 to 100 m: the simulator refuses the landscape "
          "at "
          "load with \"Landscape not correctly calibrated.\" (read from the program)",
          kRefused}},
        {"the terrain calibrated at 101.5 m north to south",
         [](Condor3Landscape& l) { l.write("Test3.trn", condor3Terrain(128, 128, -90.0f, 101.5f)); },
         {"   - Test3.trn calibrated at 90 x 101.5 m, outside 80 to 100 m: the simulator refuses the "
          "landscape "
          "at load with \"Landscape not correctly calibrated.\" (read from the program)",
          kRefused}},
        {"the calibration's bounds: taken",
         [](Condor3Landscape& l) { l.write("Test3.trn", condor3Terrain(128, 128, -80.0f, 100.0f)); },
         {}},
        {"the terrain cut short",
         [](Condor3Landscape& l) { l.write("Test3.trn", l.read("Test3.trn").substr(0, 1000)); },
         {"   - File Test3.trn cut short: 1000 bytes, its header's 128 x 128 heights need 32804",
          "   - Faults in the files the simulator loads"}},
        {"a thermal map of another size",
         [](Condor3Landscape& l) { l.write("Test3.tm3", std::string(100, '\x66')); },
         {"   - File Test3.tm3 of 100 bytes, the 128 x 128 cells of Test3.trn need 49152 (3 a cell)",
          "   - Faults in the files the simulator loads"}},
        {"a version the planner does not list",
         [](Condor3Landscape& l) { l.write("Test3.ini", "[General]\r\nVersion=2\r\nRealtimeShading=1\r\n"); },
         {"   - Version 2: a plain integer, and the simulator's planner does not list a landscape whose "
          "version "
          "is one (read from the program, seen in the simulator)"}},
        {"empty.dds missing",
         [](Condor3Landscape& l) { l.remove("Textures\\empty.dds"); },
         {"   - File Textures\\empty.dds missing: the simulator needs it"}},
        {"a height map missing",
         [](Condor3Landscape& l) { l.remove("HeightMaps\\h000001.tr3"); },
         {"   - HeightMaps found : 3 / 4  ==> KO",
          "   - Height tile 000001: Test3.tha gives its hash, HeightMaps\\h000001.tr3 missing",
          "   - 1 of 4 height tiles does not match Test3.tha" + kWrongHash},
         std::vector<std::string>{"   - HeightMaps found : 3 / 4  ==> KO"}},
        {"a forest map missing: optional, but its .fha line names it",
         [](Condor3Landscape& l) { l.remove("ForestMaps\\000001.for"); },
         {"   - Forest tile 000001: Test3.fha gives its hash, ForestMaps\\000001.for missing",
          "   - 1 of 4 forest tiles does not match Test3.fha" + kWrongHash},
         none},
        {"a texture in DXT5",
         [](Condor3Landscape& l) { l.write("Textures\\t000001.dds", condor3Texture(4, "DXT5")); },
         {"   - Textures found : 3 / 4  ==> KO",
          "   - File Test3\\Textures\\t000001.dds refused by the simulator: DXT5 (it takes DXT1 or DXT3) "
          "(176 bytes)",
          "   - Textures: 1 damaged file"},
         none},
        {"a height map of another size, its hash exported again",
         [](Condor3Landscape& l) {
             // Two bytes more make 74500 instead of 74498. The tile then counts as damaged, and
             // the total of good height maps drops to 3 of 4.
             l.write("HeightMaps\\h000001.tr3", l.read("HeightMaps\\h000001.tr3") + "hh");
             // Exported after the write, so that the list agrees with the oversized file. Without
             // this the hash mismatch would be reported as well, and the case would no longer show
             // the size check alone.
             l.exportHashes();
         },
         {"   - HeightMaps found : 3 / 4  ==> KO",
          "   - File Test3\\HeightMaps\\h000001.tr3 damaged: 74500 of 74498 bytes",
          "   - HeightMaps: 1 damaged file"},
         none},
        {"a 22.5 m height map cut short, its hash exported again",
         [](Condor3Landscape& l) {
             // The file is 196 bytes short of 264196. The tile's .tr3 is still there and intact,
             // yet the tile counts as damaged: a good coarse map does not make up for a bad fine
             // one.
             l.write("HeightMaps\\22.5m\\h000000.tr3f",
                     l.read("HeightMaps\\22.5m\\h000000.tr3f").substr(0, 264000));
             // The .tr3f still exists, so the cut file is what gets hashed, and Test3.tha agrees
             // with it.
             l.exportHashes();
         },
         {"   - HeightMaps found : 3 / 4  ==> KO",
          "   - File Test3\\HeightMaps\\22.5m\\h000000.tr3f damaged: 264000 of 264196 bytes",
          "   - HeightMaps: 1 damaged file"},
         none},
        {"a forest map of another size, its hash exported again",
         [](Condor3Landscape& l) {
             // Forest maps have a fixed size, so 1000 bytes are refused whatever they contain; the
             // value 1 used as filling plays no part in the result.
             l.write("ForestMaps\\001000.for", std::string(1000, '\1'));
             l.exportHashes();
         },
         {"   - ForestMaps found : 3 / 4  ==> KO",
          "   - File Test3\\ForestMaps\\001000.for damaged: 1000 of 262144 bytes",
          "   - ForestMaps: 1 damaged file"},
         none},
        {"a .tha value one off: taken",
         [](Condor3Landscape& l) { l.setLine("Test3.tha", 1, 1, std::to_string(l.heightHash(1, 1) - 1)); },
         {},
         none},
        {"a .tha value two off",
         [](Condor3Landscape& l) { l.setLine("Test3.tha", 1, 1, std::to_string(l.heightHash(1, 1) + 2)); },
         {"   - Height tile 001001: HeightMaps\\h001001.tr3 hashes to " +
              std::to_string(condor3Hash(condor3HeightMap(1, 1), 3)) + ", Test3.tha says " +
              std::to_string(condor3Hash(condor3HeightMap(1, 1), 3) + 2),
          "   - 1 of 4 height tiles does not match Test3.tha" + kWrongHash},
         none},
        {"the heights changed by hand, the hashes not exported again",
         [&](Condor3Landscape& l) { l.write("HeightMaps\\h001000.tr3", edited); },
         {"   - Height tile 001000: HeightMaps\\h001000.tr3 hashes to " +
              std::to_string(condor3Hash(edited, 2)) + ", Test3.tha says " +
              std::to_string(condor3Hash(condor3HeightMap(1, 0), 2)),
          "   - 1 of 4 height tiles does not match Test3.tha" + kWrongHash},
         none},
        {"a .tha made from the .tr3 where a .tr3f is",
         [](Condor3Landscape& l) {
             // The value is a correct hash, with the right index, but of the wrong file. The
             // verification hashes the .tr3f of tile 000000, so the message names that file and
             // gives both values.
             l.setLine("Test3.tha", 0, 0, std::to_string(condor3Hash(condor3HeightMap(0, 0), 0)));
         },
         {"   - Height tile 000000: HeightMaps\\22.5m\\h000000.tr3f hashes to " +
              std::to_string(condor3Hash(condor3FineHeightMap(0, 0), 0)) + ", Test3.tha says " +
              std::to_string(condor3Hash(condor3HeightMap(0, 0), 0)),
          "   - 1 of 4 height tiles does not match Test3.tha" + kWrongHash},
         none},
        {"a .fha value off",
         [](Condor3Landscape& l) { l.setLine("Test3.fha", 0, 1, "12"); },
         {"   - Forest tile 000001: ForestMaps\\000001.for hashes to " +
              std::to_string(condor3Hash(condor3ForestMap(0, 1), 1)) + ", Test3.fha says 12",
          "   - 1 of 4 forest tiles does not match Test3.fha" + kWrongHash},
         none},
        {"an autogen file changed after its .oha was written",
         [](Condor3Landscape& l) { l.write("Autogen\\o001001.c3d", "C3D edited"); },
         {"   - Autogen tile 001001: Autogen\\o001001.c3d has the MD5 " + md5Hex("C3D edited") +
              ", Test3.oha says " + md5Hex("C3DTest3001001"),
          "   - 1 of 2 autogen tiles does not match Test3.oha" + kWrongHash},
         none},
        {"an autogen file missing that the .oha names",
         [](Condor3Landscape& l) { l.remove("Autogen\\o000000.c3d"); },
         {"   - Autogen tile 000000: Test3.oha gives its MD5, Autogen\\o000000.c3d missing",
          "   - 1 of 2 autogen tiles does not match Test3.oha" + kWrongHash},
         none},
        {"a tile without autogen: a key without a value",
         [](Condor3Landscape& l) {
             // The line has to lose its value as well as the tile its file. With the value left in
             // place this would be the case before it, where a file the list names is missing.
             l.setLine("Test3.oha", 0, 0, "");
             l.remove("Autogen\\o000000.c3d");
         },
         {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case starts from a new landscape, so that no damage carries over to the next one.
        Condor3Landscape l;
        c.damage(l);
        // Each case is verified six times, at three levels with and without content checks, and
        // once more in French below. The landscape is not touched between the runs.
        for (const bool content : {true, false})
            for (const char* level : {"3", "2", "1"}) {
                const std::string how =
                    std::string(" at level ") + level + (content ? " with content checks" : "");
                std::vector<std::string> args = {"--lang", "EN", "verify", "--level", level};
                if (content) args.push_back("--content");
                args.push_back("Test3");
                const Outcome r = runOn(l.p.host(), args);
                // An absent withoutContent falls back on the full list, an empty one stands for no
                // findings. Where the result is a temporary, binding it to a const reference keeps
                // it alive to the end of the loop body.
                const std::vector<std::string>& bad = content ? c.bad : c.withoutContent.value_or(c.bad);
                // The exit status must be the same at every level: 3 as soon as something is
                // wrong, even at levels 1 and 2, whose lines are not compared below.
                EXPECT_EQ(r.status, bad.empty() ? 0 : 3) << how << "\n" << r.out << r.err;
                if (level[0] == '3') {
                    // Comparing the whole vectors catches a finding that is missing, one too many,
                    // or out of order.
                    EXPECT_EQ(badLines(r.out), bad) << how << "\n" << r.out;
                }
                // The generated landscape has no .tdm, so a report that mentioned one would be
                // complaining about a file that may be absent.
                EXPECT_EQ(r.out.find(".tdm"), std::string::npos) << how;
                // what no public source gives a rule for is said to be unchecked, never judged
                EXPECT_TRUE(r.has("   * World\\Objects not checked: its rules are not known")) << how;
                // Having no bad line could also mean that nothing was looked at. The counts of
                // matched tiles show that all four were hashed, also where a value is one off or a
                // file has a two-digit name.
                if (level[0] == '3' && content && c.bad.empty()) {
                    EXPECT_TRUE(r.has("   + 4 height tiles match Test3.tha\n")) << r.out;
                    EXPECT_TRUE(r.has("   + 4 forest tiles match Test3.fha\n")) << r.out;
                }
            }
        // the same findings in French, a line for a line
        const Outcome fr =
            runOn(l.p.host(), {"--lang", "FR", "verify", "--level", "3", "--content", "Test3"});
        // Only the number of findings is compared, because the wording differs. A finding dropped
        // or split in two by the translation shows up here.
        EXPECT_EQ(badLines(fr.out).size(), c.bad.size()) << fr.out;
    }
}

// One texture empty.dds stands in for is one texture, in both languages.
TEST(Condor3, OneMissingTextureIsOne) {
    Condor3Landscape l;
    l.remove("Textures\\t001000.dds");
    for (const auto& [lang, line] :
         {std::pair{"EN", "   * Textures found : 3 / 4  ==> empty.dds will be used for 1 missing texture\n"},
          std::pair{
              "FR",
              "   * Textures trouvées : 3 / 4  ==> empty.dds sera utilisé pour 1 texture manquante\n"}}) {
        const Outcome r = runOn(l.p.host(), {"--lang", lang, "verify", "--level", "1", "Test3"});
        EXPECT_TRUE(r.has(line)) << r.out;
    }
}

// A plain-integer version, as the catalogue shows it, beside one the planner lists.
TEST(Condor3, TheCatalogueSaysWhichVersionsThePlannerDoesNotList) {
    Condor3Landscape l;
    l.write("Test3.ini", "[General]\r\nVersion=2\r\n");
    // The tab after the note closes the cell, so the whole cell is checked and not only its
    // beginning.
    for (const auto& [lang, cell] : {std::pair{"EN", "Test3\t2 (not listed by the planner)\t"},
                                     std::pair{"FR", "Test3\t2 (non listée par le planificateur)\t"}}) {
        const Outcome r = runOn(l.p.host(), {"--lang", lang, "landscapes"});
        EXPECT_TRUE(r.has(cell)) << r.out;
        // Brandenburg has the version 1.0, which is no plain integer. The tab directly after it
        // shows that no note is added there.
        EXPECT_TRUE(r.has("Brandenburg\t1.0\t")) << r.out;
    }
}

TEST(Condor3, APlanIsCheckedAgainstTheGenerationItWasMadeFor) {
    const std::string plan = "C:\\users\\pilot\\Documents\\Condor3\\FlightPlans\\Brandenburg 18m.fpl";
    // No --sim is given in the first two runs, so the installation shown by default and the one
    // the plan needs differ on purpose.
    GeneratedPrefix both(Kind::Both);
    // Condor 2 is the one shown; the plan says 3100, and Condor 3 is installed beside it
    const Outcome checked = runOn(*both.host, {"--lang", "EN", "flightplan", plan});
    EXPECT_EQ(checked.status, 0) << checked.out << checked.err;
    EXPECT_TRUE(checked.has("   * Checked against the installation of Condor 3: D:\\Condor3\n"))
        << checked.out;
    // The plan's 3100 is shown as 3.1.0, while the installed version has four parts. They count as
    // matching although the two texts differ.
    EXPECT_TRUE(checked.has("   + Plan's simulator version: 3.1.0 (3100), installed: 3.1.0.0\n"))
        << checked.out;
    EXPECT_TRUE(checked.has("   + Ready to fly\n"));
    const Outcome json = runOn(*both.host, {"--json", "flightplan", plan});
    const auto documents = nlohmann::json::parse(json.out);
    // The JSON output is an array with one entry for each plan given, hence the index 0 even for a
    // single plan.
    EXPECT_EQ(documents[0]["checkedAgainst"], "Condor 3");
    EXPECT_EQ(documents[0]["simulator"]["installed"], "3.1.0.0");

    // where Condor 3 is not installed, the same plan cannot be flown
    TestPrefix condor2;
    buildSmallInstallation(condor2.build());
    PlanFile alien;
    alien.version = "3100";
    alien.landscape = "AA3";
    // The file has the same Windows path as before, in a folder named for Condor 3, although this
    // prefix has only Condor 2. The refusal therefore comes from the installation and the plan's
    // version.
    condor2.build().file(plan, flightPlanFile(alien));
    const Outcome refused = runOn(condor2.host(), {"--lang", "EN", "flightplan", plan});
    EXPECT_EQ(refused.status, 3);
    EXPECT_TRUE(refused.has("Plan made for Condor 3 (3.1.0): it cannot be flown in Condor 2")) << refused.out;

    // Condor 3 shown: its own plans, its race and its pilot's retained plan
    const Outcome plans = runOn(*both.host, {"--lang", "EN", "--sim", "3", "flightplans"});
    // The three names stand for three sources: a saved plan, a race's plan and the one kept in the
    // pilot's folder. A listing that skipped one of these folders would fail on its name.
    EXPECT_TRUE(plans.has("Brandenburg 18m.fpl")) << plans.out;
    EXPECT_TRUE(plans.has("Race 812345678 on 2026.11.03.fpl"));
    EXPECT_TRUE(plans.has("Flightplan.fpl"));
    EXPECT_EQ(plans.status, 3) << "the race is on Kalmit, which is damaged";
}

// Condor 3's LastPlayer names the pilot's folder in Documents\Condor3\Pilots, whose Flightplan.fpl
// Free Flight opens: found there alone, marked and listed first.
TEST(Condor3, TheLastPilotsRetainedPlanIsFoundFromLastPlayer) {
    // The plan this test looks for, in the folder Lefèvre_Ann, comes with the generated prefix and
    // is not written here. The files added below are all decoys.
    GeneratedPrefix alone(Kind::Condor3Alone);
    const std::string user = "C:\\users\\pilot\\Documents\\Condor3\\Pilots\\";
    PlanFile task;
    task.version = "3100";
    task.landscape = "Brandenburg";
    // another pilot's, one whose folder has the same words in another order, and the
    // installation's own Pilots folder, which the simulator does not use
    alone.file(user + "Brandenburg_Flyer\\Flightplan.fpl", flightPlanFile(task));
    // This folder has the words of the right name in reverse, so a match by words instead of by
    // the exact folder name would mark it as well.
    alone.file(user + "Ann_Lefèvre\\Flightplan.fpl", flightPlanFile(task));
    alone.file("C:\\Condor3\\Pilots\\Lefèvre_Ann\\Flightplan.fpl", flightPlanFile(task));
    const Outcome info = runOn(*alone.host, {"--lang", "EN", "info"});
    EXPECT_TRUE(info.has("Pilot\tLefèvre_Ann\n")) << info.out;
    const Outcome json = runOn(*alone.host, {"--json", "flightplans"});
    const auto plans = nlohmann::json::parse(json.out);
    // A fatal assertion, because plans[0] is read next. The least that can be listed is the
    // pilot's own plan and the two other pilots' plans; the one in the installation's folder must
    // stay out.
    ASSERT_GE(plans.size(), 3u) << json.out;
    EXPECT_EQ(plans[0]["file"], user + "Lefèvre_Ann\\Flightplan.fpl");
    EXPECT_EQ(plans[0]["kind"], "lastPilot");
    EXPECT_EQ(plans[0]["ready"], true);
    size_t lastPilot = 0;
    for (const auto& plan : plans) {
        EXPECT_EQ(std::string(plan["file"]).find("C:\\Condor3\\Pilots"), std::string::npos) << plan;
        // Counted over the whole list, since the first entry being right does not rule out that a
        // decoy further down is marked too.
        lastPilot += plan["kind"] == "lastPilot" ? 1 : 0;
    }
    EXPECT_EQ(lastPilot, 1u) << json.out;
    const Outcome rows = runOn(*alone.host, {"--lang", "EN", "flightplans"});
    // With rfind, a result of 0 from position 0 means that the output starts with this row: it
    // comes before all others, with no heading above it.
    EXPECT_EQ(
        rows.out.rfind(
            user + "Lefèvre_Ann\\Flightplan.fpl\tBrandenburg\tJS3-18\tready\tlast pilot's retained plan\n",
            0),
        0u)
        << rows.out;
}

// Free Flight opens the last pilot's retained plan at start: on a landscape not installed, or one the
// simulator refuses, it resets the plan and its planner no longer opens. The check says so, and the
// way out; another plan on such a landscape, and Condor 2's retained plans, say nothing of it.
TEST(Condor3, ARetainedPlanOnALandscapeThatDoesNotLoadSaysTheWayOut) {
    // The two paths get identical plans in the loop below, so a difference in what is said about
    // them can come only from where they are stored.
    const std::string retained = "C:\\users\\pilot\\Documents\\Condor3\\Pilots\\Lefèvre_Ann\\Flightplan.fpl";
    const std::string saved = "C:\\users\\pilot\\Documents\\Condor3\\FlightPlans\\Elsewhere.fpl";
    struct Case {
        const char* landscape;
        std::string en, fr; // how its landscape fails
    };
    // Two ways to fail are covered: a landscape that is not there at all, and one that is there
    // but does not load. Each has its own wording in the middle of the message.
    const std::vector<Case> cases = {
        {"Nowhere3", "its landscape Nowhere3 is not installed", "sa scène Nowhere3 n'est pas installée"},
        {"Rhön", "its landscape Rhön does not load", "sa scène Rhön ne se charge pas"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.landscape);
        GeneratedPrefix alone(Kind::Condor3Alone);
        PlanFile plan;
        plan.version = "3100";
        plan.landscape = c.landscape;
        plan.glider = "JS3-18";
        alone.file(retained, flightPlanFile(plan));
        alone.file(saved, flightPlanFile(plan));
        // Both plans are checked in a single run, so the message about the retained one can be
        // searched for in a report that covers the other as well.
        const Outcome en = runOn(*alone.host, {"--lang", "EN", "flightplan", retained, saved});
        EXPECT_EQ(en.status, 3);
        const std::string line =
            "   - The last pilot's retained plan, which Free Flight opens at start, and " + c.en +
            ": the simulator says \"Load flight plan error / Probably landscape not installed\", resets the "
            "pilot's "
            "plan to a default landscape that may be missing too, and its flight planner no longer opens "
            "(tried in "
            "the simulator); the way out: replace " +
            retained + " by a saved plan of an installed landscape\n";
        EXPECT_TRUE(en.has(line)) << en.out;
        // The first and the last occurrence are at the same place, so the line appears exactly
        // once although two plans were checked.
        EXPECT_EQ(en.out.find(line), en.out.rfind(line)) << "said of the retained plan alone";
        EXPECT_TRUE(en.has("planner blocked at start\n")) << en.out;
        const Outcome fr = runOn(*alone.host, {"--lang", "FR", "flightplan", retained});
        EXPECT_TRUE(
            fr.has("   - Plan retenu du dernier pilote, que le Vol libre ouvre au démarrage, et " + c.fr +
                   " : le simulateur dit \"Load flight plan error / Probably landscape not installed\""))
            << fr.out;
        EXPECT_TRUE(fr.has("pour en sortir : remplacer " + retained +
                           " par un plan enregistré d'une scène installée\n"))
            << fr.out;
        // The JSON gives the fault as a fixed word, plannerBlocked, which does not depend on the
        // language of the sentences above.
        const auto json = nlohmann::json::parse(runOn(*alone.host, {"--json", "flightplan", retained}).out);
        EXPECT_NE(std::find(json[0]["shortfalls"].begin(), json[0]["shortfalls"].end(), "plannerBlocked"),
                  json[0]["shortfalls"].end())
            << json.dump();
    }
    // Condor 2 keeps what it said
    GeneratedPrefix both(Kind::Both);
    PlanFile old;
    old.landscape = "Nowhere2";
    const std::string condor2 = "C:\\users\\pilot\\Documents\\Condor\\Pilots\\Lefèvre_Ann\\Flightplan.fpl";
    both.file(condor2, flightPlanFile(old));
    const Outcome r = runOn(*both.host, {"--lang", "EN", "flightplan", condor2});
    EXPECT_TRUE(r.has("   - Landscape Nowhere2 not installed\n")) << r.out;
    EXPECT_FALSE(r.has("Free Flight")) << r.out;
}

// Condor 3's planner saves an airborne start with its take-off point "NewTP" flagged as an airfield:
// the plan is ready. An aerotow or a winch start from it is not, nor a Condor 2 plan of that shape.
TEST(Condor3, AnAirborneStartNeedsNoTakeOffAirfield) {
    GeneratedPrefix both(Kind::Both);
    // This plan is part of the generated prefix. It is the accepted case that the variants further
    // down are measured against.
    const std::string demo = "C:\\users\\pilot\\Documents\\Condor3\\FlightPlans\\Brandenburg airborne.fpl";
    const Outcome airborne = runOn(*both.host, {"--lang", "EN", "flightplan", demo});
    EXPECT_EQ(airborne.status, 0) << airborne.out;
    EXPECT_TRUE(
        airborne.has("   * Take-off point NewTP (turn point 0): airborne start, no airfield needed\n"))
        << airborne.out;
    // Only the take-off point is excused. The finish is still looked up in the landscape's .apt
    // file, so an airborne start does not switch off the airfield checks.
    EXPECT_TRUE(
        airborne.has("   + Airfield Lüsse (turn point 2, finish) in Brandenburg.apt with its objects\n"))
        << airborne.out;
    EXPECT_TRUE(airborne.has("   + Ready to fly\n"));
    const Outcome fr = runOn(*both.host, {"--lang", "FR", "flightplan", demo});
    EXPECT_TRUE(fr.has("   * Point de départ NewTP (point 0) : départ en vol, aucun aérodrome nécessaire\n"))
        << fr.out;

    // The two start types other than the airborne one, which is 2 in the Condor 2 plan below.
    // Everything else in the plan is the same for both.
    for (const int start : {0, 1}) {
        SCOPED_TRACE(start);
        PlanFile towed;
        towed.version = "3100";
        towed.landscape = "Brandenburg";
        towed.glider = "JS3-18";
        towed.startType = start;
        // NewTP has the airfield flag set, but Brandenburg.apt has no airport of that name. For
        // these start types the lookup is made and must fail.
        towed.turnPoints = {{"NewTP", true, 0, 0, 500}, {"Kyritz", false}, {"Lüsse", true}};
        const std::string path = "C:\\users\\pilot\\Documents\\Condor3\\FlightPlans\\Towed.fpl";
        // Both passes write to the same path, so the second plan replaces the first.
        both.file(path, flightPlanFile(towed));
        const Outcome r = runOn(*both.host, {"--lang", "EN", "flightplan", path});
        EXPECT_EQ(r.status, 3) << r.out;
        EXPECT_TRUE(r.has(
            "   - Airfield NewTP (turn point 0, take-off) is no airport of Brandenburg.apt: the simulator "
            "stops with \"Airport is not installed\"\n"))
            << r.out;
    }
    PlanFile condor2;
    condor2.landscape = "AA3";
    condor2.glider = "ASK21";
    // Start type 2 with the same kind of take-off point as the accepted plan. The exemption
    // belongs to Condor 3, so under Condor 2 the airfield is still required.
    condor2.startType = 2;
    condor2.turnPoints = {{"NewTP", true}, {"Bravo", false}, {"Alpha", true}};
    const std::string path = "C:\\users\\pilot\\Documents\\Condor\\FlightPlans\\Airborne.fpl";
    both.file(path, flightPlanFile(condor2));
    const Outcome r = runOn(*both.host, {"--lang", "EN", "flightplan", path});
    EXPECT_EQ(r.status, 3) << r.out;
    EXPECT_TRUE(r.has("   - Airfield NewTP (turn point 0, take-off) is no airport of AA3.apt")) << r.out;
}

// Condor.exe as a pilot may have it: cut short by a copy that stopped, empty, no program at all.
// Every command runs, the version is "---", and nothing internal is said.
TEST(Condor3, ACutOrOddCondorExeGivesNoVersion) {
    std::string pastItsEnd(256, '\0'); // "MZ" and a PE header offset beyond the file's end
    pastItsEnd[0] = 'M';
    pastItsEnd[1] = 'Z';
    // A PE file stores the offset of its header at 0x3C, low byte first. 272 is split into 16 and
    // 1, and 1 x 256 + 16 = 272 lies beyond the 256 bytes of this file, so a reader must compare
    // the offset with the size before following it.
    pastItsEnd[0x3C] = static_cast<char>(272 & 0xFF);
    pastItsEnd[0x3D] = static_cast<char>(272 >> 8);
    // A valid program with a version, so that the two cut cases below fail because of the cut and
    // not because of the content.
    const std::string program = windowsProgram(3, 1, 0, 0);
    const std::vector<std::pair<const char*, std::string>> cases = {
        {"empty", ""},
        {"MZ alone", "MZ"},
        {"its PE header past its end", pastItsEnd},
        {"cut in its headers", program.substr(0, 100)},
        {"cut in its resources", program.substr(0, 700)},
        {"no resources", windowsProgram(3, 1, 0, 0, false)},
        {"no program", std::string(5000, 'x')},
    };
    for (const auto& [what, bytes] : cases) {
        SCOPED_TRACE(what);
        GeneratedPrefix both(Kind::Both);
        // This replaces the program of the generated installation; its registry entries and
        // folders stay, so the installation is still found.
        both.file("D:\\Condor3\\Condor.exe", bytes);
        const Outcome info = runOn(*both.host, {"--lang", "EN", "--sim", "3", "info"});
        EXPECT_EQ(info.status, 0) << info.err;
        EXPECT_TRUE(info.has("Version\t---\n")) << info.out;
        EXPECT_EQ(info.err, "");
        // the other generation's readings run for Condor 2's plans too
        const Outcome plans = runOn(*both.host, {"--lang", "EN", "flightplans"});
        // Status 3 is allowed, as a listing may contain plans with faults. Only 1, the status of a
        // command that could not do its work, is ruled out.
        EXPECT_NE(plans.status, 1) << plans.err;
        // The standard library names substr in the text of the exception it throws when a start
        // position is beyond the end of a string. Finding that word would mean the exception's own
        // text had reached the user.
        EXPECT_EQ(plans.err.find("substr"), std::string::npos) << plans.err;
    }
}

// The version resource of a program as the linkers write it, and what is no such program.
TEST(PeVersion, ReadsTheFixedFileVersion) {
    // Four different numbers, so that parts read in the wrong order, or one read twice, give
    // another text.
    const std::string program = windowsProgram(3, 1, 4, 15);
    const auto section = peResourceSection(program);
    ASSERT_TRUE(section);
    // The reader gets only the bytes of the resource section. It needs the section's virtual
    // address as well, because a PE resource entry gives the place of its data as an address in
    // the loaded image, from which the section's address must be subtracted.
    const std::string bytes = program.substr(static_cast<size_t>(section->fileOffset), section->size);
    EXPECT_EQ(peFileVersion(bytes, section->virtualAddress), "3.1.4.15");
    EXPECT_FALSE(peResourceSection(windowsProgram(3, 1, 0, 0, false))) << "no resources";
    EXPECT_FALSE(peResourceSection("MZ")) << "no PE header";
    EXPECT_FALSE(peResourceSection(std::string(4096, 'x')));
    // every cut of the file is either read whole or refused, never past its end
    for (size_t cut = 0; cut < program.size(); cut += 7) {
        const std::string start = program.substr(0, cut);
        const auto part = peResourceSection(start);
        // A section may be announced by headers that survived while its data was cut off. Starting
        // substr beyond the end would throw; starting exactly at the end is allowed and gives an
        // empty string to the reader.
        if (!part || part->fileOffset > start.size()) continue;
        const auto version =
            peFileVersion(start.substr(static_cast<size_t>(part->fileOffset)), part->virtualAddress);
        // No version is an acceptable answer for a cut file, a different version is not.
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
        std::optional<Why> refused;
    };
    const std::string dxt1 = condor3Texture(16);
    std::string tall = dxt1;
    // In a DDS file the height is stored at byte 12 and the width at byte 16. Only the header is
    // changed, so the data no longer fits it either, and the expected answer shows that the shape
    // is judged before the size.
    tall[12] = 32; // height 32, width 16
    std::string partial = dxt1;
    // Byte 28 holds the number of mip levels. A 16 x 16 texture has five: 16, 8, 4, 2 and 1. The
    // data for all of them is still there, and the short chain must be named as the reason, not
    // the size.
    partial[28] = 3; // 3 of its 5 levels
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
        // The rule works from the header and the file's size alone, without the pixel data. For a
        // file shorter than a header, substr returns what there is, and that must come out as
        // unreadable.
        const auto refusal = condor3TextureRefusal(c.file.substr(0, kDdsHeaderBytes), c.file.size());
        EXPECT_EQ(refusal ? std::optional<Why>(refusal->why) : std::nullopt, c.refused) << c.what;
    }
    // DXT3 takes 16 bytes for each block of 4 x 4 pixels, and at least one block a level: 65536 +
    // 16384 + 4096 + 1024 + 256 + 64 + 16 + 16 + 16 = 87408, after a header of 128 bytes.
    EXPECT_EQ(condor3EmptyTexture().size(), 128u + 87408u) << "256 x 256 DXT3, 9 levels";
}

// Every command, in both languages, on Condor 3 asked for beside Condor 2 and on Condor 3 alone:
// it runs to its end and shows Condor 3's installation, never a path of Condor 2's.
TEST(Condor3, EveryCommandShowsTheInstallationAsked) {
    for (const Kind kind : {Kind::Both, Kind::Condor3Alone}) {
        GeneratedPrefix prefix(kind);
        std::filesystem::create_directories(prefix.native("C:\\export"));
        // The drive differs between the two prefixes, as in the tests above, so the expected
        // folder depends on the kind.
        const std::string install = kind == Kind::Both ? "D:\\Condor3" : "C:\\Condor3";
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
                // Where Condor 3 is alone the option is left out, so its choice by default is
                // tested with every command as well.
                if (kind == Kind::Both) args.insert(args.end(), {"--sim", "3"});
                args.insert(args.end(), command.begin(), command.end());
                const std::string what =
                    std::string(lang) + " " + command[0] + (kind == Kind::Both ? ", both" : ", alone");
                const Outcome r = runOn(*prefix.host, args);
                // Status 3 is as good as 0 here, since the generated prefix contains a damaged
                // landscape on purpose. What must not occur is a command that could not run or
                // arguments that were not understood.
                EXPECT_TRUE(r.status == 0 || r.status == 3) << what << "\n" << r.err;
                // but the list of the installations found, which names both
                std::string shown;
                std::istringstream lines(r.out);
                // Rows that list the installations are left out before the search, because with
                // both present they rightly contain Condor 2's folder.
                for (std::string line; std::getline(lines, line);)
                    if (line.rfind("Installation\t", 0) != 0) shown += line + "\n";
                // The name is searched without a space, the form it has in folder and registry
                // paths. Texts that speak of "Condor 2" are not affected.
                EXPECT_EQ(shown.find("Condor2"), std::string::npos) << what << "\n" << r.out;
                // The check is limited to these four commands; the others are held only to the
                // exit status and to the absence of Condor 2's paths.
                if (command[0] == "info" || command[0] == "verify" || command[0] == "flightplan" ||
                    command[0] == "export-registry") {
                    EXPECT_TRUE(r.has(install) || r.has("Condor3")) << what << "\n" << r.out;
                }
            }
    }
}
