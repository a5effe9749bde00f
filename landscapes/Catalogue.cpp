/*
 * Builds the table of installed landscapes and the columns that show it. A scan runs "dir" through
 * cmd.exe to refill the session's InfoScenery with names, drives and link kinds, then measures
 * each folder over a few threads. listLandscapes then enumerates the folder itself and joins each
 * directory to its InfoScenery entry, its ".ini" version and date, and the reference list. The
 * scan has to come before that join, since rows take size, drive and type from InfoScenery. The
 * column table turns finished rows into cells, and outdatedReason compares a row's version with
 * the reference one.
 */
#include "landscapes/Catalogue.h"
#include "host/Host.h"
#include "landscapes/LandscapeTexts.h"

#include "host/text/Text.h"
#include "inventory/measure/Measurement.h"
#include "inventory/measure/TaskPool.h"
#include "landscapes/Reference.h"
#include "landscapes/TerrainFiles.h"

namespace voltisk {

void RecupInfosScenes(Host& host, Session& session, std::string_view landscapesDir, Interaction* ui,
                      std::map<std::string, int64_t>* wholeSizes) {
    // Must run first: it replaces InfoScenery, from which the paths below are built. landscapesDir
    // serves the listing alone; the measured folders are taken under InstallDir, so both have to
    // name the same place.
    RecupLinksScenes(host, session, landscapesDir);
    std::vector<std::string> dirs;
    for (const InfoSceneryEntry& entry : session.InfoScenery)
        dirs.push_back(session.InstallDir + "\\Landscapes\\" + entry.Name);
    const int count = static_cast<int>(dirs.size());
    TaskPool pool(walkThreads(host));
    // the progress names the first landscape not yet measured in full
    const std::vector<TreeSizes> sizes =
        measureTrees(host, pool, dirs, {.find = true, .whole = wholeSizes != nullptr}, [&](size_t measured) {
            // `measured` counts the landscapes done, so it is also the index of the first one
            // left: 0 of 3 shows as item 1 of 3. Once it reaches the count there is no such entry,
            // and the test keeps the index inside InfoScenery.
            if (ui && measured < dirs.size())
                ui->progressItem(static_cast<int>(measured) + 1, count, session.InfoScenery[measured].Name);
        });
    // Results are matched by index: dirs was built in InfoScenery's order, so the table must not
    // be refilled or sorted between the two loops.
    for (size_t k = 0; k < dirs.size(); ++k) {
        session.InfoScenery[k].Size = sizes[k].find;
        if (wholeSizes) (*wholeSizes)[dirs[k] + "\\"] = sizes[k].whole;
    }
    if (ui) ui->progressItem(0, 0, {}); // what follows is no landscape's
}

void RecupLinksScenes(Host& host, Session& session, std::string_view landscapesDir) {
    // The quotes keep a path with spaces as one argument of "dir"; a quote inside the path is
    // doubled so that it does not end the argument early.
    std::string quoted = "\"";
    for (char c : landscapesDir)
        quoted += c == '"' ? std::string("\"\"") : std::string(1, c);
    quoted += '"';
    std::string output = host.runAndCapture("cmd.exe", {"/c", "dir   " + quoted});
    // The whole table is replaced, so sizes from an earlier measurement are lost and pointers into
    // the old entries no longer hold.
    session.InfoScenery = parseDirListing(output, landscapesDir);
}

// A landscape the list names without a version gives an empty cell; the "not in reference" words
// are for a name the list lacks.
std::string referenceCell(const Session& session, const std::string& name) {
    const SceneRef* ref = session.findReference(name);
    return ref ? ref->Version : say(LandscapeText::NotInReference, session.french());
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
    // With entries A, B, C and directories A, C, directory C comes at n = 1, where the table holds
    // B, so the search by name finds it. A directory D at n = 1 would get B, so a caller must
    // compare names before using what belongs to one landscape. The pointer leads into InfoScenery
    // and holds until the table is refilled.
    const auto& table = session.InfoScenery;
    if (n < table.size() && table[n].Name == name) return &table[n];
    for (const auto& entry : table)
        if (entry.Name == name) return &entry;
    return n < table.size() ? &table[n] : nullptr;
}

} // namespace

