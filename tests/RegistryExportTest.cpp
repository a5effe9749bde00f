// The export of the simulator's registry branches: which branches, file names and their
// suffix, the messages, and the files themselves as regedit writes them.
#include "registry/RegistryExport.h"
#include "host/ForwardingHost.h"
#include "host/text/Text.h"
#include "tests/support/TestPrefix.h"

#include <gtest/gtest.h>

#include <cstring>

#include <filesystem>
#include <fstream>

#include <cerrno>
#include <map>

#include <sys/mount.h>
#include <sys/stat.h>

using namespace voltisk;
using namespace voltisk::testing;

// One Session and one report serve three calls in turn: two refusals that must leave the report
// empty, then a full export. The exact list compared at the end would therefore also show a line
// left over from the refusals.
TEST(RegistryExport, BranchesSuffixesAndMessages) {
    TestPrefix p;
    auto& b = p.build();
    b.standardWindows();
    b.dir("C:\\Backup");
    b.setString(RegRoot::ClassesRoot, "cndr2\\Version", "", "2.2.0");
    b.setString(RegRoot::CurrentUser, "Software\\Condor2", "InstallDir", "C:\\Condor2");
    auto& host = p.host();
    Session s;
    s.UiLanguage = "EN";
    RecordingInteraction ui;
    LinesReport report;

    // The three leading flags select HKEY_CLASSES_ROOT, HKEY_CURRENT_USER and HKEY_LOCAL_MACHINE,
    // in that order. With none set, the call ends in a message even though the folder exists; with
    // one set, a folder that does not exist stops it. Both refusals go to the interaction, not to
    // the report.
    exportRegistry(host, s, report, ui, {false, false, false, CheckState::Checked, "C:\\Backup"});
    exportRegistry(host, s, report, ui, {true, false, false, CheckState::Checked, "Choose export directory"});
    EXPECT_EQ(ui.messages, (std::vector<std::string>{"No registry selected",
                                                     "Directory Choose export directory does not exist"}));
    EXPECT_TRUE(report.lines.empty());

    exportRegistry(host, s, report, ui, {true, true, true, CheckState::Grayed, "C:\\Backup\\"});
    const std::vector<std::string> expected = {
        "12/15/2026 1:45:10 PM",
        "Key  HKEY_CLASSES_ROOT\\Cndr2 saved in C:\\Backup\\\\cndr2R.reg",
        "12/15/2026 1:45:10 PM",
        "Key HKEY_CURRENT_USER\\Software\\Condor2 saved in  C:\\Backup\\\\Condor2.reg",
        "12/15/2026 1:45:10 PM",
        "Key HKEY_LOCAL_MACHINE\\SOFTWARE\\Classes\\cndr2 saved in C:\\Backup\\\\Cndr2.reg",
    };
    EXPECT_EQ(report.lines, expected);
    EXPECT_TRUE(p.pauses.empty()) << "regedit is waited for: no fixed pause";
    // An unfinished export under a name such as Condor2.reg.new would have the extension .new and
    // fail here.
    for (const auto& e : std::filesystem::directory_iterator(p.build().native("C:\\Backup")))
        EXPECT_EQ(e.path().extension(), ".reg") << "left beside the exports: " << e.path();
    std::string exported = host.readFile("C:\\Backup\\Condor2.reg").value();
    ASSERT_GE(exported.size(), 2u);
    EXPECT_EQ(exported.substr(0, 2), "\xFF\xFE");
    std::u16string units;
    // Starts after the two-byte mark and joins the bytes low first, so 57 00 becomes 0x0057, 'W'.
    // The casts to unsigned char keep a byte of 0x80 or more from being sign-extended into the
    // high half. The bound i + 1 keeps the read inside the string if the length is odd.
    for (size_t i = 2; i + 1 < exported.size(); i += 2)
        units += static_cast<char16_t>(static_cast<unsigned char>(exported[i]) |
                                       (static_cast<unsigned char>(exported[i + 1]) << 8));
    // Narrowing unit by unit is enough because the expected text is plain ASCII; the tests with
    // accented or Cyrillic names convert with utf16ToUtf8 instead.
    std::string text(units.begin(), units.end());
    EXPECT_EQ(text, "Windows Registry Editor Version 5.00\r\n\r\n[HKEY_CURRENT_USER\\Software\\Condor2]\r\n"
                    "\"InstallDir\"=\"C:\\\\Condor2\"\r\n\r\n");
}

