#include "landscapes/LoaderChecks.h"

#include "host/Host.h"
#include "host/text/Text.h"
#include "landscapes/LandscapeTexts.h"
#include "landscapes/TerrainFiles.h"
#include "landscapes/Verification.h"

#include <charconv>
#include <cmath>

namespace voltisk {

namespace {

// A length of a cell in metres as a pilot reads it: "90", "89.5" ("89,5" in French).
std::string metres(float value, bool fr) {
    char text[32];
    const auto end = std::to_chars(text, text + sizeof text, std::fabs(value)).ptr;
    std::string shown(text, end);
    return fr ? replaceAll(shown, ".", ",") : shown;
}

using T = LandscapeText;

// The lines of one section: "+" from the standard level, "-" and "*" at every level, and the
// faults for a caller that sums the verification up.
struct Lines {
    const Session& session;
    Report& report;
    VerificationFindings* findings;
    bool fr = session.french();
    bool faulty = false;
    bool refused = false;

    template <class... Args> std::string say(T key, const Args&... args) const {
        return voltisk::say(key, fr, args...);
    }
    void good(const std::string& text) const {
        if (session.DetailLevel >= 2) report.appendLine("   + " + text);
    }
    void neutral(const std::string& text) const { report.appendLine("   * " + text); }
    // a fault, in a line and in a few words; `refusal`: the simulator does not load the landscape
    void bad(const std::string& text, const std::string& fewWords, bool refusal = false) {
        report.appendLine("   - " + text);
        faulty = true;
        refused = refused || refusal;
        if (!findings) return;
        if (refusal)
            findings->refusal(fewWords);
        else
            findings->fault(fewWords);
    }
};

// The airspace's hash: <L>.aha holds the hash of the bytes of <L>.air (0 for an empty one); the
// simulator's own words when it refuses, as read from its program (dlpgithub/condor3-mod,
// docs/TERRAIN_FORMAT.md, section 4.9).
void airspaceHash(LandscapeFolders& folders, Lines& lines, const std::string& name) {
    const FolderListing& top = folders.top();
    const std::string air = name + ".air", aha = name + ".aha";
    const std::string refusal = lines.say(
        T::RefusedAtLoad, name + ": modified airspace file detected or airspace hash file (.aha) missing!");
    if (!top.fileExists(aha)) {
        lines.bad(lines.say(T::FileAbsent, aha) + refusal, lines.say(T::FileAbsent, aha), true);
        return;
    }
    if (!top.fileExists(air)) {
        lines.neutral(lines.say(T::NotComparedAbsent, aha, air));
        return;
    }
    Host& host = folders.host();
    // one line, a number: its first bytes say all there is to say
    const Expected<std::string> start = host.readStart(folders.dir() + "\\" + aha, 64);
    if (!start) {
        lines.bad(lines.say(T::FileUnreadable, aha) + refusal, lines.say(T::NameUnreadable, aha), true);
        return;
    }
    const std::optional<int64_t> stored = parseHashValue(start->substr(0, start->find_first_of("\r\n")));
    const FileDigest read = host.digestFiles({folders.dir() + "\\" + air}, Host::Digest::ByteSum).front();
    if (!read.read) {
        lines.neutral(lines.say(T::NotComparedUnreadable, aha, air));
        return;
    }
    const uint32_t hash = terrainHash(read.byteSum, read.length, 0);
    if (stored && hashAccepted(*stored, hash)) {
        lines.good(lines.say(T::HoldsHashOf, aha, air));
        return;
    }
    lines.bad((stored ? lines.say(T::HoldsOtherHash, aha, *stored, air, hash)
                      : lines.say(T::HoldsNoHash, aha, air, hash)) +
                  refusal,
              lines.say(T::DoesNotMatch, aha, air), true);
}

// The terrain's header: its length, its calibration, and the map image and thermal map of its
// grid's size (docs/TERRAIN_FORMAT.md, sections 4.1, 4.5 and 4.6).
void terrainHeader(LandscapeFolders& folders, Lines& lines, const std::string& name) {
    const FolderListing& top = folders.top();
    const std::string trn = name + ".trn";
    if (!top.fileExists(trn)) return; // said with the base files
    Host& host = folders.host();
    const std::string dir = folders.dir();
    const Expected<std::string> start = host.readStart(dir + "\\" + trn, kTrnHeaderBytes);
    if (!start) {
        lines.bad(lines.say(T::FileUnreadable, trn), lines.say(T::NameUnreadable, trn));
        return;
    }
    const std::optional<TrnHeader> header = parseTrnHeader(*start);
    if (!header) {
        lines.bad(lines.say(T::TooShortForHeader, trn, start->size(), kTrnHeaderBytes),
                  lines.say(T::CutShort, trn));
        return;
    }
    const uint32_t w = header->width, h = header->height;
    const int64_t size = host.fileSize(dir + "\\" + trn);
    if (size >= 0 && static_cast<uint64_t>(size) < trnFileSize(*header))
        lines.bad(lines.say(T::TerrainCutShort, trn, size, w, h, trnFileSize(*header)),
                  lines.say(T::CutShort, trn));
    const std::string cells = metres(header->dx, lines.fr) + " x " + metres(header->dy, lines.fr) + " m";
    if (trnCalibrated(*header))
        lines.good(lines.say(T::Calibrated, trn, cells));
    else
        lines.bad(lines.say(T::CalibratedOutside, trn, cells) +
                      lines.say(T::RefusedAtLoad, "Landscape not correctly calibrated."),
                  lines.say(T::NotCalibrated, trn), true);

    const std::string bmp = name + ".bmp";
    if (const auto image = host.bmpSize(dir + "\\" + bmp)) { // an unreadable one is said with the tiles
        if (static_cast<uint32_t>(image->first) == w && static_cast<uint32_t>(image->second) == h)
            lines.good(lines.say(T::ImageOfTerrainSize, bmp, trn, w, h));
        else
            lines.bad(
                lines.say(T::ImageOfOtherSize, bmp, image->first, image->second, trn, w, h) +
                    lines.say(T::RefusedAtLoad, "Map bitmap dimensions differ from TRN header dimensions!"),
                lines.say(T::NotOfTheSizeOf, bmp, trn), true);
    }

    // the thermal map: three bytes a cell of the terrain's grid (checked on Slovenia3); what the
    // simulator does with another size is not known
    const std::string tm3 = name + ".tm3";
    if (!top.fileExists(tm3)) return; // said with the base files
    const int64_t thermal = host.fileSize(dir + "\\" + tm3);
    if (thermal < 0) return; // gone since the listing
    const uint64_t need = uint64_t{w} * h * 3;
    if (static_cast<uint64_t>(thermal) == need)
        lines.good(lines.say(T::ThermalOfTerrainSize, tm3, trn));
    else
        lines.bad(lines.say(T::ThermalOfOtherSize, tm3, thermal, w, h, trn, need),
                  lines.say(T::ThermalNotAsAsked, tm3, trn));
}

} // namespace

void checkLoadRefusals(LandscapeFolders& folders, const Session& session, Report& report,
                       const std::string& name, bool filesMissing, VerificationFindings* findings) {
    Lines lines{session, report, findings};
    report.appendLine(lines.say(T::LoadChecksTitle));
    airspaceHash(folders, lines, name);
    terrainHeader(folders, lines, name);
    if (lines.refused)
        report.appendLine(lines.say(T::RefusesAtLoad));
    else if (filesMissing)
        report.appendLine(lines.say(T::DoesNotLoadFilesMissing));
    else if (lines.faulty)
        report.appendLine(lines.say(T::FaultsInLoadedFiles));
    else
        report.appendLine(lines.say(T::NothingRefused));
}

namespace {

// The words for one list's tiles: a line's first words, one tile, several.
struct TileKind {
    T line, one, many;
};
constexpr TileKind kHeightTiles{T::HeightTileLine, T::HeightTile, T::HeightTiles};
constexpr TileKind kForestTiles{T::ForestTileLine, T::ForestTile, T::ForestTiles};
constexpr TileKind kAutogenTiles{T::AutogenTileLine, T::AutogenTile, T::AutogenTiles};

// The hash list `file` against the tiles read. A wrong hash: what it does and the way out
// (docs/TERRAIN_FORMAT.md, sections 4.7, 7.2 and 9.2, read from the program;
// intercipere/Condor3-Brandenburg, NEUKARTE.md, "Was wir über Condor 3 wissen" 3, seen in flight
// by a landscape maker, who exports the hashes again after every change).
struct HashCheck {
    Lines& lines;
    const std::string& file; // "Slovenia3.tha"
    TileKind kind;
    size_t checked = 0, wrong = 0, unread = 0;

