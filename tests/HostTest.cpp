/*
 * Checks the host layer of a Wine prefix from outside: how it reads registry files, resolves
 * Windows paths, lists folders, reads and writes files, computes digests, writes shortcuts and
 * measures bitmaps. Most tests build a prefix on disk with the TestPrefix builder and question its
 * host; the registry tests feed a WineRegistryHive with text or a file directly. The larger
 * registry tests load the same content twice, once by a quick way and once whole, and demand equal
 * answers, so the whole reading serves as the reference. Order matters in many of them, because a
 * lookup or a listing can change how a hive has read its file. Tests that need an external tool
 * skip themselves where it is not installed.
 */
#include "host/Cancellation.h"
#include "host/Regional.h"
#include "host/text/Bmp.h"
#include "host/text/Ini.h"
#include "host/text/Text.h"
#include "host/text/Wildcard.h"
#include "host/wine/PendingFiles.h"
#include "host/wine/RegeditExport.h"
#include "host/wine/WineRegistry.h"
#include "tests/support/DigestCases.h"
#include "tests/support/TestPrefix.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>

#include <csignal>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <map>
#include <pthread.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace fs = std::filesystem;
using namespace voltisk;
using namespace voltisk::testing;
using namespace std::string_literals;

namespace {

// Gathers a listing into a map keyed by name, so the order of the entries is lost and a name
// reported twice would show once. That suits checks of attributes and of which entries appear; the
// tests of order collect into a vector instead.
std::map<std::string, uint32_t> entriesOf(Host& host, const std::string& pattern, uint32_t wanted) {
    std::map<std::string, uint32_t> out;
    host.enumerate(pattern, wanted, [&](const DirEntry& e) { out[e.name] = e.attributes; });
    return out;
}

} // namespace

// ---- Registry files

TEST(WineRegistry, ParsesValuesOfEveryForm) {
    WineRegistryHive hive;
    // Two layers of escaping lie over this text. Four backslashes here are two in the file and one
    // in the key name. In the file, \xe8 before "v" ends after two digits because "v" is no hex
    // digit, while é before "a" is written \x00e9, since \xe9a would run on into the "a". The
    // broken line, the unclosed string and the bad dword stand between good entries, so the parser
    // has to pass over them and still reach the keys that follow.
    hive.loadText("WINE REGISTRY Version 2\n"
                  ";; All keys relative to \\\\Machine\n\n#arch=win64\n\n"
                  "[Software\\\\Condor2] 1700000000\n#time=1d9a\n"
                  "@=\"default\"\n"
                  "\"Plain\"=\"C:\\\\Condor2\"\n"
                  "\"Quote\"=\"say \\\"hi\\\"\\n\"\n"
                  "\"Accent\"=\"Lef\\xe8vre\"\n"
                  "\"HexNext\"=\"\\x00e9a\"\n"
                  "\"Expand\"=str(2):\"%USERPROFILE%\\\\x\"\n"
                  "\"Count\"=dword:0000002a\n"
                  "\"Blob\"=hex:01,02,\\\n  03\n"
                  "\"Multi\"=hex(7):61,00,00,00,00,00\n"
                  "broken line\n"
                  "\"Cut\"=\"no end\n"
                  "\"BadDword\"=dword:zz\n"
                  "[Software\\\\Condor2\\\\Sub] 0\n"
                  "[REGISTRY\\\\Machine\\\\Software\\\\Absolute] 0\n"
                  "\"A\"=\"b\"\n");
    // The query has a leading separator and different case from the file, so both must be ignored
    // by the lookup.
    const auto* key = hive.find("\\SOFTWARE\\condor2");
    ASSERT_NE(key, nullptr);
    struct Case {
        const char* name;
        uint32_t type;
        std::string text;
    };
    // The empty name is the key's default value, written as @ in the file. "Multi" is given as the
    // raw bytes 61 00 00 00 00 00, which are UTF-16 little endian for "a" and two terminators, so
    // its text is just "a".
    const Case cases[] = {
        {"", regtype::Sz, "default"},           {"plain", regtype::Sz, "C:\\Condor2"},
        {"Quote", regtype::Sz, "say \"hi\"\n"}, {"Accent", regtype::Sz, "Lefèvre"},
        {"HexNext", regtype::Sz, "éa"},         {"Expand", regtype::ExpandSz, "%USERPROFILE%\\x"},
        {"Multi", regtype::MultiSz, "a"},
    };
    for (const Case& c : cases) {
        const RegValue* v = key->value(c.name);
        ASSERT_NE(v, nullptr) << c.name;
        EXPECT_EQ(v->type, c.type) << c.name;
        EXPECT_EQ(v->text, c.text) << c.name;
    }
    // The explicit length 4 is needed because the literal holds zero bytes: without it the string
    // would end after \x2a. The dword 0000002a is kept as four bytes, lowest first.
    EXPECT_EQ(key->value("Count")->bytes, std::string("\x2a\0\0\0", 4));
    // The backslash at the end of the "Blob" line joins the next line to it, so 03 belongs to the
    // same value.
    EXPECT_EQ(key->value("Blob")->bytes, "\x01\x02\x03");
    EXPECT_EQ(key->value("Cut"), nullptr);
    EXPECT_EQ(key->value("BadDword"), nullptr);
    EXPECT_NE(hive.find("Software\\Condor2\\Sub"), nullptr);
    // The key is listed with the absolute root REGISTRY\Machine, which is dropped, so it is found
    // by the same relative path as the others.
    EXPECT_NE(hive.find("Software\\Absolute"), nullptr);
    EXPECT_NE(hive.find("Software"), nullptr) << "parents of listed keys exist";
}

TEST(WineRegistry, ForeignOrMissingFileMeansNoKeys) {
    WineRegistryHive hive;
    // The first line decides: a file without Wine's own header yields no keys even though its
    // sections look alike.
    hive.loadText("REGEDIT4\n[Software\\\\Condor2]\n\"A\"=\"b\"\n");
    EXPECT_EQ(hive.find("Software\\Condor2"), nullptr);
    hive.loadFile("/nonexistent/system.reg");
    EXPECT_EQ(hive.find("Software"), nullptr);
}

TEST(WineRegistry, LooksUpKeysTheWayTheWholeTreeSeesThem) {
    // Lines the quick look-up cannot judge on its own (escapes, bytes beyond ASCII, absolute
    // roots, doubled separators, a key given twice) beside plain ones.
    const std::string text = "WINE REGISTRY Version 2\n"
                             "[Software\\\\Condor2] 1\n\"A\"=\"1\"\n\"a\"=\"2\"\n\"B\"=\"3\"\n"
                             "[Software\\\\Condor2Extra] 1\n\"A\"=\"x\"\n"
                             "[software\\\\CONDOR2\\\\Sub] 1\n\"S\"=\"s\"\n"
                             "[Software\\\\Éte\\\\Deep\\\\Er] 1\n\"E\"=\"é\"\n"
                             "[Software\\\\Caf\\xe9] 1\n\"X\"=\"esc\"\n"
                             "[Software\\\\\\x041b\\x0441] 1\n\"Y\"=\"four digits before a hex digit\"\n"
                             "[REGISTRY\\\\Machine\\\\Software\\\\Abs] 1\n\"R\"=\"r\"\n"
                             "[Software\\\\\\\\Doubled] 1\n\"D\"=\"d\"\n"
                             "[Software\\\\Condor2] 2\n\"B\"=\"4\"\n\"C\"=\"5\"\n";
    const char* paths[] = {"Software\\Condor2",
                           "SOFTWARE\\condor2\\sub",
                           "software\\condor2extra",
                           "Software\\éTE",
                           "Software\\ÉTE\\deep\\er",
                           "Software\\CAFÉ",
                           "Software\\Лс",
                           "Software\\Abs",
                           "Software\\Doubled",
                           "Software",
                           "Software\\Condor",
                           "Software\\Condor2\\Sub\\No",
                           "Condor2"};
    // Renders the name as stored and the values in their stored order. Two hives therefore compare
    // equal only if they agree on spelling, order and data, not merely on whether the key exists.
    auto describe = [](const WineRegistryHive::Key* key) {
        if (!key) return std::string("(none)");
        std::string out = key->name() + ":";
        for (const auto& [name, value] : key->values())
            out += " " + name + "=" + value.text;
        return out;
    };
    WineRegistryHive quick, whole;
    quick.loadText(text);
    whole.loadText(text);
    // This listing has to come before the loop, so that "whole" answers from its full tree, and
    // "quick" must not be asked for subkeys until the loop is done. Otherwise both would take the
    // same way and the comparison would prove nothing.
    whole.subkeys(*whole.find("Software")); // builds the whole tree
    for (const char* path : paths)
        EXPECT_EQ(describe(quick.find(path)), describe(whole.find(path))) << path;
    // The first section gives A=1, then a=2 under the same name without case, and B=3; the later
    // section of the same key gives B=4 and C=5. The first spelling "A" and the first position
    // stay while the data is replaced.
    EXPECT_EQ(describe(quick.find("software\\condor2")), "Condor2: A=2 B=4 C=5")
        << "a name given twice keeps its first place and its last data, across sections";
    EXPECT_EQ(quick.find("Software\\Condor"), nullptr);

    // a key found before the tree existed lists the same subkeys as the tree's own
    const auto* condor = quick.find("Software\\Condor2");
    std::vector<std::string> names;
    // The pointer was obtained before this hive had listed anything, so this also checks that such
    // a key stays usable once the listing is made.
    for (const auto* sub : quick.subkeys(*condor))
        names.push_back(sub->name());
    EXPECT_EQ(names, std::vector<std::string>{"Sub"});
    names.clear();
    for (const auto* sub : quick.subkeys(*quick.find("Software")))
        names.push_back(sub->name());
    // "Éte" has no section of its own and appears because a deeper key names it. The section with
    // doubled separators is listed as plain "Doubled", without an empty name in between.
    EXPECT_EQ(names,
              (std::vector<std::string>{"Abs", "Café", "Condor2", "Condor2Extra", "Doubled", "Éte", "Лс"}));
    // escaped key names are read as Wine writes them
    EXPECT_EQ(describe(quick.find("Software\\café")), "Café: X=esc");
}

