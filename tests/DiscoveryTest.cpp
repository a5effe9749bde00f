/*
 * Each test writes registry values, folders and files into a prefix of its own, runs a start-up
 * step against that prefix's host and compares what comes back. Results land in three places: the
 * Session that later actions read, the facts shown on the page, and the lines of a report. The
 * install folder, for one, is checked in both session and facts. Discovery and the full start-up
 * take their readings in order, and a value of the wrong type ends them while earlier results
 * stay. The shortcut test starts from a Session filled by hand instead of a discovered one.
 */
#include "app/startup/Discovery.h"
#include "app/startup/ShellActions.h"
#include "app/startup/StartUp.h"
#include "host/text/Text.h"
#include "tests/support/SceneryPage.h"
#include "tests/support/TestPrefix.h"

#include <gtest/gtest.h>

using namespace voltisk;
using namespace voltisk::testing;

// A missing value still gives English, with an empty code in the line, while a missing key leaves
// the language empty and reports the key. The code's letter case does not matter: 0c0c gives FR
// and is reported as it was written.
TEST(FindLANG, LanguageIdentifiers) {
    struct Case {
        const char* value; // nullptr: no value, "": no key
        std::string language;
        std::string line;
    };
    const Case cases[] = {
        {"040C", "FR", "Determine avec Registry: 040C = FR"},
        {"0c0c", "FR", "Determine avec Registry: 0c0c = FR"},
        {"1000", "FR", "Determine avec Registry: 1000 = FR"},
        {"0409", "EN", "Determine avec Registry: 0409 = EN"},
        {"0807", "EN", "Determine avec Registry: 0807 = EN"},
        {nullptr, "EN", "Determine avec Registry:  = EN"},
        {"", "", "Clé HKEY_LOCAL_MACHINE\\SYSTEM\\CurrentControlSet\\Control\\Nls\\Language non trouvée"},
    };
    for (const Case& c : cases) {
        TestPrefix p;
        const char* key = "System\\CurrentControlSet\\Control\\Nls\\Language";
        if (c.value && *c.value) p.build().setString(RegRoot::LocalMachine, key, "InstallLanguage", c.value);
        // A null case needs the key without its InstallLanguage, so another value creates it. The
        // expected line has nothing before its equals sign, which shows that Default is not read
        // in its place. The empty case meets neither condition, and no key is made.
        if (!c.value) p.build().setString(RegRoot::LocalMachine, key, "Default", "0409");
        Session session;
        LinesReport report;
        FindLANG(p.host(), session, report);
        EXPECT_EQ(session.UiLanguage, c.language) << (c.value ? c.value : "(none)");
        EXPECT_EQ(report.lines, std::vector<std::string>{c.line});
    }
}

TEST(Discovery, UserKeyVersionsAndIconLink) {
    TestPrefix p("ann");
    auto& b = p.build();
    b.standardWindows();
    b.dir("C:\\Condor2");
    b.file("C:\\Condor2\\Condor.exe", "x");
    b.setString(RegRoot::CurrentUser, "Software\\Condor2", "InstallDir", "C:\\Condor2");
    b.setString(RegRoot::CurrentUser, "Software\\Condor2", "LastPlayer", "Ann");
    b.createKey(RegRoot::LocalMachine, "Software\\Classes\\cndr2\\Version");
    b.setString(RegRoot::ClassesRoot, "cndr2\\DefaultIcon", "", "C:\\Condor2\\Condor.exe,0");
    Session session;
    DiscoveryOutcome out = discoverInstallation(p.host(), session);
    ASSERT_FALSE(out.error);
    EXPECT_EQ(session.InstallDir, "C:\\Condor2");
    EXPECT_EQ(out.facts.installDir, "C:\\Condor2");
    // Language is not set, but its key exists, and the caption becomes "---". When the whole key
    // is missing the fact stays unset instead, as MissingUserKeyKeepsInitialCaptions checks.
    EXPECT_EQ(out.facts.simulatorLanguage, "---");
    EXPECT_EQ(out.facts.lastPilot, "Ann");
    // The user folder is the Documents folder plus Condor, without a 2. It is filled in although
    // the folder is not there; only the flags below tell that it is absent.
    EXPECT_EQ(session.UserDir, "C:\\users\\ann\\Documents\\Condor");
    EXPECT_EQ(out.facts.userDir, session.UserDir);
    EXPECT_TRUE(out.facts.installDirFound);
    EXPECT_TRUE(out.facts.installActionsEnabled);
    EXPECT_FALSE(out.facts.userDirFound) << "Documents\\Condor does not exist";
    EXPECT_FALSE(out.facts.userActionsEnabled);
    EXPECT_EQ(out.facts.simulatorVersion, "") << "a Version key without default value";
    EXPECT_EQ(out.facts.hangarVersion, "---") << "a missing key";
    EXPECT_EQ(out.facts.iconLink, "C:\\Condor2\\Condor.exe,0");
    EXPECT_FALSE(out.facts.iconLinkFound) << "an icon index names no file";
    EXPECT_EQ(out.facts.documentsFolder, "C:\\users\\ann\\Documents");
}