    void tileFault(const HashLine& line, const std::string& fault) {
        ++wrong;
        lines.report.appendLine(
            lines.say(T::TileFault, words(kind.line), tileKey(line.column, line.row), fault));
    }

    // The outcome, the lines not read and the tiles no line covers.
    void outcome(size_t uncovered) {
        if (wrong == 0) {
            lines.report.appendLine(checked == 1 ? lines.say(T::TileMatches, checked, words(kind.one), file)
                                                 : lines.say(T::TilesMatch, checked, words(kind.many), file));
        } else {
            // in English the tiles are counted "1 of 4 height tiles" whatever their number
            const Words one{words(kind.one).fr, words(kind.many).en};
            lines.report.appendLine(wrong > 1 ? lines.say(T::TilesDoNotMatch, wrong, words(kind.many),
                                                          checked, file, words(T::WhatAWrongHashDoes))
                                              : lines.say(T::TileDoesNotMatch, wrong, one, checked, file,
                                                          words(T::WhatAWrongHashDoes)));
            lines.faulty = true;
            if (lines.findings)
                lines.findings->fault(wrong > 1 ? lines.say(T::TilesFaultInFewWords, file, wrong)
                                                : lines.say(T::TileFaultInFewWords, file, wrong));
        }
        if (unread > 0)
            lines.neutral(unread > 1 ? lines.say(T::LinesNotRead, unread, file)
                                     : lines.say(T::LineNotRead, file));
        if (uncovered > 0)
            lines.neutral(uncovered > 1 ? lines.say(T::TilesWithoutLine, uncovered, words(kind.many), file)
                                        : lines.say(T::TileWithoutLine, uncovered, words(kind.one), file));
    }
};

// The text of a hash list; nullopt, said, when it cannot be had.
std::optional<std::string> listText(LandscapeFolders& folders, Lines& lines, const std::string& file,
                                    const TileKind& kind) {
    if (!folders.top().fileExists(file)) {
        lines.neutral(lines.say(T::ListMissing, file, words(kind.many)));
        return std::nullopt;
    }
    Expected<std::string> text = folders.host().readFile(folders.dir() + "\\" + file);
    if (text) return std::move(text).orThrow();
    if (text.failure().kind == HostFailure::Kind::TooLarge)
        lines.neutral(lines.say(T::ListTooLarge, file, text.failure().limit >> 20, words(kind.many)));
    else
        lines.neutral(lines.say(T::ListUnreadable, file, words(kind.many)));
    return std::nullopt;
}

// <L>.tha or <L>.fha: each line's hash against the tile's file.
void tileHashes(LandscapeFolders& folders, Lines& lines, const std::string& file, const TileKind& kind,
                const std::vector<TileReads::Tile>& tiles, const TileReads& reads) {
    const std::optional<std::string> text = listText(folders, lines, file, kind);
    if (!text) return;
    const HashList list = parseHashList(*text);
    HashCheck check{lines, file, kind};
    check.unread = list.unread;
    std::vector<bool> covered(tiles.size(), false);
    for (const HashLine& line : list.lines) {
        const std::optional<int64_t> stored = parseHashValue(line.value);
        if (line.column >= reads.columns || line.row >= reads.rows || !stored) {
            ++check.unread;
            continue;
        }
        const size_t t = static_cast<size_t>(line.column) * reads.rows + line.row;
        covered[t] = true;
        ++check.checked;
        const TileReads::Tile& tile = tiles[t];
        const std::string& shown = tile.shown;
        switch (tile.state) {
        case TileState::Missing:
            check.tileFault(line, lines.say(T::GivesHashMissing, file, shown));
            continue;
        case TileState::Empty:
            check.tileFault(line, lines.say(T::GivesHashEmpty, file, shown));
            continue;
        case TileState::Found:
            break;
        }
        if (!tile.digest.read) {
            check.tileFault(line, lines.say(T::NameUnreadable, shown));
            continue;
        }
        const uint32_t hash =
            terrainHash(tile.digest.byteSum, tile.digest.length,
                        static_cast<uint32_t>(reads.rows) * static_cast<uint32_t>(line.column) + line.row);
        if (hashAccepted(*stored, hash)) continue;
        check.tileFault(line, lines.say(T::HashesTo, shown, hash, file, *stored));
    }
    size_t uncovered = 0;
    for (size_t t = 0; t < tiles.size(); ++t)
        if (tiles[t].state != TileState::Missing && !covered[t]) ++uncovered;
    check.outcome(uncovered);
}

// <L>.oha: the MD5 of each tile's autogen file where its line gives one.
void autogenHashes(LandscapeFolders& folders, Lines& lines, const std::string& name, const TileReads& reads,
                   bool wideNames) {
    const TileKind& kind = kAutogenTiles;
    const std::string file = name + ".oha";
    const FolderListing& top = folders.top();
    if (!top.fileExists(file)) {
        // a tile's autogen is loaded only where its line in the .oha gives a value
        if (top.directoryExists("Autogen")) lines.neutral(lines.say(T::NoAutogenList, file));
        return;
    }
    const std::optional<std::string> text = listText(folders, lines, file, kind);
    if (!text) return;
    const HashList list = parseHashList(*text);
    HashCheck check{lines, file, kind};
    check.unread = list.unread;
    const TileFolder autogen(folders.listing("Autogen"));
    struct Named {
        const HashLine* line;
        std::string shown;
        TileState state;
    };
    std::vector<Named> named;
    std::vector<std::string> paths;
    for (const HashLine& line : list.lines) {
        if (line.value.empty()) continue; // no autogen for that tile
        if (line.column >= reads.columns || line.row >= reads.rows) {
            ++check.unread;
            continue;
        }
        // the three-digit name first, as for every other tile file
        std::string tile =
            "o" + (wideNames ? wideTileCode(line.column, line.row) : tileCode(line.column, line.row)) +
            ".c3d";
        TileFolder::Answer answer = autogen.find(tile);
        if (wideNames && answer.state == TileState::Missing) {
            const std::string narrow = "o" + tileCode(line.column, line.row) + ".c3d";
            const TileFolder::Answer other = autogen.find(narrow);
            if (other.state != TileState::Missing) {
                answer = other;
                tile = narrow;
            }
        }
        named.push_back({&line, "Autogen\\" + tile, answer.state});
        if (answer.state != TileState::Missing) paths.push_back(folders.dir() + "\\Autogen\\" + tile);
    }
    const std::vector<FileDigest> digests = folders.host().digestFiles(paths, Host::Digest::Md5);
    size_t next = 0;
    for (const Named& n : named) {
        ++check.checked;
        if (n.state == TileState::Missing) {
            check.tileFault(*n.line, lines.say(T::GivesMd5Missing, file, n.shown));
            continue;
        }
        const FileDigest& digest = digests[next++];
        if (!digest.read)
            check.tileFault(*n.line, lines.say(T::NameUnreadable, n.shown));
        else if (!equalsNoCase(digest.hex, n.line->value))
            check.tileFault(*n.line, lines.say(T::Md5Is, n.shown, digest.hex, file, n.line->value));
    }
    check.outcome(0);
}

} // namespace

void checkSilentHashes(LandscapeFolders& folders, const Session& session, Report& report,
                       const std::string& name, const TileReads& reads, VerificationFindings* findings) {
    Lines lines{session, report, findings};
    report.appendLine(lines.say(T::SilentHashesTitle));
    if (reads.columns == 0 || reads.rows == 0) {
        lines.neutral(lines.say(T::GridNotKnown));
        return;
    }
    tileHashes(folders, lines, name + ".tha", kHeightTiles, reads.heights, reads);
    tileHashes(folders, lines, name + ".fha", kForestTiles, reads.forests, reads);
    autogenHashes(folders, lines, name, reads, session.profile().threeDigitTiles);
}

} // namespace voltisk
