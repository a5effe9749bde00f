#pragma once

#include "app/Interaction.h"
#include "app/Report.h"
#include "app/Session.h"
#include "host/Host.h"

#include <string>
#include <string_view>

namespace voltisk {

enum class CheckState { Unchecked, Checked, Grayed };

// The settings of the registry page at the moment of the click.
struct RegistryExportRequest {
    bool classesRoot = false;                // Regsw1
    bool currentUser = false;                // Regsw2
    bool localMachine = false;               // Regsw3
    CheckState suffix = CheckState::Checked; // RenReg
    std::string directory;                   // the text of DirExportReg, as it stands
};

// Asks the host to start regedit hidden with /e "file" "key"; the result is not examined.
void ExportRegistryKey(Host& host, std::string_view file, std::string_view key);

// The export button: checks, per-branch key test, export, 1500 ms wait, date and outcome lines.
void BitBtn2Click(Host& host, const Session& session, Report& report, Interaction& ui,
                  const RegistryExportRequest& request);

} // namespace voltisk
