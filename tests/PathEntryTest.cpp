// The installer's PATH entry: added once at the end, and taken out leaving the PATH exactly as
// it was before, whatever its shape and whatever the pilot did meanwhile.
#include "tools/path-entry/PathEntry.h"

#include <gtest/gtest.h>

using namespace voltisk;

namespace {
const std::string kFolder = "C:\\users\\pilot\\AppData\\Local\\Programs\\Voltisk\\";
const std::optional<std::string> kNone;
} // namespace

TEST(PathEntry, InstallUpgradeAndRemovalLeaveThePathAsItWas) {
    struct Case {
        std::optional<std::string> before;
        std::optional<std::string> installed;
    };
    const Case cases[] = {
        {kNone, kFolder},                                        // no PATH at all: the value goes again
        {"", kFolder},                                           // an empty one stays empty
        {"C:\\Tools", "C:\\Tools;" + kFolder},                   // one entry
        {"C:\\Tools;", "C:\\Tools;" + kFolder},                  // a trailing ";": no empty entry made
        {"C:\\Tools;;D:\\Bin", "C:\\Tools;;D:\\Bin;" + kFolder}, // the pilot's own empty entry kept
        {"C:\\Tools;;", "C:\\Tools;;" + kFolder},
        {"%USERPROFILE%\\bin;C:\\Tools", "%USERPROFILE%\\bin;C:\\Tools;" + kFolder},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.before ? "'" + *c.before + "'" : std::string("no PATH"));
        const PathEdit installed = addPathEntry(c.before, kFolder);
        EXPECT_EQ(installed.path, c.installed);
        // the memo goes through the registry as text
        const PathEntryMemo kept{installed.memo.entry, *shapeNamed(shapeName(installed.memo.shape))};
        EXPECT_EQ(removePathEntry(installed.path, kept), c.before) << "removed";
        // an upgrade: the older package's removal, then the newer's installation
        const PathEdit upgraded = addPathEntry(removePathEntry(installed.path, kept), kFolder);
        EXPECT_EQ(upgraded.path, c.installed) << "upgraded";
        EXPECT_EQ(removePathEntry(upgraded.path, upgraded.memo), c.before) << "removed after the upgrade";
    }
}

TEST(PathEntry, ThePilotsOwnChangesSurviveTheRemoval) {
    struct Case {
        const char* what;
        std::optional<std::string> before;
        std::string meanwhile; // the PATH as the pilot left it before the removal
        std::optional<std::string> after;
    };
    const Case cases[] = {
        {"an entry added after ours", "C:\\Tools", "C:\\Tools;" + kFolder + ";D:\\Bin", "C:\\Tools;D:\\Bin"},
        {"ours moved to the front", "C:\\Tools", kFolder + ";C:\\Tools", "C:\\Tools"},
        {"ours taken out already", "C:\\Tools", "C:\\Tools;D:\\Bin", "C:\\Tools;D:\\Bin"},
        {"ours in another case, without its last \\", "C:\\Tools",
         "C:\\Tools;C:\\USERS\\pilot\\AppData\\Local\\Programs\\Voltisk", "C:\\Tools"},
        {"entries added to a PATH made for ours", kNone, kFolder + ";D:\\Bin", "D:\\Bin"},
        {"the trailing separator, the pilot's entry after ours", "C:\\Tools;",
         "C:\\Tools;" + kFolder + ";D:\\Bin", "C:\\Tools;D:\\Bin"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const PathEdit installed = addPathEntry(c.before, kFolder);
        EXPECT_EQ(removePathEntry(c.meanwhile, installed.memo), c.after);
    }
}

TEST(PathEntry, AFolderThePilotHadAlreadyIsLeftAlone) {
    for (const std::string& before :
         {"C:\\Tools;" + kFolder,
          std::string("c:\\users\\pilot\\appdata\\local\\programs\\voltisk;C:\\Tools")}) {
        const PathEdit installed = addPathEntry(before, kFolder);
        EXPECT_EQ(installed.path, before) << "not twice";
        EXPECT_EQ(installed.memo.shape, PathEntryMemo::Shape::Present);
        EXPECT_EQ(removePathEntry(installed.path, installed.memo), before) << "the pilot's own entry stays";
    }
}
