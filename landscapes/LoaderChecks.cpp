#include "landscapes/LoaderChecks.h"
#include "host/Host.h"

#include "host/text/Text.h"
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

// The lines of one section: "+" from the standard level, "-" and "*" at every level, and the
// faults for a caller that sums the verification up.
struct Lines {
    const Session& session;
    Report& report;
    VerificationFindings* findings;
    bool fr = session.french();
    bool faulty = false;
    bool refused = false;

    void good(const std::string& f, const std::string& e) const {
        if (session.DetailLevel >= 2) report.appendLine("   + " + (fr ? f : e));
    }
    void neutral(const std::string& f, const std::string& e) const {
        report.appendLine("   * " + (fr ? f : e));
    }
    // a fault, in a line and in a few words; `refusal`: the simulator does not load the landscape
    void bad(const std::string& f, const std::string& e, const std::string& fewFr, const std::string& fewEn,
             bool refusal = false) {
        report.appendLine("   - " + (fr ? f : e));
        faulty = true;
        refused = refused || refusal;
        if (!findings) return;
        if (refusal)
            findings->refusal(fr ? fewFr : fewEn);
        else
            findings->fault(fr ? fewFr : fewEn);
    }
};

// How the simulator is said to refuse a landscape: in its own words, as read from its program
// (dlpgithub/condor3-mod, docs/TERRAIN_FORMAT.md, sections 4.1, 4.6 and 4.9).
std::string refusedWith(bool fr, const std::string& words) {
    return fr ? " : le simulateur refuse la scène au chargement avec \"" + words + "\" (lu dans le programme)"
              : ": the simulator refuses the landscape at load with \"" + words +
                    "\" (read from the program)";
}

// The airspace's hash: <L>.aha holds the hash of the bytes of <L>.air (0 for an empty one).
void airspaceHash(LandscapeFolders& folders, Lines& lines, const std::string& name) {
    const bool fr = lines.fr;
    const FolderListing& top = folders.top();
    const std::string air = name + ".air", aha = name + ".aha";
    const std::string refusal =
        refusedWith(fr, name + ": modified airspace file detected or airspace hash file (.aha) missing!");
    if (!top.fileExists(aha)) {
        lines.bad(aha + " absent" + refusal, aha + " missing" + refusal, aha + " absent", aha + " missing",
                  true);
        return;
    }
    if (!top.fileExists(air)) {
        lines.neutral(aha + " non comparé : " + air + " absent", aha + " not compared: " + air + " missing");
        return;
    }
    Host& host = folders.host();
    // one line, a number: its first bytes say all there is to say
    const Expected<std::string> start = host.readStart(folders.dir() + "\\" + aha, 64);
    if (!start) {
        lines.bad("Fichier " + aha + " illisible" + refusal, "File " + aha + " unreadable" + refusal,
                  aha + " illisible", aha + " unreadable", true);
        return;
    }
    const std::optional<int64_t> stored = parseHashValue(start->substr(0, start->find_first_of("\r\n")));
    const FileDigest read = host.digestFiles({folders.dir() + "\\" + air}, Host::Digest::ByteSum).front();
    if (!read.read) {
        lines.neutral(aha + " non comparé : " + air + " illisible",
                      aha + " not compared: " + air + " unreadable");
        return;
    }
    const uint32_t hash = terrainHash(read.byteSum, read.length, 0);
    const std::string computed = std::to_string(hash);
    if (stored && hashAccepted(*stored, hash)) {
        lines.good(aha + " contient l'empreinte de " + air, aha + " holds the hash of " + air);
        return;
    }
    const std::string holds = stored ? std::to_string(*stored) : std::string();
    lines.bad((stored ? aha + " contient " + holds : aha + " ne contient aucune empreinte") +
                  ", l'empreinte de " + air + " est " + computed + refusal,
              (stored ? aha + " holds " + holds : aha + " holds no hash") + ", the hash of " + air + " is " +
                  computed + refusal,
              aha + " ne correspond pas à " + air, aha + " does not match " + air, true);
}