TEST(RegistryExport, MissingBranchGivesOnlyItsLineInFrench) {
    TestPrefix p;
    p.build().dir("C:\\Backup");
    // This file bears the name of the HKEY_CLASSES_ROOT export, a branch not selected below, so
    // its presence must not change the outcome for HKEY_CURRENT_USER.
    p.build().file("C:\\Backup\\cndr2R.reg.txt", "an earlier export");
    auto& host = p.host();
    Session s;
    s.UiLanguage = "FR";
    RecordingInteraction ui;
    LinesReport report;
    exportRegistry(host, s, report, ui, {false, true, false, CheckState::Checked, "C:\\Backup"});
    // A missing branch gives a single line without the date line that precedes a saved or failed
    // one. The two spaces before "non trouvée" are part of the text.
    EXPECT_EQ(report.lines,
              std::vector<std::string>{"Clé HKEY_CURRENT_USER\\Software\\Condor2  non trouvée"});
    EXPECT_EQ(ui.reportPageShown, 0);
    EXPECT_TRUE(p.pauses.empty());
}

TEST(RegistryExport, ExportFileWritesEveryValueTypeAsRegeditDoes) {
    TestPrefix p;
    auto& b = p.build();
    b.dir("C:\\Backup");
    const char* key = "Software\\Classes\\cndr2";
    b.setString(RegRoot::LocalMachine, key, "", "Condor \"2\" C:\\Condor2");
    // RegValue takes its type, then text, then raw bytes: the string types fill the second member,
    // while Qword and Binary leave it empty and fill the third.
    b.setValue(RegRoot::LocalMachine, key, "Path", RegValue{regtype::ExpandSz, "%ProgramFiles%\\C2", {}});
    b.setDword(RegRoot::LocalMachine, key, "Count", 0x1234abcd);
    b.setValue(RegRoot::LocalMachine, key, "Big",
               RegValue{regtype::Qword, {}, std::string("\x01\x02\x03\x04\x05\x06\x07\x08", 8)});
    b.setValue(RegRoot::LocalMachine, key, "Blob", RegValue{regtype::Binary, {}, std::string(40, '\xab')});
    // The explicit length 3 keeps the NUL between the two strings; built from the literal alone,
    // the value would end after "a".
    b.setValue(RegRoot::LocalMachine, key, "List", RegValue{regtype::MultiSz, std::string("a\0b", 3), {}});
    b.setString(RegRoot::LocalMachine, "Software\\Classes\\cndr2\\Version", "", "2.2.0");
    // The same key now exists for the machine and for the user. The HKEY_LOCAL_MACHINE export must
    // show the machine's values alone, while the HKEY_CLASSES_ROOT export must merge both, with
    // the user's default value winning.
    b.setString(RegRoot::CurrentUser, "Software\\Classes\\cndr2", "", "user's own");
    b.setString(RegRoot::CurrentUser, "Software\\Classes\\cndr2\\UserOnly", "Été", "x");
    auto& host = p.host();
    Session s;
    RecordingInteraction ui;
    LinesReport report;
    exportRegistry(host, s, report, ui, {true, false, true, CheckState::Unchecked, "C:\\Backup"});
    // The lambda returns a string, so it checks with EXPECT: a failing ASSERT does a plain return,
    // which does not compile in a function returning a value.
    auto utf16File = [&](const std::string& path) {
        std::string bytes = host.readFile(path).value();
        EXPECT_EQ(bytes.substr(0, 2), "\xFF\xFE") << path;
        std::u16string units;
        for (size_t i = 2; i + 1 < bytes.size(); i += 2)
            units += static_cast<char16_t>(static_cast<unsigned char>(bytes[i]) |
                                           (static_cast<unsigned char>(bytes[i + 1]) << 8));
        return utf16ToUtf8(units);
    };
    // The whole file is compared, so value order counts as well. Path has 17 characters, which
    // with the closing NUL make 36 bytes of UTF-16. Its prefix takes 14 columns and 21 bytes take
    // 63, which gives 77, so the other 15 bytes go to the next line. Blob has a prefix of 11
    // columns, so 22 bytes fit and 18 follow. List ends each string with a NUL and the list with
    // one more.
    EXPECT_EQ(utf16File("C:\\Backup\\Cndr2.reg"),
              "Windows Registry Editor Version 5.00\r\n\r\n"
              "[HKEY_LOCAL_MACHINE\\SOFTWARE\\Classes\\cndr2]\r\n"
              "@=\"Condor \\\"2\\\" C:\\\\Condor2\"\r\n"
              // wrapped as regedit does: at 77 columns before the backslash
              "\"Path\"=hex(2):25,00,50,00,72,00,6f,00,67,00,72,00,61,00,6d,00,46,00,69,00,6c,\\\r\n"
              "  00,65,00,73,00,25,00,5c,00,43,00,32,00,00,00\r\n"
              "\"Count\"=dword:1234abcd\r\n"
              "\"Big\"=hex(b):01,02,03,04,05,06,07,08\r\n"
              "\"Blob\"=hex:ab,ab,ab,ab,ab,ab,ab,ab,ab,ab,ab,ab,ab,ab,ab,ab,ab,ab,ab,ab,ab,ab,\\\r\n"
              "  ab,ab,ab,ab,ab,ab,ab,ab,ab,ab,ab,ab,ab,ab,ab,ab,ab,ab\r\n"
              "\"List\"=hex(7):61,00,00,00,62,00,00,00,00,00\r\n"
              "\r\n"
              "[HKEY_LOCAL_MACHINE\\SOFTWARE\\Classes\\cndr2\\Version]\r\n"
              "@=\"2.2.0\"\r\n"
              "\r\n");
    const std::string merged = utf16File("C:\\Backup\\cndr2R.reg");
    // The user's default value stands in place of the machine's and is followed directly by Path,
    // which was set for the machine alone: the merge works value by value, not by taking one key
    // whole.
    EXPECT_NE(merged.find("[HKEY_CLASSES_ROOT\\cndr2]\r\n@=\"user's own\"\r\n\"Path\"=hex(2):"),
              std::string::npos)
        << merged;
    EXPECT_NE(merged.find("[HKEY_CLASSES_ROOT\\cndr2\\UserOnly]\r\n\"Été\"=\"x\"\r\n"), std::string::npos)
        << merged;
    EXPECT_NE(merged.find("[HKEY_CLASSES_ROOT\\cndr2\\Version]\r\n"), std::string::npos);
    // The first and last match being the same means the key is written once. Were it absent, both
    // would be npos and still equal, so the find above is needed as well.
    EXPECT_EQ(merged.find("UserOnly"), merged.rfind("UserOnly"));
}

