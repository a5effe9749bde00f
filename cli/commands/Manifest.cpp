// manifest NAME: a release manifest of the landscape, as sha256sum -c reads it.
#include "landscapes/Manifest.h"
#include "cli/commands/Commands.h"
#include "host/text/Text.h"

namespace voltisk {

namespace {

// Hashes the landscape's files first and prints afterwards, so that the output is either a whole
// manifest or nothing.
int runManifest(Context& c) {
    const std::optional<std::string> found = c.installedLandscape(c.args.operands[0]);
    if (!found) return 1;
    // A reference into found, not a copy, so found has to stay in place as long as name is used.
    const std::string& name = *found;
    c.startProgress();
    const std::vector<ManifestEntry> entries = landscapeManifest(c.counted, c.session, name);
    c.endProgress();
    // An entry with an empty hash marks a file that could not be read. The loop does not stop at
    // the first one, so a single run names them all; then the command ends with 1 before printing
    // an entry, because a manifest lacking some files would pass for a complete one.
    bool unreadable = false;
    for (const ManifestEntry& e : entries)
        if (e.sha256.empty()) {
            c.err << "voltisk-cli: " << visibleControls(e.path) << " could not be read\n";
            unreadable = true;
        }
    if (unreadable) return 1;
    if (c.json()) {
        c.table(manifestColumns(), entries);
    } else {
        c.out << manifestText(entries);
    }
    return 0;
}

} // namespace

extern const Command manifestCommand{"manifest",
                                     {.fewestOperands = 1,
                                      .mostOperands = 1,
                                      .operands = "NAME",
                                      .missingOperands = "manifest takes one landscape name",
                                      .wrongOperands = "manifest takes one landscape name"},
                                     "a release manifest of the landscape (sha256sum -c reads it)",
                                     Needs::Simulator,
                                     runManifest};

} // namespace voltisk
