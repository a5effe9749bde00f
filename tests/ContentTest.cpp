// What the verification reads of the tiles themselves: DDS headers, the maps' sizes, and the
// spellings of tile names answered as the host answers them.
#include "host/text/Text.h"
#include "landscapes/Dds.h"
#include "landscapes/Manifest.h"
#include "landscapes/TileFolder.h"
#include "landscapes/Verification.h"
#include "tests/support/FailingHost.h"
#include "tests/support/TestPrefix.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>

using namespace voltisk;
using namespace voltisk::testing;
namespace fs = std::filesystem;

namespace {

// The defaults describe a plain 4 x 4 DXT1 texture without mipmaps, so a test names only what
// differs. Designated initializers must follow the order of declaration, so moving a field breaks
// the calls that set it together with its neighbours.
struct DdsShape {
    // A mipMaps of 0 also leaves the mipmap flag out of the header; the size expected then still
    // counts one level.
    uint32_t width = 4, height = 4, mipMaps = 0;
    std::string fourCC = "DXT1"; // "" for an uncompressed format of `bits` bits
    uint32_t bits = 0;
    uint32_t caps2 = 0;
    uint32_t depth = 0;
    // These four reach the header only when fourCC is "DX10"; with another fourCC, setting them
    // changes nothing.
    uint32_t dxgi = 0, dimension = 3, arraySize = 1, miscFlag = 0; // with fourCC "DX10"
};

// A DDS header as writers make it; `magic` and `headerSize` may be spoilt.
std::string ddsHeader(const DdsShape& shape, std::string magic = "DDS ", uint32_t headerSize = 124) {
    // The pieces appended below add up to 128 bytes: 4 of magic and 124 of header. A DX10
    // extension adds 20 more, which gives the 128 and 148 the expected sizes start from.
    std::string h = magic;
    put32(h, headerSize);
    // The mipmap bit is set only for a count other than zero, so flag and count agree in every
    // header made here.
    put32(h, 0x1007 | (shape.mipMaps ? 0x20000u : 0u)); // caps, height, width, pixel format, mipmaps
    // The format stores height before width, the reverse of the order in DdsShape.
    put32(h, shape.height);
    put32(h, shape.width);
    put32(h, 0); // pitch or linear size
    put32(h, shape.depth);
    put32(h, shape.mipMaps);
    h.append(44, '\0');
    // The pixel format block states its own size: this number, the flags, the FourCC and the bit
    // count take 16 bytes, and the four masks another 16.
    put32(h, 32);
    // The flag tells a reader which of the next fields counts: 0x4 the FourCC, 0x40 the bit count
    // of an uncompressed format.
    put32(h, shape.fourCC.empty() ? 0x40u : 0x4u);
    // The FourCC must fill exactly four bytes, hence the zeros for an empty one; a shorter or
    // longer string would shift every field after it.
    h += shape.fourCC.empty() ? std::string(4, '\0') : shape.fourCC;
    put32(h, shape.bits);
    h.append(16, '\0'); // masks
    put32(h, 0x1000);   // caps
    put32(h, shape.caps2);
    h.append(12, '\0');
    if (shape.fourCC == "DX10") {
        put32(h, shape.dxgi);
        put32(h, shape.dimension);
        put32(h, shape.miscFlag);
        put32(h, shape.arraySize);
        put32(h, 0);
    }
    return h;
}

} // namespace

