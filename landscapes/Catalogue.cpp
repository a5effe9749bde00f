#include "landscapes/Catalogue.h"

#include "host/text/Text.h"
#include "inventory/measure/Measurement.h"
#include "landscapes/Reference.h"
#include "landscapes/TerrainFiles.h"

namespace voltisk {

void RecupInfosScenes(Host& host, Session& session, std::string_view landscapesDir, Interaction* ui,
                      std::map<std::string, int64_t>* wholeSizes) {
    RecupLinksScenes(host, session, landscapesDir);
    const int count = static_cast<int>(session.InfoScenery.size());
    int index = 0;
    for (InfoSceneryEntry& entry : session.InfoScenery) {
        if (ui) ui->progressItem(++index, count, entry.Name);
        const std::string dir = session.InstallDir + "\\Landscapes\\" + entry.Name;
        if (wholeSizes) {
            const TreeSizes sizes = measureBothWays(host, dir);
            entry.Size = sizes.find;
            (*wholeSizes)[dir + "\\"] = sizes.whole;
        } else {
            int64_t findTotal = 0;
            Find(host, dir, findTotal);
            entry.Size = findTotal;
        }
    }
    if (ui) ui->progressItem(0, 0, {}); // what follows is no landscape's
}

void RecupLinksScenes(Host& host, Session& session, std::string_view landscapesDir) {
    std::string quoted = "\"";
    for (char c : landscapesDir)
        quoted += c == '"' ? std::string("\"\"") : std::string(1, c);
    quoted += '"';
    std::string output = host.runAndCapture("cmd.exe", {"/c", "dir   " + quoted});
    session.InfoScenery = parseDirListing(output, landscapesDir);
}

std::string referenceCell(const Session& session, const std::string& name) {
    const SceneRef* ref = session.findReference(name);
    return ref ? ref->Version : "Réf. absente"; // in both languages
}

std::vector<std::string> landscapeNames(Host& host, const Session& session) {
    std::vector<std::string> names;
    host.enumerate(session.InstallDir + "\\Landscapes\\*", attr::AllSpecialKinds, [&](const DirEntry& e) {
        if (isVisibleSubdirectory(e)) names.push_back(e.name);
    });
    return names;
}

namespace {

// The entry describing the n-th landscape directory (from 0). The listing and the enumeration
// normally name the same directories in the same order; when they do not, the entry of the
// same name is taken, and position only when no entry bears the name.
const InfoSceneryEntry* pairedEntry(const Session& session, size_t n, const std::string& name) {
    const auto& table = session.InfoScenery;
    if (n < table.size() && table[n].Name == name) return &table[n];
    for (const auto& entry : table)
        if (entry.Name == name) return &entry;
    return n < table.size() ? &table[n] : nullptr;
}

} // namespace

namespace {
// What the installed version's cell says when there is no version to read.
constexpr const char* kIniMissing[] = {".ini absent", ".ini missing"};
constexpr const char* kIniUnreadable[] = {".ini illisible", ".ini unreadable"};
// What follows a version the simulator's planner does not list (a plain integer, for Condor 3:
// dlpgithub/condor3-mod, docs/TERRAIN_FORMAT.md, section 3).
constexpr const char* kNotListed[] = {" (non listée par le planificateur)", " (not listed by the planner)"};

std::string versionCell(const Session& session, std::string version) {
    const LandscapeLoader* loader = session.profile().loader;
    if (loader && loader->hidesPlainIntegerVersions && isPlainIntegerVersion(version))
        version += session.pick(kNotListed[0], kNotListed[1]);
    return version;
}

// The version a cell shows, without what versionCell adds.
std::string_view cellVersion(std::string_view cell) {
    for (const char* mark : kNotListed)
        if (endsWith(cell, mark)) return cell.substr(0, cell.size() - std::string_view(mark).size());
    return cell;
}
} // namespace

std::optional<std::string> outdatedReason(const Session& session, const CatalogueRow& row) {
    if (row.size() < 2) return std::nullopt;
    const SceneRef* ref = session.findReference(row[0]);
    const std::string installed(cellVersion(row[1]));
    for (const char* const* texts : {kIniMissing, kIniUnreadable})
        if (installed == texts[0] || installed == texts[1]) return std::nullopt;
    // a reference row without a version gives nothing to compare with
    if (!ref || trimControl(ref->Version).empty() || trimControl(ref->Version) == trimControl(installed))
        return std::nullopt;
    return session.pick("Version du référentiel Aerhub : ", "Aerhub repository version: ") + ref->Version +
           session.pick(", installée : ", ", installed: ") + installed;
}

std::vector<CatalogueRow> listLandscapes(Host& host, Session& session, Interaction& ui) {
    ui.setProgressMaximum(0);
    ui.setProgressPosition(0);
    const std::string landscapes = session.InstallDir + "\\Landscapes";
    ui.setProgressMaximum(static_cast<int>(landscapeNames(host, session).size()));

    RecupInfosScenes(host, session, landscapes, &ui);

    std::vector<CatalogueRow> rows;
    const std::string missing = session.pick("Absent", "Missing");
    // The second pass walks the folder again: what the scan shows is what is there now.
    size_t n = 0;
    host.enumerate(landscapes + "\\*", attr::AllSpecialKinds, [&](const DirEntry& e) {
        if (!isVisibleSubdirectory(e)) return;
        ui.setProgressPosition(static_cast<int>(n + 1));
        const std::string& name = e.name;
        const std::string dir = landscapes + "\\" + name;
        const std::string ini = dir + "\\" + name + ".ini";
        CatalogueRow row;
        row.push_back(name);
        const bool hasIni = host.fileExists(ini);
        if (!hasIni) {
            row.push_back(session.pick(kIniMissing[0], kIniMissing[1]));
        } else {
            try {
                row.push_back(versionCell(session, host.readIniKey(ini, "General", "Version")));
            } catch (const FileError&) {
                row.push_back(session.pick(kIniUnreadable[0], kIniUnreadable[1]));
            }
        }
        row.push_back(referenceCell(session, name));
        row.push_back(host.fileExists(dir + "\\" + name + ".trn") ? "OK" : missing);
        row.push_back(host.directoryExists(dir + "\\Airports") ? "OK" : missing);
        row.push_back(host.directoryExists(dir + "\\Textures") ? "OK" : missing);
        auto date = hasIni ? host.modificationTime(ini) : std::nullopt;
        row.push_back(date ? host.formatDatePattern(*date) : "-");
        // the directory RecupInfosScenes measured moments ago, in this same action
        const InfoSceneryEntry* entry = pairedEntry(session, n, name);
        int64_t findTotal = 0;
        if (entry && entry->Name == name)
            findTotal = entry->Size;
        else
            Find(host, dir, findTotal);
        row.push_back(FormatByteSize2(findTotal, session.UiLanguage));
        row.push_back(entry ? entry->Drive : "");
        row.push_back(entry ? entry->LinkKind : "");
        rows.push_back(std::move(row));
        ++n;
    });
    return rows;
}

} // namespace voltisk
