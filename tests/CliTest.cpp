// voltisk-cli run as a process on fixture prefixes, outputs compared whole.
#include "cli/Command.h"
#include "host/text/Text.h"
#include "tests/support/SceneryPage.h"
#include "tests/support/TestPrefix.h"
#include "tools/demo/DemoPrefix.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <sys/stat.h>
#include <sys/wait.h>
#include <tuple>

using namespace voltisk;
using namespace voltisk::testing;
namespace fs = std::filesystem;

namespace {

// What one run left behind. The status stays -1 when the shell did not exit normally, a value no
// real exit status can take.
struct Result {
    int status = -1;
    std::string out;
    std::string err;
};

// Makes one shell word of any text. Inside single quotes only the quote itself is special, so it
// is written as close, escaped quote, reopen: d'Azur becomes 'd'\''Azur'.
std::string quote(const std::string& s) {
    std::string q = "'";
    for (char c : s)
        q += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return q + "'";
}

// The companion in a clean environment holding `environment` ("NAME=value ..." quoted);
// `shell` goes before the command, as in "ulimit -f 1;".
Result runWith(const std::string& environment, const std::vector<std::string>& args,
               const std::string& shell = "") {
    TempDir io;
    // env -i drops the variables of whoever runs the tests, so HOME or XDG_DATA_HOME reach the
    // program only when a test passes them. The clock is fixed to make dates comparable, and the
    // community host is the local machine, so no request leaves it. The shell text stands before
    // env, which lets "cd" or "ulimit" act on the shell the program inherits from, and lets
    // "timeout 120 " wrap the command.
    std::string cmd = shell + "env -i PATH=/usr/bin:/bin LANG=C " + environment +
                      " VOLTISK_CLOCK='2026-12-15 13:45:10' VOLTISK_COMMUNITY_HOST=127.0.0.1:9 " +
                      VOLTISK_CLI_PATH;
    for (const auto& a : args)
        cmd += " " + quote(a);
    // These paths come from the temporary folder and not from the working folder, so a "cd" in the
    // shell text does not move the captured output.
    cmd += " >" + quote((io.path() / "out").string()) + " 2>" + quote((io.path() / "err").string());
    // The command is quoted a second time as a whole because the shell started by std::system must
    // hand it unchanged to the inner sh.
    int raw = std::system(("sh -c " + quote(cmd)).c_str());
    Result r;
    r.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    r.out = readNative(io.path() / "out");
    r.err = readNative(io.path() / "err");
    return r;
}

// Passes USER and WINEPREFIX and no HOME: the prefix is named outright, and nothing is searched
// for.
Result run(const fs::path& prefix, const std::string& user, const std::vector<std::string>& args,
           const std::string& shell = "") {
    return runWith("USER=" + quote(user) + " WINEPREFIX=" + quote(prefix.string()), args, shell);
}

// Tests on the demo prefix. It is built once and shared by the whole suite, so a test that changed
// it would change what later tests see; those that write do so in temporary folders of their own.
class Cli : public ::testing::Test {
  protected:
    static void SetUpTestSuite() {
        dir = new TempDir();
        buildDemoPrefix(dir->path() / "demo", "pilot");
    }
    static void TearDownTestSuite() { delete dir; }
    static fs::path demo() { return dir->path() / "demo"; }
    // A pointer, so that the folder is made and removed with the suite instead of at the program's
    // static initialisation and end.
    static TempDir* dir;
};
TempDir* Cli::dir = nullptr;

} // namespace

TEST_F(Cli, InfoInBothLanguages) {
    // The demo's Windows is French, as the ReportLine row below shows with 040C. --lang therefore
    // has to win over the detected language, while that row still tells what was detected.
    Result en = run(demo(), "pilot", {"--lang", "EN", "info"});
    EXPECT_EQ(en.status, 0) << en.err;
    // cells as they are: a Windows path reads as pilots write it
    EXPECT_EQ(en.out, "InstallDir\tC:\\Condor2\n"
                      "InstallDirValid\tyes\n"
                      "UserDir\tC:\\users\\pilot\\Documents\\Condor\n"
                      "UserDirValid\tyes\n"
                      "Language\tFrench\n"
                      "Pilot\tAnn Lefèvre\n"
                      "Version\t2.2.0\n"
                      "HangarVersion\t1.0.6\n"
                      "IconLink\tC:\\Condor2\\Condor.exe\n"
                      "IconLinkValid\tyes\n"
                      "UiLanguage\tEN\n"
                      "ReportLine\tDetermine avec Registry: 040C = FR\n"
                      // Condor 3 beside it: which is shown, and both
                      "Simulator\tCondor 2\n"
                      "Installation\tCondor 2 — C:\\Condor2\n"
                      "Installation\tCondor 3 — D:\\Condor3\n");
    // Without --lang the language comes from the registry's locale.
    Result fr = run(demo(), "pilot", {"info"});
    EXPECT_NE(fr.out.find("UiLanguage\tFR\n"), std::string::npos);
}

// Without the simulator's key the window keeps its initial captions; the companion has no
// value to print there.
// A prefix that holds no simulator, or a prefix that is no folder: a script's health check must
// not pass on a typo. Each command that reads the installation says so in one line, exit 1;
// what needs no simulator still runs.
TEST(CliPrefix, NoSimulatorOrNoFolderIsSaidAndFails) {
    TestPrefix p;
    p.build().standardWindows("0409");
    p.host(); // writes the prefix
    const std::string root = p.build().root().string();
    const std::string none = "voltisk-cli: no simulator in the Wine prefix " + root +
                             ": its registry has neither HKEY_CURRENT_USER\\Software\\Condor2 nor "
                             "HKEY_CURRENT_USER\\Software\\Condor3\n";
    for (const std::vector<std::string>& command : {std::vector<std::string>{"info"},
                                                    {"--json", "info"},
                                                    {"landscapes"},
                                                    {"verify", "--all"},
                                                    {"flightplans"},
                                                    {"disks"},
                                                    {"export-registry", "/tmp"}}) {
        SCOPED_TRACE(command.back());
        std::vector<std::string> args = {"--lang", "EN", "--prefix", root};
        args.insert(args.end(), command.begin(), command.end());
        const Result r = runWith("USER=pilot", args);
        EXPECT_EQ(r.status, 1);
        EXPECT_EQ(r.err, none);
        EXPECT_EQ(r.out, "");
    }
    // the same prefix by $WINEPREFIX
    EXPECT_EQ(run(root, "pilot", {"info"}).err, none);
    for (const auto& [how, args] :
         {std::pair{std::string("--prefix"),
                    std::vector<std::string>{"--prefix", "/no/such/dir", "verify", "--all"}},
          std::pair{std::string("WINEPREFIX"), std::vector<std::string>{"info"}}}) {
        SCOPED_TRACE(how);
        const Result r =
            how == "WINEPREFIX" ? run("/no/such/dir", "pilot", args) : runWith("USER=pilot", args);
        EXPECT_EQ(r.status, 1);
        EXPECT_EQ(r.err, "voltisk-cli: " + how + " /no/such/dir: no such folder\n");
        EXPECT_EQ(r.out, "");
    }
    EXPECT_EQ(runWith("USER=pilot", {"--prefix", "/no/such/dir", "--version"}).status, 0);
}

TEST_F(Cli, ListsOfThePages) {
    Result landscapes = run(demo(), "pilot", {"--lang", "EN", "landscapes"});
    EXPECT_EQ(landscapes.status, 0);
    // enumeration order is the file system's: compare as a set of rows
    std::vector<std::string> rows;
    std::istringstream in(landscapes.out);
    for (std::string line; std::getline(in, line);) {
        // the first six cells: the date and the sizes depend on the day and the file system
        size_t cut = 0;
        // Finds the sixth TAB: the first search starts at 0, the later ones just after the
        // previous TAB. In "AA3\t2.1.3\t..." the cut goes to 3, then 9, and so on.
        for (int cells = 0; cells < 6 && cut != std::string::npos; ++cells)
            cut = line.find('\t', cut + (cells ? 1 : 0));
        // When a row has fewer than six TABs, cut is npos and the whole line is kept, so the
        // comparison below shows it.
        rows.push_back(line.substr(0, cut));
    }
    std::sort(rows.begin(), rows.end());
    EXPECT_EQ(rows, (std::vector<std::string>{"AA3\t2.1.3\tRéf. absente\tOK\tOK\tOK",
                                              "Alps\t3.0\tRéf. absente\tOK\tOK\tOK",
                                              "Slovenia3\t1.4\tRéf. absente\tOK\tOK\tOK"}));
    // The cells cut off above are checked on one row: a landscape that is a directory link lying
    // on drive D:.
    EXPECT_NE(landscapes.out.find("\t02 GB\tD:\tSYMLINKD\n"), std::string::npos) << landscapes.out;

    Result planes = run(demo(), "pilot", {"--lang", "FR", "planes"});
    // One line per plane and no header, since the output goes to a file and not to a terminal.
    EXPECT_EQ(std::count(planes.out.begin(), planes.out.end(), '\n'), 41);
    EXPECT_EQ(planes.out.substr(0, planes.out.find('\n')),
              "Blanik\tPlaneur\tEcole\tBase\tPrésent\t2\t1.43 Mo");

    // The first row counts one plan in the installation and two in the user's folder, then gives
    // the size of each group and their total.
    Result dirs = run(demo(), "pilot", {"--lang", "EN", "directories"});
    // the demo's plans are shaped as the planner writes them, a kilobyte or so each
    EXPECT_EQ(dirs.out.substr(0, dirs.out.find('\n')), "FlightPlans\t.fpl\t1\t2\t1.06 KB\t2.65 KB\t3.7 KB");

    // The drive's figures depend on the machine running the test, so only the start of its row is
    // looked for.
    Result disks = run(demo(), "pilot", {"disks"});
    EXPECT_EQ(disks.status, 0);
    EXPECT_NE(disks.out.find("D:\\\t"), std::string::npos) << disks.out;
}

