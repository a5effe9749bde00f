#include "landscapes/Verification.h"

#include "host/Host.h"
#include "host/text/Text.h"
#include "inventory/measure/Measurement.h"
#include "landscapes/Dds.h"
#include "landscapes/LandscapeTexts.h"
#include "landscapes/LoaderChecks.h"
#include "landscapes/TileFolder.h"

#include <algorithm>
#include <charconv>
#include <unordered_map>
#include <vector>

namespace voltisk {

namespace {
// Each number with leading zeros to `digits`.
std::string paddedCode(int column, int row, size_t digits) {
    std::string code;
    for (const int v : {column, row}) {
        char number[16];
        const size_t length =
            static_cast<size_t>(std::to_chars(number, number + sizeof number, v).ptr - number);
        code.append(length < digits ? digits - length : 0, '0');
        code.append(number, length);
    }
    return code;
}
} // namespace

std::string tileCode(int column, int row) {
    return paddedCode(column, row, 2);
}

std::string wideTileCode(int column, int row) {
    return paddedCode(column, row, 3);
}

namespace {

// One tile is 64 x 64 pixels of the landscape's map image.
constexpr int kTilePixels = 64;

// A tile file that is there but whose content cannot be whole.
struct Damaged {
    std::string shown; // as the report names it: "AA3\\Textures\\t0304.dds"
    int64_t size = 0;
    int64_t expected = 0;        // 0: the header cannot be read
    std::string refusedFor = {}; // set: what the simulator refuses in it, in the report's language
    bool unreadable = false;     // the file could not be read
};

// A tile's file in its set's folder, as the listing gave it.
struct TileFile {
    std::string name; // "h000001.tr3"
    int64_t size = 0;
    int column = 0, row = 0;
};

// The files of one set (textures, forest maps or height maps) present on the grid.
struct SetWalk {
    int64_t present = 0; // found, damaged or not
    int64_t empty = 0;
    std::vector<TileFile> files;      // each found, for the content checks
    std::vector<std::string> details; // the per-file lines of level Maximum
    // where asked for: every tile's state and name, at column x rows + row
    std::vector<std::pair<TileState, std::string>> tiles;
};

// Textures whose DDS header does not hold, or that are shorter than it says.
std::vector<Damaged> damagedTextures(Host& host, const std::string& folder, const std::string& shown,
                                     const SetWalk& walk) {
    std::vector<Damaged> damaged;
    for (const auto& [name, size, column, row] : walk.files) {
        const auto start = host.readStart(folder + "\\" + name, kDdsHeaderBytes);
        const auto implied = start ? ddsImpliedSize(*start) : std::nullopt;
        if (!implied)
            damaged.push_back({shown + name, size, 0});
        else if (static_cast<uint64_t>(size) < *implied)
            damaged.push_back({shown + name, size, static_cast<int64_t>(*implied)});
    }
    return damaged;
}

using T = LandscapeText;

// Why Condor 3 refuses a texture, as the report says it.
std::string refusalWords(const TextureRefusal& refusal, bool fr) {
    using Why = TextureRefusal::Why;
    switch (refusal.why) {
    case Why::Unreadable:
        return say(T::DdsHeaderUnreadable, fr);
    case Why::Dxt5:
        return say(T::Dxt5Refused, fr);
    case Why::OtherFormat:
        return say(T::NeitherDxt1NorDxt3, fr);
    case Why::NotSquare:
        return say(T::NotSquare, fr);
    case Why::PartialMipChain:
        return say(T::PartialMipChain, fr, refusal.found, refusal.expected);
    case Why::WrongSize:
        return say(T::ExpectedSize, fr, refusal.expected);
    }
    return {};
}

// Textures Condor 3 would not take, each with why.
std::vector<Damaged> refusedTextures(Host& host, const std::string& folder, const std::string& shown,
                                     const SetWalk& walk, bool fr) {
    std::vector<Damaged> refused;
    for (const auto& [name, size, column, row] : walk.files) {
        const auto start = host.readStart(folder + "\\" + name, kDdsHeaderBytes);
        const auto refusal =
            condor3TextureRefusal(start ? *start : std::string(), static_cast<uint64_t>(size));
        if (refusal) refused.push_back({shown + name, size, 0, refusalWords(*refusal, fr)});
    }
    return refused;
}

// Within one landscape every forest map has one size, and every height map one size: each
// covers one tile at one resolution. A file whose size is not the one most of its set has (more
// than half of it) is cut short or padded. Without such a size nothing is said.
std::vector<Damaged> oddSizes(const std::string& shown, const SetWalk& walk) {
    std::unordered_map<int64_t, int64_t> bySize;
    for (const TileFile& file : walk.files)
        ++bySize[file.size];
    auto most = std::max_element(bySize.begin(), bySize.end(),
                                 [](const auto& a, const auto& b) { return a.second < b.second; });
    std::vector<Damaged> damaged;
    if (most == bySize.end() || most->second * 2 <= static_cast<int64_t>(walk.files.size())) return damaged;
    for (const auto& [name, size, column, row] : walk.files)
        if (size != most->first) damaged.push_back({shown + name, size, most->first});
    return damaged;
}

// The files of a set whose format gives them one size, read whole: those that could not be read
// or are not of that size. `digests` are the files' in the order of walk.files.
std::vector<Damaged> offFormat(const std::string& shown, const SetWalk& walk, const FileDigest* digests,
                               int64_t size) {
    std::vector<Damaged> damaged;
    for (size_t k = 0; k < walk.files.size(); ++k) {
        const TileFile& file = walk.files[k];
        const FileDigest& digest = digests[k];
        if (!digest.read)
            damaged.push_back({shown + file.name, file.size, size, {}, true});
        else if (static_cast<int64_t>(digest.length) != size)
            damaged.push_back({shown + file.name, static_cast<int64_t>(digest.length), size});
    }
    return damaged;
}

// One line per damaged file, then one for the set.
void reportDamaged(const Session& session, Report& report, const std::vector<Damaged>& damaged,
                   const std::string& set) {
    if (damaged.empty()) return;
    const bool fr = session.french();
    for (const Damaged& d : damaged) {
        if (d.unreadable)
            report.appendLine(say(T::FileUnreadableOfSize, fr, d.shown, d.size));
        else if (!d.refusedFor.empty())
            report.appendLine(say(T::FileRefused, fr, d.shown, d.refusedFor, d.size));
        else if (d.expected == 0)
            report.appendLine(say(T::FileHeaderDamaged, fr, d.shown, d.size));
        else
            report.appendLine(say(T::FileDamaged, fr, d.shown, d.size, d.expected));
    }
    report.appendLine(
        say(damaged.size() > 1 ? T::SetDamagedFiles : T::SetDamagedFile, fr, set, damaged.size()));
}

} // namespace

namespace {

// The grid of one landscape and what its sets are checked against.
struct Grid {
    const Session& session;
    Report& report;
    LandscapeFolders& folders;
    std::string dir;  // the landscape's folder
    std::string name; // the landscape's
    int columns = 0, rows = 0;
    VerificationFindings* findings = nullptr;
    int64_t total() const { return static_cast<int64_t>(columns) * rows; }
    const LandscapeLoader* loader() const { return session.profile().loader; }