// Wine writes a key name beyond ASCII with \x escapes; it is read, found and exported as the
// name it is (the fixture writes key names as Wine does).
TEST(RegistryExport, KeyNamesBeyondAsciiRoundTrip) {
    TestPrefix p;
    auto& b = p.build();
    b.dir("C:\\Backup");
    b.setString(RegRoot::CurrentUser, "Software\\Condor2", "InstallDir", "C:\\Condor2");
    b.setString(RegRoot::CurrentUser, "Software\\Condor2\\Café", "Pilote", "Lefèvre");
    // The digit tests where an escape ends. The letter before it is U+0441, so an escape that ran
    // on into the "1" would be read as U+4411 and the key would not be found.
    b.setString(RegRoot::CurrentUser, "Software\\Condor2\\Лс1", "", "Cyrillic then a digit");
    auto& host = p.host();
    // The upper-case É must match the stored é, so folding case for ASCII letters alone would not
    // find this key.
    auto cafe = host.openKey(RegRoot::CurrentUser, "Software\\Condor2\\CAFÉ");
    ASSERT_TRUE(cafe) << "found by its name, without case";
    EXPECT_EQ((*cafe)->readString("Pilote"), "Lefèvre");
    ASSERT_TRUE(host.openKey(RegRoot::CurrentUser, "Software\\Condor2\\Лс1"));
    Session s;
    RecordingInteraction ui;
    LinesReport report;
    exportRegistry(host, s, report, ui, {false, true, false, CheckState::Unchecked, "C:\\Backup"});
    const std::string bytes = host.readFile("C:\\Backup\\Condor2.reg").value();
    std::u16string units;
    for (size_t i = 2; i + 1 < bytes.size(); i += 2)
        units += static_cast<char16_t>(static_cast<unsigned char>(bytes[i]) |
                                       (static_cast<unsigned char>(bytes[i + 1]) << 8));
    const std::string text = utf16ToUtf8(units);
    EXPECT_NE(text.find("[HKEY_CURRENT_USER\\Software\\Condor2\\Café]\r\n\"Pilote\"=\"Lefèvre\""),
              std::string::npos)
        << text;
    EXPECT_NE(text.find("[HKEY_CURRENT_USER\\Software\\Condor2\\Лс1]"), std::string::npos) << text;
}