// The terrain's header: its length, its calibration, and the map image and thermal map of its
// grid's size.
void terrainHeader(LandscapeFolders& folders, Lines& lines, const std::string& name) {
    const FolderListing& top = folders.top();
    const std::string trn = name + ".trn";
    if (!top.fileExists(trn)) return; // said with the base files
    Host& host = folders.host();
    const std::string dir = folders.dir();
    const Expected<std::string> start = host.readStart(dir + "\\" + trn, kTrnHeaderBytes);
    if (!start) {
        lines.bad("Fichier " + trn + " illisible", "File " + trn + " unreadable", trn + " illisible",
                  trn + " unreadable");
        return;
    }
    const std::optional<TrnHeader> header = parseTrnHeader(*start);
    const std::string headerBytes = std::to_string(kTrnHeaderBytes);
    if (!header) {
        const std::string got = std::to_string(start->size());
        lines.bad("Fichier " + trn + " trop court pour son en-tête : " + got + " octets sur " + headerBytes,
                  "File " + trn + " too short for its header: " + got + " of " + headerBytes + " bytes",
                  trn + " tronqué", trn + " cut short");
        return;
    }
    const std::string w = std::to_string(header->width), h = std::to_string(header->height);
    const int64_t size = host.fileSize(dir + "\\" + trn);
    if (size >= 0 && static_cast<uint64_t>(size) < trnFileSize(*header)) {
        const std::string need = std::to_string(trnFileSize(*header));
        lines.bad("Fichier " + trn + " tronqué : " + std::to_string(size) + " octets, les " + w + " x " + h +
                      " hauteurs de son en-tête en demandent " + need,
                  "File " + trn + " cut short: " + std::to_string(size) + " bytes, its header's " + w +
                      " x " + h + " heights need " + need,
                  trn + " tronqué", trn + " cut short");
    }
    const bool fr = lines.fr;
    const std::string cells = metres(header->dx, fr) + " x " + metres(header->dy, fr) + " m";
    if (trnCalibrated(*header))
        lines.good(trn + " calibré : mailles de " + cells, trn + " calibrated: cells of " + cells);
    else
        lines.bad(trn + " calibré à " + cells + ", hors de 80 à 100 m" +
                      refusedWith(true, "Landscape not correctly calibrated."),
                  trn + " calibrated at " + cells + ", outside 80 to 100 m" +
                      refusedWith(false, "Landscape not correctly calibrated."),
                  trn + " mal calibré", trn + " not calibrated", true);

    const std::string bmp = name + ".bmp";
    if (const auto image = host.bmpSize(dir + "\\" + bmp)) { // an unreadable one is said with the tiles
        const std::string iw = std::to_string(image->first), ih = std::to_string(image->second);
        if (static_cast<uint32_t>(image->first) == header->width &&
            static_cast<uint32_t>(image->second) == header->height)
            lines.good(bmp + " à la taille de " + trn + " : " + w + " x " + h,
                       bmp + " of the size of " + trn + ": " + w + " x " + h);
        else
            lines.bad(bmp + " de " + iw + " x " + ih + " pixels, " + trn + " de " + w + " x " + h +
                          " mailles" +
                          refusedWith(true, "Map bitmap dimensions differ from TRN header dimensions!"),
                      bmp + " of " + iw + " x " + ih + " pixels, " + trn + " of " + w + " x " + h + " cells" +
                          refusedWith(false, "Map bitmap dimensions differ from TRN header dimensions!"),
                      bmp + " d'une autre taille que " + trn, bmp + " not of the size of " + trn, true);
    }

    // the thermal map: three bytes a cell of the terrain's grid (docs/TERRAIN_FORMAT.md, section
    // 4.5, checked on Slovenia3); what the simulator does with another size is not known
    const std::string tm3 = name + ".tm3";
    if (!top.fileExists(tm3)) return; // said with the base files
    const int64_t thermal = host.fileSize(dir + "\\" + tm3);
    if (thermal < 0) return; // gone since the listing
    const uint64_t need = uint64_t{header->width} * header->height * 3;
    if (static_cast<uint64_t>(thermal) == need)
        lines.good(tm3 + " à la taille de " + trn + " : 3 octets par maille",
                   tm3 + " of the size of " + trn + ": 3 bytes a cell");
    else
        lines.bad("Fichier " + tm3 + " de " + std::to_string(thermal) + " octets, les " + w + " x " + h +
                      " mailles de " + trn + " en demandent " + std::to_string(need) + " (3 par maille)",
                  "File " + tm3 + " of " + std::to_string(thermal) + " bytes, the " + w + " x " + h +
                      " cells of " + trn + " need " + std::to_string(need) + " (3 a cell)",
                  tm3 + " d'une autre taille que " + trn + " ne le demande",
                  tm3 + " not of the size " + trn + " asks");
}

} // namespace

