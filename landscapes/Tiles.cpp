#include "landscapes/Verification.h"

#include "host/common/Text.h"
#include "inventory/Measurement.h"

#include <unordered_map>

namespace voltisk {

std::string tileCode(int column, int row) {
    auto part = [](int v) { return (v < 10 ? "0" : "") + std::to_string(v); };
    return part(column) + part(row);
}

namespace {

enum class TileState { Found, Empty, Missing };

// The files of one tile folder, read once for the checks of one verification: a tile is looked
// up here instead of being asked of the file system (two queries per tile otherwise, ten
// thousand tiles a set). Names are matched as the file system matches them: the exact
// spelling first, then without case.
class TileFolder {
  public:
    TileFolder(Host& host, const std::string& folder) {
        host.enumerate(
            folder + "\\*", attr::AllSpecialKinds & ~attr::Directory,
            [&](const DirEntry& e) {
                if (e.isDirectory()) return;
                m_exact.emplace(e.name, e.size);
                m_folded.emplace(foldCase(e.name), e.size);
            },
            Host::Detail::SizesOfFiles);
    }
    TileState state(const std::string& name) const {
        const int64_t* size = lookUp(m_exact, name);
        if (!size) size = lookUp(m_folded, foldCase(name));
        if (!size) return TileState::Missing;
        return *size > 0 ? TileState::Found : TileState::Empty;
    }

  private:
    using Sizes = std::unordered_map<std::string, int64_t>;
    static const int64_t* lookUp(const Sizes& sizes, const std::string& name) {
        auto it = sizes.find(name);
        return it == sizes.end() ? nullptr : &it->second;
    }
    Sizes m_exact, m_folded;
};

} // namespace

void checkTiles(Host& host, const Session& session, Report& report, const std::string& base,
                const std::string& name) {
    const bool fr = session.french();
    const int level = session.DetailLevel;
    const std::string dir = base + "\\Landscapes\\" + name;
    const std::string bmp = dir + "\\" + name + ".bmp";

    auto size = host.bmpSize(bmp);
    if (!size) {
        // A damaged header must not size the grid (it could ask for billions of tiles).
        report.appendLine(
            fr ? "   - Fichier " + name + ".bmp illisible : taille de l'image inconnue, tuiles non vérifiées"
               : "   - File " + name + ".bmp unreadable : image size unknown, tiles not checked");
        return;
    }
    const BmpImage image{size->first, size->second};
    const int32_t width = Flargeur(image), height = FHauteur(image);
    if (level >= 2)
        report.appendLine(session.pick("* Taille de ", "* Size of ") + name +
                          ".bmp : " + std::to_string(height) + "x" + std::to_string(width));
    const int columns = width / 64, rows = height / 64;
    const int64_t total = static_cast<int64_t>(columns) * rows;
    const bool fallback = host.fileExists(dir + "\\Textures\\empty.dds");

    // Visits every tile in order (columns outer), writes the per-file lines and returns the found count.
    auto countSet = [&](const std::string& folder, const std::string& prefix, const std::string& extension,
                        bool missingCovered) {
        int64_t found = 0;
        const TileFolder files(host, dir + "\\" + folder);
        const std::string shown = name + "\\" + folder + "\\" + prefix;
        for (int c = 0; c < columns; ++c)
            for (int r = 0; r < rows; ++r) {
                const std::string code = tileCode(c, r);
                switch (files.state(prefix + code + extension)) {
                case TileState::Found:
                    ++found;
                    break;
                case TileState::Empty:
                    if (level == 3)
                        report.appendLine(fr ? "   -- Fichier " + shown + code + extension + " vide"
                                             : "   -- File " + shown + code + extension + " empty");
                    break;
                case TileState::Missing:
                    if (level == 3 && !missingCovered)
                        report.appendLine(fr ? "   -- Fichier " + shown + code + extension + " non présent"
                                             : "   -- File " + shown + code + extension + " missing");
                    break;
                }
            }
        return found;
    };
    const std::string of = " / " + std::to_string(total);

    // Textures
    if (host.directoryExists(dir + "\\Textures")) {
        int64_t found = countSet("Textures", "t", ".dds", fallback);
        std::string sign, suffix;
        if (found == total) {
            sign = "+";
            suffix = " : OK";
        } else if (fallback) {
            sign = "*";
            suffix = fr ? "  ==> empty.dds sera utilisé pour " + std::to_string(total - found) +
                              " textures manquantes"
                        : "  ==> empty.dds will be used for " + std::to_string(total - found) +
                              " missing textures";
        } else {
            sign = "-";
            suffix = session.pick("  ==> KO et  \\Textures\\empty.dds non présent",
                                  "  ==> KO and \\Textures\\empty.dds missing");
        }
        report.appendLine("   " + sign + session.pick(" Textures trouvées : ", " Textures found : ") +
                          std::to_string(found) + of + suffix);
        int64_t excess = CountFilesInFolder(host, dir + "\\Textures") - found - 1;
        if (excess > 0)
            report.appendLine("    - " + std::to_string(excess) +
                              session.pick(" Textures en trop sous ", " Textures in excess under ") + dir +
                              "\\Textures");
    } else {
        report.appendLine(fr ? "   - Répertoire Textures absent sous  " + dir
                             : "   - Directory Textures missing under  " + dir);
    }

    // Forest maps, then height maps; without forest maps the checks end here.
    if (!host.directoryExists(dir + "\\ForestMaps")) return;
    auto verdict = [&](int64_t found) {
        return found == total ? std::string(" : OK") : std::string("  ==> KO");
    };
    auto sign = [&](int64_t found) { return found == total ? std::string("+") : std::string("-"); };
    int64_t forests = countSet("ForestMaps", "", ".for", false);
    report.appendLine("   " + sign(forests) +
                      session.pick(" ForestMaps trouvées : ", " ForestMaps found : ") +
                      std::to_string(forests) + of + verdict(forests));
    if (host.directoryExists(dir + "\\HeightMaps")) {
        int64_t heights = countSet("HeightMaps", "h", ".tr3", false);
        report.appendLine("   " + sign(heights) +
                          session.pick(" HeightMaps trouvées : ", " HeightMaps found : ") +
                          std::to_string(heights) + of + verdict(heights));
    } else {
        report.appendLine(fr ? "   - Répertoire HeightMaps absent sous  " + dir
                             : "   - Directory HeightMaps missing under  " + dir);
    }
}

} // namespace voltisk