namespace {
// A version the simulator's planner does not list (a plain integer, for Condor 3:
// dlpgithub/condor3-mod, docs/TERRAIN_FORMAT.md, section 3) is said so after it.
std::string versionText(const CatalogueRow& row, bool french) {
    switch (row.ini) {
    case CatalogueRow::Ini::Missing:
        return say(LandscapeText::IniMissingCell, french);
    case CatalogueRow::Ini::Unreadable:
        return say(LandscapeText::IniUnreadableCell, french);
    case CatalogueRow::Ini::Read:
        break;
    }
    return row.notListed ? row.version + say(LandscapeText::NotListedByThePlanner, french) : row.version;
}

std::string presence(bool there, const CellForm& form) {
    return say(there ? LandscapeText::PresentCell : LandscapeText::MissingCell, form.french);
}

using C = Column<CatalogueRow>;
using R = const CatalogueRow&;
using F = const CellForm&;
// Date and size have an `order` because their cells are formatted text, which would not sort by
// time or by bytes. Version and presence cells are worded when shown, in the form's language,
// whereas the reference cell was worded in the session's language when the row was built.
const C kColumns[] = {
    {.key = "name",
     .identifies = true,
     .title = {"Nom", "Name"},
     .caption = {"Nom scène", "Name"},
     .width = {.width = 75, .minimum = 100, .sized = true},
     .cell = [](R r, F) -> Cell { return r.name; }},
    {.key = "installedVersion",
     .title = {"Version installée", "Installed version"},
     .caption = {"Ver. installée", "Ver. installed"},
     .width = {81},
     .cell = [](R r, F f) -> Cell { return versionText(r, f.french); }},
    {.key = "referenceVersion",
     .title = {"Version réf.", "Reference version"},
     .caption = {"Ver. Aerhub", "Ver. Aerhub"},
     .width = {98},
     .align = Align::Centre,
     .cell = [](R r, F) -> Cell { return r.reference; }},
    {.key = "terrain",
     .title = {"Terrain", "Terrain"},
     .caption = {"Terrain", "Terrain"},
     .width = {52},
     .align = Align::Centre,
     .cell = [](R r, F f) -> Cell { return presence(r.terrain, f); }},
    {.key = "airport",
     .title = {"Aéroports", "Airports"},
     .caption = {"Airport", "Airport"},
     .width = {52},
     .align = Align::Centre,
     .cell = [](R r, F f) -> Cell { return presence(r.airports, f); }},
    {.key = "textures",
     .title = {"Textures", "Textures"},
     .caption = {"Textures", "Textures"},
     .width = {59},
     .align = Align::Centre,
     .cell = [](R r, F f) -> Cell { return presence(r.textures, f); }},
    {.key = "date",
     .identifies = true,
     .title = {"Date", "Date"},
     .caption = {"Date", "Date"},
     .width = {.width = 39, .sized = true},
     .align = Align::Centre,
     .cell = [](R r, F) -> Cell { return r.date; },
     .order = [](R r) { return r.dateValue; }},
    {.key = "size",
     .title = {"Taille", "Size"},
     .caption = {"Taille", "Size"},
     .width = {.width = 42, .sized = true},
     .align = Align::Right,
     .cell = [](R r, F f) -> Cell { return FormatByteSize2(r.size, f.french ? "FR" : "EN"); },
     .order = [](R r) { return r.size; }},
    {.key = "drive",
     .title = {"Lecteur", "Drive"},
     .caption = {"Drive", "Drive"},
     .width = {42},
     .align = Align::Centre,
     .cell = [](R r, F) -> Cell { return r.drive; }},
    {.key = "type",
     .title = {"Type", "Type"},
     .caption = {"Type", "Type"},
     .width = {324},
     .cell = [](R r, F) -> Cell { return r.type; }},
};
} // namespace

Columns<CatalogueRow> catalogueColumns() {
    return kColumns;
}