    // A set's shortfall in a few words, for a caller that sums the verification up: "Textures:
    // 3 of 120 missing", "ForestMaps: 1 damaged".
    void fault(const std::string& set, const SetWalk& walk, int64_t missing, size_t damaged) const {
        if (!findings) return;
        const bool fr = session.french();
        if (missing > 0) {
            const bool many = missing > 1;
            const T words = walk.empty ? (many ? T::SetMissingOrEmptyMany : T::SetMissingOrEmpty)
                                       : (many ? T::SetMissingMany : T::SetMissing);
            findings->fault(say(words, fr, set, missing, total()));
        }
        if (damaged > 0)
            findings->fault(say(damaged > 1 ? T::SetDamagedMany : T::SetDamaged, fr, set, damaged));
    }

    // Visits every tile of one set in order (columns outer), keeps the per-file lines of level
    // Maximum and returns the files present; with `perTile`, every tile's state too.
    SetWalk walk(const TileFolder& files, const std::string& folder, const std::string& prefix,
                 const std::string& extension, bool missingCovered, bool perTile = false) const {
        const bool fr = session.french();
        const bool detailed = session.DetailLevel == 3;
        const bool wide = session.profile().threeDigitTiles;
        const std::string shown = name + "\\" + folder + "\\" + prefix;
        SetWalk result;
        if (perTile) result.tiles.resize(static_cast<size_t>(total()));
        for (int c = 0; c < columns; ++c)
            for (int r = 0; r < rows; ++r) {
                // the three-digit name first where the simulator looks for it first
                std::string code = wide ? wideTileCode(c, r) : tileCode(c, r);
                TileFolder::Answer answer = files.find(prefix + code + extension);
                if (wide && answer.state == TileState::Missing) {
                    const TileFolder::Answer narrow = files.find(prefix + tileCode(c, r) + extension);
                    if (narrow.state != TileState::Missing) {
                        answer = narrow;
                        code = tileCode(c, r);
                    }
                }
                if (perTile)
                    result.tiles[static_cast<size_t>(c) * rows + r] = {answer.state,
                                                                       prefix + code + extension};
                switch (answer.state) {
                case TileState::Found:
                    ++result.present;
                    if (session.CheckContents)
                        result.files.push_back({prefix + code + extension, answer.size, c, r});
                    break;
                case TileState::Empty:
                    ++result.empty;
                    if (detailed)
                        result.details.push_back(say(T::TileFileEmpty, fr, shown + code + extension));
                    break;
                case TileState::Missing:
                    if (detailed && !missingCovered)
                        result.details.push_back(say(T::TileFileMissing, fr, shown + code + extension));
                    break;
                }
            }
        return result;
    }