TEST_F(Cli, VerifyStatusAndErrors) {
    Result good = run(demo(), "pilot", {"--lang", "EN", "verify", "--level", "1", "AA3"});
    EXPECT_EQ(good.status, 0) << good.out;
    EXPECT_EQ(good.out.substr(0, good.out.find('\n')), "Number of landscapes selected: 1");
    EXPECT_NE(good.out.find("Selected Scenery : AA3\n"), std::string::npos);
    // each level as asked, and what it lists
    for (const auto& [level, line, lists] :
         {std::tuple{"1", "\nMinimum detail\n", false}, std::tuple{"2", "\nStandard detail \n", true},
          std::tuple{"3", "\nMaximum detail \n", true}}) {
        Result r = run(demo(), "pilot", {"--lang", "EN", "verify", "--level", level, "AA3"});
        EXPECT_NE(r.out.find(line), std::string::npos) << level << "\n" << r.out;
        EXPECT_EQ(r.out.find("* Directories list\n") != std::string::npos, lists) << level;
    }

    Result bad = run(demo(), "pilot", {"verify", "--level", "3", "Slovenia3"});
    EXPECT_EQ(bad.status, 3);
    EXPECT_NE(bad.out.find("   -  Aéroport  n° 2  G-: Lesce\n"), std::string::npos) << bad.out;
    EXPECT_NE(bad.out.find("Type de lien : Directory\n"), std::string::npos);

    // a name as Windows takes it, whatever its case; an unknown one with the names there are
    Result any = run(demo(), "pilot", {"--lang", "EN", "verify", "--level", "1", "aa3"});
    EXPECT_EQ(any.status, 0) << any.err;
    EXPECT_NE(any.out.find("Selected Scenery : AA3\n"), std::string::npos) << any.out;
    Result manifest = run(demo(), "pilot", {"manifest", "slovenia3"});
    EXPECT_EQ(manifest.status, 0) << manifest.err;
    EXPECT_NE(manifest.out.find("  Slovenia3.ini\n"), std::string::npos) << manifest.out;
    TempDir kept;
    std::ofstream(kept.path() / "Slovenia3.sha256") << manifest.out;
    Result checked = run(demo(), "pilot",
                         {"verify", "--manifest", (kept.path() / "Slovenia3.sha256").string(), "SLOVENIA3"});
    EXPECT_EQ(checked.status, 0) << checked.out << checked.err;
    for (const std::vector<std::string>& args :
         {std::vector<std::string>{"verify", "Nowhere"},
          {"manifest", "Nowhere"},
          {"verify", "--manifest", (kept.path() / "Slovenia3.sha256").string(), "Nowhere"}}) {
        Result unknown = run(demo(), "pilot", args);
        EXPECT_EQ(unknown.status, 1) << args[0];
        const std::string said = "voltisk-cli: unknown landscape 'Nowhere'; installed: ";
        EXPECT_EQ(unknown.err.rfind(said, 0), 0u) << unknown.err;
        std::vector<std::string> named;
        std::istringstream names(unknown.err.substr(said.size()));
        for (std::string name; std::getline(names, name, ',');)
            named.push_back(std::string(trimControl(name)));
        std::sort(named.begin(), named.end());
        EXPECT_EQ(named, (std::vector<std::string>{"AA3", "Alps", "Slovenia3"})) << unknown.err;
    }

    // A usage error says its line and the help to read, nothing else: the line must not scroll
    // away behind the whole help. A misspelt name gets the nearest one.
    struct Usage {
        std::vector<std::string> args;
        std::string problem; // after "voltisk-cli: "
        std::string help;    // the command whose help is pointed at; "" for the companion's
    };
    const Usage usages[] = {
        {{}, "no command", ""},
        {{"--lang", "DE", "info"}, "--lang takes FR or EN", ""},
        {{"infoo"}, "unknown command 'infoo' (did you mean 'info'?)", ""},
        {{"lanscapes"}, "unknown command 'lanscapes' (did you mean 'landscapes'?)", ""},
        {{"frobnicate"}, "unknown command 'frobnicate'", ""},
        {{"--jsno", "info"}, "unknown option '--jsno' (did you mean '--json'?)", ""},
        {{"--prefix"}, "--prefix takes a folder", ""},
        {{"verify"}, "verify takes --all or landscape names", "verify"},
        {{"verify", "--level", "5", "AA3"}, "--level takes 1, 2 or 3", "verify"},
        {{"verify", "--levle", "2", "AA3"}, "unknown option '--levle' (did you mean '--level'?)", "verify"},
        {{"verify", "--all", "AA3"}, "verify takes --all or landscape names", "verify"},
        {{"info", "extra"}, "info takes no arguments", "info"},
        {{"planes", "--jsno"}, "unknown option '--jsno' (did you mean '--json'?)", "planes"},
        {{"export-registry"}, "export-registry needs a directory", "export-registry"},
    };
    for (const Usage& u : usages) {
        Result r = run(demo(), "pilot", u.args);
        SCOPED_TRACE(u.args.empty() ? "(none)" : u.args[0]);
        EXPECT_EQ(r.status, 2);
        EXPECT_EQ(r.err, "voltisk-cli: " + u.problem + "\nTry 'voltisk-cli " + u.help +
                             (u.help.empty() ? "" : " ") + "--help' for more information.\n");
        EXPECT_EQ(r.out, "");
    }
    // each command's help, however it is asked for, without reading the installation
    for (const std::string& name : commandNames())
        for (const char* ask : {"--help", "-h"}) {
            Result r = run("/nonexistent", "pilot", {name, ask});
            EXPECT_EQ(r.status, 0) << name << " " << ask << ": " << r.err;
            EXPECT_EQ(r.out.rfind("usage: voltisk-cli [OPTIONS] " + name, 0), 0u) << r.out;
            EXPECT_NE(
                r.out.find("\nOPTIONS, before the command, and how output is written: voltisk-cli --help\n"),
                std::string::npos)
                << r.out;
            EXPECT_EQ(r.err, "");
        }
    Result all = run(demo(), "pilot", {"--help"});
    EXPECT_EQ(all.status, 0);
    EXPECT_EQ(all.out, usageText());
    Result version = run(demo(), "pilot", {"--version"});
    EXPECT_EQ(version.out, VOLTISK_VERSION "\n"); // the version the build says
}

TEST_F(Cli, ExportRegistryIntoANativeFolder) {
    TempDir out;
    // --branches 2 chooses the current user's key alone, and --no-suffix leaves ".txt" off, so
    // exactly one file, Condor2.reg, is expected.
    Result r =
        run(demo(), "pilot",
            {"--lang", "EN", "export-registry", out.path().string(), "--branches", "2", "--no-suffix"});
    EXPECT_EQ(r.status, 0) << r.err;
    // Wine's drive Z: stands for the root folder, so /tmp/x reads Z:\tmp\x. The path is made
    // canonical first, as a temporary folder may be reached through a link.
    const std::string windowsDir = "Z:" + [&] {
        std::string p = fs::canonical(out.path()).string();
        for (char& c : p)
            if (c == '/') c = '\\';
        return p;
    }();
    // The fixed clock's 13:45:10 is written the American way in an English run. The two blanks
    // after "saved in" are those of the branch table's text and must stay in step with it.
    EXPECT_EQ(r.out, "12/15/2026 1:45:10 PM\nKey HKEY_CURRENT_USER\\Software\\Condor2 saved in  " +
                         windowsDir + "\\Condor2.reg\n");
    EXPECT_TRUE(fs::exists(out.path() / "Condor2.reg"));
    // a folder relative to the shell's working folder, as a pilot types it
    fs::create_directory(out.path() / "again");
    // The "cd" runs in the shell that starts the program, so "again" can only be found by
    // resolving it against the inherited working folder.
    Result relative = run(demo(), "pilot", {"export-registry", "again", "--branches", "2", "--no-suffix"},
                          "cd " + quote(out.path().string()) + "; ");
    EXPECT_EQ(relative.status, 0) << relative.err;
    EXPECT_TRUE(fs::exists(out.path() / "again" / "Condor2.reg"));
    // The message about the folder goes to stderr, with nothing exported and status 1. Compare the
    // failed export in the next test, which ends with the same status but reports on stdout too.
    Result missing = run(demo(), "pilot", {"export-registry", "C:\\NoSuchFolder"});
    EXPECT_EQ(missing.status, 1);
    EXPECT_EQ(missing.err, "Répertoire C:\\NoSuchFolder inexistant\n");
    // The host given by runWith is the local machine, where the download finds no server; the
    // message reads the same in a French run.
    Result update = run(demo(), "pilot", {"update"});
    EXPECT_EQ(update.status, 1);
    EXPECT_EQ(update.err, "transfer scenery.html failed\n");
}

TEST_F(Cli, AFileSizeLimitFailsTheWriteNotTheProgram) {
    // 1 KiB: at least one export file of the demo does not fit
    TempDir out;
    // The limit also holds for the files that capture stdout and stderr, as they are opened by the
    // same shell. A much longer report would be cut there too.
    Result r =
        run(demo(), "pilot", {"--lang", "EN", "export-registry", out.path().string()}, "ulimit -f 1; ");
    // a failed export fails the command (a process killed by SIGXFSZ would give the shell 153)
    ASSERT_EQ(r.status, 1) << r.err;
    // The text stops after a single blank because the branch table has two or three of them at
    // this place, depending on the key.
    EXPECT_NE(r.out.find("Problem found when saving key "), std::string::npos) << r.out;
    // This line is built from the result's failures, each of which begins with the full name of
    // its key.
    EXPECT_NE(r.err.find("voltisk-cli: not saved: HKEY_"), std::string::npos) << r.err;
    // The names the three branches may leave. Which of them exist depends on the size of each
    // export, so the test only demands that nothing else is there, such as the ".new" file an
    // export is first written to.
    const std::vector<std::string> finals = {"cndr2R.reg.txt", "Condor2.reg.txt", "Cndr2.reg.txt"};
    for (const auto& entry : fs::directory_iterator(out.path()))
        EXPECT_NE(std::find(finals.begin(), finals.end(), entry.path().filename().string()), finals.end())
            << "a temporary file left: " << entry.path();
}