// A value longer than any Windows path (32 767 UTF-16 units) is no path: it is neither looked
// up nor shown, and the page says so in a few words where it would be.
TEST(Discovery, APathValueLongerThanAnyWindowsPathIsRefused) {
    // Makes the long tails of the paths below. Each path starts with the 3 units of the drive and
    // its separator, so 32764 letters give 32767 units, the longest accepted, and 32765 give
    // 32768, the first refused.
    auto repeat = [](const std::string& piece, int n) {
        std::string out;
        for (int k = 0; k < n; ++k)
            out += piece;
        return out;
    };
    struct Case {
        std::string installDir;
        const char* lang;
        std::string shown; // "" for the value itself
    } cases[] = {
        {"C:\\" + repeat("a", 32767 - 3), "EN", ""},
        {"C:\\" + repeat("a", 32767 - 2), "EN", "--- (a value of 32768 characters: no Windows path)"},
        // counted in UTF-16 units, not bytes: "é" takes two bytes and one unit, an emoji four
        // bytes and two units
        {"C:\\" + repeat("\xC3\xA9", 20000), "EN", ""},
        {"C:\\" + repeat("\xF0\x9F\x98\x80", 17000), "FR",
         "--- (valeur de 34003 caractères : aucun chemin Windows)"},
    };
    // The accented path is 40003 bytes but 20003 units and passes; the emoji path is 17003
    // characters but 34003 units and is refused. Neither bytes nor whole characters would do as
    // the measure.
    for (const Case& c : cases) {
        TestPrefix p;
        p.build().standardWindows();
        p.build().setString(RegRoot::CurrentUser, "Software\\Condor2", "InstallDir", c.installDir);
        Session session;
        // Set before the discovery, because the refusal is worded in this language.
        session.UiLanguage = c.lang;
        DiscoveryOutcome out = discoverInstallation(p.host(), session);
        ASSERT_FALSE(out.error);
        if (c.shown.empty()) {
            EXPECT_EQ(session.InstallDir, c.installDir);
            EXPECT_EQ(out.facts.installDir, c.installDir);
        } else {
            // The refusal text goes to the facts alone. The session's path stays empty, so an
            // action that reads it does not take those words for a folder.
            EXPECT_EQ(session.InstallDir, "");
            EXPECT_EQ(out.facts.installDir, c.shown);
            EXPECT_FALSE(out.facts.installDirFound);
            EXPECT_FALSE(out.facts.installActionsEnabled);
        }
    }
}