// Each case gives ddsImpliedSize a header with no pixels behind it, so the size has to come from
// the header's fields alone. The expected figure is that of the whole file, header included.
TEST(Dds, ImpliedSizesOfEveryKindOfHeader) {
    struct Case {
        const char* what;
        std::string header;
        std::optional<uint64_t> size; // nullopt: unreadable
    };
    // Block formats count 4 x 4 blocks, rounded up: 256 x 256 is 64 x 64 = 4096 blocks, and the 2
    // x 2 and 1 x 1 levels still take one each. A volume halves its depth as well: 8 x 8 x 4 is
    // followed by 4 x 4 x 2. Among the unreadable ones, 33 levels are more than halving a 32-bit
    // side can give, and the last multiplies three factors near 2^32, far past 64 bits.
    const Case cases[] = {
        {"DXT1 4 x 4", ddsHeader({}), 128 + 8},
        {"DXT1 256 x 256, 9 levels", ddsHeader({.width = 256, .height = 256, .mipMaps = 9}),
         128 + 8 * (4096 + 1024 + 256 + 64 + 16 + 4 + 1 + 1 + 1)},
        {"DXT3 8 x 8", ddsHeader({.width = 8, .height = 8, .fourCC = "DXT3"}), 128 + 4 * 16},
        {"DXT5 8 x 8, 4 levels", ddsHeader({.width = 8, .height = 8, .mipMaps = 4, .fourCC = "DXT5"}),
         128 + 16 * (4 + 1 + 1 + 1)},
        {"ATI2 4 x 4", ddsHeader({.fourCC = "ATI2"}), 128 + 16},
        {"BC4U 4 x 4", ddsHeader({.fourCC = "BC4U"}), 128 + 8},
        {"odd size 5 x 3 rounds up to blocks", ddsHeader({.width = 5, .height = 3}), 128 + 2 * 8},
        {"uncompressed 24 bits, 5 x 3", ddsHeader({.width = 5, .height = 3, .fourCC = "", .bits = 24}),
         128 + 15 * 3},
        {"uncompressed 32 bits, 4 x 4, 3 levels",
         ddsHeader({.width = 4, .height = 4, .mipMaps = 3, .fourCC = "", .bits = 32}),
         128 + 4 * (16 + 4 + 1)},
        {"cube map of six faces", ddsHeader({.width = 8, .height = 8, .caps2 = 0x200 | 0xFC00}),
         128 + 6 * 4 * 8},
        {"volume of depth 4, 2 levels",
         ddsHeader({.width = 8,
                    .height = 8,
                    .mipMaps = 2,
                    .fourCC = "",
                    .bits = 32,
                    .caps2 = 0x200000,
                    .depth = 4}),
         128 + 8 * 8 * 4 * 4 + 4 * 4 * 4 * 2},
        {"DX10 BC7 8 x 8", ddsHeader({.width = 8, .height = 8, .fourCC = "DX10", .dxgi = 98}), 148 + 4 * 16},
        {"DX10 R8G8B8A8, array of 3", ddsHeader({.fourCC = "DX10", .dxgi = 28, .arraySize = 3}),
         148 + 3 * 64},
        {"DX10 cube BC1", ddsHeader({.fourCC = "DX10", .dxgi = 71, .miscFlag = 4}), 148 + 6 * 8},
        {"wrong magic", ddsHeader({}, "DDX "), std::nullopt},
        {"wrong header size", ddsHeader({}, "DDS ", 123), std::nullopt},
        {"cut inside the header", ddsHeader({}).substr(0, 127), std::nullopt},
        {"DX10 without its extension", ddsHeader({.fourCC = "DX10", .dxgi = 71}).substr(0, 140),
         std::nullopt},
        {"unknown FourCC", ddsHeader({.fourCC = "ABCD"}), std::nullopt},
        {"zero width", ddsHeader({.width = 0}), std::nullopt},
        {"impossible mipmap count", ddsHeader({.mipMaps = 33}), std::nullopt},
        {"cube map without faces", ddsHeader({.caps2 = 0x200}), std::nullopt},
        {"size beyond 63 bits",
         ddsHeader({.width = 0xFFFFFFFF,
                    .height = 0xFFFFFFFF,
                    .fourCC = "DX10",
                    .dxgi = 2,
                    .arraySize = 0xFFFFFFFF}),
         std::nullopt},
    };
    // Both sides are optionals, so an unreadable header must give nullopt; a size of 0 would not
    // pass for it.
    for (const Case& c : cases)
        EXPECT_EQ(ddsImpliedSize(c.header), c.size) << c.what;
}

