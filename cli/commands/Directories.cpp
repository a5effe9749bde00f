// directories: the base directories inventory.
#include "cli/commands/Commands.h"
#include "inventory/Inventories.h"

namespace voltisk {

namespace {

int runDirectories(Context& c) {
    c.startProgress();
    const auto rows = directoryRows(c.counted, c.session);
    c.endProgress(); // the rows take its place
    c.table(directoryColumns(), rows);
    return 0;
}

} // namespace

extern const Command directoriesCommand{
    "directories", {}, "the base directories inventory", Needs::Simulator, runDirectories};

} // namespace voltisk
