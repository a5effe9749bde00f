#pragma once

#include "app/model/Columns.h"
#include "app/model/Interaction.h"
#include "app/model/Session.h"
#include "host/HostTypes.h"

#include <array>
#include <optional>
#include <string>
#include <vector>

namespace voltisk {

class Host; // host/Host.h

// What one base directory holds under the installation and under the user's folder.
struct DirectoryRow {
    std::string name; // "FlightPlans"
    Words elements;   // what is counted: ".fpl", "répertoires" / "folders"
    int32_t installCount = 0;
    int32_t userCount = 0;
    int64_t installSize = 0; // bytes
    int64_t userSize = 0;
};
Columns<DirectoryRow> directoryColumns();

// The rows of the base directories inventory, in the simulator's order (seven for Condor 2).
std::vector<DirectoryRow> directoryRows(Host& host, const Session& session);

// One aircraft: of the table's, whether it is installed, with its skins and their size; of a
// Condor 3 Planes folder, what it holds.
struct AircraftRow {
    std::string machine;
    Words type, aircraftClass; // "---" where not known
    std::string origin;        // "Base", "Option", "---"
    enum class Presence { Present, Absent, Incomplete } presence = Presence::Absent;
    std::optional<int32_t> skins; // skins found, the plane's own included; nullopt where not counted
    std::optional<int64_t> size;  // bytes of the skins (Condor 3: of the folder)
};
Columns<AircraftRow> aircraftColumns();

// The 41 rows of the aircraft inventory, in table order: presence, skins and size of each.
std::vector<AircraftRow> planeRows(Host& host, const Session& session);

struct AircraftInfo {
    const char* folder;
    const char* typeFr;
    const char* typeEn;
    const char* classFr;
    const char* classEn;
    const char* origin;
};
extern const std::array<AircraftInfo, 41> AircraftTable;

// One fixed drive of the chart.
struct DriveInfo {
    int32_t number = 0; // 1 for A to 26 for Z
    int32_t capacityGiB = 0;
    int32_t freeGiB = 0;
    std::string root; // "C:\\"
    bool holdsInstallation = false;
    bool holdsUserDirectory = false;
};

struct ChartPoint {
    double x = 0;
    double y = 0;
    std::string label;
};

// The disk resources chart: one bar of each series per fixed drive, in DriveTable's order.
struct DiskChart {
    std::vector<DriveInfo> DriveTable;    // 24 at most
    std::vector<ChartPoint> simulatorUse; // GiB the simulator's files take on the drive
    std::vector<ChartPoint> usedSpace;    // GiB used on the drive
    std::vector<ChartPoint> capacity;     // GiB of the drive, labelled with its root
};

// Refreshes InfoScenery (RecupInfosScenes) and measures every fixed drive.
DiskChart measureDisks(Host& host, Session& session, Interaction& ui);

// One fixed drive of the chart, as the companion lists it (GiB).
struct DiskRow {
    std::string drive; // "C:\\"
    int64_t capacityGiB = 0;
    int64_t usedGiB = 0;
    int64_t simulatorGiB = 0;
};
Columns<DiskRow> diskColumns();
std::vector<DiskRow> diskRows(const DiskChart& chart);

} // namespace voltisk
