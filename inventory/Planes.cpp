/*
 * Builds the aircraft table of the inventory: its rows and the columns that show them. The
 * session's profile decides whether planeRows walks the fixed list of known aircraft and looks
 * each one up on disk, or takes the visible folders under Planes as they are. Both ways read the
 * disk through the measuring walks and leave skins or size empty where nothing was measured. The
 * columns then turn a row into text in the wanted language, writing "---" for what is empty.
 */
#include "host/Host.h"
#include "host/text/Text.h"
#include "inventory/Inventories.h"
#include "inventory/InventoryTexts.h"
#include "inventory/measure/Measurement.h"

#include <algorithm>

namespace voltisk {

// The first cell is both the machine name shown and the folder name under Planes, so it has to
// match the directory on disk. Rows come out in this order; nothing sorts them afterwards. The
// array's size is written out, so a new entry needs the count raised with it, and a removed one
// needs it lowered or an empty row appears at the end. Textures is a resource folder and gets a
// row like the others.
const std::array<AircraftInfo, 41> AircraftTable = {{
    {"Blanik", "Planeur", "Glider", "Ecole", "School", "Base"},
    {"GrunauBaby", "Planeur", "Glider", "Ecole", "School", "Base"},
    {"StdCirrus", "Planeur", "Glider", "Club", "Club", "Base"},
    {"Genesis2", "Planeur", "Glider", "Standard", "Standard", "Base"},
    {"Diana2", "Planeur", "Glider", "15m", "15m", "Base"},
    {"Antares18S", "Planeur", "Glider", "18m", "18m", "Base"},
    {"DuoDiscus", "Planeur", "Glider", "Biplace 20m", "20-meter MS", "Base"},
    {"LS8neo", "Planeur", "Glider", "Standard", "Standard", "Option"},
    {"SwiftS1", "Planeur", "Glider", "Acro", "Acro", "Option"},
    {"SG38", "Planeur", "Glider", "Ecole", "School", "Option"},
    {"JS1-18", "Planeur", "Glider", "18m", "18m", "Option"},
    {"JS1-21", "Planeur", "Glider", "Libre", "Open", "Option"},
    {"Ventus3-15", "Planeur", "Glider", "15m", "15m", "Option"},
    {"Ventus3-18", "Planeur", "Glider", "18m", "18m", "Option"},
    {"ASK21", "Planeur", "Glider", "Ecole", "School", "Option"},
    {"ASG29-18", "Planeur", "Glider", "18m", "18m", "Option"},
    {"ASG29ES-18", "Planeur", "Glider", "18m", "18m", "Option"},
    {"SGS1-26", "Planeur", "Glider", "Ecole", "School", "Option"},
    {"Libelle", "Planeur", "Glider", "Club", "Club", "Option"},
    {"DG808C-15", "Planeur", "Glider", "15m", "15m", "Option"},
    {"DG808C-18", "Planeur", "Glider", "18m", "18m", "Option"},
    {"EB29R", "Planeur", "Glider", "Libre", "Open", "Option"},
    {"K8", "Planeur", "Glider", "Ecole", "School", "Option"},
    {"LS4a", "Planeur", "Glider", "Club", "Club", "Option"},
    {"Discus2a", "Planeur", "Glider", "Standard", "Standard", "Option"},
    {"ASW19", "Planeur", "Glider", "Club", "Club", "Option"},
    {"ASW20", "Planeur", "Glider", "Club", "Club", "Option"},
    {"Ka6CR", "Planeur", "Glider", "Ecole", "School", "Option"},
    {"DG101G", "Planeur", "Glider", "Club", "Club", "Option"},
    {"StemmeS12", "Planeur", "Glider", "Libre", "Open", "Option"},
    {"Pegase", "Planeur", "Glider", "Club", "Club", "Option"},
    {"Arcus", "Planeur", "Glider", "Biplace 20m", "20-meter MS", "Option"},
    {"JS3-15", "Planeur", "Glider", "15m", "15m", "Option"},
    {"JS3-18", "Planeur", "Glider", "18m", "18m", "Option"},
    {"PilatusB4", "Planeur", "Glider", "Ecole", "School", "Option"},
    {"Wilga", "Remorqueur", "Towplane", "-", "-", "Base"},
    {"Z226", "Remorqueur", "Towplane", "-", "-", "Base"},
    {"Textures", "Ressources", "Resources", "-", "-", "Base"},
    {"SuperCub", "Remorqueur", "Towplane", "-", "-", "Base"},
    {"DR400", "Remorqueur", "Towplane", "-", "-", "Base"},
    {"Dynamic", "Remorqueur", "Towplane", "-", "-", "Base"},
}};

namespace {
// Condor 3's aircraft as its Planes folder holds them: each in Planes\\<name> with its description
// <name>.txt (public installation studies). What that file says of the aircraft's type and class
// is not publicly known: those cells say "---", as do its skins.
std::vector<AircraftRow> foundPlaneRows(Host& host, const Session& session) {
    // Stays empty when Planes cannot be listed or holds no visible subdirectory.
    std::vector<AircraftRow> rows;
    const std::string planes = session.InstallDir + "\\Planes";
    std::vector<std::string> names;
    // Only names are gathered during the listing; the tree walks wait until the names are in
    // order, so rows can be appended already sorted.
    host.enumerate(planes + "\\*", attr::AllSpecialKinds, [&](const DirEntry& e) {
        if (isVisibleSubdirectory(e)) names.push_back(e.name);
    });
    // Folding both sides keeps letter case from splitting the order, as plain comparison would put
    // every capital before the small letters. Digits still compare as characters: "K10" comes
    // before "K8".
    std::sort(names.begin(), names.end(),
              [](const std::string& a, const std::string& b) { return foldCase(a) < foldCase(b); });
    constexpr Words kUnknown{"---", "---"};
    for (const std::string& name : names) {
        const std::string folder = planes + "\\" + name;
        // The folder is known to exist here, so a missing description makes the row Incomplete and
        // not Absent.
        const bool described = host.fileExists(folder + "\\" + name + ".txt");
        // Find adds to what it is given, so the total has to start from 0 for each aircraft or the
        // sizes would pile up from row to row. The whole aircraft folder is measured here, while
        // planeRows measures only its skins.
        int64_t findTotal = 0;
        Find(host, folder, findTotal);
        // The empty skins value shows as "---" and gives -1 as its order number; the size is
        // filled even when the description is missing.
        rows.push_back({name, kUnknown, kUnknown, "---",
                        described ? AircraftRow::Presence::Present : AircraftRow::Presence::Incomplete,
                        std::nullopt, findTotal});
    }
    return rows;
}

using C = Column<AircraftRow>;
using R = const AircraftRow&;
using F = const CellForm&;
// Only the Incomplete text takes the machine's name as an extra argument.
std::string presenceText(R r, F f) {
    switch (r.presence) {
    case AircraftRow::Presence::Present:
        return say(InventoryText::Present, f.french);
    case AircraftRow::Presence::Absent:
        return say(InventoryText::Absent, f.french);
    case AircraftRow::Presence::Incomplete:
        return say(InventoryText::IncompleteDescription, f.french, r.machine);
    }
    // Reached only if the value is none of the enumerators above; the cell is then blank.
    return {};
}
// The designated initializers must keep the order in which Column declares its members. Skins and
// size also give a plain number beside their text, since texts such as "1.5 GB" and "900 MB" do
// not compare by amount. An empty value gives -1 there, below a real size of 0.
const C kColumns[] = {
    {.key = "machine",
     .identifies = true,
     .title = {"Machine", "Machine"},
     .caption = {"Appareil", "Machine"},
     .width = {150},
     .cell = [](R r, F) -> Cell { return r.machine; }},
    {.key = "type",
     .title = {"Type", "Type"},
     .caption = {"Type", "Type"},
     .width = {150},
     .cell = [](R r, F f) -> Cell { return std::string(r.type.in(f.french)); }},
    {.key = "class",
     .title = {"Classe", "Class"},
     .caption = {"Classe", "Class"},
     .width = {120},
     .cell = [](R r, F f) -> Cell { return std::string(r.aircraftClass.in(f.french)); }},
    {.key = "origin",
     .title = {"Origine", "Origin"},
     .caption = {"Origine", "Origin"},
     .width = {100},
     .cell = [](R r, F) -> Cell { return r.origin; }},
    {.key = "presence",
     .title = {"Présence", "Presence"},
     .caption = {"Présence", "Presence"},
     .width = {80},
     .cell = [](R r, F f) -> Cell { return presenceText(r, f); }},
    {.key = "skins",
     .title = {"Livrées", "Skins"},
     .caption = {"Nb skins", "Nb skins"},
     .width = {70},
     .align = Align::Centre,
     .cell = [](R r, F) -> Cell { return r.skins ? std::to_string(*r.skins) : "---"; },
     .order = [](R r) -> int64_t { return r.skins.value_or(-1); }},
    {.key = "size",
     .title = {"Taille", "Size"},
     .caption = {"Taille", "Size"},
     .width = {209},
     .cell = [](R r, F f) -> Cell {
         // A measured size of 0 shows as "0", which keeps it apart from "---" for no size at all.
         return r.size ? FormatByteSize(*r.size, f.french ? "FR" : "EN", f.decimal) : "---";
     },
     .order = [](R r) -> int64_t { return r.size.value_or(-1); }},
};
} // namespace

// The array lives as long as the program, so a result that merely refers to it stays valid.
Columns<AircraftRow> aircraftColumns() {
    return kColumns;
}

std::vector<AircraftRow> planeRows(Host& host, const Session& session) {
    // In this mode AircraftTable is not consulted, so an aircraft without a folder gets no row.
    if (session.profile().aircraftFromFolders) return foundPlaneRows(host, session);
    std::vector<AircraftRow> rows;
    // Each table entry yields a row, installed or not. Without a folder the row keeps
    // AircraftRow's own starting values for presence, skins and size.
    for (const AircraftInfo& plane : AircraftTable) {
        AircraftRow row;
        row.machine = plane.folder;
        row.type = {plane.typeFr, plane.typeEn};
        row.aircraftClass = {plane.classFr, plane.classEn};
        row.origin = plane.origin;
        const std::string folder = session.InstallDir + "\\Planes\\" + plane.folder;
        if (host.directoryExists(folder)) {
            row.presence = AircraftRow::Presence::Present;
            // The result is one more than the .dds files found, subfolders of skins included:
            // three files give 4, and an empty or missing skins folder gives 1.
            row.skins = CountMatchingFiles(host, folder + "\\skins", "*.dds") + 1;
            int64_t findTotal = 0;
            // Covers the skins folder alone, not the aircraft. If that folder is missing the size
            // is 0, not empty.
            Find(host, folder + "\\skins", findTotal);
            row.size = findTotal;
        }
        rows.push_back(std::move(row));
    }
    return rows;
}

} // namespace voltisk
