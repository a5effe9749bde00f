// disks: the disk resources.
#include "cli/commands/Commands.h"
#include "inventory/Inventories.h"

namespace voltisk {

namespace {

int runDisks(Context& c) {
    c.startProgress();
    const DiskChart chart = measureDisks(c.counted, c.session, c.ui);
    // The progress line may share the terminal with the table, so it is erased and its thread
    // joined before any row is written.
    c.endProgress();
    c.table(diskColumns(), diskRows(chart));
    return 0;
}

} // namespace

extern const Command disksCommand{"disks", {}, "the disk resources (GiB)", Needs::Simulator, runDisks};

} // namespace voltisk
