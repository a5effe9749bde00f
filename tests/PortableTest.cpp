// Rules and formats that need no host: built into the Linux and the Windows test programs.
#include "app/model/Session.h"
#include "host/Host.h"
#include "host/Regional.h"
#include "host/text/Bmp.h"
#include "host/text/Ini.h"
#include "host/text/RegText.h"
#include "host/text/Text.h"
#include "host/text/Wildcard.h"
#include "inventory/measure/Measurement.h"
#include "landscapes/Catalogue.h"
#include "landscapes/Reference.h"
#include "tests/support/SceneryPage.h"
#include "tests/support/SceneryPageModel.h"

#include <gtest/gtest.h>

#include <climits>

#include <optional>

using namespace voltisk;
using namespace voltisk::testing;

TEST(Wildcard, WindowsRules) {
    struct Case {
        const char* name;
        const char* mask;
        bool match;
    };
    const Case cases[] = {
        {"Route.FPL", "*.fpl", true},
        {"route.fpl2", "*.fpl", false},
        {"noext", "*.*", true},
        {"a.b.c", "*.c", true},
        {"t0000.dds", "t????.dds", true},
        {"t000.dds", "t????.dds", false},
        {"ÉTÉ.txt", "été.*", true},
        {"x", "*", true},
        {"abc", "a*c*", true},
    };
    for (const Case& c : cases)
        EXPECT_EQ(matchesWildcard(c.name, c.mask), c.match) << c.name << " " << c.mask;
}

TEST(Ini, SectionsAndKeysWithoutCase) {
    // The byte order mark and the comment come first, and [Other] holds a Version of its own: a
    // reader that looked at keys without their section would answer 9. The spaces inside the
    // brackets and around the key and the value must go for 2.1.3 to be found.
    const std::string text =
        "\xEF\xBB\xBF; comment\r\n[Other]\r\nVersion=9\r\n[ general ]\r\n version = 2.1.3 \r\n"
        "Version=ignored\r\nQuoted=\"a b\"\r\n";
    EXPECT_EQ(iniValue(text, "General", "Version"), "2.1.3");
    EXPECT_EQ(iniValue(text, "GENERAL", "quoted"), "a b");
    // A missing key and a missing section both read as empty text here, so a caller of iniValue
    // cannot tell them from a key written with no value; IniText::find can.
    EXPECT_EQ(iniValue(text, "General", "Missing"), "");
    EXPECT_EQ(iniValue(text, "Nope", "Version"), "");
}

// A flight plan's hundred keys read once: the same answers as iniValue, and an absent key told
// from an empty one.
TEST(Ini, ReadOnceForManyKeys) {
    // [Task] and [task] are one section in two parts, TPName1 is given twice in different case,
    // TPName2 stands only in a comment, and the last line has no "=".
    const std::string text = "\xEF\xBB\xBF[Task]\r\nLandscape = AA3 \r\nTPName0=\r\ntpname1=South\r\n"
                             "TPName1=ignored\r\n; TPName2=comment\r\n[task]\r\nCount=2\r\n"
                             "[Plane]\r\nName=\"ASK 21\"\r\nstray line\r\n";
    const IniText ini(text);
    // find tells the two apart: "TPName0=" is present and empty, while the commented TPName2 and a
    // key of an unknown section are nullopt.
    EXPECT_EQ(ini.find("Task", "TPName0"), std::optional<std::string>(""));
    EXPECT_EQ(ini.find("Task", "TPName2"), std::nullopt);
    EXPECT_EQ(ini.find("Nope", "Landscape"), std::nullopt);
    // The expected side is iniValue on the same text, which holds the two readers to one rule. For
    // the line without "=" only their agreement is asked, not a particular value.
    for (const auto& [section, key] :
         std::vector<std::pair<const char*, const char*>>{{"Task", "Landscape"},
                                                          {"TASK", "tpname1"},
                                                          {"task", "count"},
                                                          {"Plane", "Name"},
                                                          {"Plane", "stray line"}})
        EXPECT_EQ(ini.value(section, key), iniValue(text, section, key)) << section << " " << key;
    EXPECT_EQ(ini.value("Task", "TPName1"), "South") << "the first occurrence wins";
    EXPECT_EQ(ini.value("Plane", "Name"), "ASK 21");
    EXPECT_EQ(ini.value("Task", "Count"), "2") << "a section written twice is one section";
}