void checkLoadRefusals(LandscapeFolders& folders, const Session& session, Report& report,
                       const std::string& name, bool filesMissing, VerificationFindings* findings) {
    Lines lines{session, report, findings};
    report.appendLine(session.pick("* Vérification de ce que le simulateur contrôle au chargement",
                                   "* Checking what the simulator checks when loading"));
    airspaceHash(folders, lines, name);
    terrainHeader(folders, lines, name);
    if (lines.refused)
        report.appendLine(
            session.pick("   - Le simulateur refuse cette scène au chargement (lu dans son programme)",
                         "   - The simulator refuses this landscape at load (read from its program)"));
    else if (filesMissing)
        report.appendLine(session.pick(
            "   - Le simulateur ne charge pas cette scène : des fichiers de base qu'il lit sont absents",
            "   - The simulator does not load this landscape: base files it reads are missing"));
    else if (lines.faulty)
        report.appendLine(session.pick("   - Défauts dans les fichiers que le simulateur charge",
                                       "   - Faults in the files the simulator loads"));
    else
        report.appendLine(session.pick("   + Rien de ce que le simulateur refuse au chargement",
                                       "   + Nothing the simulator refuses at load"));
}

namespace {

// What a wrong hash does, and the way out (docs/TERRAIN_FORMAT.md, sections 4.7, 7.2 and 9.2, read
// from the program; intercipere/Condor3-Brandenburg, NEUKARTE.md, "Was wir über Condor 3 wissen" 3,
// seen in flight by a landscape maker, who exports the hashes again after every change).
std::string whatAWrongHashDoes(bool fr) {
    return fr ? " : le simulateur charge la scène sans rien dire, et en vol le manche saute (lu dans le "
                "programme, et vu en vol par un créateur de scènes) ; pour en sortir : exporter à nouveau "
                "les empreintes de la scène dans l'éditeur de scènes, ou réinstaller la scène"
              : ": the simulator loads the landscape without a word, and in flight the control stick jumps "
                "(read from the program, and seen in flight by a landscape maker); the way out: export the "
                "landscape's hashes again in the landscape editor, or install the landscape again";
}

// The words for one list's tiles: a line's first words, one tile, several.
struct TileKind {
    std::string lineFr, oneFr, manyFr; // "Tuile de relief", "tuile de relief", "tuiles de relief"
    std::string lineEn, oneEn, manyEn; // "Height tile", "height tile", "height tiles"
};
const TileKind kHeightTiles{"Tuile de relief", "tuile de relief", "tuiles de relief",
                            "Height tile",     "height tile",     "height tiles"};
const TileKind kForestTiles{"Tuile de forêt", "tuile de forêt", "tuiles de forêt",
                            "Forest tile",    "forest tile",    "forest tiles"};
const TileKind kAutogenTiles{"Tuile d'autogen", "tuile d'autogen", "tuiles d'autogen",
                             "Autogen tile",    "autogen tile",    "autogen tiles"};

// The hash list `file` against the tiles read.
struct HashCheck {
    Lines& lines;
    const std::string& file; // "Slovenia3.tha"
    TileKind kind;
    size_t checked = 0, wrong = 0, unread = 0;

    void tileFault(const HashLine& line, const std::string& f, const std::string& e) {
        ++wrong;
        const std::string key = tileKey(line.column, line.row);
        lines.report.appendLine(
            "   - " + (lines.fr ? kind.lineFr + " " + key + " : " + f : kind.lineEn + " " + key + ": " + e));
    }