// The listing's answer for a tile name is the host's answer for the same path, whatever the
// folder holds under that name and its other spellings.
TEST(Tiles, TheListingAnswersAsTheHostForEachPath) {
    using Make = std::function<void(PrefixBuilder&, const std::string&)>;
    // Each entry fills the textures folder, whose Windows path it is given, in its own way. Names
    // that differ only in case can lie side by side only where the file system under the prefix
    // tells case apart.
    const std::pair<const char*, Make> folders[] = {
        {"exact", [](PrefixBuilder& b, const std::string& t) { b.file(t + "\\t0000.dds", "x"); }},
        {"other case", [](PrefixBuilder& b, const std::string& t) { b.file(t + "\\T0000.DDS", "x"); }},
        {"a folder beside a file of another case",
         [](PrefixBuilder& b, const std::string& t) {
             // The exact spelling belongs to a folder here and the other one to a file, so a
             // lookup that stops at the first name that fits could differ from the host.
             b.dir(t + "\\t0000.dds");
             b.file(t + "\\T0000.DDS", "x");
         }},
        {"a dangling link beside a file of another case",
         [](PrefixBuilder& b, const std::string& t) {
             b.file(t + "\\T0000.DDS", "x");
             // The link is made directly on the native path. Its relative target is looked up in
             // the link's own folder, where nothing is called "nowhere"; creating a link doesn't
             // require its target to exist.
             fs::create_symlink("nowhere", b.native(t) / "t0000.dds");
         }},
        {"an empty file and a full one of another case",
         [](PrefixBuilder& b, const std::string& t) {
             b.file(t + "\\t0000.dds", "");
             b.file(t + "\\T0000.dds", "x");
         }},
        {"two other spellings",
         [](PrefixBuilder& b, const std::string& t) {
             // Neither name is spelt as the one asked for, and the sizes 0 and 2 show in the
             // answer which of the two was taken.
             b.file(t + "\\T0000.dds", "");
             b.file(t + "\\t0000.DDS", "xy");
         }},
        {"only a folder", [](PrefixBuilder& b, const std::string& t) { b.dir(t + "\\T0000.DDS"); }},
        {"nothing", [](PrefixBuilder& b, const std::string& t) { b.file(t + "\\other.dds", "x"); }},
    };
    for (const auto& [what, make] : folders) {
        // A fresh prefix for each layout keeps the files of one from answering for the next.
        TestPrefix p;
        const std::string t = "C:\\L\\Textures";
        // The folder has to exist before the layout is made, since the symlink is created straight
        // inside it.
        p.build().dir(t);
        make(p.build(), t);
        Host& host = p.host();
        // The layout must be complete by now, because the constructor already asks the host for
        // the folder's content.
        const FolderListing folder(host, t);
        const TileFolder listing(folder);
        const TileFolder::Answer answer = listing.find("t0000.dds");
        const std::string path = t + "\\t0000.dds";
        // The expected state is worked out from the host and not written in the table, so the test
        // holds no opinion on which spelling should win. A file of 0 bytes is Empty, a longer one
        // Found.
        const TileState byHost = !host.fileExists(path)    ? TileState::Missing
                                 : host.fileSize(path) > 0 ? TileState::Found
                                                           : TileState::Empty;
        EXPECT_EQ(answer.state, byHost) << what;
        // A size is compared only where the host sees a file; for a missing one there is nothing
        // to compare.
        if (byHost != TileState::Missing) {
            EXPECT_EQ(answer.size, host.fileSize(path)) << what;
        }
        // and so for any name the other sections ask about: odd ones go to the host
        for (const std::string name :
             {"t0000.dds", "T0000.DDS", "t0000.dds.", "t0000.dds ", "..\\Textures\\t0000.dds",
              "x\\..\\t0000.dds", "t0000.dds\x01", "*.dds", "other.dds", ""}) {
            EXPECT_EQ(folder.fileExists(name), host.fileExists(t + "\\" + name)) << what << ": " << name;
            EXPECT_EQ(folder.directoryExists(name), host.directoryExists(t + "\\" + name))
                << what << ": " << name;
        }
    }
}