TEST(WineRegistry, ManyValuesAndDeepKeysStayLinear) {
    // 40 000 values in one key and a key 20 000 levels deep: quadratic work would take minutes
    std::string text = "WINE REGISTRY Version 2\n[Software\\\\Many] 1\n";
    for (int i = 0; i < 40000; ++i)
        text += "\"V" + std::to_string(i) + "\"=\"" + std::to_string(i) + "\"\n";
    text += "[Software";
    std::string deep = "Software";
    for (int i = 0; i < 20000; ++i) {
        text += "\\\\k";
        deep += "\\k";
    }
    text += "] 1\n\"Leaf\"=\"yes\"\n";
    // The time limit is implicit: nothing here measures it, and quadratic work would show as a
    // test that seems to hang. The assertions check that the last value and the deepest key were
    // reached.
    WineRegistryHive hive;
    hive.loadText(text);
    const auto* many = hive.find("software\\many");
    ASSERT_NE(many, nullptr);
    EXPECT_EQ(many->values().size(), 40000u);
    EXPECT_EQ(many->value("v39999")->text, "39999");
    const auto* leaf = hive.find(deep);
    ASSERT_NE(leaf, nullptr);
    EXPECT_EQ(leaf->value("leaf")->text, "yes");
    // The two subkeys are "Many" and the first "k" of the deep chain.
    EXPECT_EQ(hive.subkeys(*hive.find("Software")).size(), 2u);
}

TEST(RegeditExport, ADeepKeyIsExportedWithoutAStackFramePerLevel) {
    // 5 000 levels, exported on a thread with a 256 KiB stack: writing key by key from a list of
    // keys still to write, not by recursion, and values of a large key without quadratic checks
    constexpr int kDepth = 5000;
    TestPrefix p;
    p.build().dir("C:\\Out");
    std::string deep = "Software\\Condor2";
    for (int i = 0; i < kDepth; ++i)
        deep += "\\k";
    p.build().setString(RegRoot::CurrentUser, deep, "Leaf", "yes");
    for (int i = 0; i < 20000; ++i)
        p.build().setString(RegRoot::CurrentUser, "Software\\Condor2", "V" + std::to_string(i), "x");
    auto& host = p.host();
    // The thread's function is a lambda without captures, as pthread_create needs a plain function
    // pointer, so the host travels through the void argument. The job lives on this stack and must
    // outlast the thread, which the join below ensures.
    struct Job {
        WinePrefixHost* host;
    } job{&host};
    pthread_attr_t attr;
    pthread_attr_init(&attr);
    // 256 KiB shared among 5000 levels leaves about 52 bytes a level, less than a stack frame
    // needs in practice, so an export that recursed into each key would crash here rather than
    // pass by luck.
    pthread_attr_setstacksize(&attr, 256 * 1024);
    pthread_t thread;
    ASSERT_EQ(pthread_create(
                  &thread, &attr,
                  [](void* arg) -> void* {
                      regeditStandIn(*static_cast<Job*>(arg)->host,
                                     "/e \"C:\\Out\\c.reg\" \"HKEY_CURRENT_USER\\Software\\Condor2\"");
                      return nullptr;
                  },
                  &job),
              0);
    pthread_join(thread, nullptr);
    pthread_attr_destroy(&attr);
    const std::string bytes = host.readFile("C:\\Out\\c.reg").value();
    std::u16string units;
    // Starts at 2 to step over the byte order mark, then joins each pair with the low byte first.
    // The casts to unsigned char keep a byte of 0x80 or more from being sign-extended over the
    // high half of the unit.
    for (size_t i = 2; i + 1 < bytes.size(); i += 2)
        units += static_cast<char16_t>(static_cast<unsigned char>(bytes[i]) |
                                       (static_cast<unsigned char>(bytes[i + 1]) << 8));
    // Each exported key opens one line with a bracket and no name or value here contains another,
    // so the count is that of the keys: Condor2 itself and the 5000 levels under it.
    EXPECT_EQ(std::count(units.begin(), units.end(), u'['), kDepth + 1);
    const std::string tail = utf16ToUtf8(units.substr(units.size() - 40));
    EXPECT_TRUE(endsWith(tail, "\\k\\k]\r\n\"Leaf\"=\"yes\"\r\n\r\n")) << tail;
    // The first key line begins at unit 40: the header "Windows Registry Editor Version 5.00"
    // takes 36 units, and the two line ends after it take 4. V0 followed by V1 shows that values
    // come out in the order they were set.
    EXPECT_EQ(utf16ToUtf8(units.substr(0, 120))
                  .find("[HKEY_CURRENT_USER\\Software\\Condor2]\r\n\"V0\"=\"x\"\r\n\"V1\"="),
              40u);
}

TEST(WineRegistry, LargeFilesReadWhole) {
    // files from under a megabyte to several: the large ones are read into huge pages
    TempDir dir;
    // An entry takes about 80 to 86 bytes, so the three files come to roughly 8 KB, 1.7 MB and 5
    // MB, which puts them on different reading paths.
    for (int keys : {100, 20000, 60000}) {
        std::string text = "WINE REGISTRY Version 2\n";
        for (int i = 0; i < keys; ++i)
            text += "\n[Software\\\\Classes\\\\CLSID\\\\{" + std::to_string(i) +
                    "}] 1700000000\n#time=1d9a0b0c0d0e0f0\n@=\"Class " + std::to_string(i) + "\"\n";
        const fs::path file = dir.path() / ("system-" + std::to_string(keys) + ".reg");
        std::ofstream(file, std::ios::binary) << text;
        WineRegistryHive hive;
        hive.loadFile(file.string());
        // The last key is the one a read that stopped early would lose; the count of subkeys below
        // covers the ones in between.
        const auto* last = hive.find("software\\classes\\clsid\\{" + std::to_string(keys - 1) + "}");
        ASSERT_NE(last, nullptr) << text.size() << " bytes";
        EXPECT_EQ(last->value("")->text, "Class " + std::to_string(keys - 1));
        EXPECT_EQ(hive.subkeys(*hive.find("Software\\Classes\\CLSID")).size(), static_cast<size_t>(keys));
    }
}

