// Finding the simulator's prefixes in fake homes laid out as each Wine tool keeps them.
#include "host/wine/PrefixSearch.h"
#include "tests/support/TestPrefix.h"
#include "tools/demo/PrefixBuilder.h"

#include <gtest/gtest.h>

#include <fstream>

using namespace voltisk;
using namespace voltisk::testing;
namespace fs = std::filesystem;

namespace {

// A prefix with the simulator's key (and its InstallDir) or, without installDir, a plain one.
void prefixAt(const fs::path& root, const char* installDir) {
    PrefixBuilder b(root);
    b.standardWindows();
    // A null installDir leaves the simulator's key out. Lutris/other, Games/no-simulator and
    // compatdata/2001 are made this way: real prefixes at searched places that must still give no
    // row.
    if (installDir) b.setString(RegRoot::CurrentUser, "Software\\Condor2", "InstallDir", installDir);
    b.write();
}

// Creates the missing parent folders first, since an ofstream does not make them. The content is a
// std::string written in binary, so NUL and non-text bytes in the damaged fixtures reach the disk
// unchanged.
void text(const fs::path& file, const std::string& content) {
    fs::create_directories(file.parent_path());
    std::ofstream(file, std::ios::binary) << content;
}

// Turns each result into one "path | tool | installDir" string, so a single comparison checks
// content and order together. A path under home is shortened to "~", which keeps the expected text
// free of the temporary folder's name; a path elsewhere stays absolute.
std::vector<std::string> rows(const std::vector<FoundPrefix>& found, const fs::path& home) {
    std::vector<std::string> out;
    for (const FoundPrefix& p : found) {
        std::string path = p.path;
        // rfind with position 0 can match only at the start, so this is a prefix test. With home
        // "/t/home", "/t/home/.wine" becomes "~/.wine".
        if (path.rfind(home.string(), 0) == 0) path = "~" + path.substr(home.string().size());
        out.push_back(path + " | " + p.tool + " | " + p.installDir);
    }
    return out;
}

} // namespace