// Compares texts, not version order: any difference gives a reason, even when the installed
// version is the newer one. With 2.1.4 in the list and 2.1.3 installed both are quoted; with equal
// texts there is none.
std::optional<std::string> outdatedReason(const Session& session, const CatalogueRow& row) {
    if (row.ini != CatalogueRow::Ini::Read) return std::nullopt;
    // Looked up again rather than read from row.reference, which may hold the "not in reference"
    // words instead of a version.
    const SceneRef* ref = session.findReference(row.name);
    // a reference row without a version gives nothing to compare with
    if (!ref || trimControl(ref->Version).empty() || trimControl(ref->Version) == trimControl(row.version))
        return std::nullopt;
    return say(LandscapeText::OutdatedReason, session.french(), ref->Version, row.version);
}

std::vector<CatalogueRow> listLandscapes(Host& host, Session& session, Interaction& ui) {
    ui.setProgressMaximum(0);
    ui.setProgressPosition(0);
    const std::string landscapes = session.InstallDir + "\\Landscapes";
    // A first enumeration, made for the count alone, so that the bar has its length before the
    // slow measuring starts.
    ui.setProgressMaximum(static_cast<int>(landscapeNames(host, session).size()));

    // Has to precede the enumeration below, whose pairedEntry calls read the InfoScenery refilled
    // here.
    RecupInfosScenes(host, session, landscapes, &ui);

    std::vector<CatalogueRow> rows;
    const LandscapeLoader* loader = session.profile().loader;
    // The second pass walks the folder again: what the scan shows is what is there now.
    size_t n = 0;
    host.enumerate(landscapes + "\\*", attr::AllSpecialKinds, [&](const DirEntry& e) {
        if (!isVisibleSubdirectory(e)) return;
        ui.setProgressPosition(static_cast<int>(n + 1));
        const std::string& name = e.name;
        const std::string dir = landscapes + "\\" + name;
        const std::string ini = dir + "\\" + name + ".ini";
        CatalogueRow row;
        row.name = name;
        const bool hasIni = host.fileExists(ini);
        if (!hasIni) {
            // The version stays empty here and in the unreadable case; `ini` tells the two apart
            // for the version cell and makes outdatedReason give nothing.
            row.ini = CatalogueRow::Ini::Missing;
        } else {
            Expected<std::string> version = host.readIniKey(ini, "General", "Version");
            if (version) {
                row.version = std::move(version).orThrow();
                // A profile may have no loader, hence the null test; the mark is set just for
                // simulators whose planner hides plain integer versions.
                row.notListed =
                    loader && loader->hidesPlainIntegerVersions && isPlainIntegerVersion(row.version);
            } else {
                row.ini = CatalogueRow::Ini::Unreadable;
            }
        }
        row.reference = referenceCell(session, name);
        row.terrain = host.fileExists(dir + "\\" + name + ".trn");
        row.airports = host.directoryExists(dir + "\\Airports");
        row.textures = host.directoryExists(dir + "\\Textures");
        auto date = hasIni ? host.modificationTime(ini) : std::nullopt;
        row.date = date ? host.formatDatePattern(*date) : "-";
        // A sort key, not a count of seconds: each factor exceeds the largest value of the part it
        // makes room for (13 for months, 32 for days), so keys sort as the dates do. 2024-03-05
        // 10:20:30 gives 72756181230, beyond 32 bits, which is why 13LL starts the product in 64
        // bits.
        row.dateValue = date
                            ? ((((date->year * 13LL + date->month) * 32 + date->day) * 24 + date->hour) * 60 +
                               date->minute) *
                                      60 +
                                  date->second
                            : 0;
        // the directory RecupInfosScenes measured moments ago, in this same action
        const InfoSceneryEntry* entry = pairedEntry(session, n, name);
        // An entry paired by position alone describes another landscape, whose size would be wrong
        // here, so the folder is then measured on its own. Drive and type below do accept such an
        // entry.
        if (entry && entry->Name == name)
            row.size = entry->Size;
        else
            Find(host, dir, row.size);
        row.drive = entry ? entry->Drive : "";
        row.type = entry ? entry->LinkKind : "";
        rows.push_back(std::move(row));
        // Counts the visible directories alone, as the early return skips the rest; counting other
        // entries would shift every later pairing by position.
        ++n;
    });
    return rows;
}

} // namespace voltisk