namespace {

// A registry file shaped as Wine writes one: the header, then each key's line and values, keys
// depth first, sibling names compared without case, folded down (the Wine of Debian) or up (other
// versions of Wine); keys that only hold subkeys have no line of their own.
std::string wineOrderedHive(std::vector<std::string> paths, bool foldedUp) {
    auto names = [](const std::string& path) {
        std::vector<std::string> out;
        for (std::string_view part : splitPath(path))
            out.emplace_back(part);
        return out;
    };
    // Folds ASCII letters and leaves other bytes alone. The direction changes the order because
    // "_", "^" and "`" lie between "Z" (0x5A) and "a" (0x61): folded down, "_Temp" sorts before
    // "Adobe", folded up it sorts after it.
    auto fold = [foldedUp](std::string name) {
        for (char& c : name)
            if (foldedUp && c >= 'a' && c <= 'z')
                c = static_cast<char>(c - 32);
            else if (!foldedUp && c >= 'A' && c <= 'Z')
                c = static_cast<char>(c + 32);
        return name;
    };
    // The names are compared as a list and not as one joined path. Joined and folded up,
    // "CONDOR2\SUB" would sort after "CONDOR2EXTRA", since "\" is 0x5C and "E" is 0x45, and a
    // stranger would come between a key and its subkey. As lists, "CONDOR2" is a prefix of
    // "CONDOR2EXTRA" and sorts first with everything below it.
    std::vector<std::pair<std::vector<std::string>, std::string>> sorted; // folded names, path
    for (const std::string& path : paths) {
        std::vector<std::string> folded = names(path);
        for (std::string& name : folded)
            name = fold(name);
        sorted.emplace_back(std::move(folded), path);
    }
    std::sort(sorted.begin(), sorted.end()); // name by name, a parent before its subkeys
    std::string text = "WINE REGISTRY Version 2\n;; All keys relative to \\\\Machine\n\n#arch=win64\n";
    for (const auto& [folded, path] : sorted) {
        std::string line;
        for (const std::string& name : names(path))
            line += (line.empty() ? "" : "\\\\") + escapeWineRegText(name);
        // Each key carries its own path as default value, so a lookup that lands on the wrong
        // section is noticed. "Size" is the last decimal digit of the path's length, padded to
        // eight: "Software\Condor2" has 16 characters, which gives dword:00000006.
        text += "\n[" + line + "] 1700000000\n#time=1d9a0b0c0d0e0f0\n@=\"" + escapeWineRegText(path) +
                "\"\n\"Size\"=dword:" + std::string(8 - std::to_string(path.size() % 10).size(), '0') +
                std::to_string(path.size() % 10) + "\n";
    }
    return text;
}

// Puts a key into one comparable string: name, values, then subkeys. Text and bytes are joined
// because a string value shows in the one and a dword in the other. It also asks the hive for
// subkeys, so comparing a key exercises the listing as well as the lookup.
std::string describeKey(const WineRegistryHive& hive, const WineRegistryHive::Key* key) {
    if (!key) return "(none)";
    std::string out = key->name() + ":";
    for (const auto& [name, value] : key->values())
        out += " " + name + "=" + value.text + value.bytes;
    out += " /";
    for (const auto* sub : hive.subkeys(*key))
        out += " " + sub->name();
    return out;
}

// Keys whose places in the file test the search: names that only differ after a prefix, names
// Wines order differently ("_", "^", "`"), names beyond ASCII, a key only named by its subkeys,
// deep keys, and a few thousand others around them, so that the file is bisected.
std::vector<std::string> keysToSearch() {
    std::vector<std::string> keys = {
        "Hardware\\Description",
        "Software\\Condor2",
        "Software\\Condor2\\Sub",
        "Software\\Condor2\\Sub\\Deeper\\Deepest",
        "Software\\Condor2Extra",
        "Software\\Condor 2",
        "Software\\Condor_2",
        "Software\\_Temp",
        "Software\\Adobe",
        "Software\\a^b",
        "Software\\a`b",
        "Software\\Café",
        "Software\\Éte\\Deep",
        "Software\\Parent\\Child",
        "Software\\Parent\\Child2",
        "System\\CurrentControlSet\\Control\\Nls\\Language",
        "Zulu",
    };
    // The steps of 7 leave gaps, so there are absent names that fall between present ones:
    // {100070} exists for i = 10 and {100071} does not. The highest is {120993}, for i = 2999.
    for (int i = 0; i < 3000; ++i) {
        keys.push_back("Software\\Classes\\CLSID\\{" + std::to_string(100000 + i * 7) + "}");
        keys.push_back("System\\CurrentControlSet\\Services\\svc" + std::to_string(i));
    }
    return keys;
}

// The entries above the word "absent" are the 23 that exist, some of them merely as parents of
// listed keys. SearchedFileAnswersAsTheWholeFile counts them, so a path added or removed there
// needs that number changed too.
const char* const kLookups[] = {
    "Software\\Condor2",
    "software\\CONDOR2\\sub",
    "Software\\Condor2\\Sub\\Deeper",
    "Software\\Condor2\\Sub\\Deeper\\Deepest",
    "Software\\Condor2Extra",
    "Software\\Condor 2",
    "Software\\Condor_2",
    "Software\\_Temp",
    "Software\\ADOBE",
    "Software\\a^b",
    "Software\\A`B",
    "Software\\café",
    "Software\\ÉTE",
    "Software\\éte\\deep",
    "Software\\Parent",
    "Software\\Parent\\Child2",
    "Software",
    "System\\CurrentControlSet\\Control\\Nls\\Language",
    "Hardware",
    "Zulu",
    "Software\\Classes\\CLSID\\{100070}",
    "Software\\Classes\\CLSID\\{120993}",
    "System\\CurrentControlSet\\Services\\svc2999",
    // absent
    "Software\\Condor",
    "Software\\Condor3",
    "Software\\Condor2\\Missing",
    "Software\\_",
    "Software\\Classes\\CLSID\\{100071}",
    "Aardvark",
    "Zzz",
    "Software\\Parent\\Child3",
    "System\\CurrentControlSet\\Services\\svc3000",
};

} // namespace

TEST(WineRegistry, SearchedFileAnswersAsTheWholeFile) {
    TempDir dir;
    for (bool foldedUp : {false, true}) {
        SCOPED_TRACE(foldedUp ? "names folded up" : "names folded down");
        const fs::path file = dir.path() / "system.reg";
        std::ofstream(file, std::ios::binary | std::ios::trunc) << wineOrderedHive(keysToSearch(), foldedUp);
        WineRegistryHive searched, whole;
        // The second argument is the file size from which the hive searches instead of reading
        // everything. 0 forces the search whatever the size, and one more than the file's size
        // forces the whole reading; the two assertions below make sure that the hives really
        // differ.
        searched.loadFile(file.string(), 0);
        whole.loadFile(file.string(), fs::file_size(file) + 1);
        ASSERT_TRUE(searched.searched());
        ASSERT_FALSE(whole.searched());
        int found = 0;
        for (const char* path : kLookups) {
            const auto* key = whole.find(path);
            found += key != nullptr;
            EXPECT_EQ(describeKey(searched, searched.find(path)), describeKey(whole, key)) << path;
        }
        // Guards against both hives agreeing that nothing exists, in which case each comparison
        // above would pass.
        EXPECT_EQ(found, 23);
        // The s suffix keeps the length of the literal, which has zero bytes inside from the dword
        // 6; compared as a plain C string it would end at the first of them.
        EXPECT_EQ(describeKey(searched, searched.find("software\\condor2")),
                  "Condor2: =Software\\Condor2 Size=\x06\x00\x00\x00 / Sub"s);
        // "Parent" has no section in the file, so it must be inferred from its subkeys and shows
        // no values.
        EXPECT_EQ(describeKey(searched, searched.find("Software\\Parent")), "Parent: / Child Child2");
        // Checked after the lookups and listings, since any of them could have made the hive fall
        // back to a whole reading.
        EXPECT_TRUE(searched.searched()) << "a file in Wine's order is never read whole";
    }
}

TEST(WineRegistry, SearchedFileReadsOnlyAroundTheKeysAsked) {
    TempDir dir;
    std::vector<std::string> keys = keysToSearch();
    // These keys serve to swell the file past 8 MiB. The hive is then loaded without a size
    // argument, so here its default decides that the file is searched.
    for (int i = 0; i < 60000; ++i)
        keys.push_back("Software\\Classes\\Interface\\{" + std::to_string(500000 + i) + "}");
    const fs::path file = dir.path() / "system.reg";
    std::ofstream(file, std::ios::binary) << wineOrderedHive(keys, false);
    const auto size = fs::file_size(file);
    ASSERT_GT(size, 8u << 20);
    WineRegistryHive hive;
    hive.loadFile(file.string());
    ASSERT_TRUE(hive.searched());
    EXPECT_EQ(hive.find("System\\CurrentControlSet\\Control\\Nls\\Language")->value("")->text,
              "System\\CurrentControlSet\\Control\\Nls\\Language");
    // A missing key in the midst of a populated branch has to be ruled out from a few reads too;
    // its cost counts towards the limit below.
    EXPECT_EQ(hive.find("Software\\Classes\\cndr2"), nullptr);
    EXPECT_EQ(hive.subkeys(*hive.find("Software\\Condor2")).size(), 1u);
    EXPECT_NE(hive.find("Software\\Classes\\Interface\\{559999}"), nullptr);
    // the file read through once for the order of its key lines, then a few reads around each key
    EXPECT_LT(hive.bytesRead(), size + 512u * 1024) << size << " bytes in the file";
}

