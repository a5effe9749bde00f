// landscapes [--outdated]: the catalogue; with --outdated, only those at another version than the
// reference list's.
#include "cli/commands/Commands.h"
#include "landscapes/Catalogue.h"
#include "landscapes/Reference.h"

namespace voltisk {

namespace {

// Lists the whole catalogue, then with --outdated drops the rows for which outdatedReason gives
// nothing, so the table has the same columns either way.
int runLandscapes(Context& c) {
    const bool outdated = c.args.has("--outdated");
    // Checked before the catalogue is read: without a reference list there is no version to
    // compare with, and an empty table would look as if nothing were outdated. The plain listing
    // does not need the list and goes ahead.
    if (outdated && c.session.AllScenesRef.empty()) {
        c.err << "voltisk-cli: the reference list is not loaded: 'voltisk-cli update' downloads it\n";
        return 1;
    }
    c.startProgress();
    auto rows = listLandscapes(c.counted, c.session, c.ui);
    c.endProgress();
    if (outdated)
        std::erase_if(rows, [&](const CatalogueRow& row) { return !outdatedReason(c.session, row); });
    c.table(catalogueColumns(), rows);
    return 0;
}

} // namespace

extern const Command landscapesCommand{"landscapes",
                                       {.options = {{.name = "--outdated"}}},
                                       "the landscape catalogue; --outdated: those at another version\n"
                                       "than the reference list's",
                                       Needs::Simulator,
                                       runLandscapes};

} // namespace voltisk
