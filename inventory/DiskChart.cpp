/*
 * Measures the fixed drives and works out how much of each the simulator's files take, then
 * reshapes the result into rows for a table. The landscapes are surveyed first, because the drive
 * loop needs both their list in the session and their sizes. That loop fills the drive table and
 * the simulator's series side by side; the other two series are derived from the drive table
 * afterwards. Position k therefore means the same drive in each of them, which the table rows rely
 * on.
 */
#include "host/Host.h"
#include "inventory/Inventories.h"
#include "inventory/measure/Measurement.h"
#include "inventory/measure/TaskPool.h"
#include "landscapes/Catalogue.h"

#include "host/text/Text.h"

namespace voltisk {

namespace {
// Dividing by this drops the fraction: 500107862016 bytes become 465 GiB.
constexpr int64_t kGiB = int64_t{1} << 30;
constexpr uint32_t kFailCriticalErrors = 1;

// Restores the error mode however the drive loop ends.
class ErrorModeGuard {
  public:
    explicit ErrorModeGuard(Host& host)
        : m_host(host), m_previous(host.setCriticalErrorMode(kFailCriticalErrors)) {}
    ~ErrorModeGuard() { m_host.setCriticalErrorMode(m_previous); }

  private:
    // Held by reference, so the host must outlive the guard.
    Host& m_host;
    uint32_t m_previous;
};
// The drive part as the chart compares it: exact, letter case included, so that a lower-case
// drive letter holds nothing.
std::string driveOf(const std::string& path) {
    // "c:\Condor" gives "c:", which never equals the "C:" built by the drive loop. Paths without a
    // colon in second place go to drivePart.
    if (path.size() >= 2 && path[1] == ':') return path.substr(0, 2);
    return drivePart(path);
}

} // namespace

DiskChart measureDisks(Host& host, Session& session, Interaction& ui) {
    // each file is looked at once: the installation's walk takes the landscapes' sizes from this one
    std::map<std::string, int64_t> landscapeSizes;
    // Must come before the loop: it refreshes InfoScenery and fills the sizes that the
    // installation's walk is given.
    RecupInfosScenes(host, session, session.InstallDir + "\\Landscapes", &ui, &landscapeSizes);
    DiskChart chart;
    TaskPool pool(walkThreads(host));
    // One directory goes in, so the single result is element 0. A null `known` means that no sizes
    // measured earlier are handed to the walk.
    auto wholeSize = [&](const std::string& dir, const std::map<std::string, int64_t>* known) {
        return measureTrees(host, pool, {dir}, {.find = false, .whole = true, .known = known})[0].whole;
    };
    {
        // The inner block ends the guard's life with the loop, so the previous mode is back before
        // the remaining series are built.
        ErrorModeGuard errorMode(host);
        for (int n = 1; n <= 26; ++n) {
            const char letter = static_cast<char>('A' + n - 1);
            const std::string root = std::string(1, letter) + ":\\";
            if (host.driveType(root) != drive::Fixed) continue;
            // Past 24 drives the remaining letters are passed over before their space is asked
            // for.
            if (chart.DriveTable.size() >= 24) continue;
            auto [total, free] = host.diskSpace(root);
            DriveInfo info;
            info.number = n;
            info.capacityGiB = static_cast<int32_t>(total / kGiB);
            info.freeGiB = static_cast<int32_t>(free / kGiB);
            info.root = root;
            info.holdsInstallation = driveOf(session.InstallDir) + "\\" == root;
            info.holdsUserDirectory = driveOf(session.UserDir) + "\\" == root;
            chart.DriveTable.push_back(info);

            int64_t simulatorGiB = 0;
            // The installation's drive starts from the whole tree and gives up the landscapes
            // listed on other drives; any other drive gets just the landscapes listed on it. With
            // a tree of 100 GiB and a 20 GiB landscape on D:, C: shows 80 and D: shows 20. Each
            // landscape is cut to whole GiB before it is added or subtracted.
            if (info.holdsInstallation) {
                simulatorGiB = wholeSize(session.InstallDir, &landscapeSizes) / kGiB;
                for (const auto& entry : session.InfoScenery)
                    if (entry.Drive + "\\" != root) simulatorGiB -= entry.Size / kGiB;
            } else {
                for (const auto& entry : session.InfoScenery)
                    if (entry.Drive + "\\" == root) simulatorGiB += entry.Size / kGiB;
            }
            // The user's folder is walked only for the drive that holds it, and adds to the
            // installation's share when both are on one drive.
            int64_t userGiB = info.holdsUserDirectory ? wholeSize(session.UserDir, nullptr) / kGiB : 0;
            // The position is the table's size after the push above, so the first drive stands at
            // 1, matching k + 1 in the loop below.
            chart.simulatorUse.push_back({static_cast<double>(chart.DriveTable.size()),
                                          static_cast<double>(simulatorGiB + userGiB), ""});
        }
    }
    for (size_t k = 0; k < chart.DriveTable.size(); ++k) {
        const DriveInfo& info = chart.DriveTable[k];
        chart.usedSpace.push_back(
            {static_cast<double>(k + 1), static_cast<double>(info.capacityGiB - info.freeGiB), ""});
        chart.capacity.push_back(
            {static_cast<double>(k + 1), static_cast<double>(info.capacityGiB), info.root});
    }
    return chart;
}

namespace {
using C = Column<DiskRow>;
using R = const DiskRow&;
using F = const CellForm&;
const C kColumns[] = {
    {.key = "drive",
     .identifies = true,
     .title = {"Lecteur", "Drive"},
     .cell = [](R r, F) -> Cell { return r.drive; }},
    {.key = "capacityGiB",
     .title = {"Capacité (Gio)", "Capacity (GiB)"},
     .align = Align::Right,
     .cell = [](R r, F) -> Cell { return r.capacityGiB; }},
    {.key = "usedGiB",
     .title = {"Utilisé (Gio)", "Used (GiB)"},
     .align = Align::Right,
     .cell = [](R r, F) -> Cell { return r.usedGiB; }},
    {.key = "simulatorGiB",
     .title = {"Simulateur (Gio)", "Simulator (GiB)"},
     .align = Align::Right,
     .cell = [](R r, F) -> Cell { return r.simulatorGiB; }},
};
} // namespace

Columns<DiskRow> diskColumns() {
    return kColumns;
}

// Needs simulatorUse to be as long as DriveTable, as measureDisks leaves it. The simulator's
// figure was a whole number before it became a double, so the cast back loses nothing.
std::vector<DiskRow> diskRows(const DiskChart& chart) {
    std::vector<DiskRow> rows;
    for (size_t k = 0; k < chart.DriveTable.size(); ++k) {
        const DriveInfo& d = chart.DriveTable[k];
        rows.push_back({d.root, d.capacityGiB, d.capacityGiB - d.freeGiB,
                        static_cast<int64_t>(chart.simulatorUse[k].y)});
    }
    return rows;
}

} // namespace voltisk