TEST(WineRegistry, AFileOutOfWinesOrderIsReadWhole) {
    TempDir dir;
    const std::string ordered = wineOrderedHive(keysToSearch(), false);
    // Points at the newline before the first key line, so the header ends with its own line break
    // and each section begins with "\n[". The header and the sections put together in order give
    // the file back byte for byte, which lets the variants below differ in order alone.
    const size_t body = ordered.find("\n[");
    // the keys in reverse, and a key added at the end of a file otherwise in order
    std::vector<std::string> sections;
    for (size_t at = body; at != std::string::npos;) {
        const size_t next = ordered.find("\n[", at + 1);
        sections.push_back(ordered.substr(at, next == std::string::npos ? std::string::npos : next - at));
        at = next;
    }
    std::string reversed = ordered.substr(0, body);
    for (auto it = sections.rbegin(); it != sections.rend(); ++it)
        reversed += *it;
    // Software\Classes\cndr2 comes after "Zulu" here, though it belongs far earlier. A bisection
    // would look among the Software keys and wrongly report it missing.
    std::string appended = ordered + "\n[Software\\\\Classes\\\\cndr2] 1\n@=\"added by hand\"\n";
    // a key written twice in the middle, its second copy with another value (Wine takes the last,
    // as a whole reading does), and a key moved into the middle, where a bisection would not look
    const size_t middle = sections.size() / 2;
    // drawnOut copies "twice" while that still holds just the header, because the declarators are
    // evaluated from left to right. Appending to "twice" before this point would leak into it.
    std::string twice = ordered.substr(0, body), moved = ordered.substr(0, body), drawnOut = twice;
    for (size_t k = 0; k < sections.size(); ++k) {
        twice += sections[k];
        if (k == middle) twice += "\n[Software\\\\Condor2] 1\n\"Size\"=\"written again\"\n";
        // the same, its key line drawn out beyond any piece the order is checked in
        if (k == middle)
            drawnOut +=
                "\n[Software\\\\Condor2] 1" + std::string(300 << 10, ' ') + "\n\"Size\"=\"written again\"\n";
        drawnOut += sections[k];
        // The first section is left out at its own place and put back after the middle one, so no
        // key is lost and one is out of order. With the 6017 keys of keysToSearch, that is after
        // index 3008.
        if (k != 0) moved += sections[k];
        if (k == middle) moved += sections[0];
    }
    for (const std::string* text : {&reversed, &appended, &twice, &moved, &drawnOut}) {
        const fs::path file = dir.path() / "system.reg";
        std::ofstream(file, std::ios::binary | std::ios::trunc) << *text;
        WineRegistryHive searched, whole;
        searched.loadFile(file.string(), 0);
        whole.loadFile(file.string(), text->size() + 1);
        for (const char* path : kLookups)
            EXPECT_EQ(describeKey(searched, searched.find(path)), describeKey(whole, whole.find(path)))
                << path;
        // Asked after the lookups, so the test leaves open whether the disorder is noticed on
        // loading or during a search; by the end the hive must have gone over to the whole
        // reading.
        EXPECT_FALSE(searched.searched());
    }
    std::ofstream(dir.path() / "system.reg", std::ios::binary | std::ios::trunc) << appended;
    WineRegistryHive hive;
    hive.loadFile((dir.path() / "system.reg").string(), 0);
    const auto* added = hive.find("Software\\Classes\\cndr2");
    ASSERT_NE(added, nullptr);
    EXPECT_EQ(added->value("")->text, "added by hand");
}

TEST(WineRegistry, SearchedFileReplacedOrCutShortWhileOpen) {
    TempDir dir;
    const fs::path file = dir.path() / "system.reg";
    const std::string text = wineOrderedHive(keysToSearch(), false);
    std::ofstream(file, std::ios::binary) << text;
    WineRegistryHive hive;
    hive.loadFile(file.string(), 0);
    // Wine saves a new file and renames it over the old one: the open file is still read
    const fs::path fresh = dir.path() / "fresh.reg";
    std::ofstream(fresh, std::ios::binary) << wineOrderedHive({"Software\\Other"}, false);
    // Renaming replaces the directory entry, while the hive's open descriptor still refers to the
    // old file. Both lookups that follow must answer from that old content.
    fs::rename(fresh, file);
    EXPECT_NE(hive.find("Software\\Condor2"), nullptr);
    EXPECT_EQ(hive.find("Software\\Other"), nullptr);
    // cut short in place: what lies beyond the cut is gone, nothing is read past the end
    WineRegistryHive cut;
    // The path now names the renamed file, so truncating and rewriting it does not disturb the
    // first hive.
    std::ofstream(file, std::ios::binary | std::ios::trunc) << text;
    cut.loadFile(file.string(), 0);
    // Found before the cut, but its values are not asked for until afterwards. Reading them here
    // would hide what the test is about: values are fetched from the file on demand.
    const auto* late = cut.find("Zulu");
    ASSERT_NE(late, nullptr);
    EXPECT_NE(cut.find("Hardware\\Description"), nullptr); // read at the other end of the file
    // Cuts at the first Classes key. In the order folded down, "Hardware", "_Temp", "a^b", "a`b",
    // "Adobe" and "Café" come before it and survive, while the System branch and "Zulu" lie beyond
    // it.
    fs::resize_file(file, text.find("[Software\\\\Classes"));
    EXPECT_EQ(cut.find("System\\CurrentControlSet\\Control\\Nls\\Language"), nullptr);
    EXPECT_EQ(late->values().size(), 0u) << "its lines were cut off";
    EXPECT_NE(cut.find("Software\\Café"), nullptr) << "before the cut";
    // With nothing left in the file, a key not asked for before cannot be found, whereas "Zulu"
    // must be answered with the very same pointer as before.
    fs::resize_file(file, 0);
    EXPECT_EQ(cut.find("Software\\Parent"), nullptr);
    EXPECT_EQ(cut.find("Zulu"), late) << "a key found stays found";
}

TEST(WinePrefixHost, RegistryReadAheadGivesTheSameKeys) {
    TestPrefix p;
    p.build().standardWindows("040C");
    p.build().setString(RegRoot::CurrentUser, "Software\\Condor2", "InstallDir", "C:\\Condor2");
    p.build().setString(RegRoot::LocalMachine, "Software\\Classes\\cndr2\\Version", "", "2.2.0");
    auto& host = p.host();
    // Placed after the builder has written its values, and with no wait afterwards: the lookups
    // below may arrive while the files are still being read and must give the same answers as
    // without it.
    host.prefetchRegistry();
    host.prefetchRegistry(); // a second call while reading changes nothing
    EXPECT_EQ((*host.openKey(RegRoot::CurrentUser, "\\Software\\Condor2"))->readString("InstallDir").value(),
              "C:\\Condor2");
    EXPECT_EQ((*host.openKey(RegRoot::ClassesRoot, "\\cndr2\\Version"))->readString("").value(), "2.2.0");
    EXPECT_EQ((*host.openKey(RegRoot::LocalMachine, "\\SYSTEM\\CurrentControlSet\\Control\\Nls\\Language"))
                  ->readString("InstallLanguage")
                  .value(),
              "040C");
    // a host that goes while its files are being read waits for the reading
    WinePrefixHost::Options options;
    options.prefix = p.build().root().string();
    // The temporary host is destroyed at the end of this statement, right after the reading was
    // started. Twenty rounds give the destructor a chance to meet the reading at different stages.
    for (int k = 0; k < 20; ++k)
        WinePrefixHost(options).prefetchRegistry();
}

TEST(WinePrefixHost, RegistryRootsAndTypeError) {
    TestPrefix p;
    p.build().setString(RegRoot::CurrentUser, "Software\\Condor2", "InstallDir", "C:\\Condor2");
    p.build().setDword(RegRoot::CurrentUser, "Software\\Condor2", "Language", 1);
    p.build().setString(RegRoot::LocalMachine, "Software\\Classes\\cndr2\\DefaultIcon", "", "machine");
    p.build().setString(RegRoot::CurrentUser, "Software\\Classes\\cndr2\\DefaultIcon", "", "user");
    p.build().setString(RegRoot::LocalMachine, "Software\\Classes\\cndr2\\Version", "", "2.2.0");
    auto& host = p.host();

    auto user = host.openKey(RegRoot::CurrentUser, "\\Software\\CONDOR2");
    ASSERT_TRUE(user);
    EXPECT_EQ((*user)->readString("installdir"), "C:\\Condor2");
    EXPECT_EQ((*user)->readString("Missing"), "") << "an absent value reads as empty";
    // An absent value and one of the wrong type are told apart: the first reads as empty text, the
    // second is a failure whose reason names the value.
    const Expected<std::string> dword = (*user)->readString("Language");
    ASSERT_FALSE(dword) << "a dword read as text fails";
    EXPECT_EQ(dword.failure().kind, HostFailure::Kind::WrongType);
    EXPECT_NE(dword.failure().reason.find("Language"), std::string::npos);
    EXPECT_TRUE(host.openKey(RegRoot::LocalMachine, "\\Software\\Condor2").absent());
    // ClassesRoot joins two places, the user's and the machine's Software\Classes. DefaultIcon
    // exists in both and the user's wins; Version exists for the machine alone and is still found,
    // so the choice is made key by key and not for the whole branch.
    EXPECT_EQ((*host.openKey(RegRoot::ClassesRoot, "\\cndr2\\DefaultIcon"))->readString("").value(), "user");
    EXPECT_EQ((*host.openKey(RegRoot::ClassesRoot, "\\cndr2\\Version"))->readString("").value(), "2.2.0");
    // "cndr2" itself was never given a value; it exists as the parent of the keys set above.
    EXPECT_TRUE(host.openKey(RegRoot::ClassesRoot, "\\cndr2"));
    EXPECT_TRUE(host.openKey(RegRoot::ClassesRoot, "\\nothing").absent());
}

