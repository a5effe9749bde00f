#pragma once

#include "app/Interaction.h"
#include "app/Session.h"
#include "host/Host.h"

#include <array>
#include <string>
#include <vector>

namespace voltisk {

// A list row as the page shows it: the visible cells, column 1 onward.
using Row = std::vector<std::string>;

// The seven rows of the base directories page (DirectoryLoad).
std::vector<Row> directoryRows(Host& host, const Session& session);

// The 41 rows of the aircraft page in table order (FillPlanes).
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

// What the disks page draws (PageOngletsChange).
struct DiskChart {
    std::vector<DriveInfo> DriveTable; // 24 at most
    std::vector<ChartPoint> Autres;    // the simulator's share
    std::vector<ChartPoint> OccupDisk; // used space
    std::vector<ChartPoint> TotalDisk; // capacity, labelled with the root
};

// Refreshes InfoScenery (RecupInfosScenes) and measures every fixed drive.
DiskChart PageOngletsChange(Host& host, Session& session, Interaction& ui);

} // namespace voltisk