// A folder whose listing failed knows nothing: what is in it is asked of the host, which may
// still reach it by its path.
TEST(Tiles, AFolderWhoseListingFailedLeavesEveryNameToTheHost) {
    TestPrefix p;
    const std::string t = "C:\\L\\Textures";
    p.build().file(t + "\\t0000.dds", "x");
    p.build().dir(t + "\\Sub");
    // The wrapper fails only the call with the given number; the later questions must reach the
    // real host, or the checks below could not hold.
    FailingHost host(p.host(), 1); // the listing is the first call
    const FolderListing folder(host, t);
    // If the failure had not struck the listing, the checks below would pass without testing the
    // fallback, so the test stops here.
    ASSERT_TRUE(host.failed());
    EXPECT_TRUE(folder.entries().empty());
    EXPECT_TRUE(folder.fileExists("t0000.dds"));
    EXPECT_TRUE(folder.directoryExists("Sub"));
    // A name that exists nowhere must still be refused: a failed listing passes the question on
    // and does not simply say yes.
    EXPECT_FALSE(folder.fileExists("t0001.dds"));
    // TileFolder, built on the same failed listing, has to fall back in the same way.
    EXPECT_EQ(TileFolder(folder).find("t0000.dds").state, TileState::Found);
}

namespace {

// Landscape "L" of 2 x 2 tiles: valid 4 x 4 DXT1 textures, forest maps of 64 bytes and height
// maps of 100 bytes, with the damage `spoil` does.
std::vector<std::string> verifyTiles(const std::string& lang, int level, bool contents,
                                     const std::function<void(PrefixBuilder&, const std::string&)>& spoil) {
    // The prefix lives only as long as this call, so each verification starts from undamaged files
    // and only the report's lines leave the function.
    TestPrefix p;
    auto& b = p.build();
    const std::string d = "C:\\I\\Landscapes\\L";
    b.bmp(d + "\\L.bmp", 128, 128);
    // 128 bytes of header and one 8-byte DXT1 block make 136, exactly the size the header implies;
    // one byte less already counts as damage.
    const std::string texture = ddsHeader({}) + std::string(8, 'p');
    for (int c = 0; c < 2; ++c)
        for (int r = 0; r < 2; ++r) {
            b.file(d + "\\Textures\\t" + tileCode(c, r) + ".dds", texture);
            b.file(d + "\\ForestMaps\\" + tileCode(c, r) + ".for", std::string(64, 'f'));
            b.file(d + "\\HeightMaps\\h" + tileCode(c, r) + ".tr3", std::string(100, 'h'));
        }
    // The damage comes after the sound files are written, so that it can overwrite or remove them,
    // and before checkTiles reads anything.
    spoil(b, d);
    Session s;
    s.UiLanguage = lang;
    s.DetailLevel = level;
    s.CheckContents = contents;
    LinesReport report;
    checkTiles(p.host(), s, report, "C:\\I", "L");
    return report.lines;
}

} // namespace

TEST(Content, DamagedFilesAtEveryLevelInBothLanguages) {
    auto damage = [](PrefixBuilder& b, const std::string& d) {
        // 128 + 7 = 135 bytes against the 136 implied; the header itself stays readable, unlike
        // that of the next file.
        b.file(d + "\\Textures\\t0001.dds", ddsHeader({}) + std::string(7, 'p')); // one byte short
        b.file(d + "\\Textures\\t0100.dds", "not a texture at all");
        // Maps have no header to judge by here: the other three height maps agree on 100 bytes,
        // and this one is measured against them.
        b.file(d + "\\HeightMaps\\h0101.tr3", std::string(10, 'h'));
    };
    // Damaged files no longer count as found: 4 - 2 = 2 textures and 4 - 1 = 3 height maps. Each
    // set gives its count first, then a line for each damaged file, then their total, in the
    // singular for one. The lines are compared whole, spaces before colons included.
    const std::vector<std::string> french = {
        "   - Textures trouvées : 2 / 4  ==> KO et  \\Textures\\empty.dds non présent",
        "   - Fichier L\\Textures\\t0001.dds endommagé : 135 octets sur 136",
        "   - Fichier L\\Textures\\t0100.dds endommagé : en-tête illisible (20 octets)",
        "   - Textures : 2 fichiers endommagés",
        "   + ForestMaps trouvées : 4 / 4 : OK",
        "   - HeightMaps trouvées : 3 / 4  ==> KO",
        "   - Fichier L\\HeightMaps\\h0101.tr3 endommagé : 10 octets sur 100",
        "   - HeightMaps : 1 fichier endommagé",
    };
    const std::vector<std::string> english = {
        "   - Textures found : 2 / 4  ==> KO and \\Textures\\empty.dds missing",
        "   - File L\\Textures\\t0001.dds damaged: 135 of 136 bytes",
        "   - File L\\Textures\\t0100.dds damaged: header unreadable (20 bytes)",
        "   - Textures: 2 damaged files",
        "   + ForestMaps found : 4 / 4 : OK",
        "   - HeightMaps found : 3 / 4  ==> KO",
        "   - File L\\HeightMaps\\h0101.tr3 damaged: 10 of 100 bytes",
        "   - HeightMaps: 1 damaged file",
    };
    for (int level = 1; level <= 3; ++level) {
        for (const auto& [lang, expected] : {std::pair{"FR", french}, std::pair{"EN", english}}) {
            std::vector<std::string> lines = verifyTiles(lang, level, true, damage);
            // From level 2 on, one more line comes first; without it the three levels must report
            // the same.
            if (level >= 2) lines.erase(lines.begin()); // the image's size
            EXPECT_EQ(lines, expected) << lang << " level " << level;
        }
        // without the option, levels 1 to 3 stay as they were: the files are there
        std::vector<std::string> off = verifyTiles("EN", level, false, damage);
        EXPECT_EQ(off.back(), "   + HeightMaps found : 4 / 4 : OK") << level;
        // The extra first line of levels 2 and 3 moves the textures' line from index 0 to 1.
        EXPECT_EQ(off[level >= 2 ? 1 : 0], "   + Textures found : 4 / 4 : OK") << level;
    }
}

