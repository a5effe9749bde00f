/*
 * Turns a table of base directories into inventory rows: for each entry the elements are counted
 * and the bytes measured, once under the installation and once under the user's folder. The
 * session's profile picks the table, and the table's order becomes the order of the rows. Counting
 * follows the entry's rule, folders or file masks, while sizes come from a separate search that is
 * given no mask. The columns work on finished rows only, so showing a cell reads nothing from the
 * disk.
 */
#include "inventory/Inventories.h"
#include "inventory/measure/Measurement.h"

#include <span>

namespace voltisk {

namespace {
// Folders counts subdirectories and leaves the masks unread; Files adds up the matches of each
// mask.
enum class Rule { Files, Folders };
// One table entry gives one row. Its name serves twice, as the text shown and as the path
// component that is counted, so it has to name the real folder. The element texts are for display
// and do not steer the count.
struct BaseDirectory {
    const char* name;
    const char* elementFr;
    const char* elementEn;
    Rule rule;
    // A null slot is skipped when counting; a Folders entry leaves both null.
    const char* masks[2];
    // Appended to the root as it stands, so it brings its own leading backslash; the Folders
    // entries end with one as well.
    const char* sizedSubdirectory;
};
constexpr BaseDirectory kCondor2Directories[] = {
    {"FlightPlans", ".fpl", ".fpl", Rule::Files, {"*.fpl", nullptr}, "\\FlightPlans"},
    {"FlightTracks", ".ftr", ".ftr", Rule::Files, {"*.ftr", nullptr}, "\\FlightTracks"},
    {"Landscapes", "répertoires", "folders", Rule::Folders, {nullptr, nullptr}, "\\Landscapes\\"},
    {"Planes", "répertoires", "folders", Rule::Folders, {nullptr, nullptr}, "\\Planes\\"},
    {"RaceResults", ".fcsv, .fpl", ".fcsv, .fpl", Rule::Files, {"*.csv", nullptr}, "\\RaceResults"},
    {"Replays", ".rpy", ".rpy", Rule::Files, {"*.rpy", nullptr}, "\\Replays"},
    {"ScreenShots", ".jpg, .bmp", ".jpg, .bmp", Rule::Files, {"*.jpg", "*.bmp"}, "\\ScreenShots"},
};
// Condor 3's folders, in its installation and in Documents\Condor3 (public installation studies;
// lordfolken/condor3-fpl-spec, section 2): its plans, race plans beside their .csv, turn points;
// the tracks' own file names are not known, so every file there is counted.
constexpr BaseDirectory kCondor3Directories[] = {
    {"FlightPlans", ".fpl", ".fpl", Rule::Files, {"*.fpl", nullptr}, "\\FlightPlans"},
    {"FlightTracks", "fichiers", "files", Rule::Files, {"*", nullptr}, "\\FlightTracks"},
    {"Landscapes", "répertoires", "folders", Rule::Folders, {nullptr, nullptr}, "\\Landscapes\\"},
    {"Pilots", "répertoires", "folders", Rule::Folders, {nullptr, nullptr}, "\\Pilots\\"},
    {"Planes", "répertoires", "folders", Rule::Folders, {nullptr, nullptr}, "\\Planes\\"},
    {"RaceResults", ".csv, .fpl", ".csv, .fpl", Rule::Files, {"*.csv", "*.fpl"}, "\\RaceResults"},
    {"Turnpoints", ".cup", ".cup", Rule::Files, {"*.cup", nullptr}, "\\Turnpoints"},
    {"World", "répertoires", "folders", Rule::Folders, {nullptr, nullptr}, "\\World\\"},
};

// The span views a constant table of static storage, so it stays valid after the return, and it
// lets the two tables differ in length (7 entries and 8).
std::span<const BaseDirectory> baseDirectories(const SimulatorProfile& profile) {
    if (profile.aircraftFromFolders) return kCondor3Directories;
    return kCondor2Directories;
}
} // namespace

namespace {
using C = Column<DirectoryRow>;
using R = const DirectoryRow&;
using F = const CellForm&;
std::string sizeText(int64_t bytes, F f) {
    return FormatByteSize(bytes, f.french ? "FR" : "EN", f.decimal);
}
// Counts and sizes are shown as text, so their columns also give the plain number through order:
// as text, "10" would come before "9". The total is added up in both places, and the two sums must
// stay the same.
const C kColumns[] = {
    {.key = "directory",
     .identifies = true,
     .title = {"Répertoire", "Directory"},
     .caption = {"Répertoire", "Directory"},
     .width = {.width = 69, .minimum = 80, .maximum = 110, .sized = true},
     .align = Align::Centre,
     .cell = [](R r, F) -> Cell { return r.name; }},
    {.key = "elements",
     .title = {"Éléments", "Elements"},
     .caption = {"Eléments", "Element"},
     .width = {.width = 90, .minimum = 70, .maximum = 90},
     .cell = [](R r, F f) -> Cell { return std::string(r.elements.in(f.french)); }},
    {.key = "countInstall",
     .title = {"Nb install.", "Count install"},
     .caption = {"nb éléments  répertoire installation", "nb elements  in install dir."},
     .width = {.width = 200, .minimum = 70, .maximum = 250},
     .align = Align::Centre,
     .cell = [](R r, F) -> Cell { return std::to_string(r.installCount); },
     .order = [](R r) -> int64_t { return r.installCount; }},
    {.key = "countUser",
     .title = {"Nb util.", "Count user"},
     .caption = {"nb éléments répertoire utilisateur", "nb elements in user dir."},
     .width = {.width = 200, .minimum = 70, .maximum = 250},
     .align = Align::Centre,
     .cell = [](R r, F) -> Cell { return std::to_string(r.userCount); },
     .order = [](R r) -> int64_t { return r.userCount; }},
    {.key = "sizeInstall",
     .title = {"Taille install.", "Size install"},
     .caption = {"Taille Condor", "Size Condor"},
     .width = {.width = 86, .minimum = 80, .maximum = 110},
     .align = Align::Right,
     .cell = [](R r, F f) -> Cell { return sizeText(r.installSize, f); },
     .order = [](R r) -> int64_t { return r.installSize; }},
    {.key = "sizeUser",
     .title = {"Taille util.", "Size user"},
     .caption = {"Taille Util.", "Size User"},
     .width = {.width = 80, .minimum = 80, .maximum = 110},
     .align = Align::Right,
     .cell = [](R r, F f) -> Cell { return sizeText(r.userSize, f); },
     .order = [](R r) -> int64_t { return r.userSize; }},
    {.key = "sizeTotal",
     .title = {"Total", "Total"},
     .caption = {"Taille totale", "Total Size"},
     .width = {125},
     .align = Align::Centre,
     .cell = [](R r, F f) -> Cell { return sizeText(r.installSize + r.userSize, f); },
     .order = [](R r) -> int64_t { return r.installSize + r.userSize; }},
};
} // namespace

Columns<DirectoryRow> directoryColumns() {
    return kColumns;
}

std::vector<DirectoryRow> directoryRows(Host& host, const Session& session) {
    std::vector<DirectoryRow> rows;
    for (const BaseDirectory& dir : baseDirectories(session.profile())) {
        const std::string sub = std::string("\\") + dir.name;
        // Called for each of the two roots, so both counts of a row follow the same rule and
        // masks.
        auto count = [&](const std::string& root) {
            if (dir.rule == Rule::Folders) return CountSubdirectories(host, root + sub);
            // Each mask is a count of its own: 3 files for "*.jpg" and 2 for "*.bmp" give 5. A
            // file that matched both masks of an entry would count twice, so the masks of one
            // entry must not overlap.
            int32_t n = 0;
            for (const char* mask : dir.masks)
                if (mask) n += CountMatchingFiles(host, root + sub, mask);
            return n;
        };
        auto size = [&](const std::string& root) {
            // Starts at zero because Find hands its result back through this argument.
            int64_t findTotal = 0;
            Find(host, root + dir.sizedSubdirectory, findTotal);
            return findTotal;
        };
        // Only the name and the two element texts, French first, are set here; the counts and
        // sizes keep their zero defaults until the lines below fill them.
        DirectoryRow row{dir.name, {dir.elementFr, dir.elementEn}};
        row.installCount = count(session.InstallDir);
        row.userCount = count(session.UserDir);
        row.userSize = size(session.UserDir);
        row.installSize = size(session.InstallDir);
        rows.push_back(std::move(row));
    }
    return rows;
}

} // namespace voltisk
