#include "app/model/Simulator.h"

namespace voltisk {

namespace {
// The nine base files of a landscape; without its .cup the simulator says the landscape is not
// installed or corrupted (intercipere/Condor3-Brandenburg, NEUKARTE.md and
// Werkzeuge/bb_grunddateien.py).
constexpr std::string_view kCondor2BaseFiles[] = {".ini", ".apt", ".cup", ".fha", ".obj",
                                                  ".tdm", ".tha", ".trn", ".bmp"};
// Condor 3 adds the thermal map .tm3 (without it the simulator shuts down at flight start), the
// airspace .air (which may be empty), .aha and .oha (bb_grunddateien.py; dlpgithub/condor3-mod,
// docs/TERRAIN_FORMAT.md).
constexpr std::string_view kCondor3BaseFiles[] = {".ini", ".apt", ".cup", ".fha", ".obj", ".tdm", ".tha",
                                                  ".trn", ".bmp", ".tm3", ".air", ".aha", ".oha"};

constexpr SimulatorProfile kCondor2{
    .generation = Generation::Condor2,
    .name = "Condor 2",
    .compactName = "Condor2",
    .userKey = "\\Software\\Condor2",
    .classKey = "cndr2",
    .registryHoldsFacts = true,
    .userFolder = "Condor",
    .defaultInstallDir = "C:\\Condor2",
    .baseFiles = kCondor2BaseFiles,
    .threeDigitTiles = false,
    .aircraftFromFolders = false,
    .releaseMajor = 2,
    .pictureSuffix = "",
};

// HKEY_CURRENT_USER\Software\Condor3 holds InstallDir; the URL protocol is HKEY_CLASSES_ROOT\cndr3;
// no other value is publicly documented. Its user folder is Documents\Condor3, its installer's
// folder C:\Condor3 (public installation studies; Condor3-Brandenburg, Werkzeuge/config.py).
constexpr SimulatorProfile kCondor3{
    .generation = Generation::Condor3,
    .name = "Condor 3",
    .compactName = "Condor3",
    .userKey = "\\Software\\Condor3",
    .classKey = "cndr3",
    .registryHoldsFacts = false,
    .userFolder = "Condor3",
    .defaultInstallDir = "C:\\Condor3",
    .baseFiles = kCondor3BaseFiles,
    .threeDigitTiles = true,
    .aircraftFromFolders = true,
    .releaseMajor = 3,
    .pictureSuffix = "-condor3",
};

constexpr const SimulatorProfile* kProfiles[] = {&kCondor2, &kCondor3};
} // namespace

const SimulatorProfile& condor2Profile() {
    return kCondor2;
}

const SimulatorProfile& condor3Profile() {
    return kCondor3;
}

const SimulatorProfile& profileOf(Generation generation) {
    return generation == Generation::Condor3 ? kCondor3 : kCondor2;
}

std::span<const SimulatorProfile* const> simulatorProfiles() {
    return kProfiles;
}

} // namespace voltisk