TEST(PrefixSearch, EveryToolsLayoutAndNothingElse) {
    TempDir dir;
    const fs::path h = dir.path() / "home";
    prefixAt(h / ".wine", "C:\\Condor2");
    // Lutris: a game's configuration names its prefix; broken and foreign ones are passed over
    text(h / ".config/lutris/games/condor-2-1700000000.yml",
         "game:\n  exe: ~/Lutris/condor/drive_c/Condor2/Condor.exe\n  prefix: ~/Lutris/condor\nsystem: {}\n");
    // The registry says C:\Program Files\Condor2 while the exe line above says C:\Condor2. The
    // expected row shows the former, so the folder comes from the prefix's registry and the
    // configuration gives only the prefix's path.
    prefixAt(h / "Lutris/condor", "C:\\Program Files\\Condor2");
    // The explicit length keeps the leading NUL, at which a string built from the bare literal
    // would end at once. The quote before the path is never closed.
    text(h / ".config/lutris/games/broken.yml", std::string("\0\xff\xfe prefix: \"/nowhere", 22));
    text(h / ".config/lutris/games/other-game.yml",
         "game:\n  prefix: '" + (h / "Lutris/other").string() + "'\n");
    prefixAt(h / "Lutris/other", nullptr);
    // A folder that matches *.yml but cannot be read as a configuration; it must not end the
    // search.
    fs::create_directories(h / ".config/lutris/games/a-folder.yml");
    // No configuration names this prefix. It is found because ~/Games is searched itself, and its
    // row is credited to Lutris.
    prefixAt(h / "Games/condor-2", "C:\\Games\\Condor2");
    prefixAt(h / "Games/no-simulator", nullptr);
    // Bottles, native and Flatpak
    prefixAt(h / ".local/share/bottles/bottles/Soaring", "C:\\Condor2");
    // A bottle folder without a registry is passed over.
    fs::create_directories(h / ".local/share/bottles/bottles/Empty");
    prefixAt(h / ".var/app/com.usebottles.bottles/data/bottles/bottles/Gliding", "C:\\Condor2");
    // PlayOnLinux
    prefixAt(h / ".PlayOnLinux/wineprefix/Condor2", "D:\\Condor2");
    // Steam: ~/.steam/steam links to the data folder; a second library is named in the vdf
    prefixAt(h / ".local/share/Steam/steamapps/compatdata/2000/pfx", "C:\\Proton\\Condor2");
    prefixAt(h / ".local/share/Steam/steamapps/compatdata/2001/pfx", nullptr);
    fs::create_directories(h / ".steam");
    // The link makes one data folder reachable by two paths, and library "0" in the vdf names it
    // by the real one. The expected list has prefix 2000 once, under ~/.steam/steam, so the path
    // reached first gives the row.
    fs::create_directory_symlink(h / ".local/share/Steam", h / ".steam/steam");
    text(h / ".local/share/Steam/steamapps/libraryfolders.vdf",
         "\"libraryfolders\"\n{\n\t\"0\"\n\t{\n\t\t\"path\"\t\t\"" + (h / ".local/share/Steam").string() +
             "\"\n\t}\n\t\"1\"\n\t{\n\t\t\"path\"\t\t\"" + (dir.path() / "disk2/SteamLibrary").string() +
             "\"\n\t\t\"apps\"\n\t\t{\n\t\t}\n\t}\n}\n");
    // This library lies outside the home, so its expected row keeps the absolute path.
    prefixAt(dir.path() / "disk2/SteamLibrary/steamapps/compatdata/3000/pfx", "C:\\Condor2");
    // Flatpak Steam, with a vdf cut in the middle of a string
    prefixAt(h / ".var/app/com.valvesoftware.Steam/.local/share/Steam/steamapps/compatdata/4000/pfx",
             "C:\\Condor2");
    // The cut file must not cost the default library its prefix: 4000 is still expected, and
    // "/cut" gives nothing.
    text(h / ".var/app/com.valvesoftware.Steam/.local/share/Steam/steamapps/libraryfolders.vdf",
         "\"libraryfolders\" { \"0\" { \"path\" \"/cut");
    // CrossOver, one bottle with a damaged registry
    prefixAt(h / ".cxoffice/Condor", "C:\\Condor2");
    // The length again carries a NUL, here in the middle of the key's name. No row is expected for
    // this bottle.
    text(h / ".cxoffice/Damaged/user.reg",
         std::string("WINE REGISTRY Version 2\n[Software\\\\Cond\0or2] 1\n", 48));

    // Vectors compare in order, so the sequence of the tools is part of what is tested, not just
    // the set of prefixes.
    const std::vector<std::string> expected = {
        "~/.wine | Wine | C:\\Condor2",
        "~/Lutris/condor | Lutris | C:\\Program Files\\Condor2",
        "~/Games/condor-2 | Lutris | C:\\Games\\Condor2",
        "~/.local/share/bottles/bottles/Soaring | Bottles | C:\\Condor2",
        "~/.var/app/com.usebottles.bottles/data/bottles/bottles/Gliding | Bottles (Flatpak) | C:\\Condor2",
        "~/.PlayOnLinux/wineprefix/Condor2 | PlayOnLinux | D:\\Condor2",
        "~/.steam/steam/steamapps/compatdata/2000/pfx | Steam | C:\\Proton\\Condor2",
        (dir.path() / "disk2/SteamLibrary/steamapps/compatdata/3000/pfx").string() + " | Steam | C:\\Condor2",
        "~/.var/app/com.valvesoftware.Steam/.local/share/Steam/steamapps/compatdata/4000/pfx | Steam "
        "(Flatpak) | "
        "C:\\Condor2",
        "~/.cxoffice/Condor | CrossOver | C:\\Condor2",
    };
    EXPECT_EQ(rows(findSimulatorPrefixes(PrefixSearchHome::at(h.string())), h), expected);

    // $WINEPREFIX comes first, and a folder reached again is not listed twice
    PrefixSearchHome withVariable = PrefixSearchHome::at(h.string());
    // This bottle is also the last one the ordinary search reaches. Naming it in the variable
    // moves its row to the front and changes its tool to WINEPREFIX, while the total stays at ten.
    withVariable.winePrefix = (h / ".cxoffice/Condor").string();
    auto found = rows(findSimulatorPrefixes(withVariable), h);
    // Must hold before front() and back() are used, which are undefined on an empty vector.
    ASSERT_EQ(found.size(), expected.size());
    EXPECT_EQ(found.front(), "~/.cxoffice/Condor | WINEPREFIX | C:\\Condor2");
    // With the CrossOver row moved to the front, the list now ends with the row before it in the
    // expected order, the Flatpak Steam one.
    EXPECT_EQ(found.back(), expected[expected.size() - 2]);
}