    void details(const SetWalk& walk) const {
        for (const std::string& line : walk.details)
            report.appendLine(line);
    }

    void textures() const {
        const bool fr = session.french();
        const std::string folder = dir + "\\Textures";
        if (!folders.top().directoryExists("Textures")) {
            report.appendLine(say(T::FolderMissingUnder, fr, "Textures", dir));
            if (findings) findings->fault(say(T::FolderMissingInFewWords, fr, "Textures"));
            return;
        }
        const FolderListing& listing = folders.listing("Textures");
        const bool fallback = listing.fileExists("empty.dds");
        const SetWalk walk = this->walk(TileFolder(listing), "Textures", "t", ".dds", fallback);
        details(walk);
        const bool refusing = session.profile().threeDigitTiles; // Condor 3's rules for its textures
        const std::vector<Damaged> damaged =
            !session.CheckContents ? std::vector<Damaged>{}
            : refusing ? refusedTextures(folders.host(), listing.folder(), name + "\\Textures\\", walk, fr)
                       : damagedTextures(folders.host(), listing.folder(), name + "\\Textures\\", walk);
        // a damaged texture is no texture: empty.dds does not stand in for it
        const int64_t found = walk.present - static_cast<int64_t>(damaged.size());
        const int64_t missing = total() - walk.present;
        std::string sign, suffix;
        if (found == total()) {
            sign = "+";
            suffix = " : OK";
        } else if (fallback && missing > 0) {
            sign = damaged.empty() ? "*" : "-";
            // Condor 3's words are this program's own: one texture is one
            const bool one = refusing && missing == 1;
            suffix = say(one ? T::EmptyDdsForMissingTexture : T::EmptyDdsForMissingTextures, fr, missing);
        } else if (fallback) {
            sign = "-";
            suffix = "  ==> KO";
        } else {
            sign = "-";
            suffix = say(T::KoWithoutEmptyDds, fr);
        }
        report.appendLine(say(T::TexturesFound, fr, sign, found, total(), suffix));
        // what empty.dds stands in for is no fault
        if (sign == "-") fault("Textures", walk, fallback ? 0 : missing, damaged.size());
        reportDamaged(session, report, damaged, "Textures");
        // Condor 3 needs it, whether a texture is missing or not
        if (refusing && !fallback) {
            report.appendLine(say(T::EmptyDdsNeeded, fr));
            if (findings) findings->fault(say(T::FileAbsent, fr, "empty.dds"));
        }
        const int64_t excess = listing.fileCount() - walk.present - 1;
        if (excess > 0) report.appendLine(say(T::TexturesInExcess, fr, excess, folder));
    }