// The demo's generator takes options as options: --help is no folder to write a prefix into.
TEST(DemoPrefixTool, OptionsAreNotFolders) {
    TempDir dir;
    // out is compared as a prefix, so an empty string accepts whatever was printed. made is the
    // folder that must hold a prefix afterwards.
    struct Case {
        std::vector<std::string> args;
        int status;
        const char* out;  // what stdout starts with
        const char* made; // the folder written, or nullptr
    } cases[] = {
        {{"--help"}, 0, "usage: voltisk-demo-prefix", nullptr},
        {{"--frobnicate", "x"}, 2, "", nullptr},
        {{}, 2, "", nullptr},
        {{"a", "b"}, 2, "", nullptr},
        {{"plain"}, 0, "", "plain"},
        {{"--edge", "edge"}, 0, "", "edge"},
        {{"--", "--help"}, 0, "", "--help"},
    };
    // The cases run in this order in one shared folder. The last one makes a folder named
    // "--help", so the case that must not make it has to come first.
    for (const Case& c : cases) {
        // The tool runs after the "cd", so the folder names in the cases are created below the
        // temporary folder.
        std::string cmd = "cd " + quote(dir.path().string()) + " && " + VOLTISK_DEMO_PREFIX_PATH;
        for (const auto& a : c.args)
            cmd += " " + quote(a);
        // These two files land in the folder inspected below, which is why their names are
        // accepted there.
        cmd += " >out 2>err";
        const int raw = std::system(("sh -c " + quote(cmd)).c_str());
        const std::string what = c.args.empty() ? "(nothing)" : c.args[0];
        EXPECT_EQ(WIFEXITED(raw) ? WEXITSTATUS(raw) : -1, c.status) << what;
        // rfind with position 0 can match only at the very start, which makes it a prefix test.
        EXPECT_EQ(readNative(dir.path() / "out").rfind(c.out, 0), 0u) << what;
        if (c.made) {
            // system.reg is taken as the sign that a whole prefix was written and not just an
            // empty folder.
            EXPECT_TRUE(fs::exists(dir.path() / c.made / "system.reg")) << what;
        }
        // Looks for folders made by a refused command line, such as "x", "a" or "--frobnicate".
        // Names made by earlier successful cases are accepted, since the folder is not emptied
        // between cases.
        for (const auto& entry : fs::directory_iterator(dir.path())) {
            const std::string name = entry.path().filename().string();
            if (name != "out" && name != "err" && name != "plain" && name != "edge" && name != "--help")
                ADD_FAILURE() << what << " made " << name;
        }
        if (c.args == std::vector<std::string>{"--help"}) {
            EXPECT_FALSE(fs::exists(dir.path() / "--help")) << "a prefix named --help";
        }
    }
}

// Names from the disk drive no terminal: a landscape folder that sets the terminal's title, a
// plan named with a C1 control, a turn point with ESC and BEL reach stdout and stderr shown,
// in the rows' $'...' form or the report lines' caret form.
TEST(CliNames, ControlCharactersInNamesAreShownNotSent) {
    TempDir dir;
    PrefixBuilder b(dir.path() / "p", "pilot");
    b.standardWindows("0409");
    b.setString(RegRoot::CurrentUser, "Software\\Condor2", "InstallDir", "C:\\Condor2");
    // ESC ] 0 ; begins the terminal sequence that sets the window title, and BEL ends it.
    const std::string title = "\x1b]0;PWNED\a";
    b.file("C:\\Condor2\\Landscapes\\" + title + "\\" + title + ".ini", "[General]\nVersion=1\n");
    b.file("C:\\Condor2\\Landscapes\\AA3\\AA3.ini", "[General]\nVersion=1\n");
    // The bytes C2 9B are the UTF-8 form of U+009B, a single-character equivalent of ESC [ on
    // terminals that honour it. The turn point's name carries BEL and the sequence that clears the
    // screen.
    b.file("C:\\users\\pilot\\Documents\\Condor\\FlightPlans\\c1\xC2\x9B.fpl",
           "[Task]\r\nLandscape=AA3\r\nCount=1\r\nTPName0=bell\a\x1b[2J\r\n[Plane]\r\nName=ASK21\r\n");
    b.write();
    const std::string env = "USER=pilot WINEPREFIX=" + quote((dir.path() / "p").string());
    const std::string plan = "C:\\users\\pilot\\Documents\\Condor\\FlightPlans\\c1\xC2\x9B.fpl";
    // Each command paired with the readable form it must print. Table rows use $'...' with
    // hexadecimal escapes and doubled backslashes; report lines show ESC as ^[ and BEL as ^G. The
    // last case names a plan that does not exist: its empty text matches any output, so it serves
    // only the check of both streams, the error message included.
    struct Case {
        std::vector<std::string> args;
        std::string shown; // found on stdout
    } cases[] = {
        {{"--lang", "EN", "landscapes"}, "$'\\x1B]0;PWNED\\x07'\t"},
        {{"--lang", "EN", "verify", "--level", "1", "--all"}, "Selected Scenery : ^[]0;PWNED^G\n"},
        {{"--lang", "EN", "flightplans"},
         "$'C:\\\\users\\\\pilot\\\\Documents\\\\Condor\\\\FlightPlans\\\\c1\\xC2\\x9B.fpl'\t"},
        {{"--lang", "EN", "flightplan", plan}, "c1\\xC2\\x9B.fpl"},
        {{"--lang", "EN", "flightplan", plan}, "bell^G^[[2J"},
        {{"--lang", "EN", "flightplan", "C:\\none\x1b[31m.fpl"}, ""},
    };
    for (const Case& c : cases) {
        Result r = runWith(env, c.args);
        const std::string what = c.args.back();
        EXPECT_NE(r.out.find(c.shown), std::string::npos) << what << "\n" << r.out;
        for (const std::string* stream : {&r.out, &r.err}) {
            // The length is given because the set ends with a NUL, which a plain C string would
            // drop. The set is ESC, BEL, backspace, DEL and NUL; TAB and line feed are left out
            // because the output needs them.
            EXPECT_EQ(stream->find_first_of(std::string("\x1b\a\b\x7f\0", 5)), std::string::npos)
                << what << ": a control character sent\n"
                << *stream;
            // A C1 control is two ordinary-looking bytes in UTF-8, so it escapes the byte set
            // above and is looked for as a pair.
            EXPECT_EQ(stream->find("\xC2\x9B"), std::string::npos) << what << ": a C1 control sent\n"
                                                                   << *stream;
        }
    }
}

// What the plans' search cannot take is said on stderr and listed in the JSON, each with why:
// a plan named in bytes Windows cannot hold, a link to nothing, a folder deeper than the search.
TEST(CliNames, PlansLeftOutAreSaidWithWhy) {
    TempDir dir;
    PrefixBuilder b(dir.path() / "p", "pilot");
    b.standardWindows("0409");
    b.setString(RegRoot::CurrentUser, "Software\\Condor2", "InstallDir", "C:\\Condor2");
    b.file("C:\\Condor2\\Landscapes\\AA3\\AA3.ini", "[General]\nVersion=1\n");
    const std::string plans = "C:\\users\\pilot\\Documents\\Condor\\FlightPlans";
    const std::string plan = "[Task]\r\nLandscape=AA3\r\nCount=0\r\n[Plane]\r\nName=ASK21\r\n";
    b.file(plans + "\\good.fpl", plan);
    std::string deep = plans;
    // Builds d1\d2\...\d17 below the plans' folder. With 16 levels searched, d17 is the first
    // folder out of reach, and the plan inside it must not be listed.
    for (int k = 1; k <= 17; ++k)
        deep += "\\d" + std::to_string(k);
    b.file(deep + "\\deep.fpl", plan);
    b.write();
    const fs::path native = b.native(plans);
    // The byte FF occurs in no valid UTF-8 text, so this name has no Windows form. The file is
    // made through the native path for that reason.
    std::ofstream(native / "bad\xFF.fpl") << plan;
    // "nowhere" is never created, so the link has a plan's extension but no file behind it.
    fs::create_symlink(native / "nowhere", native / "dangling.fpl");
    const std::string env = "USER=pilot WINEPREFIX=" + quote((dir.path() / "p").string());

    Result text = runWith(env, {"--lang", "EN", "flightplans"});
    EXPECT_NE(text.out.find(plans + "\\good.fpl\t"), std::string::npos) << text.out;
    // Cutting the last folder off and adding "\d17" back gives the path of the folder itself: it
    // is the folder that is reported, not the plan inside. The whole of stderr is compared, so the
    // order of the three matters as well.
    EXPECT_EQ(text.err, "voltisk-cli: 3 left out: " + plans + "\\dangling.fpl (a link to nothing), " + plans +
                            "\\bad\\xFF.fpl (a name Windows cannot hold), " +
                            deep.substr(0, deep.rfind('\\')) + "\\d17 (a folder more than 16 levels down)\n")
        << text.err;
    Result json = runWith(env, {"--json", "flightplans"});
    const auto document = nlohmann::json::parse(json.out);
    std::map<std::string, std::string> skipped;
    // Plans and left-out entries share one array, and the "skipped" member tells them apart. A map
    // makes the comparison independent of their order.
    for (const auto& entry : document)
        if (entry.contains("skipped")) skipped[entry["file"]] = entry["skipped"];
    // The reasons are fixed words here, not the sentences of stderr, so a script can test them in
    // either language.
    EXPECT_EQ(skipped,
              (std::map<std::string, std::string>{{plans + "\\bad\\xFF.fpl", "name"},
                                                  {plans + "\\dangling.fpl", "danglingLink"},
                                                  {deep.substr(0, deep.rfind('\\')) + "\\d17", "tooDeep"}}))
        << json.out;
}