TEST(WinePrefixHost, MissingPrefixAndBrokenFilesDoNotCrash) {
    TempDir dir;
    WinePrefixHost::Options options;
    // The folder is named but not created, so each call has to answer with its own value for
    // "nothing there": absent, false, -1, NoRootDir or no callback at all.
    options.prefix = (dir.path() / "absent").string();
    WinePrefixHost host(options);
    EXPECT_TRUE(host.openKey(RegRoot::CurrentUser, "\\Software\\Condor2").absent());
    EXPECT_FALSE(host.fileExists("C:\\x"));
    EXPECT_FALSE(host.directoryExists("C:\\"));
    EXPECT_EQ(host.fileSize("C:\\x"), -1);
    EXPECT_EQ(host.driveType("C:\\"), drive::NoRootDir);
    EXPECT_EQ(host.diskSpace("C:\\"), std::make_pair(int64_t{-1}, int64_t{-1}));
    int calls = 0;
    host.enumerate("C:\\*", attr::AllSpecialKinds, [&](const DirEntry&) { ++calls; });
    EXPECT_EQ(calls, 0);
    EXPECT_TRUE(host.readFile("C:\\x").absent());
}

// Every whole read stops at its bound, counted in the bytes read: neither a size that says 0
// (a file of the system that never ends) nor one that changes before the read lets more in.
TEST(WinePrefixHost, WholeReadsStopAtTheirBound) {
    TestPrefix p;
    auto& b = p.build();
    b.file("C:\\In\\within.txt", std::string(1000, 'a'));
    b.file("C:\\In\\over.txt", std::string(1001, 'a'));
    // A sparse file has the size of a gigabyte without filling the disk, and the read must be
    // refused although its size is stated honestly.
    b.sparseFile("C:\\In\\large.bin", int64_t{1} << 30);
    b.dir("C:\\In");
    // This file of the system reports size 0 yet delivers data far past a megabyte, so a bound
    // checked against the reported size alone would let it through.
    std::filesystem::create_symlink("/proc/self/pagemap", b.native("C:\\In\\endless.bin"));
    // Opening a pipe for reading normally waits for a writer, and there is none here: a host that
    // did so would hang the test instead of failing it.
    ASSERT_EQ(::mkfifo(b.native("C:\\In\\pipe").c_str(), 0644), 0);
    auto& host = p.host();
    ASSERT_EQ(host.fileSize("C:\\In\\endless.bin"), 0) << "the size says nothing";
    struct Case {
        const char* what;
        const char* path;
        size_t limit;
        size_t expected; // bytes read, or 0 when the read is refused
        bool tooLarge;
    } cases[] = {
        {"within its bound", "C:\\In\\within.txt", 1000, 1000, false},
        {"one byte over", "C:\\In\\over.txt", 1000, 0, true},
        {"a gigabyte against a megabyte", "C:\\In\\large.bin", 1 << 20, 0, true},
        {"says 0 bytes and never ends", "C:\\In\\endless.bin", 1 << 20, 0, true},
        {"a named pipe, never waited on", "C:\\In\\pipe", 1 << 20, 0, false},
    };
    for (const Case& c : cases) {
        const Expected<std::string> bytes = host.readFile(c.path, c.limit);
        if (bytes) {
            EXPECT_EQ(bytes->size(), c.expected) << c.what;
            // Needed besides the size check: a refused case expects 0 bytes, so a read that
            // wrongly succeeded with empty content would otherwise pass.
            EXPECT_NE(c.expected, 0u) << c.what << ": read although it should not be";
            continue;
        }
        const HostFailure& failure = bytes.failure();
        EXPECT_EQ(failure.kind == HostFailure::Kind::TooLarge, c.tooLarge)
            << c.what << ": " << failure.reason;
        EXPECT_EQ(c.expected, 0u) << c.what << ": " << failure.reason;
        // A file over its limit carries that limit and the path as the caller spelt it; the pipe
        // is refused as Unreadable, a different kind, since no larger limit would help.
        if (c.tooLarge) {
            EXPECT_EQ(failure.limit, c.limit) << c.what;
            EXPECT_NE(failure.reason.find(c.path), std::string::npos) << failure.reason;
        } else {
            EXPECT_EQ(failure.kind, HostFailure::Kind::Unreadable) << c.what;
        }
    }
    // the bound is said in the unit a pilot reads
    const Expected<std::string> endless = host.readFile("C:\\In\\endless.bin", size_t{1} << 20);
    ASSERT_FALSE(endless) << "read without end";
    EXPECT_EQ(endless.failure().reason, "File \"C:\\In\\endless.bin\" is larger than 1 MiB: not read");
    // and a plain whole read has its bound too
    EXPECT_EQ(host.readFile("C:\\In\\endless.bin").failure().kind, HostFailure::Kind::TooLarge);
}

// ---- Paths

