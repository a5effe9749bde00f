#pragma once

#include "app/model/Interaction.h"
#include "app/model/Report.h"
#include "app/model/Session.h"
#include "host/HostTypes.h"

#include <string>
#include <string_view>
#include <vector>

namespace voltisk {

class Host; // host/Host.h

enum class CheckState { Unchecked, Checked, Grayed };

// What to export, and where.
struct RegistryExportRequest {
    bool classesRoot = false;                // HKEY_CLASSES_ROOT\cndr2
    bool currentUser = false;                // HKEY_CURRENT_USER\Software\Condor2
    bool localMachine = false;               // HKEY_LOCAL_MACHINE\SOFTWARE\Classes\cndr2
    CheckState suffix = CheckState::Checked; // Checked: the files' names end with ".txt"
    std::string directory;                   // as the pilot typed it: checked, not normalised
};

// Whether this export wrote the file, and when not, why, in a few words.
struct ExportedKey {
    bool saved = false;
    std::string why;
};

// Runs regedit hidden with /e into a file beside `file`, waits for it, and puts its export in
// place of `file` only when regedit ended with success and wrote a registry export: an earlier
// file is kept, and never taken for this export's.
ExportedKey ExportRegistryKey(Host& host, const Session& session, std::string_view file,
                              std::string_view key);

// What an export of the chosen branches came to.
struct RegistryExportResult {
    bool started = false;              // false: no branch chosen, or no such folder (a message says so)
    std::vector<std::string> failures; // "key: why" of each branch found and not saved
    bool ok() const { return started && failures.empty(); }
};

// Exports the chosen branches: checks, per-branch key test, export, date and outcome lines (a
// failure with its reason). A stop asked for during a branch's export comes after that branch.
RegistryExportResult exportRegistry(Host& host, const Session& session, Report& report, Interaction& ui,
                                    const RegistryExportRequest& request);

} // namespace voltisk