TEST(CliNames, NonAsciiUserAndLandscape) {
    TempDir dir;
    // The accents must survive the user's name, the landscape's folder and its version text. The
    // apostrophe in the landscape's name also exercises quote().
    PrefixBuilder b(dir.path() / "p", "Zoé");
    b.standardWindows("0409");
    b.setString(RegRoot::CurrentUser, "Software\\Condor2", "InstallDir", "C:\\Jeux\\Condor2");
    b.file("C:\\Jeux\\Condor2\\Landscapes\\Côte d'Azur\\Côte d'Azur.ini", "[General]\nVersion=été\n");
    b.dir("C:\\users\\Zoé\\Documents\\Condor");
    b.write();
    Result info = run(dir.path() / "p", "Zoé", {"info"});
    EXPECT_NE(info.out.find("UserDir\tC:\\users\\Zoé\\Documents\\Condor\nUserDirValid\tyes\n"),
              std::string::npos)
        << info.out;
    Result scenes = run(dir.path() / "p", "Zoé", {"landscapes"});
    // The inner find gives the first TAB and the outer one the second, so this compares the first
    // two cells, name and version.
    EXPECT_EQ(scenes.out.substr(0, scenes.out.find('\t', scenes.out.find('\t') + 1)), "Côte d'Azur\tété");
    // The locale 0409 set above makes the report English without --lang.
    Result verify = run(dir.path() / "p", "Zoé", {"verify", "--level", "2", "Côte d'Azur"});
    EXPECT_NE(verify.out.find("Selected Scenery : Côte d'Azur\n"), std::string::npos) << verify.out;
    EXPECT_NE(verify.out.find("Installed version : été\n"), std::string::npos);
}

TEST(CliNames, TabsAndLineBreaksInANameStayInsideTheirCell) {
    // possible in a Linux folder name, never in a Windows one
    TempDir dir;
    PrefixBuilder b(dir.path() / "p", "pilot");
    b.standardWindows("0409");
    b.setString(RegRoot::CurrentUser, "Software\\Condor2", "InstallDir", "C:\\Condor2");
    const std::string name = "Tab\there\nand\rthere";
    b.file("C:\\Condor2\\Landscapes\\" + name + "\\" + name + ".ini", "[General]\nVersion=1\n");
    b.file("C:\\Condor2\\Landscapes\\Plain\\Plain.ini", "[General]\nVersion=2\n");
    const std::string odd = "It's\x01odd";
    b.file("C:\\Condor2\\Landscapes\\" + odd + "\\" + odd + ".ini", "[General]\nVersion=3\n");
    // a line separator and a right-to-left override, which a terminal would obey
    const std::string turned = "Line\u2028break \u202Egnorw\u2069";
    b.file("C:\\Condor2\\Landscapes\\" + turned + "\\" + turned + ".ini", "[General]\nVersion=4\n");
    b.write();
    Result scenes = run(dir.path() / "p", "pilot", {"landscapes"});
    EXPECT_EQ(std::count(scenes.out.begin(), scenes.out.end(), '\n'), 4) << scenes.out;
    EXPECT_NE(scenes.out.find("$'Line\\u2028break \\u202Egnorw\\u2069'\t4\t"), std::string::npos)
        << scenes.out;
    // and --json keeps the name exact
    Result json = run(dir.path() / "p", "pilot", {"--json", "landscapes"});
    EXPECT_NE(json.out.find("\"" + turned + "\""), std::string::npos) << json.out;
    EXPECT_NE(scenes.out.find("$'Tab\\there\\nand\\rthere'\t"), std::string::npos) << scenes.out;
    EXPECT_NE(scenes.out.find("$'It\\'s\\x01odd'\t"), std::string::npos) << scenes.out;
    EXPECT_NE(scenes.out.find("Plain\t2\t"), std::string::npos) << scenes.out;
}

TEST(CliPrefixes, ListedFromTheHomeChosenAndNamedWhenNone) {
    TempDir dir;
    const fs::path home = dir.path() / "home";
    // HOME is given and WINEPREFIX is not, which is what makes the program search for prefixes.
    const std::string env = "USER=pilot HOME=" + quote(home.string());
    // nothing anywhere: ~/.wine is used, and stderr names the places looked in
    fs::create_directories(home);
    Result none = runWith(env, {"--lang", "EN", "info"});
    EXPECT_NE(
        none.err.find("No Wine prefix holds Condor 2; looked in: ~/.wine, ~/.config/lutris/games/*.yml"),
        std::string::npos)
        << none.err;
    // With no prefix found, the list is empty on stdout, so a script reading it gets no line to
    // mistake for a prefix.
    EXPECT_EQ(runWith(env, {"prefixes"}).out, "");

    buildDemoPrefix(home / ".PlayOnLinux/wineprefix/Condor2", "pilot");
    {
        // A second prefix in a place where Lutris keeps games. It holds only what the search
        // needs, and its InstallDir contains a TAB to see that this cell is quoted too.
        PrefixBuilder b(home / "Games/other");
        b.standardWindows("0409");
        b.setString(RegRoot::CurrentUser, "Software\\Condor2", "InstallDir", "D:\\Glide\tHere");
        b.write();
    }
    Result listed = runWith(env, {"prefixes"});
    EXPECT_EQ(listed.status, 0) << listed.err;
    // Each row gives the prefix, the launcher it belongs to and the InstallDir. The Lutris one
    // comes first although it was made last, so the order is not that of creation.
    EXPECT_EQ(listed.out, (home / "Games/other").string() + "\tLutris\t$'D:\\\\Glide\\tHere'\n" +
                              (home / ".PlayOnLinux/wineprefix/Condor2").string() +
                              "\tPlayOnLinux\tC:\\Condor2\n");

    // two found, none used before: the first; --prefix says which
    Result first = runWith(env, {"--lang", "EN", "info"});
    EXPECT_NE(first.out.find("InstallDir\t$'D:\\\\Glide\\tHere'\n"), std::string::npos) << first.out;
    EXPECT_EQ(first.err, "") << "no line about the search when a prefix was found";
    // Asks for the second prefix of the list, so a --prefix that was ignored would show the other
    // InstallDir.
    Result chosen = runWith(
        env, {"--prefix", (home / ".PlayOnLinux/wineprefix/Condor2").string(), "--lang", "EN", "info"});
    EXPECT_NE(chosen.out.find("InstallDir\tC:\\Condor2\n"), std::string::npos) << chosen.out;
    // The same choice with the options the other way round must give the same output.
    Result after = runWith(
        env, {"--lang", "EN", "--prefix", (home / ".PlayOnLinux/wineprefix/Condor2").string(), "info"});
    EXPECT_EQ(after.out, chosen.out);
    // $WINEPREFIX wins over the search
    Result variable =
        runWith(env + " WINEPREFIX=" + quote((home / ".PlayOnLinux/wineprefix/Condor2").string()),
                {"--lang", "EN", "info"});
    // The variable names the second prefix found, so equal output proves that it was used and not
    // the first of the search.
    EXPECT_EQ(variable.out, chosen.out);
}

// On a terminal, long commands say on stderr which landscape they are at and how many files
// they have read, on one line erased at the end; elsewhere stderr stays as it was.
TEST_F(Cli, AProgressLineOnlyOnATerminal) {
    TempDir io;
    const fs::path out = io.path() / "out", tty = io.path() / "tty";
    // Written out instead of using runWith, which sends stderr to a file. Here only stdout goes to
    // a file, so that stderr remains the terminal and the progress line can appear.
    const std::string cli = std::string("env -i PATH=/usr/bin:/bin LANG=C USER=pilot WINEPREFIX=") +
                            quote(demo().string()) + " VOLTISK_CLOCK='2026-12-15 13:45:10' " +
                            VOLTISK_CLI_PATH + " --lang EN verify --level 3 --all >" + quote(out.string());
    // `script` gives the command a terminal; what the terminal shows comes out on its stdout
    const int raw = std::system(("script -qec " + quote(cli) + " /dev/null >" + quote(tty.string())).c_str());
    ASSERT_TRUE(WIFEXITED(raw));
    // The -e option of script passes the command's own status on. It is 3 because --all includes
    // Slovenia3 with its incomplete airport.
    EXPECT_EQ(WEXITSTATUS(raw), 3) << "the verification's own status";
    const std::string shown = readNative(tty);
    EXPECT_NE(shown.find("\rLandscape 1/"), std::string::npos) << shown;
    EXPECT_NE(shown.find(" files"), std::string::npos) << shown;
    ASSERT_FALSE(shown.empty());
    EXPECT_EQ(shown.back(), '\r') << "erased at the end";
    // Finds the last time the line was drawn. From there the output should read: the line, a
    // carriage return, blanks over it, and a final carriage return.
    const size_t lastDraw = shown.rfind("\rLandscape ");
    // The inner find gives the carriage return after that last drawing; the search then skips the
    // blanks behind it. The first character that is no blank must be the last of the output.
    const size_t erased = shown.find_first_not_of(' ', shown.find('\r', lastDraw + 1) + 1);
    EXPECT_EQ(erased, shown.size() - 1) << "blanks over the whole line, then back to its start";

    // The same command without a terminal, for comparing both streams with the run above.
    Result plain = run(demo(), "pilot", {"--lang", "EN", "verify", "--level", "3", "--all"});
    EXPECT_EQ(plain.status, 3);
    EXPECT_EQ(readNative(out), plain.out) << "stdout is the same with or without the line";
    EXPECT_EQ(plain.err, "") << "nothing on stderr when it is no terminal";

    // the plans' commands call their items plans, in the interface's language
    for (const auto& [lang, noun] :
         {std::pair{"EN", "\rFlight plan 1/"}, std::pair{"FR", "\rPlan de vol 1/"}}) {
        // The report is thrown away and the terminal shows the progress line alone.
        const std::string plans = std::string("env -i PATH=/usr/bin:/bin LANG=C USER=pilot WINEPREFIX=") +
                                  quote(demo().string()) + " " + VOLTISK_CLI_PATH + " --lang " + lang +
                                  " flightplans >/dev/null";
        // The status is not looked at: flightplans ends with 3 on the demo, because not all of its
        // plans can be flown.
        std::system(("script -qec " + quote(plans) + " /dev/null >" + quote(tty.string())).c_str());
        const std::string line = readNative(tty);
        EXPECT_NE(line.find(noun), std::string::npos) << line;
        // Checking a plan also concerns its landscape, yet the line must not switch to counting
        // landscapes in either language.
        EXPECT_EQ(line.find("Landscape 1/"), std::string::npos) << line;
        EXPECT_EQ(line.find("Scène 1/"), std::string::npos) << line;
    }
}

