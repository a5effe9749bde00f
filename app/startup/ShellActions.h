#pragma once

#include "app/model/Session.h"
#include "host/HostTypes.h"

#include <optional>
#include <string>

namespace voltisk {

class Host; // host/Host.h

// Opens a directory with "explorer.exe", exactly as held (an empty path opens the default view).
void openInExplorer(Host& host, std::string_view directory);

// Puts "Condor2-Install.lnk" (forInstallDir) or "Condor2-" + USERNAME + ".lnk" on the desktop,
// named after the generation shown ("Condor3-Install.lnk").
// Returns the error to show when the shell link object cannot be made.
std::optional<std::string> createDesktopShortcut(Host& host, const Session& session, bool forInstallDir);

// The three lines of the About box, joined by CR LF.
std::string aboutText(const Session& session);

} // namespace voltisk