// These are the borders of what counts as damage: files too long, sizes without a majority, files
// missing altogether, and a damaged texture where empty.dds exists.
TEST(Content, SoundFilesAndSetsWithoutAMajoritySize) {
    struct Case {
        const char* what;
        std::function<void(PrefixBuilder&, const std::string&)> spoil;
        std::vector<std::string> expected;
    };
    const Case cases[] = {
        {"all sound, a texture longer than its header says",
         [](PrefixBuilder& b, const std::string& d) {
             // The file has 128 + 100 = 228 bytes where 136 are implied. Only a shorter file is
             // damaged, so this one counts as found.
             b.file(d + "\\Textures\\t0000.dds", ddsHeader({}) + std::string(100, 'p'));
         },
         {"   + Textures found : 4 / 4 : OK", "   + ForestMaps found : 4 / 4 : OK",
          "   + HeightMaps found : 4 / 4 : OK"}},
        {"two sizes, two files each: no size is most of the set",
         [](PrefixBuilder& b, const std::string& d) {
             // Two files of 32 bytes against two of 64: neither size is held by more than half of
             // the four, so there is nothing to measure by and all pass.
             b.file(d + "\\ForestMaps\\0000.for", std::string(32, 'f'));
             b.file(d + "\\ForestMaps\\0001.for", std::string(32, 'f'));
         },
         {"   + Textures found : 4 / 4 : OK", "   + ForestMaps found : 4 / 4 : OK",
          "   + HeightMaps found : 4 / 4 : OK"}},
        {"a missing map is missing, not damaged, and leaves the rest's size",
         [](PrefixBuilder& b, const std::string& d) { fs::remove(b.native(d + "\\ForestMaps\\0000.for")); },
         {"   + Textures found : 4 / 4 : OK", "   - ForestMaps found : 3 / 4  ==> KO",
          "   + HeightMaps found : 4 / 4 : OK"}},
        {"with empty.dds, a damaged texture is not stood in for",
         [](PrefixBuilder& b, const std::string& d) {
             b.file(d + "\\Textures\\empty.dds", ddsHeader({}) + std::string(8, 'p'));
             // The magic is right but the file ends after 4 bytes, so the header is unreadable.
             // The count falls to 3 although empty.dds is there, and the note about a missing
             // empty.dds disappears.
             b.file(d + "\\Textures\\t0000.dds", "DDS ");
         },
         {"   - Textures found : 3 / 4  ==> KO",
          "   - File L\\Textures\\t0000.dds damaged: header unreadable (4 bytes)",
          "   - Textures: 1 damaged file", "   + ForestMaps found : 4 / 4 : OK",
          "   + HeightMaps found : 4 / 4 : OK"}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(verifyTiles("EN", 1, true, c.spoil), c.expected) << c.what;
}

namespace {
// A file that gives at most `step` bytes a read, as a pipe or a slow disk may.
class TrickleFile : public InputFile {
  public:
    // The step must be above 0: with 0, each read would return nothing while atEnd stays false,
    // and a reader waiting for the end would never finish.
    TrickleFile(std::string bytes, size_t step) : m_bytes(std::move(bytes)), m_step(step) {}
    std::string read(size_t count) override {
        // The position moves by what was really taken, so it never passes the end; at the end
        // itself substr gives an empty string and does not throw.
        const std::string piece = m_bytes.substr(m_at, std::min(count, m_step));
        m_at += piece.size();
        return piece;
    }
    bool atEnd() override { return m_at >= m_bytes.size(); }

  private:
    std::string m_bytes;
    size_t m_step;
    size_t m_at = 0;
};
} // namespace

// A release manifest read as it comes: the same entries as a whole reading, whatever the pieces
// it comes in and however many lines it has; a line longer than any can be, or one that is no
// manifest line, stops it with its number.
TEST(Manifest, LinesAreReadAsTheyComeInPiecesOfAnySize) {
    const std::string hash(64, 'a');
    std::string text;
    for (int k = 0; k < 3000; ++k) // over 300 KB: many of the reader's pieces
        text += hash + (k % 7 ? "  " : " *") + "Textures/t" + std::to_string(k) + ".dds" +
                (k % 3 ? "\n" : "\r\n");
    // Three special endings: an empty line, which must give no entry; a line whose leading
    // backslash marks escapes in its name; and a last line without a newline. Hence 3000 + 2 =
    // 3002 entries.
    text += "\n\\" + hash + "  a\\nline\\\\break\n" + hash + "  last line without its end";
    const auto whole = parseManifest(text);
    ASSERT_TRUE(whole);
    ASSERT_EQ(whole->size(), 3002u);
    // Index 3000 is the escaped line, right after the 3000 of the loop: its \n has become a real
    // newline and its double backslash a single one.
    EXPECT_EQ((*whole)[3000].path, "a\nline\\break");
    // A step of 1 cuts at every possible place, even between "\r" and "\n"; the largest exceeds
    // the whole text, so the file itself sets no cut.
    for (const size_t step : {size_t{1}, size_t{7}, size_t{4096}, size_t{1} << 20}) {
        SCOPED_TRACE(step);
        TrickleFile file(text, step);
        ManifestLines lines(file);
        std::vector<ManifestEntry> read;
        while (auto entry = lines.next())
            read.push_back(*entry);
        // next() gives nothing both at the end and at a bad line; only badLine() tells the two
        // apart, with 0 for no bad line.
        EXPECT_EQ(lines.badLine(), 0u);
        // Equal counts are asserted first, because the loop below indexes both lists by the same
        // number.
        ASSERT_EQ(read.size(), whole->size());
        for (size_t k = 0; k < read.size(); ++k) {
            EXPECT_EQ(read[k].path, (*whole)[k].path) << k;
            EXPECT_EQ(read[k].sha256, (*whole)[k].sha256) << k;
        }
    }
    struct Bad {
        const char* what;
        std::string text;
        // Lines count from 1, which leaves 0 free to mean that none was bad.
        size_t line;
    };
    const Bad bad[] = {
        {"no manifest line", hash + "  ok\nnot a manifest\n", 2},
        {"a line with no end, as an endless file of zeros gives",
         hash + "  ok\n" + std::string(1 << 20, '\0'), 2},
        {"a line longer than any path", hash + "  " + std::string(ManifestLines::kLongestLine, 'x') + "\n",
         1},
    };
    for (const Bad& b : bad) {
        SCOPED_TRACE(b.what);
        TrickleFile file(b.text, 65536);
        ManifestLines lines(file);
        // The entries before the bad line are read and dropped; the loop ends because next() gives
        // nothing once it meets that line.
        while (lines.next()) {
        }
        EXPECT_EQ(lines.badLine(), b.line);
    }
}