// On a terminal the rows are aligned columns under a header line in the interface language;
// into a pipe the same rows stay TAB-separated.
TEST_F(Cli, AlignedColumnsOnATerminalTabsElsewhere) {
    auto codePoints = [](const std::string& s, size_t bytes) {
        return std::count_if(s.begin(), s.begin() + static_cast<long>(bytes),
                             [](char c) { return (static_cast<unsigned char>(c) & 0xC0) != 0x80; });
    };
    struct Case {
        std::vector<std::string> args;
        std::vector<std::string> titles;
    };
    const Case cases[] = {
        {{"--lang", "EN", "landscapes"},
         {"Name", "Installed version", "Reference version", "Terrain", "Airports", "Textures", "Date", "Size",
          "Drive", "Type"}},
        {{"--lang", "FR", "directories"},
         {"Répertoire", "Éléments", "Nb install.", "Nb util.", "Taille install.", "Taille util.", "Total"}},
        // facts as lscpu shows them: each key beside its value, no header (the keys are the
        // same in both languages)
        {{"--lang", "FR", "info"}, {}},
    };
    for (const Case& c : cases) {
        const std::string what = c.args.back();
        TempDir io;
        std::string cli = std::string("env -i PATH=/usr/bin:/bin LANG=C USER=pilot WINEPREFIX=") +
                          quote(demo().string()) + " VOLTISK_CLOCK='2026-12-15 13:45:10' " + VOLTISK_CLI_PATH;
        for (const std::string& a : c.args)
            cli += " " + quote(a);
        cli += " 2>/dev/null";          // the progress line shares the terminal otherwise
        cli = "stty cols 1000; " + cli; // wide enough for every row: a narrower one shortens cells
        const fs::path tty = io.path() / "tty";
        const int raw =
            std::system(("script -qec " + quote(cli) + " /dev/null >" + quote(tty.string())).c_str());
        ASSERT_TRUE(WIFEXITED(raw)) << what;
        std::vector<std::string> shown;
        std::istringstream text(readNative(tty));
        for (std::string line; std::getline(text, line);)
            shown.push_back(line.substr(0, line.find_last_not_of('\r') + 1));

        const Result piped = run(demo(), "pilot", c.args);
        std::vector<std::vector<std::string>> rows;
        if (!c.titles.empty()) rows.push_back(c.titles);
        std::istringstream pipe(piped.out);
        for (std::string line; std::getline(pipe, line);) {
            EXPECT_NE(line.find('\t'), std::string::npos) << what << ": a pipe gets TABs";
            std::vector<std::string> cells(1);
            for (char ch : line)
                if (ch == '\t')
                    cells.emplace_back();
                else
                    cells.back().push_back(ch);
            rows.push_back(cells);
        }
        ASSERT_EQ(shown.size(), rows.size())
            << what << ": a header line where there are titles, then the rows\n"
            << readNative(tty);
        // every cell of a column starts at the same place, the title's
        std::vector<long> starts(rows.front().size(), -1);
        for (size_t r = 0; r < rows.size(); ++r) {
            EXPECT_EQ(shown[r].find('\t'), std::string::npos) << what;
            size_t at = 0;
            for (size_t k = 0; k < rows[r].size(); ++k) {
                if (rows[r][k].empty()) continue;
                at = shown[r].find(rows[r][k], at);
                ASSERT_NE(at, std::string::npos) << what << " line " << r << ": " << rows[r][k];
                const long start = codePoints(shown[r], at);
                if (starts[k] < 0) starts[k] = start;
                EXPECT_EQ(start, starts[k]) << what << " line " << r << " column " << k << "\n" << shown[r];
                at += rows[r][k].size();
            }
        }
    }
}

// Only the landscapes at another version than the reference list's; without a list, no answer.
TEST_F(Cli, OutdatedLandscapes) {
    // No data folder is given here, so there is no reference list. The command must then fail
    // rather than print nothing, which would read as everything up to date.
    Result none = run(demo(), "pilot", {"--lang", "EN", "landscapes", "--outdated"});
    EXPECT_EQ(none.status, 1);
    EXPECT_EQ(none.err, "voltisk-cli: the reference list is not loaded: 'voltisk-cli update' downloads it\n");
    TempDir data;
    fs::create_directories(data.path() / "voltisk");
    // The list has AA3 one release ahead of the demo's 2.1.3 and Alps at the installed 3.0, and
    // does not mention Slovenia3.
    std::ofstream(data.path() / "voltisk" / "scenery.html")
        << voltisk::testing::page({{"AA3", "[2.1.4]"}, {"Alps", "[3.0]"}}, "</body>\n");
    const std::string env =
        "USER=pilot WINEPREFIX=" + quote(demo().string()) + " XDG_DATA_HOME=" + quote(data.path().string());
    Result outdated = runWith(env, {"--lang", "EN", "landscapes", "--outdated"});
    EXPECT_EQ(outdated.status, 0) << outdated.err;
    // The first TAB is at 3, so the search from 4 finds the second one, at 9, and the first two
    // cells are compared.
    EXPECT_EQ(outdated.out.substr(0, outdated.out.find('\t', 4)), "AA3\t2.1.3") << outdated.out;
    // Only AA3 differs. A landscape missing from the list, such as Slovenia3, is not called
    // outdated.
    EXPECT_EQ(std::count(outdated.out.begin(), outdated.out.end(), '\n'), 1) << outdated.out;
    Result all = runWith(env, {"--lang", "EN", "landscapes"});
    EXPECT_EQ(std::count(all.out.begin(), all.out.end(), '\n'), 3) << all.out;
    EXPECT_EQ(run(demo(), "pilot", {"landscapes", "--old"}).status, 2);
}

// On a terminal narrower than the rows, the widest cells are shortened with "…" so that each row
// stays one line (a path keeps its drive and its end); --wide keeps the cells whole.
TEST_F(Cli, ANarrowTerminalKeepsEachRowOnOneLine) {
    std::string lastErr; // what the last command said on stderr
    auto onTerminal = [&](int columns, const std::vector<std::string>& args) {
        TempDir io;
        std::string cli = std::string("env -i PATH=/usr/bin:/bin LANG=C.UTF-8 USER=pilot WINEPREFIX=") +
                          quote(demo().string()) + " VOLTISK_CLOCK='2026-12-15 13:45:10' " + VOLTISK_CLI_PATH;
        for (const std::string& a : args)
            cli += " " + quote(a);
        const fs::path tty = io.path() / "tty", err = io.path() / "err";
        const std::string shell =
            "stty cols " + std::to_string(columns) + "; " + cli + " 2>" + quote(err.string());
        const int raw =
            std::system(("script -qec " + quote(shell) + " /dev/null >" + quote(tty.string())).c_str());
        EXPECT_TRUE(WIFEXITED(raw));
        std::vector<std::string> lines;
        std::istringstream text(readNative(tty));
        for (std::string line; std::getline(text, line);)
            lines.push_back(line.substr(0, line.find_last_not_of('\r') + 1));
        lastErr = readNative(err);
        return lines;
    };
    const std::string hint80 =
        "voltisk-cli: cells shortened to the terminal's 80 columns; --wide shows them whole\n";
    for (const std::vector<std::string>& args : {std::vector<std::string>{"--lang", "EN", "landscapes"},
                                                 {"--lang", "FR", "flightplans"},
                                                 {"--lang", "EN", "directories"},
                                                 {"--lang", "FR", "planes"}}) {
        const std::string piped = run(demo(), "pilot", args).out;
        const size_t rows = static_cast<size_t>(std::count(piped.begin(), piped.end(), '\n'));
        for (int columns : {80, 60}) {
            SCOPED_TRACE(args.back() + " on " + std::to_string(columns) + " columns");
            const std::vector<std::string> lines = onTerminal(columns, args);
            ASSERT_EQ(lines.size(), rows + 1) << "a header line, then a line per row";
            for (const std::string& line : lines)
                EXPECT_LE(terminalColumns(line), static_cast<size_t>(columns)) << line;
        }
    }
    // In 80 columns the catalogue's titles give way to their cells: every name and date whole,
    // nothing shortened, nothing to say.
    for (const char* lang : {"EN", "FR"}) {
        const std::vector<std::string> catalogue = onTerminal(80, {"--lang", lang, "landscapes"});
        EXPECT_EQ(lastErr, "") << lang;
        ASSERT_EQ(catalogue.size(), 4u);
        for (const std::string& name : {"AA3 ", "Alps ", "Slovenia3 "})
            EXPECT_TRUE(std::any_of(catalogue.begin() + 1, catalogue.end(), [&](const std::string& line) {
                return line.rfind(name, 0) == 0;
            })) << name;
        for (size_t r = 1; r < catalogue.size(); ++r) {
            EXPECT_EQ(catalogue[r].find("…"), std::string::npos) << catalogue[r];
            EXPECT_NE(catalogue[r].find("  OK  OK  "), std::string::npos)
                << "a column of OK is two wide, whatever its title: " << catalogue[r];
        }
    }
    // the plans' paths keep their drive and their end; one line on stderr says how to see them
    const std::vector<std::string> plans = onTerminal(80, {"--lang", "EN", "flightplans"});
    EXPECT_EQ(lastErr, hint80);
    ASSERT_GE(plans.size(), 2u);
    EXPECT_EQ(plans[1].rfind("C:\\…", 0), 0u) << plans[1];
    EXPECT_NE(plans[1].find("Flightplan.fpl"), std::string::npos) << plans[1];
    EXPECT_NE(plans[1].find("…"), std::string::npos) << plans[1];
    // whole cells with --wide, before the command or among its arguments
    for (const std::vector<std::string>& args :
         {std::vector<std::string>{"--wide", "--lang", "EN", "flightplans"},
          {"--lang", "EN", "flightplans", "--wide"}}) {
        const std::vector<std::string> wide = onTerminal(80, args);
        EXPECT_EQ(lastErr, "");
        ASSERT_GE(wide.size(), 2u);
        EXPECT_EQ(wide[1].find("…"), std::string::npos) << wide[1];
        EXPECT_NE(wide[1].find("C:\\users\\pilot\\Documents\\Condor\\Pilots\\Lefèvre_Ann\\Flightplan.fpl"),
                  std::string::npos)
            << wide[1];
    }
    // into a pipe nothing is shortened
    EXPECT_EQ(run(demo(), "pilot", {"--lang", "EN", "flightplans"}).out.find("…"), std::string::npos);
}