// 0xD800 is the first half of a surrogate pair and has no second half here. It must survive the
// way through UTF-8 and back; a converter that put U+FFFD in its place would write FD FF instead
// of 00 D8.
TEST(RegistryExport, ALoneSurrogateIsExportedAsTheSameCodeUnit) {
    TestPrefix p;
    auto& b = p.build();
    b.dir("C:\\Backup");
    b.setString(RegRoot::LocalMachine, "Software\\Classes\\cndr2", "Odd",
                utf16ToUtf8(std::u16string{u'A', 0xD800, u'B'}));
    auto& host = p.host();
    Session s;
    RecordingInteraction ui;
    LinesReport report;
    exportRegistry(host, s, report, ui, {false, false, true, CheckState::Unchecked, "C:\\Backup"});
    const std::string bytes = host.readFile("C:\\Backup\\Cndr2.reg").value();
    // The bytes are compared undecoded, so that no conversion in the test can hide a change. The
    // literal is split after \xD8 because B is a hex digit and would be taken into the escape, and
    // the length is given because the text is full of NULs.
    const std::string expected("\"\0O\0d\0d\0\"\0=\0\"\0A\0\0\xD8"
                               "B\0\"\0",
                               20);
    EXPECT_NE(bytes.find(expected), std::string::npos);
}

namespace {
// A host whose file replacements fail as on a full disk (the export's own writer still writes).
class FullDiskHost : public ForwardingHost {
  public:
    using ForwardingHost::ForwardingHost;
    // Just the replacing step fails; other calls go on to the wrapped host. The new export can
    // thus be written in full and still must not be reported as saved.
    Expected<void> replaceFile(std::string_view, std::string_view) override {
        return HostFailure{HostFailure::Kind::Unwritable, std::strerror(ENOSPC)};
    }
};

// The files of a folder, with their contents.
std::map<std::string, std::string> filesOf(const std::filesystem::path& dir) {
    std::map<std::string, std::string> files;
    // Folders get a marker in place of contents, since they cannot be read as files. Subfolders
    // are not entered.
    for (const auto& e : std::filesystem::directory_iterator(dir))
        files[e.path().filename().string()] = e.is_regular_file() ? readNative(e.path()) : "(folder)";
    return files;
}
} // namespace