TEST(WinePrefixHost, PathsResolveWithoutCaseAndMapBack) {
    TestPrefix p;
    p.build().file("C:\\Condor2\\Landscapes\\AA3\\AA3.ini", "x");
    p.build().mapDrive('d', p.build().root() / "drive_d");
    p.build().dir("D:\\Scenery\\Alps");
    auto& host = p.host();
    // When both flags are false the path must be neither file nor folder. That covers a path going
    // on beyond a file, a wildcard, a drive that is not mapped, a path without a drive and the
    // empty path.
    struct Case {
        const char* path;
        bool file;
        bool dir;
    };
    const Case cases[] = {
        {"C:\\Condor2\\Landscapes\\AA3\\AA3.ini", true, false},
        {"c:\\condor2\\LANDSCAPES\\aa3\\aa3.INI", true, false},
        {"C:\\Condor2\\\\Landscapes\\\\AA3", false, true},
        {"C:/Condor2/Landscapes/", false, true},
        {"C:\\Condor2\\Landscapes\\AA3\\", false, true},
        {"D:\\scenery\\alps", false, true},
        {"C:\\Condor2\\Landscapes\\AA3\\AA3.ini\\more", false, false},
        {"C:\\Condor2\\Land*", false, false},
        {"Q:\\Condor2", false, false},
        {"Condor2", false, false},
        {"", false, false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(host.fileExists(c.path), c.file) << c.path;
        EXPECT_EQ(host.directoryExists(c.path), c.dir) << c.path;
    }
    // The native paths inside the drives also lie under the Unix root, which Z: covers, so the
    // nearer drive has to win over Z:.
    EXPECT_EQ(host.fromNativePath((p.build().root() / "drive_c" / "Condor2").string()), "C:\\Condor2");
    EXPECT_EQ(host.fromNativePath((p.build().root() / "drive_d" / "Scenery").string()), "D:\\Scenery");
    EXPECT_EQ(host.fromNativePath("/usr/share"), "Z:\\usr\\share");
    // Only the part after the drive is matched without case: "CONDOR2" comes back as "Condor2",
    // the spelling on disk, and the drive is reached through its entry in dosdevices.
    EXPECT_EQ(host.toNativePath("c:\\CONDOR2"),
              (p.build().root() / "dosdevices" / "c:" / "Condor2").string());
}

// A Linux folder may hold names with control characters; what the enumeration gives opens by the
// same name. The characters Windows reserves stay refused.
TEST(WinePrefixHost, NamesWithControlCharactersOpenAsListed) {
    TestPrefix p;
    // Each file contains its own name, so the size and content checks below prove that the right
    // file was opened and not just some file.
    for (const char* name : {"Tab\there.fpl", "Line\nbreak.fpl", "Bell\a.fpl"})
        p.build().file(std::string("C:\\Plans\\") + name, name);
    auto& host = p.host();
    std::vector<std::string> listed;
    host.enumerate("C:\\Plans\\*", 0, [&](const DirEntry& e) {
        if (!e.isDotOrDotDot()) listed.push_back(e.name);
    });
    ASSERT_EQ(listed.size(), 3u);
    for (const std::string& name : listed) {
        const std::string path = "C:\\Plans\\" + name;
        EXPECT_TRUE(host.fileExists(path)) << name;
        EXPECT_EQ(host.fileSize(path), static_cast<int64_t>(name.size())) << name;
        EXPECT_EQ(host.readFile(path), name);
        EXPECT_EQ(host.readStart(path, 100), name);
    }
    EXPECT_TRUE(host.fileExists("c:\\plans\\TAB\tHERE.FPL")) << "without case, as any name";
    for (const char* reserved : {"C:\\Plans\\a*b.fpl", "C:\\Plans\\a?b.fpl", "C:\\Plans\\a|b.fpl"})
        EXPECT_TRUE(host.toNativePath(reserved).empty()) << reserved;
}

// ---- Attributes and enumeration

TEST(WinePrefixHost, AttributesAsWineReportsThem) {
    TestPrefix p;
    auto& b = p.build();
    b.dir("C:\\T\\plain");
    b.dir("C:\\T\\.cache");
    b.dir("C:\\T\\readonly");
    b.dir("C:\\T\\hidden");
    b.dir("C:\\T\\system");
    b.dir("C:\\T\\unindexed");
    b.dir("C:\\T\\.shown");
    b.file("C:\\T\\file.txt", "12345");
    b.file("C:\\T\\locked.txt", "1");
    b.linkDir("C:\\T\\link", "C:\\Elsewhere");
    b.dosAttributes("C:\\T\\hidden", attr::Hidden);
    b.dosAttributes("C:\\T\\system", attr::System | attr::Archive);
    b.dosAttributes("C:\\T\\unindexed", attr::NotContentIndexed);
    // A stored attribute of 0 has to be distinguished from none stored: ".shown" is then visible
    // in spite of its dot, while ".cache" without a stored value counts as hidden.
    b.dosAttributes("C:\\T\\.shown", 0);
    fs::permissions(b.native("C:\\T\\readonly"), fs::perms(0555));
    fs::permissions(b.native("C:\\T\\locked.txt"), fs::perms(0444));
    auto& host = p.host();

    // The pattern *.* has to match names without a dot as well, such as "plain", as it does on
    // Windows.
    auto all = entriesOf(host, "C:\\T\\*.*", attr::AllSpecialKinds);
    // The values are sums of Windows attribute bits. ".cache" is 0x12, directory 0x10 with hidden
    // 0x02; "locked.txt" is 0x21, archive 0x20 with read-only 0x01; "link" is 0x410, directory
    // with reparse point 0x400. "system" was stored with Archive too but shows 0x14, because a
    // folder does not report that bit.
    const std::map<std::string, uint32_t> expected = {
        {".", 0x10},        {"..", 0x10},       {"plain", 0x10},      {".cache", 0x12},
        {"readonly", 0x11}, {"hidden", 0x12},   {"system", 0x14},     {"unindexed", 0x2010},
        {".shown", 0x10},   {"file.txt", 0x20}, {"locked.txt", 0x21}, {"link", 0x410}};
    EXPECT_EQ(all, expected);

    // withheld kinds: hidden and system entries, then directories
    auto visible = entriesOf(host, "C:\\T\\*", attr::Directory);
    EXPECT_EQ(visible.count("hidden") + visible.count(".cache") + visible.count("system"), 0u);
    EXPECT_EQ(visible.count("plain"), 1u);
    // Without the Directory bit in the request, folders are withheld, "." and ".." and the link to
    // a folder included, which leaves the two text files.
    auto files = entriesOf(host, "C:\\T\\*", attr::Hidden | attr::System);
    EXPECT_EQ(files.size(), 2u);
    EXPECT_EQ(entriesOf(host, "C:\\T\\*.TXT", attr::AllSpecialKinds).size(), 2u);
    EXPECT_EQ(host.fileSize("C:\\T\\file.txt"), 5);
    EXPECT_EQ(host.fileSize("C:\\T\\nothing"), -1);
}

// A walk that only counts files is told the same entries, files from folders, as one that
// measures them: only the regular files' sizes and read-only bits are left out, and whatever the
// listing cannot tell (links, pipes, hidden files a filter withholds) is asked of the file.
TEST(WinePrefixHost, AWalkThatCountsFilesIsToldTheSameEntries) {
    TestPrefix p;
    auto& b = p.build();
    b.file("C:\\T\\file.txt", "12345");
    b.file("C:\\T\\locked.txt", "1");
    b.file("C:\\T\\hidden.txt", "12");
    b.file("C:\\Elsewhere\\target.txt", "1234567");
    b.dir("C:\\T\\folder");
    b.linkDir("C:\\T\\link", "C:\\Elsewhere");
    b.dosAttributes("C:\\T\\hidden.txt", attr::Hidden);
    fs::permissions(b.native("C:\\T\\locked.txt"), fs::perms(0444));
    fs::create_symlink(b.native("C:\\Elsewhere\\target.txt"), b.native("C:\\T\\fileLink"));
    // The target does not exist, so the listing has to cope with a link that cannot be followed;
    // the test asks merely that both kinds of walk treat it alike.
    fs::create_symlink(b.native("C:\\Nowhere"), b.native("C:\\T\\dangling"));
    ASSERT_EQ(::mkfifo(b.native("C:\\T\\pipe").c_str(), 0600), 0);
    auto& host = p.host();
    struct Entry {
        uint32_t attributes;
        int64_t size;
        bool operator==(const Entry&) const = default;
    };
    auto walk = [&](uint32_t wanted, Host::Detail detail) {
        std::map<std::string, Entry> out;
        host.enumerate(
            "C:\\T\\*", wanted,
            [&](const DirEntry& e) {
                out[e.name] = {e.attributes, e.size};
            },
            detail);
        return out;
    };
    // The two filters differ in what they force the host to look up. With AllSpecialKinds nothing
    // is withheld, so a regular file can be passed on from the listing; with Directory alone,
    // hidden files must be dropped, and that is known only by asking each file.
    for (const uint32_t wanted : {attr::AllSpecialKinds, attr::Directory}) {
        SCOPED_TRACE(wanted);
        const auto sized = walk(wanted, Host::Detail::SizesOfFiles);
        auto counted = walk(wanted, Host::Detail::KindsOfFiles);
        ASSERT_EQ(counted.size(), sized.size());
        for (const auto& [name, entry] : sized) {
            SCOPED_TRACE(name);
            ASSERT_EQ(counted.count(name), 1u);
            const Entry told = counted[name];
            EXPECT_EQ(told.attributes & attr::Directory, entry.attributes & attr::Directory);
            const bool regular = name == "file.txt" || name == "locked.txt" || name == "hidden.txt";
            if (regular && wanted == attr::AllSpecialKinds) {
                // Archive and size 0 are expected even for "locked.txt" and "hidden.txt": in this
                // walk the read-only and hidden bits are missing along with the size, so callers
                // must not rely on them.
                EXPECT_EQ(told, (Entry{attr::Archive, 0})) << "read from the listing alone";
            } else {
                EXPECT_EQ(told, entry) << "asked of the file, as a measuring walk asks";
            }
        }
        if (wanted == attr::Directory) EXPECT_EQ(counted.count("hidden.txt"), 0u) << "the filter still holds";
        EXPECT_EQ(sized.at("fileLink").size, 7) << "a link to a file is its target";
    }
}

TEST(WinePrefixHost, ShowDotFilesKeepsDotNamesVisible) {
    TestPrefix p;
    p.build().dir("C:\\T\\.cache");
    p.build().setString(RegRoot::CurrentUser, "Software\\Wine", "ShowDotFiles", "Y");
    auto& host = p.host();
    // The value 0x10 is the plain directory bit; without the registry setting the same folder
    // would show 0x12, as ".cache" does in AttributesAsWineReportsThem.
    EXPECT_EQ(entriesOf(host, "C:\\T\\*", attr::AllSpecialKinds).at(".cache"), 0x10u);
}

TEST(WinePrefixHost, DotEntriesFirstButNotAtDriveRoot) {
    TestPrefix p;
    p.build().dir("C:\\T\\a");
    auto& host = p.host();
    std::vector<std::string> order;
    host.enumerate("C:\\T\\*", attr::AllSpecialKinds, [&](const DirEntry& e) { order.push_back(e.name); });
    ASSERT_GE(order.size(), 3u);
    EXPECT_EQ(order[0], ".");
    EXPECT_EQ(order[1], "..");
    order.clear();
    host.enumerate("C:\\*", attr::AllSpecialKinds, [&](const DirEntry& e) { order.push_back(e.name); });
    EXPECT_EQ(std::count(order.begin(), order.end(), "."), 0);
}

TEST(WinePrefixHost, EntriesComeInWinesOrder) {
    // by the names upper-cased, then by their bytes; a folder with names beyond ASCII the same way
    struct Case {
        std::vector<std::string> names;
        std::vector<std::string> expected;
    };
    // Upper-casing puts "_x" last, as "_" (0x5F) follows "Z" (0x5A), and makes "t0001.dds" come
    // before "T0002.dds". Names that become equal are settled by their bytes, so "A.txt" precedes
    // "a.txt". In the second case "É" and "é" fold together and sort after the ASCII letters, with
    // "Été" first.
    const Case cases[] = {
        {{"_x", "z1", "Z", "T0002.dds", "t0001.dds", "b.txt", "ABCDEFGHIJKLMNOPr", "abcdefghijklmnopQ",
          "abcdefghijklmnopqrsT", "ABCDEFGHIJKLMNOPQRSt", "abcdefghijklmnop", "a.txt", "A.txt"},
         {"A.txt", "a.txt", "abcdefghijklmnop", "abcdefghijklmnopQ", "ABCDEFGHIJKLMNOPQRSt",
          "abcdefghijklmnopqrsT", "ABCDEFGHIJKLMNOPr", "b.txt", "t0001.dds", "T0002.dds", "Z", "z1", "_x"}},
        {{"été", "f", "Été", "ez", "abcdefghijklmnopqrsT", "ABCDEFGHIJKLMNOPQRSt"},
         {"ABCDEFGHIJKLMNOPQRSt", "abcdefghijklmnopqrsT", "ez", "f", "Été", "été"}},
    };
    for (const Case& c : cases) {
        // A fresh prefix for each case, so the files of one do not show up in the listing of the
        // other.
        TestPrefix p;
        for (const std::string& name : c.names)
            p.build().file("C:\\T\\" + name, "x");
        std::vector<std::string> order;
        p.host().enumerate("C:\\T\\*", attr::AllSpecialKinds, [&](const DirEntry& e) {
            if (!e.isDotOrDotDot()) order.push_back(e.name);
        });
        EXPECT_EQ(order, c.expected);
    }
}

TEST(WinePrefixHost, FilesReadWriteReplaceAndTimes) {
    TestPrefix p;
    p.build().file("C:\\Data\\a.txt", "one\r\ntwo\nthree\rfour");
    auto& host = p.host();
    EXPECT_EQ(host.readFile("C:\\data\\A.TXT"), "one\r\ntwo\nthree\rfour") << "found without case";
    EXPECT_TRUE(host.replaceFile("C:\\Data\\b.txt", "new"));
    EXPECT_EQ(host.readFile("C:\\Data\\b.txt"), "new");
    // a write that cannot be made says why, in the system's words, to the thread that asked
    const Expected<void> nowhere = host.replaceFile("C:\\Nowhere\\b.txt", "x");
    // The two failures are told apart by their system error: a missing folder gives ENOENT, and a
    // folder standing where the file should go gives EISDIR.
    ASSERT_FALSE(nowhere);
    EXPECT_EQ(nowhere.failure().kind, HostFailure::Kind::Unwritable);
    EXPECT_EQ(nowhere.failure().reason, std::strerror(ENOENT));
    const Expected<void> onFolder = host.replaceFile("C:\\Data", "x");
    ASSERT_FALSE(onFolder);
    EXPECT_EQ(onFolder.failure().reason, std::strerror(EISDIR));
    EXPECT_TRUE(host.deleteFile("C:\\Data\\b.txt"));
    EXPECT_FALSE(host.fileExists("C:\\Data\\b.txt"));

    fs::path native = p.build().native("C:\\Data\\a.txt");
    tm local{};
    local.tm_year = 2021 - 1900;
    // Months count from 0 in tm, so 4 is May, which the result gives as 5. With tm_isdst at -1,
    // mktime works out summer time itself; the expected time is local as well, so the test holds
    // in any time zone.
    local.tm_mon = 4;
    local.tm_mday = 14;
    local.tm_hour = 10;
    local.tm_min = 20;
    local.tm_sec = 31;
    local.tm_isdst = -1;
    time_t t = std::mktime(&local);
    // The first entry is the access time and the second the modification time; the odd 31 seconds
    // show the rounding to 30.
    timespec times[2] = {{t, 0}, {t, 0}};
    ASSERT_EQ(::utimensat(AT_FDCWD, native.c_str(), times, 0), 0);
    auto when = host.modificationTime("C:\\Data\\a.txt");
    ASSERT_TRUE(when);
    EXPECT_EQ(*when, (DateTime{2021, 5, 14, 10, 20, 30})) << "seconds rounded down to even";
}

TEST(WinePrefixHost, ScratchFileIsNewPrivateAndGoneOnceClosed) {
    TestPrefix p;
    p.build().dir("C:\\Temp");
    auto& host = p.host();
    const fs::path native = p.build().native("C:\\Temp\\work.bin");
    auto file = host.createScratchFile("C:\\Temp\\work.bin");
    ASSERT_TRUE(file);
    // symlink_status does not follow links, so even a dangling link left under the name would
    // count as existing. The file is usable through its handle although its name is already gone.
    EXPECT_FALSE(fs::exists(fs::symlink_status(native))) << "no name left to plant or to forget";
    EXPECT_EQ(host.createScratchFile("C:\\Nowhere\\work.bin"), nullptr);
    const std::string bytes = std::string(200000, 'x') + "end";
    ASSERT_TRUE(file->write(bytes));
    ASSERT_TRUE(file->rewind());
    EXPECT_EQ(file->read(3), "xxx");
    // Asks for more than is left: of the 200003 bytes written 3 have been read, so 200000 come
    // back, and the short read marks the end.
    EXPECT_EQ(file->read(300000).size(), bytes.size() - 3);
    EXPECT_TRUE(file->atEnd());
    EXPECT_EQ(file->read(1), "");

    // Possible because the name is free again after the first scratch file. The link points to an
    // existing folder, and creation must refuse it rather than follow it.
    fs::create_symlink(p.build().native("C:\\Temp"), native);
    EXPECT_EQ(host.createScratchFile("C:\\Temp\\work.bin"), nullptr) << "a link is an existing name";
}

TEST(WinePrefixHost, AnInterruptionRemovesTheTemporariesBeingWritten) {
    TestPrefix p;
    const fs::path pending = p.build().file("C:\\Data\\export.reg.Xq1z2a", "half");
    const fs::path done = p.build().file("C:\\Data\\export.reg.Xdone1", "renamed already");
    for (int signal : {SIGINT, SIGTERM}) {
        // The signal has to end a process, so a child takes it and the parent inspects how it
        // ended and what it left. Should the child survive, _exit leaves without running the
        // destructors it shares with the parent, and the parent sees a normal exit and fails the
        // test.
        pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            removePendingFilesOnInterrupt();
            { PendingFile released(done.string()); }
            PendingFile held(pending.string());
            ::raise(signal);
            ::_exit(0); // not reached: the signal ends the process
        }
        int status = 0;
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == signal) << "ends as the signal would";
        EXPECT_FALSE(fs::exists(pending)) << signal;
        EXPECT_TRUE(fs::exists(done)) << signal;
        // The first round deleted this file, so it is written again for the next signal.
        std::ofstream(pending) << "half";
    }
}

