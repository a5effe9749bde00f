#pragma once

#include "app/model/Interaction.h"
#include "app/model/Session.h"
#include "host/Host.h"

#include <array>
#include <string>
#include <vector>

namespace voltisk {

// A list row as the page shows it: the visible cells, column 1 onward.
using Row = std::vector<std::string>;

// The seven rows of the base directories inventory: what each base directory holds under the
// installation and under the user's folder.
std::vector<Row> directoryRows(Host& host, const Session& session);

// The 41 rows of the aircraft inventory, in table order: presence, skins and size of each.
std::vector<Row> planeRows(Host& host, const Session& session);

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

} // namespace voltisk
