#pragma once

#include <string>

namespace voltisk {

// A Wine prefix that holds the simulator (its user.reg has the key Software\Condor2 or
// Software\Condor3).
struct FoundPrefix {
    std::string path;       // the prefix folder, as found (not resolved)
    std::string tool;       // who keeps it: "WINEPREFIX", "Wine", "Lutris", "Bottles", "Bottles (Flatpak)",
                            // "PlayOnLinux", "Steam", "Steam (Flatpak)", "CrossOver"
    std::string installDir; // the key's InstallDir, a Windows path; empty when absent or not text
};

} // namespace voltisk
