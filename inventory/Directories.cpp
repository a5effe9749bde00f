#include "inventory/Inventories.h"
#include "inventory/measure/Measurement.h"

namespace voltisk {

namespace {
enum class Rule { Files, Folders };
struct BaseDirectory {
    const char* name;
    const char* elementFr;
    const char* elementEn;
    Rule rule;
    const char* masks[2];
    const char* sizedSubdirectory;
};
constexpr BaseDirectory kBaseDirectories[] = {
    {"FlightPlans", ".fpl", ".fpl", Rule::Files, {"*.fpl", nullptr}, "\\FlightPlans"},
    {"FlightTracks", ".ftr", ".ftr", Rule::Files, {"*.ftr", nullptr}, "\\FlightTracks"},
    {"Landscapes", "répertoires", "folders", Rule::Folders, {nullptr, nullptr}, "\\Landscapes\\"},
    {"Planes", "répertoires", "folders", Rule::Folders, {nullptr, nullptr}, "\\Planes\\"},
    {"RaceResults", ".fcsv, .fpl", ".fcsv, .fpl", Rule::Files, {"*.csv", nullptr}, "\\RaceResults"},
    {"Replays", ".rpy", ".rpy", Rule::Files, {"*.rpy", nullptr}, "\\Replays"},
    {"ScreenShots", ".jpg, .bmp", ".jpg, .bmp", Rule::Files, {"*.jpg", "*.bmp"}, "\\ScreenShots"},
};
} // namespace

std::vector<Row> directoryRows(Host& host, const Session& session) {
    const std::string decimal = host.regional().decimalSeparator;
    std::vector<Row> rows;
    for (const BaseDirectory& dir : kBaseDirectories) {
        const std::string sub = std::string("\\") + dir.name;
        auto count = [&](const std::string& root) {
            if (dir.rule == Rule::Folders) return CountSubdirectories(host, root + sub);
            int32_t n = 0;
            for (const char* mask : dir.masks)
                if (mask) n += CountMatchingFiles(host, root + sub, mask);
            return n;
        };
        auto size = [&](const std::string& root) {
            int64_t findTotal = 0;
            Find(host, root + dir.sizedSubdirectory, findTotal);
            return findTotal;
        };
        int32_t installCount = count(session.InstallDir);
        int32_t userCount = count(session.UserDir);
        int64_t userSize = size(session.UserDir);
        int64_t installSize = size(session.InstallDir);
        rows.push_back({dir.name, session.pick(dir.elementFr, dir.elementEn), std::to_string(installCount),
                        std::to_string(userCount), FormatByteSize(installSize, session.UiLanguage, decimal),
                        FormatByteSize(userSize, session.UiLanguage, decimal),
                        FormatByteSize(installSize + userSize, session.UiLanguage, decimal)});
    }
    return rows;
}

} // namespace voltisk