TEST(Discovery, MissingUserKeyKeepsInitialCaptions) {
    TestPrefix p;
    p.build().standardWindows();
    Session session;
    DiscoveryOutcome out = discoverInstallation(p.host(), session);
    EXPECT_EQ(out.facts.installDir, std::nullopt) << "the window keeps its initial caption";
    EXPECT_EQ(out.facts.userDir, std::nullopt);
    EXPECT_EQ(out.facts.simulatorLanguage, std::nullopt);
    EXPECT_EQ(out.facts.lastPilot, std::nullopt);
    // The actions stay enabled although no folder was found, unlike the refused path above, which
    // disables them. "Found" and "enabled" are therefore separate facts.
    EXPECT_TRUE(out.facts.installActionsEnabled);
    EXPECT_TRUE(out.facts.userActionsEnabled);
    EXPECT_FALSE(out.facts.installDirFound);
    EXPECT_EQ(session.InstallDir, "");
    EXPECT_EQ(session.UserDir, "");
}

// InstallDir is read before Language, and the version under cndr2 after it. The number stored as
// Language ends the readings, so the first keeps its result and the last is not reached.
TEST(Discovery, NonStringValueStopsTheReadings) {
    TestPrefix p;
    p.build().setString(RegRoot::CurrentUser, "Software\\Condor2", "InstallDir", "C:\\Condor2");
    p.build().setDword(RegRoot::CurrentUser, "Software\\Condor2", "Language", 3);
    // A readable version is stored so that "---" at the end can only mean that it was not read.
    p.build().setString(RegRoot::LocalMachine, "Software\\Classes\\cndr2\\Version", "", "2.2.0");
    Session session;
    DiscoveryOutcome out = discoverInstallation(p.host(), session);
    // Asserted, since the next line dereferences the error.
    ASSERT_TRUE(out.error);
    EXPECT_NE(out.error->find("Language"), std::string::npos);
    EXPECT_EQ(out.facts.installDir, "C:\\Condor2") << "steps before the error stay";
    EXPECT_EQ(out.facts.simulatorVersion, "---") << "steps after it are skipped";
}

// The program's directory and a shortcut's working directory: the path cut after its last
// separator, which is kept.
TEST(Discovery, FolderPartKeepsItsSeparator) {
    // A colon counts as a separator, so C:prog.exe gives C: alone. The cut is made on the text:
    // Condor2 is removed from its path whether or not it is a folder, and a path that already ends
    // in a separator comes back whole.
    const std::pair<std::string_view, std::string_view> cases[] = {
        {"C:\\Tools\\prog.exe", "C:\\Tools\\"},    {"C:prog.exe", "C:"},
        {"/opt/voltisk/voltisk", "/opt/voltisk/"}, {"C:\\Condor2", "C:\\"},
        {"C:\\Condor2\\", "C:\\Condor2\\"},        {"prog.exe", ""},
    };
    for (const auto& [path, folder] : cases)
        EXPECT_EQ(folderPart(path), folder) << path;
    // Both trailing separators go here, but a drive's root keeps its own: C: without it means the
    // current folder of that drive, not the root.
    EXPECT_EQ(withoutTrailingSeparators("C:\\users\\Ann\\\\"), "C:\\users\\Ann");
    EXPECT_EQ(withoutTrailingSeparators("C:\\"), "C:\\");
}