// What a script reads back from --json: the strings exact, through an independent reader
// (Python's, which takes a lone surrogate's escape as the JSON grammar allows).
TEST(CliJson, StringsComeBackExactWithTabsLineBreaksAndALoneSurrogate) {
    // A Linux folder name may hold a TAB or a line break; a registry string (Wine writes it with
    // \x escapes) may hold a lone surrogate, which travels here in its three-byte form.
    const std::string landscape = "Tab\there\nand é";
    // ED B2 80 is the three-byte form of the code unit DC80: 1101, 110010 and 000000 joined. The
    // blank after it also keeps the "a" of "alone" from being read as part of the hexadecimal
    // escape.
    const std::string installDir = "C:\\Con\tdor\n2 \xED\xB2\x80 alone";
    // One value checked twice: written is how the document must spell it, and expected is what
    // Python must get back from it.
    struct Case {
        std::string installDir;
        std::vector<std::string> args;
        std::string member; // Python's path into the document
        std::string expected;
        std::string written; // the member as the document holds it
    } cases[] = {
        {"C:\\Condor2",
         {"--json", "landscapes"},
         "[0]['name']",
         landscape,
         "\"name\": \"Tab\\there\\nand é\""},
        {installDir,
         {"info", "--json"},
         "['InstallDir']",
         installDir,
         "\"InstallDir\": \"C:\\\\Con\\tdor\\n2 \\udc80 alone\""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.member);
        TempDir dir;
        PrefixBuilder b(dir.path() / "p", "pilot");
        b.standardWindows("0409");
        b.setString(RegRoot::CurrentUser, "Software\\Condor2", "InstallDir", c.installDir);
        // The landscape is made in both cases, but only the first reads it; the second points
        // InstallDir elsewhere and asks for info alone.
        b.file("C:\\Condor2\\Landscapes\\" + landscape + "\\" + landscape + ".ini", "[General]\nVersion=1\n");
        b.write();
        const std::string env = "USER=pilot WINEPREFIX=" + quote((dir.path() / "p").string());
        Result r = runWith(env, c.args);
        ASSERT_EQ(r.status, 0) << r.err;
        EXPECT_NE(r.out.find(c.written), std::string::npos) << r.out;
        const fs::path document = dir.path() / "document.json";
        const fs::path back = dir.path() / "member";
        std::ofstream(document, std::ios::binary) << r.out;
        // surrogatepass lets Python write the lone surrogate back as its three bytes, which its
        // strict UTF-8 encoder would refuse. The program text stands in double quotes for the
        // shell, so member may use single quotes but no double ones.
        const std::string reader = "python3 -c \"import json, sys; "
                                   "d = json.load(open(sys.argv[1], encoding='utf-8')); "
                                   "open(sys.argv[2], 'wb').write(d" +
                                   c.member + ".encode('utf-8', 'surrogatepass'))\" " +
                                   quote(document.string()) + " " + quote(back.string());
        ASSERT_EQ(std::system(reader.c_str()), 0) << r.out;
        EXPECT_EQ(readNative(back), c.expected);
    }

    // a name inside a report line, and the verification's outcome beside the report
    TempDir dir;
    PrefixBuilder b(dir.path() / "p", "pilot");
    b.standardWindows("0409");
    b.setString(RegRoot::CurrentUser, "Software\\Condor2", "InstallDir", "C:\\Condor2");
    b.file("C:\\Condor2\\Landscapes\\" + landscape + "\\" + landscape + ".ini", "[General]\nVersion=1\n");
    b.write();
    // The landscape has nothing but its .ini file, so the check finds faults and ends with 3. The
    // outcome member must say the same in words.
    Result verify = runWith("USER=pilot WINEPREFIX=" + quote((dir.path() / "p").string()),
                            {"verify", "--json", "--level", "1", landscape});
    EXPECT_EQ(verify.status, 3) << verify.err;
    // In JSON a control character in a report line is escaped the JSON way and not in the caret
    // form of the text output, so the name can be recovered exactly.
    EXPECT_NE(verify.out.find("\"Selected Scenery : Tab\\there\\nand é\""), std::string::npos) << verify.out;
    EXPECT_NE(verify.out.find("\"outcome\": \"findings\""), std::string::npos) << verify.out;
}

// A lone surrogate in a file's text (a UTF-16 plan's turn point) is a damaged character: it
// reads as U+FFFD, so that strict readers (the project's own JSON library, jq) take the document;
// a pair stays the character it is.
TEST_F(Cli, ALoneSurrogateInAFilesTextReadsAsAReplacementCharacter) {
    // Three names: one with a lone high surrogate, one with a lone low one, one with a correct
    // pair. The lone units are appended as numbers because a string literal may not name a
    // surrogate.
    std::u16string text = u"[Task]\r\nLandscape=AA3\r\nCount=3\r\nTPName0=a";
    text += char16_t(0xD800);
    text += u"b\r\nTPName1=c";
    text += char16_t(0xDC80);
    text += u"\r\nTPName2=\U0001F600\r\n[Plane]\r\nName=ASK21\r\n";
    // FF FE is the byte order mark of little-endian UTF-16.
    std::string bytes = "\xFF\xFE";
    // Low byte first, to agree with the mark: the unit D800 becomes 00 D8.
    for (char16_t unit : text) {
        bytes += static_cast<char>(unit & 0xFF);
        bytes += static_cast<char>(unit >> 8);
    }
    TempDir dir;
    std::ofstream(dir.path() / "utf16.fpl", std::ios::binary) << bytes;
    Result r =
        run(demo(), "pilot", {"--lang", "EN", "--json", "flightplan", (dir.path() / "utf16.fpl").string()});
    ASSERT_FALSE(r.out.empty()) << r.err;
    // This also demands that the correct pair is written as a character. Its high half is D83D, so
    // an escaped pair would contain the text looked for here.
    EXPECT_EQ(r.out.find("\\ud8"), std::string::npos) << r.out;
    EXPECT_EQ(r.out.find("\\udc"), std::string::npos) << r.out;
    nlohmann::json document;
    // The library throws on a lone surrogate's escape, so parsing alone is already part of the
    // test. The outcome is needed below, hence the fatal form.
    ASSERT_NO_THROW(document = nlohmann::json::parse(r.out)) << r.out;
    // One replacement character per damaged unit, with the letters around it kept.
    EXPECT_EQ(document[0]["turnPoints"], (nlohmann::json{"a\uFFFDb", "c\uFFFD", "\U0001F600"})) << r.out;
}

TEST(CliJson, DocumentsOfEachKind) {
    TestPrefix p;
    p.build().standardWindows("0409");
    // the simulator's key, and nothing in it
    p.build().createKey(RegRoot::CurrentUser, "Software\\Condor2");
    p.host();
    const std::string env = "USER=pilot WINEPREFIX=" + quote(p.build().root().string());
    Result info = runWith(env, {"--lang", "EN", "--json", "info"});
    EXPECT_EQ(info.status, 0) << info.err;
    // typed members, in the rows' order; no design-time caption where there is no value
    EXPECT_EQ(info.out, "{\n"
                        "  \"InstallDir\": \"---\",\n"
                        "  \"InstallDirValid\": false,\n"
                        "  \"UserDir\": \"C:\\\\users\\\\pilot\\\\Documents\\\\Condor\",\n"
                        "  \"UserDirValid\": false,\n"
                        "  \"Language\": \"---\",\n"
                        "  \"Pilot\": \"---\",\n"
                        "  \"Version\": \"---\",\n"
                        "  \"HangarVersion\": \"---\",\n"
                        "  \"IconLink\": \"---\",\n"
                        "  \"IconLinkValid\": false,\n"
                        "  \"UiLanguage\": \"EN\",\n"
                        "  \"ReportLine\": \"Determine avec Registry: 0409 = EN\"\n"
                        "}\n");
    Result none = runWith(env, {"landscapes", "--json"});
    EXPECT_EQ(none.out, "[]\n");
    Result version = runWith(env, {"--json", "--version"});
    EXPECT_EQ(version.out.rfind("{\n  \"version\": \"v", 0), 0u) << version.out;
}