TEST(PrefixSearch, XdgFoldersAndAHomeWithNothing) {
    TempDir dir;
    const fs::path h = dir.path() / "home";
    fs::create_directories(h);
    EXPECT_TRUE(findSimulatorPrefixes(PrefixSearchHome::at(h.string())).empty());
    // A home that does not exist gives an empty result, just as an empty one does.
    EXPECT_TRUE(findSimulatorPrefixes(PrefixSearchHome::at((dir.path() / "no-such-home").string())).empty());

    PrefixSearchHome xdg = PrefixSearchHome::at(h.string());
    xdg.configHome = (dir.path() / "cfg").string();
    xdg.dataHome = (dir.path() / "data").string();
    text(dir.path() / "cfg/lutris/games/c.yml", "game:\n  prefix: " + (dir.path() / "lp").string() + "\n");
    prefixAt(dir.path() / "lp", "C:\\L");
    prefixAt(dir.path() / "data/bottles/bottles/B", "C:\\B");
    // the default folders are not searched when the variables name others
    text(h / ".config/lutris/games/d.yml", "game:\n  prefix: " + (dir.path() / "not-here").string() + "\n");
    prefixAt(dir.path() / "not-here", "C:\\X");
    // The temporary folder is passed as home here, so "~" stands for it and not for h. The extra
    // parentheses keep the commas inside the braces from being read as macro arguments.
    EXPECT_EQ(
        rows(findSimulatorPrefixes(xdg), dir.path()),
        (std::vector<std::string>{"~/lp | Lutris | C:\\L", "~/data/bottles/bottles/B | Bottles | C:\\B"}));
    // The places are patterns for showing to the user: those under the home start with "~", the
    // one moved elsewhere by configHome is given in full.
    const auto places = prefixSearchPlaces(xdg);
    EXPECT_NE(std::find(places.begin(), places.end(), "~/.PlayOnLinux/wineprefix/*"), places.end());
    EXPECT_NE(std::find(places.begin(), places.end(), (dir.path() / "cfg/lutris/games/*.yml").string()),
              places.end());
}

TEST(PrefixSearch, StartPrefixAndTheOneUsedLast) {
    TempDir dir;
    const fs::path h = dir.path() / "home";
    const PrefixSearchHome home = PrefixSearchHome::at(h.string());

    // none: ~/.wine, and the places are to be named
    StartPrefix none = chooseStartPrefix(home);
    // The fallback path is returned even though nothing exists there; searchedInVain is what tells
    // the caller so.
    EXPECT_EQ(none.path, (h / ".wine").string());
    EXPECT_TRUE(none.searchedInVain);
    EXPECT_EQ(none.placesLookedIn, prefixSearchPlaces(home));

    prefixAt(h / ".PlayOnLinux/wineprefix/A", "C:\\A");
    StartPrefix one = chooseStartPrefix(home);
    EXPECT_EQ(one.path, (h / ".PlayOnLinux/wineprefix/A").string());
    EXPECT_FALSE(one.searchedInVain);

    prefixAt(h / ".cxoffice/B", "C:\\B");
    EXPECT_EQ(chooseStartPrefix(home).path, (h / ".PlayOnLinux/wineprefix/A").string()) << "the first found";
    // Remembered with a trailing slash. rememberedPrefix gives the text back as stored, while
    // chooseStartPrefix returns the path without the slash.
    ASSERT_TRUE(rememberPrefix(home, (h / ".cxoffice/B/").string()));
    EXPECT_EQ(rememberedPrefix(home), (h / ".cxoffice/B/").string());
    EXPECT_EQ(chooseStartPrefix(home).path, (h / ".cxoffice/B").string()) << "the one used last";
    // A remembered folder that has gone is ignored, and the choice falls back to the first one
    // found.
    ASSERT_TRUE(rememberPrefix(home, (h / "gone").string()));
    EXPECT_EQ(chooseStartPrefix(home).path, (h / ".PlayOnLinux/wineprefix/A").string()) << "no longer there";

    PrefixSearchHome withVariable = home;
    withVariable.winePrefix = (dir.path() / "anything").string();
    StartPrefix variable = chooseStartPrefix(withVariable);
    // The variable's value is taken as it is, although no such folder exists.
    EXPECT_EQ(variable.path, withVariable.winePrefix);
    EXPECT_TRUE(variable.found.empty()) << "no search when the variable says where";

    // A relative path in the stored file counts as nothing remembered, so the result is empty.
    text(h / ".config/voltisk/last-prefix", "relative/path\n");
    EXPECT_EQ(rememberedPrefix(home), "");
}

// A prefix holding Condor 3 alone is one that holds the simulator; with both, Condor 2's folder
// is the one named.
TEST(PrefixSearch, Condor3AloneOrBesideCondor2) {
    TempDir dir;
    const fs::path h = dir.path() / "home";
    {
        PrefixBuilder b(h / ".wine");
        b.standardWindows();
        b.setString(RegRoot::CurrentUser, "Software\\Condor3", "InstallDir", "D:\\Condor3");
        b.write();
    }
    {
        PrefixBuilder b(h / "Games/both");
        b.standardWindows();
        b.setString(RegRoot::CurrentUser, "Software\\Condor3", "InstallDir", "D:\\Condor3");
        // Condor 2's key is set after Condor 3's, so a search that kept the first key set would
        // fail here.
        b.setString(RegRoot::CurrentUser, "Software\\Condor2", "InstallDir", "C:\\Condor2");
        b.write();
    }
    // Only home is filled in, without at(), and the default folders below it are still searched.
    PrefixSearchHome home;
    home.home = h.string();
    EXPECT_EQ(
        rows(findSimulatorPrefixes(home), h),
        (std::vector<std::string>{"~/.wine | Wine | D:\\Condor3", "~/Games/both | Lutris | C:\\Condor2"}));
}