    // Forest maps or height maps: the count against the grid, then what is damaged (of a size
    // other than most of the set's, or than the format's where it gives one: `damaged`).
    void mapsLine(const std::string& set, const SetWalk& walk, const std::vector<Damaged>& damaged,
                  bool optional) const {
        details(walk);
        const int64_t found = walk.present - static_cast<int64_t>(damaged.size());
        const bool ok = found == total();
        // a tile the simulator goes without is no fault, a damaged one is
        const bool spared = !ok && optional && damaged.empty();
        const std::string sign = ok ? "+" : spared ? "*" : "-";
        const bool fr = session.french();
        const std::string suffix = ok ? " : OK" : spared ? say(T::OptionalForTheSimulator, fr) : "  ==> KO";
        report.appendLine(say(T::SetFound, fr, sign, set, found, total(), suffix));
        if (!ok && !spared) fault(set, walk, optional ? 0 : total() - walk.present, damaged.size());
        reportDamaged(session, report, damaged, set);
    }

    void maps(const std::string& set, const std::string& prefix, const std::string& extension) const {
        const SetWalk walk = this->walk(TileFolder(folders.listing(set)), set, prefix, extension, false);
        mapsLine(set, walk,
                 session.CheckContents ? oddSizes(name + "\\" + set + "\\", walk) : std::vector<Damaged>{},
                 false);
    }