// A landscape maker's manifest, read back by sha256sum and by the companion, then a pilot's
// copy that differs from it in each way a copy can.
TEST(CliManifest, WrittenCheckedAndDifferencesFound) {
    TempDir dir;
    // A small landscape of four files in three places, enough to have one that changes, one that
    // goes missing and two that stay.
    PrefixBuilder b(dir.path() / "p", "pilot");
    b.standardWindows("0409");
    b.setString(RegRoot::CurrentUser, "Software\\Condor2", "InstallDir", "C:\\Condor2");
    const std::string d = "C:\\Condor2\\Landscapes\\AA3";
    b.file(d + "\\AA3.ini", "[General]\nVersion=1\n");
    b.file(d + "\\Textures\\t0000.dds", "texture 0");
    b.file(d + "\\Textures\\t0001.dds", "texture 1");
    b.file(d + "\\HeightMaps\\h0000.tr3", "height");
    b.write();
    const fs::path landscape = b.native(d);
    const std::string env = "USER=pilot WINEPREFIX=" + quote((dir.path() / "p").string());
    Result made = runWith(env, {"manifest", "AA3"});
    ASSERT_EQ(made.status, 0) << made.err;
    std::vector<std::string> paths;
    for (size_t at = 0; at < made.out.size();) {
        const size_t end = made.out.find('\n', at);
        // A line is 64 hexadecimal digits, two separating characters and the path, so the path
        // starts 66 characters in.
        paths.push_back(made.out.substr(at + 66, end - at - 66));
        at = end + 1;
    }
    // Paths are relative to the landscape's folder, use forward slashes and come sorted, although
    // the files were made in another order.
    EXPECT_EQ(paths, (std::vector<std::string>{"AA3.ini", "HeightMaps/h0000.tr3", "Textures/t0000.dds",
                                               "Textures/t0001.dds"}));
    const fs::path manifest = dir.path() / "AA3.sha256";
    std::ofstream(manifest, std::ios::binary) << made.out;
    // sha256sum looks the paths up from its working folder, hence the "cd". Its success shows that
    // the manifest is usable without this program.
    EXPECT_EQ(std::system(
                  ("cd " + quote(landscape.string()) + " && sha256sum --quiet -c " + quote(manifest.string()))
                      .c_str()),
              0);

    Result clean = runWith(env, {"--lang", "EN", "verify", "--manifest", manifest.string(), "AA3"});
    EXPECT_EQ(clean.status, 0) << clean.err;
    EXPECT_EQ(clean.out, "Scenery: \"AA3\" selected\n* Checking against the manifest " + manifest.string() +
                             "\n   + 4 files as in the manifest\n");
    // The manifest's name is resolved against the working folder of the shell, not against the
    // landscape.
    Result relative = runWith(env, {"verify", "--manifest", "AA3.sha256", "AA3"},
                              "cd " + quote(dir.path().string()) + "; ");
    EXPECT_EQ(relative.status, 0) << relative.err;

    // One difference of each kind: this file changes, the next is removed, and the third was never
    // in the manifest.
    std::ofstream(landscape / "Textures" / "t0000.dds", std::ios::binary) << "texture 0, cut";
    fs::remove(landscape / "Textures" / "t0001.dds");
    std::ofstream(landscape / "Textures" / "t0002.dds", std::ios::binary) << "one more";
    // Of the four files listed, one is changed and one missing, leaving two that agree. The file
    // in excess brings the differences to three without touching that count.
    for (const auto& [lang, expected] : {std::pair{"EN", "   - File AA3\\Textures\\t0000.dds changed\n"
                                                         "   - File AA3\\Textures\\t0001.dds missing\n"
                                                         "   - File AA3\\Textures\\t0002.dds in excess\n"
                                                         "   + 2 files as in the manifest\n"
                                                         "   - 3 differences from the manifest\n"},
                                         std::pair{"FR", "   - Fichier AA3\\Textures\\t0000.dds modifié\n"
                                                         "   - Fichier AA3\\Textures\\t0001.dds non présent\n"
                                                         "   - Fichier AA3\\Textures\\t0002.dds en trop\n"
                                                         "   + 2 fichiers conformes au manifeste\n"
                                                         "   - 3 différences avec le manifeste\n"}}) {
        Result changed = runWith(env, {"--lang", lang, "verify", "--manifest", manifest.string(), "AA3"});
        EXPECT_EQ(changed.status, 3) << changed.err;
        // Skips the first two lines, which name the landscape and the manifest, and compares
        // everything after them.
        const size_t body = changed.out.find('\n', changed.out.find('\n') + 1) + 1;
        EXPECT_EQ(changed.out.substr(body), expected) << lang;
    }
    // sha256sum agrees that the copy differs, on account of the changed and the missing file;
    // files outside its list are not its concern.
    EXPECT_NE(std::system(("cd " + quote(landscape.string()) + " && sha256sum --quiet -c " +
                           quote(manifest.string()) + " >/dev/null 2>&1")
                              .c_str()),
              0);

    std::ofstream(manifest, std::ios::binary) << "not a manifest\n";
    // A manifest that cannot be read as one means nothing was compared, so the status is 1 and not
    // the 3 of differences.
    Result bad = runWith(env, {"verify", "--manifest", manifest.string(), "AA3"});
    EXPECT_EQ(bad.status, 1);
    EXPECT_NE(bad.err.find("line 1 is no manifest line"), std::string::npos) << bad.err;
}

// A file that is no regular file is refused at once, with one line on stderr and status 1:
// never a crash, never a wait for a writer that does not come.
TEST(CliFailures, SpecialFilesEndWithOneLineAndStatus1) {
    TempDir dir;
    const fs::path good = dir.path() / "good";
    buildDemoPrefix(good, "pilot");
    const fs::path pipe = dir.path() / "pipe.sha256";
    // Opening a named pipe for reading normally waits until a writer opens it. None ever does
    // here, so a program that simply opened it would hang.
    ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);
    // a prefix whose user.reg is a named pipe
    const fs::path piped = dir.path() / "piped";
    // A prefix of its own, because its registry file is about to be replaced while the other cases
    // need an intact one.
    buildDemoPrefix(piped, "pilot");
    fs::remove(piped / "user.reg");
    ASSERT_EQ(::mkfifo((piped / "user.reg").c_str(), 0600), 0);

    struct Case {
        const char* what;
        fs::path prefix;
        std::vector<std::string> args;
        // Part of the message expected on stderr; the empty text of the folder case matches any
        // message, which leaves it the status and the non-empty checks.
        std::string named; // in the message
    };
    const Case cases[] = {
        {"manifest is a named pipe", good, {"verify", "--manifest", pipe.string(), "AA3"}, "pipe.sha256"},
        {"manifest is a device", good, {"verify", "--manifest", "/dev/zero", "AA3"}, "zero"},
        {"manifest is a folder", good, {"verify", "--manifest", dir.path().string(), "AA3"}, ""},
        {"user.reg is a named pipe: info", piped, {"info"}, "user.reg"},
        {"user.reg is a named pipe: landscapes", piped, {"landscapes"}, "user.reg"},
        {"user.reg is a named pipe: verify", piped, {"verify", "--all"}, "user.reg"},
    };
    for (const Case& c : cases) {
        // the guard only ends a hang, which is the fault looked for
        Result r = run(c.prefix, "pilot", c.args, "timeout 120 ");
        // A run ended by the guard would give 124, the status of timeout, so a hang fails here as
        // well. /dev/zero belongs in the list because it never ends: reading it whole would not
        // finish.
        EXPECT_EQ(r.status, 1) << c.what << "\n" << r.err;
        EXPECT_NE(r.err, "") << c.what;
        EXPECT_NE(r.err.find(c.named), std::string::npos) << c.what << "\n" << r.err;
        // The C++ runtime prints this word when an exception is caught nowhere.
        EXPECT_EQ(r.err.find("terminate"), std::string::npos) << c.what;
    }
}

namespace {
// Whether the JSON document makes the Python expression on it (`d`) true.
bool jsonHolds(const std::string& document, const std::string& expression) {
    TempDir dir;
    const fs::path file = dir.path() / "document.json";
    std::ofstream(file, std::ios::binary) << document;
    // The expression is pasted into a Python program that is quoted as a whole, so it may contain
    // single quotes itself. A missing member raises an exception in Python, which also ends with a
    // status other than 0 and counts as false.
    const std::string check = "python3 -c " +
                              quote("import json, sys; d = json.load(open(sys.argv[1], encoding='utf-8')); "
                                    "sys.exit(0 if (" +
                                    expression + ") else 1)") +
                              " " + quote(file.string());
    return std::system(check.c_str()) == 0;
}
} // namespace