    // The outcome, the lines not read and the tiles no line covers.
    void outcome(size_t uncovered) {
        const bool fr = lines.fr;
        const std::string n = std::to_string(checked);
        if (wrong == 0) {
            lines.report.appendLine(fr ? "   + " + n + " " + (checked == 1 ? kind.oneFr : kind.manyFr) +
                                             (checked == 1 ? " conforme à " : " conformes à ") + file
                                       : "   + " + n + " " + (checked == 1 ? kind.oneEn : kind.manyEn) +
                                             (checked == 1 ? " matches " : " match ") + file);
        } else {
            const std::string w = std::to_string(wrong);
            lines.report.appendLine(
                fr ? "   - " + w + " " + (wrong > 1 ? kind.manyFr : kind.oneFr) + " sur " + n +
                         (wrong > 1 ? " non conformes à " : " non conforme à ") + file +
                         whatAWrongHashDoes(true)
                   : "   - " + w + " of " + n + " " + kind.manyEn + " " + (wrong > 1 ? "do" : "does") +
                         " not match " + file + whatAWrongHashDoes(false));
            lines.faulty = true;
            if (lines.findings)
                lines.findings->fault(
                    fr ? file + " : " + w + (wrong > 1 ? " tuiles non conformes" : " tuile non conforme")
                       : file + ": " + w + (wrong > 1 ? " tiles do not match" : " tile does not match"));
        }
        if (unread > 0) {
            const std::string u = std::to_string(unread);
            lines.neutral(
                unread > 1 ? u + " lignes de " + file +
                                 " non lues : elles ne nomment pas une tuile de la carte avec une valeur"
                           : "1 ligne de " + file +
                                 " non lue : elle ne nomme pas une tuile de la carte avec une valeur",
                unread > 1 ? u + " lines of " + file + " not read: they name no tile of the map with a value"
                           : "1 line of " + file + " not read: it names no tile of the map with a value");
        }
        if (uncovered > 0) {
            const std::string u = std::to_string(uncovered);
            lines.neutral(u + " " + (uncovered > 1 ? kind.manyFr : kind.oneFr) + " sans ligne dans " + file +
                              " : ce que le simulateur en fait n'est pas connu",
                          u + " " + (uncovered > 1 ? kind.manyEn : kind.oneEn) + " without a line in " +
                              file + ": what the simulator does with " + (uncovered > 1 ? "them" : "it") +
                              " is not known");
        }
    }
};

// The text of a hash list; nullopt, said, when it cannot be had.
std::optional<std::string> listText(LandscapeFolders& folders, Lines& lines, const std::string& file,
                                    const TileKind& kind) {
    if (!folders.top().fileExists(file)) {
        lines.neutral(file + " absent : " + kind.manyFr + " non contrôlées",
                      file + " missing: " + kind.manyEn + " not checked");
        return std::nullopt;
    }
    Expected<std::string> text = folders.host().readFile(folders.dir() + "\\" + file);
    if (text) return std::move(text).orThrow();
    if (text.failure().kind == HostFailure::Kind::TooLarge) {
        const std::string mib = std::to_string(text.failure().limit >> 20);
        lines.neutral(file + " de plus de " + mib + " Mio, non lu : " + kind.manyFr + " non contrôlées",
                      file + " larger than " + mib + " MiB, not read: " + kind.manyEn + " not checked");
    } else {
        lines.neutral(file + " illisible : " + kind.manyFr + " non contrôlées",
                      file + " unreadable: " + kind.manyEn + " not checked");
    }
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
            check.tileFault(line, file + " donne son empreinte, " + shown + " absent",
                            file + " gives its hash, " + shown + " missing");
            continue;
        case TileState::Empty:
            check.tileFault(line, file + " donne son empreinte, " + shown + " vide",
                            file + " gives its hash, " + shown + " empty");
            continue;
        case TileState::Found:
            break;
        }
        if (!tile.digest.read) {
            check.tileFault(line, shown + " illisible", shown + " unreadable");
            continue;
        }
        const uint32_t hash =
            terrainHash(tile.digest.byteSum, tile.digest.length,
                        static_cast<uint32_t>(reads.rows) * static_cast<uint32_t>(line.column) + line.row);
        if (hashAccepted(*stored, hash)) continue;
        const std::string h = std::to_string(hash), v = std::to_string(*stored);
        check.tileFault(line, "l'empreinte de " + shown + " est " + h + ", " + file + " dit " + v,
                        shown + " hashes to " + h + ", " + file + " says " + v);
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
        if (top.directoryExists("Autogen"))
            lines.neutral("Pas de " + file +
                              " : le simulateur ne charge aucun autogen (lu dans le programme)",
                          "No " + file + ": the simulator loads no autogen (read from the program)");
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
            check.tileFault(*n.line, file + " donne son MD5, " + n.shown + " absent",
                            file + " gives its MD5, " + n.shown + " missing");
            continue;
        }
        const FileDigest& digest = digests[next++];
        if (!digest.read) {
            check.tileFault(*n.line, n.shown + " illisible", n.shown + " unreadable");
        } else if (!equalsNoCase(digest.hex, n.line->value)) {
            check.tileFault(*n.line,
                            "le MD5 de " + n.shown + " est " + digest.hex + ", " + file + " dit " +
                                n.line->value,
                            n.shown + " has the MD5 " + digest.hex + ", " + file + " says " + n.line->value);
        }
    }
    check.outcome(0);
}

} // namespace

void checkSilentHashes(LandscapeFolders& folders, const Session& session, Report& report,
                       const std::string& name, const TileReads& reads, VerificationFindings* findings) {
    Lines lines{session, report, findings};
    report.appendLine(session.pick("* Vérification des empreintes que le simulateur contrôle sans rien dire",
                                   "* Checking the hashes the simulator checks in silence"));
    if (reads.columns == 0 || reads.rows == 0) {
        lines.neutral("Empreintes non contrôlées : la grille des tuiles n'est pas connue",
                      "Hashes not checked: the grid of tiles is not known");
        return;
    }
    tileHashes(folders, lines, name + ".tha", kHeightTiles, reads.heights, reads);
    tileHashes(folders, lines, name + ".fha", kForestTiles, reads.forests, reads);
    autogenHashes(folders, lines, name, reads, session.profile().threeDigitTiles);
}

} // namespace voltisk
