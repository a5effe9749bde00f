// disks: the disk resources.
#include "cli/commands/Commands.h"
#include "inventory/Inventories.h"

namespace voltisk {

namespace {

int runDisks(Context& c) {
    c.startProgress();
    const DiskChart chart = measureDisks(c.counted, c.session, c.ui);
    c.endProgress();
    Json array = Json::array();
    std::vector<std::vector<std::string>> rows;
    for (size_t k = 0; k < chart.DriveTable.size(); ++k) {
        const DriveInfo& d = chart.DriveTable[k];
        const auto simulator = static_cast<long long>(chart.simulatorUse[k].y);
        if (c.json())
            array.push_back({{"drive", d.root},
                             {"capacityGiB", d.capacityGiB},
                             {"usedGiB", d.capacityGiB - d.freeGiB},
                             {"simulatorGiB", simulator}});
        else
            rows.push_back({d.root, std::to_string(d.capacityGiB), std::to_string(d.capacityGiB - d.freeGiB),
                            std::to_string(simulator)});
    }
    if (c.json())
        c.output.print(array);
    else
        c.output.rows({"drive", "capacityGiB", "usedGiB", "simulatorGiB"}, rows);
    return 0;
}

} // namespace

const Command disksCommand{"disks", {}, "the disk resources (GiB)", Needs::Simulator, runDisks};

} // namespace voltisk
