// planes: the aircraft inventory.
#include "cli/commands/Commands.h"
#include "inventory/Inventories.h"

namespace voltisk {

namespace {

int runPlanes(Context& c) {
    c.table(aircraftColumns(), planeRows(c.counted, c.session));
    return 0;
}

} // namespace

extern const Command planesCommand{"planes", {}, "the aircraft inventory", Needs::Simulator, runPlanes};

} // namespace voltisk