TEST(WinePrefixHost, SpecialFoldersEnvironmentAndRegional) {
    TestPrefix p("ann");
    p.build().standardWindows();
    p.build().setString(RegRoot::CurrentUser, "Control Panel\\International", "sShortDate", "dd.MM.yyyy");
    p.build().setString(RegRoot::CurrentUser, "Control Panel\\International", "sDecimal", ",");
    auto& host = p.host();
    EXPECT_EQ(host.specialFolder(csidl::Personal), "C:\\users\\ann\\Documents");
    EXPECT_EQ(host.specialFolder(csidl::Desktop), "C:\\users\\ann\\Desktop");
    EXPECT_EQ(host.environment("USERNAME"), "ann");
    EXPECT_EQ(host.environment("TEMP"), "C:\\users\\ann\\AppData\\Local\\Temp");
    RegionalSettings r = host.regional();
    EXPECT_EQ(r.shortDate, "dd.MM.yyyy");
    EXPECT_EQ(r.decimalSeparator, ",");
    EXPECT_EQ(r.longTime, "h:mm:ss tt") << "the rest from the Unix locale";
    EXPECT_EQ(host.driveType("C:\\"), drive::Fixed);
    EXPECT_EQ(host.driveType("Q:\\"), drive::NoRootDir);
    auto [total, free] = host.diskSpace("C:\\");
    EXPECT_GT(total, 0);
    EXPECT_GE(total, free);
}