// The demo's plans: one ready (exit 0), one on a landscape not installed (3, written in the
// Windows code page), a file that is no plan (1), and usage errors (2).
TEST_F(Cli, FlightPlanReadyOrNot) {
    const std::string user = "C:\\users\\pilot\\Documents\\Condor\\";
    const std::string plans = user + "FlightPlans\\";
    const std::string ready = plans + "AA3 triangle.fpl", notReady = plans + "Slovenia\\Out and return.FPL";
    TempDir outside;
    std::ofstream(outside.path() / "notes.fpl") << "[Notes]\r\nfly=soon\r\n";
    std::ofstream(outside.path() / "login.fpl"); // what a download that needed a login leaves
    const std::string noPlan = (outside.path() / "notes.fpl").string();
    const std::string empty = (outside.path() / "login.fpl").string();
    Result r = run(demo(), "pilot", {"--lang", "EN", "flightplan", ready});
    EXPECT_EQ(r.status, 0) << r.out << r.err;
    EXPECT_NE(r.out.find("Flight plan: AA3 triangle.fpl of "), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("\n   + Landscape AA3 installed, version 2.1.3\n"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("\n   + Minimum check: no fault\n"), std::string::npos) << r.out;
    EXPECT_NE(
        r.out.find("\n   + Airfield Saint-Crépin (turn point 0, take-off) in AA3.apt with its objects\n"),
        std::string::npos)
        << r.out;
    EXPECT_NE(r.out.find("\n   + Plan's simulator version: 2.2.0 (2200), installed: 2.2.0\n"),
              std::string::npos)
        << r.out;
    EXPECT_NE(r.out.find("\n   + Ready to fly\n"), std::string::npos) << r.out;
    // the shell's own path to the same file, through the prefix's drive
    const fs::path native = demo() / "drive_c/users/pilot/Documents/Condor/FlightPlans/AA3 triangle.fpl";
    EXPECT_EQ(run(demo(), "pilot", {"flightplan", native.string()}).status, 0);

    r = run(demo(), "pilot", {"--lang", "FR", "flightplan", notReady});
    EXPECT_EQ(r.status, 3) << r.out << r.err;
    EXPECT_NE(r.out.find("\nTâche : Slovenia2, 4 points : Bovec, Kobarid, Tolmin (église), Bovec\n"),
              std::string::npos)
        << r.out;
    EXPECT_NE(r.out.find("\n   - Scène Slovenia2 non installée\n"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("\n   - Pas prêt : scène absente\n"), std::string::npos) << r.out;
    EXPECT_EQ(run(demo(), "pilot", {"flightplan", ready, notReady}).status, 3);

    r = run(demo(), "pilot", {"flightplan", noPlan, empty, ready});
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.err,
              "voltisk-cli: " + noPlan + ": not a flight plan\nvoltisk-cli: " + empty + ": empty file\n");
    EXPECT_NE(
        r.out.find("\n   - Fichier vide : souvent un téléchargement qui demandait d'être connecté au site "
                   "du plan\n   - Pas prêt : fichier vide\n"),
        std::string::npos)
        << r.out;
    EXPECT_NE(r.out.find("Prêt à voler"), std::string::npos) << "the other plans are still checked";
    for (const std::vector<std::string>& args : {std::vector<std::string>{"flightplan"},
                                                 {"flightplan", "--level", "1", ready},
                                                 {"flightplans", ready}})
        EXPECT_EQ(run(demo(), "pilot", args).status, 2) << args.back();

    // one object per plan, with the same facts
    r = run(demo(), "pilot", {"--json", "flightplan", "--content", ready, notReady});
    EXPECT_EQ(r.status, 3) << r.err;
    EXPECT_TRUE(jsonHolds(
        r.out, "len(d) == 2 and d[0]['ready'] and d[0]['shortfalls'] == [] and "
               "d[0]['landscape'] == {'name': 'AA3', 'installed': True, 'installedVersion': "
               "'2.1.3', 'referenceVersion': None, 'faults': 0, 'faultList': [], 'checked': True, "
               "'contentsChecked': True} and "
               "d[0]['glider'] == {'name': 'ASK21', 'class': 'Club', 'installed': True, "
               "'skin': 'Default', 'skinInstalled': None} and "
               "d[0]['simulator'] == {'plan': '2200', 'installed': '2.2.0', 'planRelease': '2.2.0', "
               "'installedRelease': '2.2.0'} and "
               "d[0]['airfields'][0] == {'turnPoint': 0, 'name': 'Saint-Crépin', 'airport': "
               "'Saint-Crépin', 'cutName': False, 'complete': True, 'checked': True} and "
               "d[0]['report'][-1] == '   + Prêt à voler' and "
               "not d[1]['ready'] and d[1]['shortfalls'] == ['landscapeMissing'] and "
               "d[1]['turnPoints'][2] == 'Tolmin (église)'"))
        << r.out;

    // the plans the simulator loads (the last pilot's first), the FlightPlans folders' and the
    // races'; exit 3 because one cannot be flown
    r = run(demo(), "pilot", {"--lang", "EN", "flightplans"});
    EXPECT_EQ(r.status, 3) << r.err;
    std::vector<std::string> rows;
    for (std::istringstream lines(r.out); std::getline(lines, rows.emplace_back());)
        ;
    rows.pop_back();
    ASSERT_FALSE(rows.empty());
    EXPECT_EQ(rows.front(),
              user +
                  "Pilots\\Lefèvre_Ann\\Flightplan.fpl\tAA3\tDuoDiscus\tready\tlast pilot's retained plan");
    std::sort(rows.begin(), rows.end());
    const std::string race = user + "RaceResults\\Race ";
    EXPECT_EQ(
        rows,
        (std::vector<std::string>{
            "C:\\Condor2\\FlightPlans\\Training\\Circuit.fpl\tAA3\tBlanik\tready\tsaved plan",
            ready + "\tAA3\tASK21\tready\tsaved plan",
            notReady + "\tSlovenia2\tLS8neo\tlandscape missing\tsaved plan",
            user + "Pilots\\Lefèvre_Ann\\Flightplan.fpl\tAA3\tDuoDiscus\tready\tlast pilot's retained plan",
            race + "157438007 on 2026.06.12.fpl\tAA3\tASK21\tairfield not in the landscape\tnetwork race",
            race + "729773665 on 2026.06.10.fpl\tAA3\tASK21\tready\tnetwork race"}));
    r = run(demo(), "pilot", {"--json", "flightplans"});
    EXPECT_EQ(r.status, 3);
    EXPECT_TRUE(jsonHolds(r.out,
                          "len(d) == 6 and d[0]['kind'] == 'lastPilot' and d[0]['ready'] and "
                          "sorted(set(p['kind'] for p in d)) == ['flightPlans', 'lastPilot', 'race'] and "
                          "[p['shortfalls'] for p in d if not p['ready']].count(['airportMissing']) == 1"))
        << r.out;
}

// The guide's list of commands is the command table's: a command added, renamed or removed is
// said there too (the README leaves the list to the help and the guide).
TEST(CliDocs, TheCommandListsAreTheCommandTable) {
    std::set<std::string> table;
    for (const Command* command : commands())
        table.insert(std::string(command->name));
    for (const char* doc : {"docs/GUIDE.md"}) {
        SCOPED_TRACE(doc);
        std::ifstream in(std::string(VOLTISK_SOURCE_DIR) + "/" + doc);
        ASSERT_TRUE(in) << "cannot read " << doc;
        std::stringstream text;
        text << in.rdbuf();
        const std::string all = text.str();
        // the paragraph that begins "Commands:", to its first line that is no command's
        const size_t start = all.find("\nCommands: ");
        ASSERT_NE(start, std::string::npos) << "no list of commands";
        const size_t end = all.find(".\n", start);
        const std::string list = all.substr(start, end - start);
        std::set<std::string> listed;
        for (size_t at = list.find('`'); at != std::string::npos; at = list.find('`', at + 1)) {
            const size_t close = list.find('`', at + 1);
            ASSERT_NE(close, std::string::npos);
            const std::string entry = list.substr(at + 1, close - at - 1);
            const std::string word = entry.substr(0, entry.find(' '));
            // the help itself, however it is written, is no command of the table
            if (!word.starts_with("--") && word != "voltisk-cli") listed.insert(word);
            at = close;
        }
        EXPECT_EQ(listed, table);
    }
}

// Where there is no Wine prefix (Windows), --prefix is said to be for one, not taken for a
// command; the command still reads its own words.
TEST(CommandLine, PrefixOnlyWhereThePlatformTakesOne) {
    const std::vector<std::string> args = {"--prefix", "C:\\x", "info"};
    const auto windows = parseCommandLine(args, false);
    ASSERT_TRUE(std::holds_alternative<UsageError>(windows));
    EXPECT_EQ(std::get<UsageError>(windows).problem,
              "--prefix names a Linux Wine prefix; on Windows the companion inspects this machine's own "
              "installation");
    const auto onLinux = parseCommandLine(args, true);
    ASSERT_TRUE(std::holds_alternative<CommandLine>(onLinux));
    EXPECT_EQ(std::get<CommandLine>(onLinux).prefix, "C:\\x");
    EXPECT_EQ(std::get<CommandLine>(onLinux).command, "info");
}

// The nearest name is one a slip of the fingers makes: a letter left out, added, changed or two
// swapped, one for every three letters; none where two are as near or the word is far.
TEST(CommandLine, NearestNameIsAnUnambiguousSlip) {
    const std::vector<std::string_view> names = {"info", "planes", "disks", "verify", "--level", "--content"};
    const std::pair<std::string_view, std::string_view> cases[] = {
        {"infoo", "info"},          {"ifno", "info"},     {"INFO", "info"},
        {"plane", "planes"},        {"vreify", "verify"}, {"--levle", "--level"},
        {"--contnet", "--content"}, {"disk", "disks"},    {"x", ""},
        {"frobnicate", ""},         {"--lvl", ""},        {"", ""},
    };
    for (const auto& [word, nearest] : cases)
        EXPECT_EQ(nearestName(word, names), nearest) << word;
    EXPECT_EQ(nearestName("ab", {"aa", "bb"}), "") << "a tie names neither";
}

// The order in which a narrow terminal takes room: the titles down to their cells, then the
// cells that do not tell the rows apart, then those that do (paths before names and dates);
// room left goes back to the titles.
TEST(CliAligned, TitlesYieldThenOtherCellsThenTheNames) {
    const std::vector<std::string> titles = {"Name", "Installed version", "Terrain", "Note"};
    const std::vector<std::vector<std::string>> rows = {
        {"Slovenia3", "2.1.3", "OK", "a long remark about it"}};
    const std::vector<bool> keep = {true, false, false, false};
    struct Case {
        size_t available;
        std::vector<std::string> lines; // as shown
        bool shortened;
    };
    const Case cases[] = {
        // whole
        {0,
         {"Name       Installed version  Terrain  Note",
          "Slovenia3  2.1.3              OK       a long remark about it"},
         false},
        // the titles give way to their cells, in proportion to what they hold beyond them
        {48, {"Name       Install…  Te…  Note", "Slovenia3  2.1.3     OK   a long remark about it"}, false},
        {45, {"Name       Insta…  T…  Note", "Slovenia3  2.1.3   OK  a long remark about it"}, false},
        // then the remark, before the name
        {30, {"Name       Inst…  T…  Note", "Slovenia3  2.1.3  OK  a long …"}, true},
        // a very narrow one: the others down to two before the name gives
        {20, {"Name      I…  T…  N…", "Sloveni…  2…  OK  a…"}, true},
    };
    for (const Case& c : cases) {
        std::ostringstream out;
        const bool cut = printAligned(out, titles, rows, c.available, keep);
        std::vector<std::string> lines;
        std::istringstream text(out.str());
        for (std::string line; std::getline(text, line);)
            lines.push_back(line);
        EXPECT_EQ(lines, c.lines) << c.available;
        EXPECT_EQ(cut, c.shortened) << c.available;
        for (const std::string& line : lines)
            if (c.available) EXPECT_LE(terminalColumns(line), c.available) << line;
    }
    // names and dates stay whole while the other cells can give, a path's ends before them
    std::ostringstream out;
    printAligned(out, {"Name", "Terrain", "Airports", "Date", "File"},
                 {{"Île-de-France", "Absent", "Absent", "03/01/2027", "C:\\Condor2\\FlightPlans\\Alps.fpl"}},
                 50, {true, false, false, true, true});
    EXPECT_EQ(out.str(), "Name           T…  A…  Date        File\n"
                         "Île-de-France  A…  A…  03/01/2027  C:\\…ns\\Alps.fpl\n");
}
