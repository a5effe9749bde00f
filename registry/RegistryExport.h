#pragma once

#include "app/model/Interaction.h"
#include "app/model/Report.h"
#include "app/model/Session.h"
#include "host/Host.h"

#include <string>
#include <string_view>

namespace voltisk {

enum class CheckState { Unchecked, Checked, Grayed };

// What to export, and where.
struct RegistryExportRequest {
    bool classesRoot = false;                // HKEY_CLASSES_ROOT\cndr2
    bool currentUser = false;                // HKEY_CURRENT_USER\Software\Condor2
    bool localMachine = false;               // HKEY_LOCAL_MACHINE\SOFTWARE\Classes\cndr2
    CheckState suffix = CheckState::Checked; // Checked: the files' names end with ".txt"
    std::string directory;                   // as the pilot typed it: checked, not normalised
};

// Asks the host to start regedit hidden with /e "file" "key"; the result is not examined.
void ExportRegistryKey(Host& host, std::string_view file, std::string_view key);

// Exports the chosen branches: checks, per-branch key test, export, 1500 ms wait, date and
// outcome lines.
void exportRegistry(Host& host, const Session& session, Report& report, Interaction& ui,
                    const RegistryExportRequest& request);

} // namespace voltisk
