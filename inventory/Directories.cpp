/*
 * Builds the rows of the base directories inventory, one per table entry and in the table's order.
 * The session's profile picks the table; each entry then says how its directory is counted and
 * where its size is measured, once under InstallDir and once under UserDir. The walks themselves
 * are left to the measurement functions, and nothing is kept between calls.
 */
#include "inventory/Inventories.h"
#include "inventory/measure/Measurement.h"

#include <span>

namespace voltisk {

namespace {
// Files counts matching files in the whole tree below the directory, Folders only the
// subdirectories directly in it.
enum class Rule { Files, Folders };
struct BaseDirectory {
    const char* name;
    const char* elementFr;
    const char* elementEn;
    Rule rule;
    // Each non-null mask gets a walk of its own and the counts are added, so two masks of one
    // entry must not match the same file. With 3 .jpg and 2 .bmp files, ScreenShots shows 5.
    // Entries ruled by Folders never read them.
    const char* masks[2];
    // Appended to the root as it stands, so it must begin with a backslash.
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

std::span<const BaseDirectory> baseDirectories(const SimulatorProfile& profile) {
    if (profile.aircraftFromFolders) return kCondor3Directories;
    return kCondor2Directories;
}
} // namespace

std::vector<Row> directoryRows(Host& host, const Session& session) {
    const std::string decimal = host.regional().decimalSeparator;
    std::vector<Row> rows;
    for (const BaseDirectory& dir : baseDirectories(session.profile())) {
        const std::string sub = std::string("\\") + dir.name;
        auto count = [&](const std::string& root) {
            if (dir.rule == Rule::Folders) return CountSubdirectories(host, root + sub);
            int32_t n = 0;
            for (const char* mask : dir.masks)
                if (mask) n += CountMatchingFiles(host, root + sub, mask);
            return n;
        };
        auto size = [&](const std::string& root) {
            // Find adds to what it is given, so each root starts from its own 0.
            int64_t findTotal = 0;
            Find(host, root + dir.sizedSubdirectory, findTotal);
            return findTotal;
        };
        int32_t installCount = count(session.InstallDir);
        int32_t userCount = count(session.UserDir);
        int64_t userSize = size(session.UserDir);
        int64_t installSize = size(session.InstallDir);
        // The last cell formats the sum of the byte counts, not of the two rounded texts, so their
        // rounding errors do not add up.
        rows.push_back({dir.name, session.pick(dir.elementFr, dir.elementEn), std::to_string(installCount),
                        std::to_string(userCount), FormatByteSize(installSize, session.UiLanguage, decimal),
                        FormatByteSize(userSize, session.UiLanguage, decimal),
                        FormatByteSize(installSize + userSize, session.UiLanguage, decimal)});
    }
    return rows;
}

} // namespace voltisk