// The Windows code page names are written in: 0x80 to 0x9F as Windows maps them, the five
// bytes it leaves undefined as U+FFFD; always valid UTF-8, and back again.
TEST(Text, TheWindowsCodePageBothWays) {
    struct Case {
        std::string bytes;
        std::string utf8;
    };
    const Case cases[] = {
        {"N\xF6tsch", "Nötsch"},
        {"Saint-Cr\xE9pin", "Saint-Crépin"},
        {"\x80\x8A\x8C\x9A\x9C\x9F", "€ŠŒšœŸ"},
        {"\x81\x8D\x8F\x90\x9D", "\uFFFD\uFFFD\uFFFD\uFFFD\uFFFD"},
        {"\xA0\xFF", "\u00A0ÿ"},
        {"plain", "plain"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(windows1252ToUtf8(c.bytes), c.utf8) << c.utf8;
        EXPECT_TRUE(isValidUtf8(windows1252ToUtf8(c.bytes)));
    }
    // Each byte but NUL is taken alone to UTF-8 and back. The undefined five all became U+FFFD,
    // which no longer says which byte it was, so they return as "?"; the other 250 must return
    // unchanged.
    for (int b = 1; b < 256; ++b) {
        const std::string byte(1, static_cast<char>(b));
        const std::string text = windows1252ToUtf8(byte);
        EXPECT_TRUE(isValidUtf8(text)) << b;
        const bool undefined = b == 0x81 || b == 0x8D || b == 0x8F || b == 0x90 || b == 0x9D;
        EXPECT_EQ(utf8ToWindows1252(text), undefined ? "?" : byte) << b;
    }
    // Ł and ź have no place in the code page and become "?", while ó is 0xF3. The expected literal
    // is cut in two because a hex escape takes every hex digit that follows: the "d" would
    // otherwise join it.
    EXPECT_EQ(utf8ToWindows1252("Łódź"), "?\xF3"
                                         "d?")
        << "what the code page cannot hold";
    // a plan that is no UTF-8 is read in the code page
    EXPECT_EQ(textFileToUtf8("Tolmin (\xE9glise) \x81"), "Tolmin (église) \uFFFD");
}

// What reaches a terminal or a report from outside shows its control characters instead of
// obeying them; printable text, TAB and characters beyond ASCII are kept.
TEST(Text, ControlCharactersAreShownNotObeyed) {
    // A control below 0x20 is shown as "^" and the character 0x40 above it: ESC, 0x1B, gives "[",
    // 0x5B. DEL is "^?". A C1 control is two bytes in UTF-8, and each is written out as \x and its
    // hex digits. The NUL case gives its length, 3 + 1 + 4 = 8, because a string made from a bare
    // literal would end at the NUL.
    const struct {
        std::string text;
        std::string shown;
    } cases[] = {
        {"AA3", "AA3"},
        {"\x1b]0;PWNED\a", "^[]0;PWNED^G"},           // a terminal title set by OSC
        {"a\bb\x7f", "a^Hb^?"},                       // BS and DEL
        {std::string("nul\0here", 8), "nul^@here"},   // NUL
        {"one\ntwo\rthree", "one^Jtwo^Mthree"},       // a report line stays one line
        {"tab\tkept", "tab\tkept"},                   // TAB lays out rows and lines
        {"c1\xC2\x9B.fpl", "c1\\xC2\\x9B.fpl"},       // CSI as a C1 control
        {"\xC2\x80\xC2\x9F", "\\xC2\\x80\\xC2\\x9F"}, // the first and last C1
        {"Lef\xC3\xA8vre \xC2\xA0\xE2\x82\xAC", "Lef\xC3\xA8vre \xC2\xA0\xE2\x82\xAC"}, // é, NBSP, €
        {"\xC2", "\xC2"}, // a cut sequence is no C1
    };
    for (const auto& c : cases) {
        EXPECT_EQ(visibleControls(c.text), c.shown) << c.shown;
        // hasControls must be true exactly where visibleControls changes the text. If the two
        // disagreed, a caller that asks the first before using the second would let a control
        // through.
        EXPECT_EQ(hasControls(c.text), c.text != c.shown) << c.shown;
    }
    // long lines are looked at eight bytes at a time: a control is found wherever it stands,
    // and the bytes nearest to the controls' are none
    const struct {
        // 0x80 alone is no control, nor is it one after 0xC3; only 0xC2 followed by 0x80 to 0x9F
        // is. 0xC2 0xA0, the no-break space, is the first pair past that range.
        std::string piece;
        bool control;
    } pieces[] = {{"\x01", true},      {"\x1f", true},  {"\x7f", true},      {"\xC2\x85", true},
                  {"\xC2\x9F", true},  {"\t", false},   {" ", false},        {"~", false},
                  {"\xC2\xA0", false}, {"\x80", false}, {"\xC3\x80", false}, {"\xE2\x82\xAC", false}};
    // The positions run from before the first of the 17 characters to after the last. With a
    // one-byte piece the line is 18 bytes, two groups of eight and two left over, so the tail is
    // tried as well. A two-byte piece at 7 or 15 has its halves in different groups.
    for (const auto& p : pieces)
        for (size_t at = 0; at <= 17; ++at) {
            const std::string line = std::string("0123456789abcdefg").insert(at, p.piece);
            EXPECT_EQ(hasControls(line), p.control) << at << " " << line;
        }
}

TEST(Regional, PicturesAndMidnight) {
    // Settings left at their defaults are the American ones: month first, day and month without a
    // leading zero, twelve-hour clock. 13:05:09 on 4 May thus reads 5/4/2026 1:05:09 PM, with
    // minutes and seconds still in two digits.
    RegionalSettings us;
    RegionalSettings fr = regionalForLocale("fr_FR.UTF-8");
    DateTime afternoon{2026, 5, 4, 13, 5, 9};
    EXPECT_EQ(formatDateTime(afternoon, us), "5/4/2026 1:05:09 PM");
    EXPECT_EQ(formatDateTime(afternoon, fr), "04/05/2026 13:05:09");
    // A time of exactly midnight is left out and only the date is written, so such text cannot be
    // told from a date that never had a time.
    EXPECT_EQ(formatDateTime(DateTime{2026, 5, 4, 0, 0, 0}, fr), "04/05/2026");
    // The time is dropped here whatever it is, 1:01:01 in this case; the locale decides the
    // separator, "/" for French and "." for German.
    EXPECT_EQ(formatDayMonthYear(DateTime{2021, 5, 14, 1, 1, 1}, fr), "14/05/2021");
    RegionalSettings de = regionalForLocale("de_DE");
    EXPECT_EQ(formatDayMonthYear(DateTime{2021, 5, 14, 1, 1, 1}, de), "14.05.2021");
}

namespace {
// Builds the first 64 bytes of a BMP, with no pixels. The default offset, 54, is the 14-byte file
// header and the 40-byte info header; cases with another header size or with colour masks pass
// their own. The file size is not written here: parseBmpSize gets it separately, so a case can
// claim any.
std::string bmpHeader(uint32_t headerSize, int32_t width, int32_t height, uint16_t bits, uint32_t offset = 54,
                      uint32_t compression = 0) {
    std::string b = "BM";
    // The qualified name is needed: within the lambda a plain put16 would mean the lambda itself.
    // It keeps the buffer out of the calls below, which must stay in file order since each
    // appends.
    auto put16 = [&](uint32_t v) { voltisk::put16(b, v); };
    auto put32 = [&](uint32_t v) { voltisk::put32(b, v); };
    put32(0);
    put32(0);
    put32(offset);
    put32(headerSize);
    // The 12-byte core header holds its width and height in 16 bits and has no compression field,
    // so that argument is ignored for it. A negative height can only be given in the longer form.
    if (headerSize == 12) {
        put16(static_cast<uint32_t>(width));
        put16(static_cast<uint32_t>(height));
        put16(1);
        put16(bits);
    } else {
        put32(static_cast<uint32_t>(width));
        put32(static_cast<uint32_t>(height));
        put16(1);
        put16(bits);
        put32(compression);
    }
    // What was not written reads as zero: the core form ends at byte 26 and the longer one at 34.
    // A v5 header claims 124 bytes, so its head is cut within the header and must be accepted all
    // the same.
    b.resize(64, '\0');
    return b;
}
} // namespace

// The size is believed only when the file is long enough for the pixels it claims. Damage gives
// nullopt, never a partial pair.
TEST(Bmp, HeaderFormsAndDamage) {
    struct Case {
        const char* what;
        std::string head;
        // The length of the whole file, which may be far more than the bytes in head.
        int64_t fileSize;
        std::optional<std::pair<int32_t, int32_t>> expected;
    };
    // Rows are padded to four bytes: 130 pixels of 24 bits are 390 bytes, stored as 392, so 70
    // rows after offset 26 need 26 + 392 * 70. Sizes that fit exactly are accepted. A negative
    // height means top-down rows and comes back positive, -128 as 128. For run-length pixels, 80
    // bytes are 40 pairs of at most 255 pixels, 10200 in all: enough for 100 by 100, not for
    // 100000 by 100000.
    const Case cases[] = {
        {"core header", bmpHeader(12, 130, 70, 24, 26), 26 + 392 * 70, std::make_pair(130, 70)},
        {"info header", bmpHeader(40, 4096, 2048, 8), 54 + 4096 * 2048, std::make_pair(4096, 2048)},
        {"top-down", bmpHeader(40, 64, -128, 24), 54 + 192 * 128, std::make_pair(64, 128)},
        {"v5 header", bmpHeader(124, 10, 10, 32, 138), 138 + 400, std::make_pair(10, 10)},
        {"zero width", bmpHeader(40, 0, 10, 24), 1000, std::nullopt},
        {"negative width", bmpHeader(40, -64, 10, 24), 100000, std::nullopt},
        {"pixels cut short", bmpHeader(40, 100000, 100000, 24), 1000, std::nullopt},
        {"not a BMP", std::string(64, 'x'), 64, std::nullopt},
        {"truncated", std::string("BM\0\0", 4), 4, std::nullopt},
        {"bad bit count", bmpHeader(40, 64, 64, 7), 100000, std::nullopt},
        // a 54-byte file claiming 2^31 - 1 squared pixels: its row size times its height
        // overflows 64 bits and must not pass for "long enough"
        {"pixel count beyond 64 bits", bmpHeader(40, INT32_MAX, INT32_MAX, 32), 54, std::nullopt},
        {"compression unknown", bmpHeader(40, 64, 64, 24, 54, 7), 100000, std::nullopt},
        {"compression out of range", bmpHeader(40, 64, 64, 24, 54, 0x7fffffff), 100000, std::nullopt},
        // run-length pixels: at most 255 of them per two bytes
        {"RLE8 within what its bytes can encode", bmpHeader(40, 100, 100, 8, 54, 1), 54 + 80,
         std::make_pair(100, 100)},
        {"RLE8 beyond what its bytes can encode", bmpHeader(40, 100000, 100000, 8, 54, 1), 54 + 80,
         std::nullopt},
        {"RLE4 with no pixel bytes", bmpHeader(40, 8, 8, 4, 54, 2), 54, std::nullopt},
        {"RLE8 at 24 bits", bmpHeader(40, 8, 8, 24, 54, 1), 1000, std::nullopt},
        {"bit fields", bmpHeader(40, 16, 16, 32, 66, 3), 66 + 1024, std::make_pair(16, 16)},
    };
    for (const Case& c : cases)
        EXPECT_EQ(parseBmpSize(c.head, c.fileSize), c.expected) << c.what;
}

// A unit is left only above 1024 of it, so 1024 stays in bytes and 1025 is "1 KB"; likewise
// 1048576 is still "1024 KB". Amounts in plain bytes carry no unit.
TEST(FormatByteSize, BordersUnitsAndRounding) {
    struct Case {
        int64_t bytes;
        const char* lang;
        // The decimal separator goes to FormatByteSize alone; FormatByteSize2 rounds to whole
        // units and has no use for one.
        const char* sep;
        const char* one;
        const char* two;
    };
    // The first form keeps at most two decimals and drops closing zeros: 1600 / 1024 is 1.5625,
    // shown as 1.56, and 3.70 is shown as 3.7. The second pads with zeros, to three digits for KB
    // and MB but two for GB: 1600 bytes are "002 KB" and 3000000000 are "03 GB".
    const Case cases[] = {
        {0, "EN", ".", "0", "0"},
        {500, "EN", ".", "500", "500"},
        {1024, "EN", ".", "1024", "1024"},
        {1025, "EN", ".", "1 KB", "001 KB"},
        {1600, "EN", ".", "1.56 KB", "002 KB"},
        {1048576, "EN", ".", "1024 KB", "1024 KB"},
        {1048577, "EN", ".", "1 MB", "001 MB"},
        {1073741824, "EN", ".", "1024 MB", "1024 MB"},
        {3000000000, "EN", ".", "2.79 GB", "03 GB"},
        {static_cast<int64_t>(3.7 * (1 << 30)), "EN", ".", "3.7 GB", "04 GB"},
        {115LL << 30, "", ".", "115 GB", "115 GB"},
        {1152, "EN", ".", "1.13 KB", "001 KB"}, // 1.125: halfway, away from zero
        {1536, "FR", ",", "1,5 Ko", "002 Ko"},  // 1.5: halfway, away from zero in both
        {3000000000, "FR", ",", "2,79 Go", "03 Go"},
        {2097152 + 10, "FR", ",", "2 Mo", "002 Mo"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(FormatByteSize(c.bytes, c.lang, c.sep), c.one) << c.bytes;
        EXPECT_EQ(FormatByteSize2(c.bytes, c.lang), c.two) << c.bytes;
    }
}

TEST(DirListingParser, EnglishAndFrenchListings) {
    const std::string english =
        " Volume in drive C is OS\r\n Volume Serial Number is 1A2B-3C4D\r\n\r\n"
        " Directory of C:\\Condor2\\Landscapes\r\n\r\n"
        "05/14/2021  10:20 AM    <DIR>          .\r\n"
        "05/14/2021  10:20 AM    <DIR>          ..\r\n"
        "05/14/2021  10:20 AM    <DIR>          AA3\r\n"
        "05/14/2021  10:20 PM    <JUNCTION>     Alps [\\??\\d:\\Scenery\\Alps]\r\n"
        "05/14/2021  10:20 PM    <SYMLINKD>     Two Words [E:\\x y]\r\n"
        "05/14/2021  10:20 PM    <SYMLINKD>     Net [\\\\server\\share\\Alps]\r\n"
        "05/14/2021  10:20 PM    <JUNCTION>     Vol [\\??\\Volume{01234567-89ab}\\]\r\n"
        "05/14/2021  10:20 PM    <SYMLINKD>     Rel [..\\other]\r\n"
        "05/14/2021  10:20 PM    <DIR>          Odd[1]\r\n"
        "05/14/2021  10:20 PM             1,234 readme.txt\r\n"
        "               1 File(s)          1,234 bytes\r\n"
        "               9 Dir(s)  12,345,678,901 bytes free\r\n";
    struct Expected {
        const char* name;
        const char* kind;
        const char* drive;
        const char* target;
    };
    const Expected expected[] = {
        {"AA3", "Directory", "C:", ""},
        {"Alps", "JUNCTION", "D:", "d:\\Scenery\\Alps"},
        {"Two Words", "SYMLINKD", "E:", "E:\\x y"},
        {"Net", "SYMLINKD", "\\\\SERVER\\SHARE", "\\\\server\\share\\Alps"},
        {"Vol", "JUNCTION", "", "Volume{01234567-89ab}\\"},
        {"Rel", "SYMLINKD", "", "..\\other"},
        {"Odd", "Directory", "C:", ""},
    };
    auto entries = parseDirListing(english, "C:\\Condor2\\Landscapes");
    // An assertion that stops the test, because the loop indexes the expected rows by the number
    // of entries found.
    ASSERT_EQ(entries.size(), std::size(expected));
    for (size_t i = 0; i < entries.size(); ++i) {
        EXPECT_EQ(entries[i].Name, expected[i].name);
        EXPECT_EQ(entries[i].LinkKind, expected[i].kind) << expected[i].name;
        EXPECT_EQ(entries[i].Drive, expected[i].drive) << expected[i].name;
        // Only links have their target compared; the empty target in a plain directory's row is
        // not checked.
        if (entries[i].LinkKind != "Directory") {
            EXPECT_EQ(entries[i].Target, expected[i].target);
        }
    }

    // The é of the header is the single byte 0x82, as the console's code page writes it, so the
    // text is not UTF-8 and must be read as bytes. The lines end in LF alone, the dates come in
    // three orders and have no AM or PM, and both spellings of the junction tag occur.
    const std::string french = " R\x82pertoire de c:\\Condor2\\Landscapes\n\n"
                               "14/05/2021  10:20    <REP>          .\n"
                               "14.05.2021  10:20    <REP>          Alsace\n"
                               "2021/05/14  10:20    <JONCTION>     Vosges [D:\\Vosges]\n"
                               "2021/05/14  10:20    <JUNCTION>     Jura [\\??\\F:\\Jura]\n"
                               "               0 fichier(s)                0 octets\n"
                               "               4 R\x82p(s)  1 234 567 octets libres\n";
    entries = parseDirListing(french, "c:\\Condor2\\Landscapes");
    ASSERT_EQ(entries.size(), 3u);
    EXPECT_EQ(entries[0].Name, "Alsace");
    EXPECT_EQ(entries[0].Drive, "C:");
    // The link's kind is the word the listing printed, not a translation, so code that compares
    // kinds meets both JONCTION and JUNCTION.
    EXPECT_EQ(entries[1].LinkKind, "JONCTION");
    EXPECT_EQ(entries[1].Drive, "D:");
    EXPECT_EQ(entries[2].Target, "F:\\Jura");
}

TEST(Text, EveryUtf16StringComesBackThroughUtf8) {
    // Windows strings may hold lone surrogates; they must come back as the same code units.
    const std::u16string cases[] = {
        u"",
        u"plain",
        u"Été \u20ac",
        u"\U0001F600 pair",
        {u'A', 0xD800, u'B'},     // lone high
        {u'A', 0xDC00},           // lone low at the end
        {0xDC00, 0xD800},         // low then high: two lone ones, not a pair
        {0xD800, 0xD800, 0xDFFF}, // a lone high, then a pair
        {0xDBFF},
    };
    // A surrogate without its partner takes a three-byte form of its own, while a true pair
    // becomes one four-byte character. The units D800 D800 DFFF are therefore three bytes, then
    // four, and must not be paired from the left.
    for (const std::u16string& units : cases) {
        const std::string utf8 = utf16ToUtf8(units);
        EXPECT_EQ(utf8ToUtf16(utf8), units) << utf8;
    }
    // 0xD800 spread over three bytes is ED A0 80. The literal is cut before the B, which is a hex
    // digit and would be taken into the escape.
    EXPECT_EQ(utf16ToUtf8(std::u16string{u'A', 0xD800, u'B'}), "A\xED\xA0\x80"
                                                               "B");
    // bytes that are not UTF-8 still read as Latin-1, one unit each
    EXPECT_EQ(utf8ToUtf16("\xE9t\xE9"), u"\u00e9t\u00e9");
    // Without its third byte this is no surrogate form, so the bytes fall back to Latin-1 and give
    // two units, not one and not an error.
    EXPECT_EQ(utf8ToUtf16("\xED\xA0"), u"\u00ed\u00a0") << "a cut surrogate form";
    // The form serves only to bring a Windows string back unchanged: the strict check refuses it,
    // so a converted string has to be checked before it is shown or written as UTF-8.
    EXPECT_FALSE(isValidUtf8("A\xED\xA0\x80"
                             "B"))
        << "not valid for display";
}

// A console writer passes on text only up to a whole character.
TEST(Text, CompleteUtf8Prefix) {
    struct Case {
        std::string bytes;
        // How many bytes from the start can be passed on now; the rest is the beginning of a
        // character whose other bytes are still to come.
        size_t whole;
    };
    // With "Lef" and the first byte of è the answer is 3, and the writer keeps one byte back; once
    // the second byte is there, all 5 go. Stray continuation bytes count as whole, since holding
    // them back would keep them waiting for ever.
    const Case cases[] = {
        {"", 0},
        {"Lef", 3},
        {"Lef\xC3", 3},       // è cut after its first byte
        {"Lef\xC3\xA8", 5},   // è whole
        {"\xE2\x82", 0},      // € cut
        {"a\xE2\x82\xAC", 4}, // € whole
        {"\xF0\x9F\x98", 0},  // a four-byte character cut
        {"\xF0\x9F\x98\x80", 4},
        {"x\x80\x80\x80\x80", 5}, // stray continuation bytes: nothing will complete them
    };
    for (const Case& c : cases)
        EXPECT_EQ(completeUtf8Prefix(c.bytes), c.whole) << c.bytes.size() << " bytes";
}

// Each item is a name and a bracketed version. A version that never closes its bracket is empty,
// but the name is kept, also where the page is cut off in the middle of it.
TEST(Reference, ParsePage) {
    struct Case {
        const char* what;
        std::string text;
        std::vector<SceneRef> expected;
    };
    // The version is the item after its first character, up to the closing bracket, and not what
    // follows a "[" searched for. An item "\n[x]" is first read with CR LF, then loses the CR,
    // which leaves "\n[x". An end mark in the version's place empties that version and drops the
    // scenes after it, so C is missing there.
    const Case cases[] = {
        {"plain",
         page({{"AA3", "[2.1.3]"}, {"Slovenia3", "[1.4]"}}, "</body>\r\n  \r\n"),
         {{"AA3", "2.1.3"}, {"Slovenia3", "1.4"}}},
        {"leading spaces kept, trailing removed",
         page({{"  Alps  ", "[3]"}}, "</body>\n"),
         {{"  Alps", "3"}}},
        {"no closing bracket", page({{"X", "[1.0"}}, "</body>\n"), {{"X", ""}}},
        {"no entries", "<html>nothing</html>", {}},
        {"cut before the end",
         page({{"A", "[1]"}}, "").substr(0, page({{"A", "[1]"}}, "").find("[1]") + 2),
         {{"A", ""}}},
        {"text after the end marker",
         page({{"A", "[1]"}}, "</body></html>\n"),
         {{"A", "1"}, {"THISISTHEEND</html>", ""}}},
        {"a repeated name keeps its first version",
         page({{"A", "[1]"}, {"A", "[2]"}, {"B", "[3]"}}, "</body>"),
         {{"A", "1"}, {"B", "3"}}},
        {"empty names are left out",
         page({{"", "[1]"}, {"\r\n", "[2]"}, {"C", "[3]"}}, "</body>"),
         {{"C", "3"}}},
        {"line breaks inside an item read as CR LF",
         page({{"\nA\rB", "\n[x]"}}, "</body>"),
         {{"\r\nA\r\nB", "\n[x"}}},
        {"an end mark as version ends the list",
         page({{"A", "[1]"}, {"B", "[THISISTHEEND]"}, {"C", "[3]"}}, ""),
         {{"A", "1"}, {"B", ""}}},
        {"a million separators", std::string(1000001, '^') + "A^[1]", {{"A", "1"}}},
        {"a million line breaks", std::string(1000000, '\n') + page({{"A", "[1]"}}, "</body>"), {{"A", "1"}}},
    };
    for (const Case& c : cases) {
        auto refs = parseSceneryPage(c.text);
        // Stops at a wrong count, since the loop below reads both lists at the same index.
        ASSERT_EQ(refs.size(), c.expected.size()) << c.what;
        for (size_t i = 0; i < refs.size(); ++i) {
            EXPECT_EQ(refs[i].Name, c.expected[i].Name) << c.what;
            EXPECT_EQ(refs[i].Version, c.expected[i].Version) << c.what;
        }
    }
    Session s;
    s.AllScenesRef = parseSceneryPage(page({{"A", "[1]"}, {"A", "[2]"}}, "</body>"));
    EXPECT_EQ(s.findReference("A")->Version, "1");
    // Names of scenes are matched with their case, unlike the sections and keys of an ini file. No
    // match is a null pointer, which a caller has to test before it reads the version.
    EXPECT_EQ(s.findReference("a"), nullptr);
}

TEST(Reference, ParseAgreesWithThePlainReadingOnMixedPages) {
    // Pages made of the pieces that matter to the cutting: separators, cell openings (whole and
    // cut short), brackets, line breaks of every kind and the end mark.
    const std::string pieces[] = {"^",
                                  "</body>",
                                  "</bod",
                                  "<",
                                  "[",
                                  "]",
                                  "A",
                                  "b",
                                  "\r",
                                  "\n",
                                  "\r\n",
                                  " ",
                                  "\t",
                                  "THISISTHEEND",
                                  "[THISISTHEEND]",
                                  page({{"N", "[1]"}}, ""),
                                  page({{"", ""}}, "").substr(30, 60)};
    // A fixed seed makes the same 3000 pages on every run, so a failure can be repeated; the page
    // itself is in the message.
    uint32_t seed = 12345;
    // A linear congruential generator whose product wraps at 32 bits, as unsigned arithmetic may.
    // The comma steps the seed first, then gives 15 of its upper bits, 0 to 32767: the lowest bits
    // of such a generator repeat after a few steps, and the remainders taken below would show it.
    auto nextRandom = [&seed] { return seed = seed * 1103515245u + 12345u, (seed >> 16) & 0x7fff; };
    for (int round = 0; round < 3000; ++round) {
        std::string text;
        // From none to 23 pieces, so the empty page is among those tried.
        const size_t count = nextRandom() % 24;
        for (size_t i = 0; i < count; ++i)
            text += pieces[nextRandom() % std::size(pieces)];
        // The model is a second, plain reading of the same page. A change to the rules of
        // parseSceneryPage has to be made in both, or this comparison fails.
        const std::vector<SceneRef> expected = sceneryPageModel(text);
        const std::vector<SceneRef> refs = parseSceneryPage(text);
        ASSERT_EQ(refs.size(), expected.size()) << text;
        for (size_t i = 0; i < refs.size(); ++i) {
            EXPECT_EQ(refs[i].Name, expected[i].Name) << text;
            EXPECT_EQ(refs[i].Version, expected[i].Version) << text;
        }
    }
}

TEST(RegText, KeyOrderIsKnownOnlyWhereEveryWineAgrees) {
    using O = KeyOrder;
    // keyOrder takes names already folded and says where a key stands against a branch: Within
    // covers the branch itself and all below it. wineWritesBefore, further down, takes names as
    // they are written.
    struct Case {
        std::vector<std::string> key, branch; // folded names
        O expected;
    };
    // Keys are compared name by name, not as joined text: condor2 comes before condor2extra, and
    // so do all its subkeys. Unknown is for an order that hangs on how case is folded: "_" is
    // 0x5F, after "A" at 0x41 but before "a" at 0x61. Against "7", which lies below it either way,
    // the order is known again.
    const Case cases[] = {
        {{"software"}, {"software"}, O::Within},
        {{"software", "condor2", "sub"}, {"software", "condor2"}, O::Within},
        {{"software"}, {"software", "condor2"}, O::Before}, // a parent comes before its subkeys
        {{"software", "condor"}, {"software", "condor2"}, O::Before},
        {{"software", "condor2extra"}, {"software", "condor2"}, O::After},
        {{"software", "condor 2"}, {"software", "condor2"}, O::Before}, // " " before any digit
        {{"software", "condor2", "zz"}, {"software", "condor2extra"}, O::Before},
        {{"system"}, {"software", "condor2"}, O::After},
        {{"software", "7-zip"}, {"software", "adobe"}, O::Before},
        {{"software", "{0000}"}, {"software", "zeta"}, O::After}, // "{" after the letters either way
        // "_" and "^" stand between the capitals and the small letters
        {{"software", "_temp"}, {"software", "adobe"}, O::Unknown},
        {{"software", "a^b"}, {"software", "aab"}, O::Unknown},
        {{"software", "_temp"}, {"software", "7-zip"}, O::After},
        // beyond ASCII: the case tables decide
        {{"software", "café"}, {"software", "cafe"}, O::Unknown},
        {{"software", "été"}, {"software", "éta"}, O::Unknown},
    };
    for (const Case& c : cases)
        EXPECT_EQ(keyOrder(c.key, c.branch), c.expected) << c.key.back() << " against " << c.branch.back();
    // how files are written here: folded down, then the shorter first
    EXPECT_TRUE(wineWritesBefore({"Software", "_Temp"}, {"Software", "Adobe"}));
    EXPECT_TRUE(wineWritesBefore({"Software", "Condor2"}, {"Software", "Condor2", "Sub"}));
    // The names condor2 and Condor2Extra decide before Sub is looked at: one begins the other, so
    // the shorter comes first and takes its subkeys along.
    EXPECT_TRUE(wineWritesBefore({"Software", "condor2", "Sub"}, {"Software", "Condor2Extra"}));
    // Names that differ only in case are equal, and neither comes before the other, as a strict
    // order requires.
    EXPECT_FALSE(wineWritesBefore({"Software", "CONDOR2"}, {"Software", "condor2"}));
}

TEST(RegText, EscapedTextReadsBackAsWritten) {
    using namespace std::string_literals;
    // The s suffix keeps the length, so text after a NUL is not lost. The cases put a digit or hex
    // letters right after a character that gets escaped: an escape written too short would take
    // them in when read back. They stand in literals of their own for the same reason, as "\05"
    // would be one character in C++ too.
    const std::string cases[] = {
        "plain"s,
        "back\\slash \"quoted\"\n\r\t"s,
        "NUL then octal digit: \0"
        "5"s,
        "NUL at the end \0"s,
        "NUL then 9: \0"
        "9"s,
        "Lefèvre, then hex: é"
        "a1"s,
        "\0\0"
        "7"s,
    };
    for (const std::string& text : cases) {
        // The escaping leaves the outer quotes to its caller, while the parser expects to start at
        // the opening one.
        const std::string quoted = "\"" + escapeWineRegText(text) + "\"";
        std::string back;
        size_t pos = 0;
        ASSERT_TRUE(parseWineQuoted(quoted, pos, back)) << quoted;
        EXPECT_EQ(back, text) << quoted;
        // The position must end just past the closing quote: an escaped quote inside taken for the
        // end would stop it early.
        EXPECT_EQ(pos, quoted.size()) << quoted;
    }
}

// A host call's result read the wrong way is a mistake of the program, said in words that name
// it and the failure, never a bad variant access; and a failure raised where steps stop at the
// first one is the error it stands for.
TEST(Expected, MisreadResultsSaySoAndFailuresRaiseTheirError) {
    const Expected<std::string> failed = HostFailure::unreadable("Cannot open file \"C:\\x\"");
    const Expected<std::string> read = std::string("text");
#ifdef NDEBUG
    // With NDEBUG a misread throws std::logic_error carrying the failure's own reason; without it
    // the process ends, which only a death test can observe, as it runs the statement in a child
    // process.
    try {
        (void)*failed;
        ADD_FAILURE() << "a failure read as a value";
    } catch (const std::logic_error& e) {
        EXPECT_NE(std::string(e.what()).find("Cannot open file \"C:\\x\""), std::string::npos) << e.what();
    }
    EXPECT_THROW((void)read.failure(), std::logic_error);
#else
    EXPECT_DEATH((void)*failed, "read as a value, but it holds a failure: Cannot open file");
    EXPECT_DEATH((void)read.failure(), "asked of a result that holds a value");
#endif
    EXPECT_EQ(Expected<std::string>(std::string("x")).valueOr("y"), "x");
    EXPECT_EQ(Expected<std::string>(HostFailure::absent()).valueOr("y"), "y");
    struct Case {
        HostFailure failure;
        const char* raised;
    };
    // The failure's kind chooses the error. Absent and unreadable both raise FileError, so a
    // caller that must tell a missing file from a locked one has to look at the failure before
    // calling orThrow.
    const Case cases[] = {
        {FileTooLarge::failure("C:\\big.ini", 1 << 20), "FileTooLarge"},
        {{HostFailure::Kind::WrongType, "Invalid data type"}, "RegistryError"},
        {HostFailure::unreadable("Cannot read"), "FileError"},
        {HostFailure::absent(), "FileError"},
        {HostFailure::unwritable("disk full"), "HostError"},
    };
    for (const Case& c : cases) {
        // Stays empty if nothing is thrown, and the comparison after the handlers then fails.
        std::string raised;
        // Handlers are tried in order and the first that fits is taken. A base class placed above
        // a class derived from it would catch both, and the names could no longer tell them apart.
        try {
            (void)Expected<std::string>(c.failure).orThrow();
        } catch (const FileTooLarge& e) {
            // The limit given when the failure was made has to come through the conversion into an
            // exception, not just the type.
            raised = e.limit() == (1u << 20) ? "FileTooLarge" : "FileTooLarge without its bound";
        } catch (const RegistryError&) {
            raised = "RegistryError";
        } catch (const FileError&) {
            raised = "FileError";
        } catch (const HostError& e) {
            raised = "HostError";
            // The reason becomes the exception's message word for word, with nothing put before
            // it.
            EXPECT_STREQ(e.what(), "disk full");
        }
        EXPECT_EQ(raised, c.raised) << c.failure.reason;
    }
}