TEST(WinePrefixHost, PrivateTempDirectoryIsPrivate) {
    TestPrefix p;
    auto& host = p.host();
    std::string dir = host.privateTempDirectory();
    ASSERT_FALSE(dir.empty());
    struct stat st;
    ASSERT_EQ(::stat(host.toNativePath(dir).c_str(), &st), 0);
    // The mask drops the file type bits, leaving the permissions: full access for the owner and
    // none for the group or others.
    EXPECT_EQ(st.st_mode & 0777, 0700u);
    EXPECT_EQ(st.st_uid, ::getuid());
}

TEST(WinePrefixHost, ShellHandsOnlyDirectoriesAndWebAddressesToTheDesktop) {
    TestPrefix p;
    p.build().dir("C:\\Condor2");
    auto& host = p.host();
    host.openInShell("explorer.exe", "c:\\condor2");
    host.openInShell("https://example.org/a b", "");
    host.openInShell("file:///etc/passwd", "");
    host.openInShell("/bin/sh", "-c reboot");
    // Four requests and two launches: the file: address and the program with arguments lead to no
    // launch at all.
    ASSERT_EQ(p.launches.size(), 2u);
    // A folder is handed over as its native path in the spelling on disk, although it was asked
    // for in lower case. The web address stays one argument in spite of its space, since arguments
    // are passed as a list and not as a command line.
    EXPECT_EQ(p.launches[0], (std::vector<std::string>{"xdg-open", host.toNativePath("C:\\Condor2")}));
    EXPECT_EQ(p.launches[1], (std::vector<std::string>{"xdg-open", "https://example.org/a b"}));
}

TEST(WinePrefixHost, ShortcutIsAShellLinkThatAnIndependentReaderAccepts) {
    if (std::system("command -v lnkinfo >/dev/null 2>&1") != 0) GTEST_SKIP() << "lnkinfo is not installed";
    struct Case {
        const char* target;
        const char* workingDirectory;
    };
    // the empty target is what the install button writes when the simulator has no key
    const Case cases[] = {{"C:\\Condor2 Été", "C:\\"}, {"", ""}, {"C:\\Condor2 Été", ""}};
    TestPrefix p;
    p.build().dir("C:\\Condor2 Été");
    p.build().dir("C:\\Desk");
    auto& host = p.host();
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string("target '") + c.target + "', working directory '" + c.workingDirectory +
                     "'");
        ASSERT_TRUE(host.createShortcut("C:\\Desk\\Condor2-Install.lnk", c.target, c.workingDirectory));
        fs::path link = p.build().native("C:\\Desk\\Condor2-Install.lnk");
        std::string out = (fs::path(link).parent_path() / "info.txt").string();
        // Error output goes into the same file as the report, so that the message shown on failure
        // contains what the tool complained about.
        ASSERT_EQ(std::system(("lnkinfo '" + link.string() + "' > '" + out + "' 2>&1").c_str()), 0)
            << readNative(out);
        std::string info = readNative(out);
        // Compares two truths, so it works both ways: a target that was given must appear, and an
        // empty one must not leave a path behind. The next line does the same for the working
        // directory.
        EXPECT_EQ(info.find("C:\\Condor2 Été") != std::string::npos, *c.target != 0) << info;
        EXPECT_EQ(info.find("Working directory") != std::string::npos, *c.workingDirectory != 0) << info;
    }
}

// ---- Formats

TEST(Bmp, FilesWrittenByImageMagick) {
    if (std::system("test -x /usr/bin/convert") != 0) GTEST_SKIP() << "ImageMagick is not installed";
    TestPrefix p;
    p.build().dir("C:\\Img");
    struct Case {
        const char* format;
        int width, height;
    };
    // The names select versions of the bitmap format with different headers. Width and height
    // differ in every case, and the larger is not always the first, so swapped fields would be
    // noticed.
    const Case cases[] = {{"BMP3", 130, 70}, {"BMP", 64, 200}, {"BMP2", 257, 65}};
    auto& host = p.host();
    for (const Case& c : cases) {
        fs::path file = p.build().native(std::string("C:\\Img\\") + c.format + ".bmp");
        // The format before the colon decides what is written; the extension .bmp alone would give
        // the same version each time.
        std::string cmd = "/usr/bin/convert -size " + std::to_string(c.width) + "x" +
                          std::to_string(c.height) + " xc:blue " + c.format + ":" + file.string() +
                          " 2>/dev/null";
        ASSERT_EQ(std::system(cmd.c_str()), 0) << cmd;
        EXPECT_EQ(host.bmpSize(std::string("C:\\Img\\") + c.format + ".bmp"),
                  std::make_pair(c.width, c.height))
            << c.format;
    }
}

// libcrypto's SHA-256 and MD5 and the byte sum through the prefix's paths: spellings resolved
// as for every other call, a missing file, a folder, a dangling link and a pipe give no digest,
// and a stop is heard.
TEST(WinePrefixHost, DigestsOfFiles) {
    TestPrefix p;
    std::vector<std::string> paths;
    std::vector<DigestCase> cases = digestCases();
    for (const auto& c : cases) {
        p.build().file("C:\\H\\" + c.name, c.content);
        // The files are created under H and asked for under h, so each digest also goes through
        // the lookup without case.
        paths.push_back("C:\\h\\" + c.name);
    }
    p.build().dir("C:\\H\\folder");
    std::filesystem::create_symlink("nowhere", p.build().native("C:\\H") / "dangling");
    // a named pipe: opening it for reading would wait for a writer for ever
    ASSERT_EQ(::mkfifo((p.build().native("C:\\H") / "pipe").c_str(), 0644), 0);
    const std::vector<std::string> nothing = {"C:\\H\\missing", "C:\\H\\folder", "C:\\H\\dangling",
                                              "C:\\H\\pipe"};
    // The entries without a digest are put after the first file, so good files stand before them
    // and an unreadable one must neither end the run nor shift later results. The flags in
    // "absent" follow the same positions, 1 to 4; the two have to be changed together.
    paths.insert(paths.begin() + 1, nothing.begin(), nothing.end());
    std::vector<bool> absent(paths.size(), false);
    std::fill(absent.begin() + 1, absent.begin() + 1 + static_cast<std::ptrdiff_t>(nothing.size()), true);
    Host& host = p.host();
    expectDigests(host, paths, cases, absent);
    Cancellation stopped;
    // Cancelled before the call, so the outcome does not depend on timing. Each kind of digest is
    // tried, because each must heed the stop.
    stopped.cancel();
    for (const Host::Digest digest : {Host::Digest::Sha256, Host::Digest::Md5, Host::Digest::ByteSum})
        EXPECT_THROW((void)host.digestFiles(paths, digest, &stopped), Cancelled);
}

// The start of a file, for headers: at most the count asked, by any spelling; nothing for what
// is no regular file (a pipe is not waited on).
TEST(WinePrefixHost, ReadStartOfFiles) {
    TestPrefix p;
    p.build().file("C:\\H\\Long.dds", "0123456789");
    p.build().file("C:\\H\\short", "abc");
    p.build().dir("C:\\H\\folder");
    ASSERT_EQ(::mkfifo((p.build().native("C:\\H") / "pipe").c_str(), 0644), 0);
    Host& host = p.host();
    EXPECT_EQ(host.readStart("C:\\H\\Long.dds", 4), "0123");
    EXPECT_EQ(host.readStart("C:\\h\\long.DDS", 4), "0123");
    // Asks for 148 bytes of a file that has 3: a short file yields what it has and is no failure,
    // so a caller must check the length before reading a header from it.
    EXPECT_EQ(host.readStart("C:\\H\\short", 148), "abc");
    // what is not there is absent; what is there but no file to read says why
    EXPECT_TRUE(host.readStart("C:\\H\\missing", 4).absent());
    EXPECT_TRUE(host.readStart("C:\\Nowhere\\missing", 4).absent());
    // A folder and a pipe exist, so they must not be reported as absent; they give a failure with
    // a reason instead.
    for (const char* nothing : {"C:\\H\\folder", "C:\\H\\pipe"}) {
        const Expected<std::string> start = host.readStart(nothing, 4);
        ASSERT_FALSE(start) << nothing;
        EXPECT_EQ(start.failure().kind, HostFailure::Kind::Unreadable) << nothing;
        EXPECT_NE(start.failure().reason, "") << nothing;
    }
}