    // The forest and height maps of a generation whose loader is known: forest maps optional,
    // the 22.5 m height maps taken instead of the .tr3 where present, and with content checks each
    // file read once, for the size its format gives it and for the hashes (`reads`).
    void loaderMaps(TileReads* reads) const {
        const LandscapeLoader& known = *loader();
        const bool fr = session.french();
        const bool forests = folders.top().directoryExists("ForestMaps");
        const bool heights = folders.top().directoryExists("HeightMaps");
        const bool fine = heights && folders.listing("HeightMaps").directoryExists("22.5m");
        const bool reading = session.CheckContents && known.tileSizes.heightMap > 0;
        const bool perTile = reading && known.silentHashes && reads;
        SetWalk forest, height, fineHeight;
        if (forests)
            forest =
                walk(TileFolder(folders.listing("ForestMaps")), "ForestMaps", "", ".for", false, perTile);
        if (heights)
            height =
                walk(TileFolder(folders.listing("HeightMaps")), "HeightMaps", "h", ".tr3", false, perTile);
        if (fine)
            fineHeight = walk(TileFolder(folders.listing("HeightMaps\\22.5m")), "HeightMaps\\22.5m", "h",
                              ".tr3f", true, perTile);
        // every file read once, in one pass, the disk kept busy from one to the next
        std::vector<std::string> paths;
        for (const auto& [set, folder] :
             {std::pair{&forest, std::string("ForestMaps")}, std::pair{&height, std::string("HeightMaps")},
              std::pair{&fineHeight, std::string("HeightMaps\\22.5m")}})
            for (const TileFile& file : set->files)
                paths.push_back(dir + "\\" + folder + "\\" + file.name);
        const std::vector<FileDigest> digests =
            reading ? folders.host().digestFiles(paths, Host::Digest::ByteSum) : std::vector<FileDigest>{};
        const FileDigest* forestDigests = digests.data();
        const FileDigest* heightDigests = forestDigests + forest.files.size();
        const FileDigest* fineDigests = heightDigests + height.files.size();

        if (forests)
            mapsLine(
                "ForestMaps", forest,
                reading ? offFormat(name + "\\ForestMaps\\", forest, forestDigests, known.tileSizes.forestMap)
                        : std::vector<Damaged>{},
                known.forestMapsOptional);
        else if (known.forestMapsOptional)
            report.appendLine(say(T::ForestMapsOptional, fr));
        if (heights) {
            std::vector<Damaged> damaged;
            if (reading) {
                damaged =
                    offFormat(name + "\\HeightMaps\\", height, heightDigests, known.tileSizes.heightMap);
                for (Damaged& d : offFormat(name + "\\HeightMaps\\22.5m\\", fineHeight, fineDigests,
                                            known.tileSizes.fineHeightMap))
                    damaged.push_back(std::move(d));
            }
            mapsLine("HeightMaps", height, damaged, false);
        } else {
            report.appendLine(say(T::FolderMissingUnder, fr, "HeightMaps", dir));
            if (findings) findings->fault(say(T::FolderMissingInFewWords, fr, "HeightMaps"));
        }
        if (fineHeight.present > 0)
            report.appendLine(say(fineHeight.present == 1 ? T::FineHeightTile : T::FineHeightTiles, fr,
                                  fineHeight.present));
        if (!perTile) return;
        // what the simulator hashes of each tile
        reads->columns = columns;
        reads->rows = rows;
        reads->heights.assign(static_cast<size_t>(total()), {});
        reads->forests.assign(static_cast<size_t>(total()), {});
        auto take = [&](std::vector<TileReads::Tile>& into, const SetWalk& set, const FileDigest* read,
                        const std::string& folder) {
            // a missing tile is named as the first set that looked for it names it
            for (size_t t = 0; t < set.tiles.size(); ++t)
                if (set.tiles[t].first != TileState::Missing || into[t].shown.empty())
                    into[t] = {set.tiles[t].first, folder + "\\" + set.tiles[t].second, {}};
            for (size_t k = 0; k < set.files.size(); ++k) {
                const TileFile& file = set.files[k];
                into[static_cast<size_t>(file.column) * rows + file.row].digest = read[k];
            }
        };
        take(reads->forests, forest, forestDigests, "ForestMaps");
        take(reads->heights, height, heightDigests, "HeightMaps");
        take(reads->heights, fineHeight, fineDigests, "HeightMaps\\22.5m"); // where present, over the .tr3
        // the tiles of a folder that is not there, by the first name the simulator looks for
        for (int c = 0; c < columns; ++c)
            for (int r = 0; r < rows; ++r) {
                const size_t t = static_cast<size_t>(c) * rows + r;
                const std::string code =
                    session.profile().threeDigitTiles ? wideTileCode(c, r) : tileCode(c, r);
                if (reads->forests[t].shown.empty()) reads->forests[t].shown = "ForestMaps\\" + code + ".for";
                if (reads->heights[t].shown.empty())
                    reads->heights[t].shown = "HeightMaps\\h" + code + ".tr3";
            }
    }
};

} // namespace

void checkTiles(Host& host, const Session& session, Report& report, const std::string& base,
                const std::string& name) {
    LandscapeFolders folders(host, base + "\\Landscapes\\" + name);
    checkTiles(folders, session, report, name);
}

void checkTiles(LandscapeFolders& folders, const Session& session, Report& report, const std::string& name,
                VerificationFindings* findings, TileReads* reads) {
    const bool fr = session.french();
    const std::string& dir = folders.dir();
    auto size = folders.host().bmpSize(dir + "\\" + name + ".bmp");
    if (!size) {
        // A damaged header must not size the grid (it could ask for billions of tiles).
        report.appendLine(say(T::ImageUnreadable, fr, name));
        if (findings) findings->fault(say(T::NameUnreadable, fr, name + ".bmp"));
        return;
    }
    const BmpImage image{size->first, size->second};
    const int32_t width = Flargeur(image), height = FHauteur(image);
    if (session.DetailLevel >= 2) report.appendLine(say(T::ImageSize, fr, name, height, width));
    const Grid grid{session, report, folders, dir, name, width / kTilePixels, height / kTilePixels, findings};
    grid.textures();
    if (grid.loader()) {
        grid.loaderMaps(reads);
        return;
    }
    // Forest maps, then height maps; without forest maps the checks end here.
    if (!folders.top().directoryExists("ForestMaps")) return;
    grid.maps("ForestMaps", "", ".for");
    if (folders.top().directoryExists("HeightMaps"))
        grid.maps("HeightMaps", "h", ".tr3");
    else {
        report.appendLine(say(T::FolderMissingUnder, fr, "HeightMaps", dir));
        if (findings) findings->fault(say(T::FolderMissingInFewWords, fr, "HeightMaps"));
    }
}

} // namespace voltisk
