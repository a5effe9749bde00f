/*
 * Lists the aircraft with their presence, skins and size, in one of two ways chosen by the
 * session's profile. With aircraftFromFolders the rows come from the folders found under Planes,
 * sorted by name; otherwise they come from AircraftTable, where an aircraft that is not installed
 * still gets its row. Both ways produce seven cells in the same order (name, type, class, origin,
 * presence, skins, size), which a change to one must keep in the other.
 */
#include "host/text/Text.h"
#include "inventory/Inventories.h"
#include "inventory/measure/Measurement.h"

#include <algorithm>

namespace voltisk {

// The order here is the order of the rows, and each folder name is joined to the Planes path as it
// stands. The size is fixed at 41 here and in the declaration: an entry removed without lowering
// both would leave a last element of null pointers, from which no cell text can be made.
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
// Condor 3's aircraft as its Planes folder holds them: each in Planes\<name> with its description
// <name>.txt (public installation studies). What that file says of the aircraft's type and class
// is not publicly known: those cells say "---", as do its skins.
std::vector<Row> foundPlaneRows(Host& host, const Session& session, const std::string& decimal) {
    std::vector<Row> rows;
    const std::string planes = session.InstallDir + "\\Planes";
    std::vector<std::string> names;
    // The names are gathered first and sorted afterwards, so the rows do not depend on the order
    // in which the host lists the folder. If nothing is found, the list stays empty.
    host.enumerate(planes + "\\*", attr::AllSpecialKinds, [&](const DirEntry& e) {
        if (isVisibleSubdirectory(e)) names.push_back(e.name);
    });
    // Folding both names keeps letter case from splitting the list: asw20 comes before DR400,
    // which a plain byte comparison would reverse.
    std::sort(names.begin(), names.end(),
              [](const std::string& a, const std::string& b) { return foldCase(a) < foldCase(b); });
    for (const std::string& name : names) {
        const std::string folder = planes + "\\" + name;
        // For ASK21 this looks for Planes\ASK21\ASK21.txt; without it the aircraft keeps its row,
        // marked incomplete.
        const bool described = host.fileExists(folder + "\\" + name + ".txt");
        int64_t findTotal = 0;
        // The whole aircraft folder is measured here, while the rows made from the table measure
        // only the skins subfolder.
        Find(host, folder, findTotal);
        rows.push_back({name, "---", "---", "---",
                        described          ? session.pick("Présent", "Present")
                        : session.french() ? "Incomplet : " + name + ".txt absent"
                                           : "Incomplete: " + name + ".txt missing",
                        "---", FormatByteSize(findTotal, session.UiLanguage, decimal)});
    }
    return rows;
}
} // namespace

std::vector<Row> planeRows(Host& host, const Session& session) {
    const std::string decimal = host.regional().decimalSeparator;
    if (session.profile().aircraftFromFolders) return foundPlaneRows(host, session, decimal);
    std::vector<Row> rows;
    for (const AircraftInfo& plane : AircraftTable) {
        // Four cells come from the table; either branch below must add three more to complete the
        // seven.
        Row row{plane.folder, session.pick(plane.typeFr, plane.typeEn),
                session.pick(plane.classFr, plane.classEn), plane.origin};
        const std::string folder = session.InstallDir + "\\Planes\\" + plane.folder;
        if (host.directoryExists(folder)) {
            row.push_back(session.pick("Présent", "Present"));
            // One more than the .dds files found in the skins tree: 4 files show 5, and an
            // installed aircraft with none shows 1.
            row.push_back(std::to_string(CountMatchingFiles(host, folder + "\\skins", "*.dds") + 1));
            int64_t findTotal = 0;
            Find(host, folder + "\\skins", findTotal);
            row.push_back(FormatByteSize(findTotal, session.UiLanguage, decimal));
        } else {
            row.insert(row.end(), {"Absent", "---", "---"});
        }
        rows.push_back(std::move(row));
    }
    return rows;
}

} // namespace voltisk