// A false result means that the shortcut was made, which the file checks then confirm. The last
// argument picks which one: true for the installation's, false for the user's.
TEST(ShellActions, DesktopShortcutsAndWorkingDirectory) {
    TestPrefix p("Ann");
    p.build().standardWindows();
    p.build().dir("C:\\users\\Ann\\Documents\\Condor");
    p.build().dir("C:\\Condor2");
    auto& host = p.host();
    Session session;
    session.InstallDir = "C:\\Condor2";
    session.UserDir = "C:\\users\\Ann\\Documents\\Condor";
    EXPECT_FALSE(createDesktopShortcut(host, session, true));
    EXPECT_FALSE(createDesktopShortcut(host, session, false));
    EXPECT_FALSE(createDesktopShortcut(host, session, false)); // replaced, not doubled
    EXPECT_TRUE(host.fileExists("C:\\users\\Ann\\Desktop\\Condor2-Install.lnk"));
    EXPECT_TRUE(host.fileExists("C:\\users\\Ann\\Desktop\\Condor2-Ann.lnk"));
    // Condor 3's are named after it, beside Condor 2's
    Session condor3 = session;
    // Only the generation differs in this copy, and with it the start of the file name and the
    // about text; both folders stay as they were.
    condor3.Simulator = Generation::Condor3;
    EXPECT_FALSE(createDesktopShortcut(host, condor3, true));
    EXPECT_TRUE(host.fileExists("C:\\users\\Ann\\Desktop\\Condor3-Install.lnk"));
    EXPECT_NE(aboutText(condor3).find("Condor 3"), std::string::npos);
    EXPECT_NE(aboutText(session).find("of a Condor 2 installation"), std::string::npos);
    std::string link = host.readFile("C:\\users\\Ann\\Desktop\\Condor2-Ann.lnk").value();
    std::u16string work = u"C:\\users\\Ann\\Documents\\";
    std::string workBytes;
    // The link file holds the path as UTF-16, so the text is turned into the same bytes before it
    // is searched for.
    putUtf16(workBytes, work);
    EXPECT_NE(link.find(workBytes), std::string::npos)
        << "working directory is the parent with its separator";
}

// Both front ends start the same way: a registry value of a non-string type stops the steps
// where it is met, the reference page included (the companion once read it all the same).
TEST(StartUp, ANonStringValueStopsTheStepsWhereItIsMet) {
    struct Case {
        const char* what;
        RegRoot root;
        const char* key;
        const char* value;
        // How far the steps had come. A number as install language leaves both false; a number as
        // last pilot gives an error with both true, so the reference page stays loaded.
        bool languageKnown, referenceLoaded;
    };
    const Case cases[] = {
        {"install language", RegRoot::LocalMachine, "System\\CurrentControlSet\\Control\\Nls\\Language",
         "InstallLanguage", false, false},
        {"last pilot", RegRoot::CurrentUser, "Software\\Condor2", "LastPlayer", true, true},
        {"nothing odd", RegRoot::CurrentUser, "Software\\Other", "X", true, true},
    };
    for (const Case& c : cases) {
        TestPrefix p;
        auto& b = p.build();
        // 040C is a French install language, yet UiLanguage is expected to be EN: the language
        // passed to startUp wins.
        b.standardWindows("040C");
        b.setString(RegRoot::CurrentUser, "Software\\Condor2", "InstallDir", "C:\\Condor2");
        // Set after the standard values, so that the number is what the steps meet. The last case
        // stores it under another program's key, where it must cause no error.
        b.setDword(c.root, c.key, c.value, 7);
        b.file("C:\\Tools\\Voltisk\\scenery.html", page({{"AA3", "[3.1]"}}, "</body>\n"));
        Session s;
        LinesReport report;
        const StartUpOutcome out = startUp(p.host(), s, report, {"~/.wine"}, "EN");
        EXPECT_EQ(out.languageKnown, c.languageKnown) << c.what;
        EXPECT_EQ(out.referenceLoaded, c.referenceLoaded) << c.what;
        EXPECT_EQ(s.AllScenesRef.empty(), !c.referenceLoaded) << c.what;
        EXPECT_EQ(out.error.has_value(), std::string(c.what) != "nothing odd") << c.what;
        EXPECT_EQ(s.ProgramDir, "C:\\Tools\\Voltisk\\") << c.what;
        EXPECT_EQ(s.UiLanguage, "EN") << c.what << ": the language asked for";
        ASSERT_FALSE(report.lines.empty()) << c.what;
        // This line ends the report in each case, after an error too. The registry names
        // C:\Condor2, but the test builds no such folder.
        EXPECT_EQ(report.lines.back(), "No Wine prefix holds Condor 2; looked in: ~/.wine") << c.what;
    }
}