// An export is "saved" only when this export wrote the file: an earlier one is replaced by a
// whole new export or, when the new one fails, kept as it was and never reported as saved.
TEST(RegistryExport, AnEarlierFileIsNeverTakenForThisExport) {
    TestPrefix p;
    p.build().standardWindows();
    p.build().file("C:\\Backup\\cndr2R.reg.txt", "an earlier export");
    p.build().setString(RegRoot::ClassesRoot, "cndr2", "", "x");
    p.build().dir("C:\\Blocked\\cndr2R.reg.txt"); // a folder in the way
    auto& host = p.host();
    FullDiskHost full(host);
    // The order of the cases matters: the first and the last share C:\Backup. The failing host
    // must leave the earlier export there before the last case replaces it.
    struct Case {
        const char* what;
        Host& host;
        const char* dir;
        bool saved;
        std::string line;
        std::map<std::string, std::string> after; // "" for the new export
    } cases[] = {
        {"a full disk",
         full,
         "C:\\Backup",
         false,
         "Problem found when saving key  HKEY_CLASSES_ROOT\\Cndr2  in C:\\Backup: the file cannot be "
         "written (is the disk full?)",
         {{"cndr2R.reg.txt", "an earlier export"}}},
        {"a folder where the file should be",
         host,
         "C:\\Blocked",
         false,
         "Problem found when saving key  HKEY_CLASSES_ROOT\\Cndr2  in C:\\Blocked: a folder has the file's "
         "name",
         {{"cndr2R.reg.txt", "(folder)"}}},
        {"over an earlier export",
         host,
         "C:\\Backup",
         true,
         "Key  HKEY_CLASSES_ROOT\\Cndr2 saved in C:\\Backup\\cndr2R.reg.txt",
         {{"cndr2R.reg.txt", ""}}},
    };
    for (const Case& c : cases) {
        Session s;
        s.UiLanguage = "EN";
        RecordingInteraction ui;
        LinesReport report;
        EXPECT_EQ(
            exportRegistry(c.host, s, report, ui, {true, false, false, CheckState::Checked, c.dir}).ok(),
            c.saved)
            << c.what;
        // The first line is the date and the second the outcome, for a failure as for a success.
        // The ASSERT guards the index below.
        ASSERT_EQ(report.lines.size(), 2u) << c.what;
        EXPECT_EQ(report.lines[1], c.line) << c.what;
        const auto files = filesOf(p.build().native(c.dir));
        // Comparing the count catches a temporary file left in the folder, which the loop over the
        // expected names would not notice.
        ASSERT_EQ(files.size(), c.after.size()) << c.what << ": a file left beside the export";
        for (const auto& [name, content] : c.after) {
            ASSERT_TRUE(files.count(name)) << c.what << ": " << name;
            if (content.empty())
                EXPECT_NE(textFileToUtf8(files.at(name)).find("[HKEY_CLASSES_ROOT\\cndr2]"),
                          std::string::npos)
                    << c.what << ": not the new export";
            else
                EXPECT_EQ(files.at(name), content) << c.what;
        }
    }
}

// A real full disk, where the test may mount a small one: the export's own writer fails, the
// failure names it, and the earlier file is kept.
TEST(RegistryExport, AFullDiskKeepsTheEarlierExport) {
    TempDir disk;
    // Mounting normally needs privileges, so the test is skipped where the call fails.
    if (::mount("tmpfs", disk.path().c_str(), "tmpfs", 0, "size=64k") != 0)
        GTEST_SKIP() << "no small disk can be mounted here; a failing host stands for it above";
    // Destructors run in reverse order: the prefix declared below goes first, then this unmounts,
    // and last TempDir removes a folder that is no longer a mount point. MNT_DETACH lets the
    // unmount succeed even if something still holds the disk open.
    struct Unmount {
        const char* at;
        ~Unmount() { ::umount2(at, MNT_DETACH); }
    } unmount{disk.path().c_str()};
    TestPrefix p;
    p.build().standardWindows();
    p.build().setString(RegRoot::CurrentUser, "Software\\Condor2", "InstallDir", "C:\\Condor2");
    p.build().mapDrive('e', disk.path());
    // The stream is a temporary and closes at the end of the statement, so the earlier export is
    // on the disk before the filler takes the remaining space.
    std::ofstream(disk.path() / "Condor2.reg.txt") << "an earlier export";
    { // fill what is left
        std::ofstream filler(disk.path() / "filler", std::ios::binary);
        const std::string block(4096, 'x');
        // Flushing after every block makes a full disk show up at once as a stream failure, which
        // ends the loop. At 4096 bytes a block, 64k has room for at most 16.
        while (filler.write(block.data(), block.size()) && filler.flush()) {
        }
    }
    auto& host = p.host();
    Session s;
    s.UiLanguage = "EN";
    RecordingInteraction ui;
    LinesReport report;
    const RegistryExportResult result =
        exportRegistry(host, s, report, ui, {false, true, false, CheckState::Checked, "E:\\"});
    // The same reason appears in the result, after the key name, and in the report line, so a
    // caller can use either.
    EXPECT_EQ(result.failures,
              std::vector<std::string>{"HKEY_CURRENT_USER\\Software\\Condor2: regedit failed (code 1)"});
    ASSERT_EQ(report.lines.size(), 2u);
    EXPECT_EQ(report.lines[1], "Problem found when saving key   HKEY_CURRENT_USER\\Software\\Condor2  in "
                               "E:\\: regedit failed (code 1)");
    EXPECT_EQ(readNative(disk.path() / "Condor2.reg.txt"), "an earlier export");
    // The new export is written beside the old one under this name, and a failed attempt must
    // remove it.
    EXPECT_FALSE(std::filesystem::exists(disk.path() / "Condor2.reg.txt.new"));
}
