#include "app/model/Simulator.h"

namespace voltisk {

namespace {
// The nine base files of a landscape; without its .cup the simulator says the landscape is not
// installed or corrupted (intercipere/Condor3-Brandenburg, NEUKARTE.md and
// Werkzeuge/bb_grunddateien.py).
constexpr std::string_view kCondor2BaseFiles[] = {".ini", ".apt", ".cup", ".fha", ".obj",
                                                  ".tdm", ".tha", ".trn", ".bmp"};
// Condor 3's: the simulator's own list of landscape files (.air .trn .bmp .tm3 .obj .apt .tha .fha
// .aha .ini) and the .cup, without which choosing the landscape says "<L> landscape not installed /
// corrupted."; no .tdm, which a landscape built from nothing goes without and is flown (dlpgithub/
// condor3-mod, docs/TERRAIN_FORMAT.md, section 3, read from the program and seen in the
// simulator; intercipere/Condor3-Brandenburg, NEUKARTE.md, "Was Condor zum Laden einer Landschaft
// braucht", tested in the simulator). The airspace .air may be empty, its .aha is then 0; the
// .obj may be empty.
constexpr std::string_view kCondor3BaseFiles[] = {".ini", ".trn", ".bmp", ".tm3", ".obj", ".apt",
                                                  ".cup", ".tha", ".fha", ".air", ".aha"};

// What Condor 3's loader does with a landscape (docs/TERRAIN_FORMAT.md, sections 3, 4.1 to 4.9,
// 7.2 and 9.2; NEUKARTE.md, "Was wir über Condor 3 wissen" for what a wrong hash does in flight,
// and "Was Condor zum Laden einer Landschaft braucht" 1 for the retained plan).
constexpr LandscapeLoader kCondor3Loader{
    .checksAtLoad = true,
    .silentHashes = true,
    .tileSizes = {.heightMap = 193 * 193 * 2, .fineHeightMap = 257 * 257 * 4, .forestMap = 512 * 512},
    .hidesPlainIntegerVersions = true,
    .forestMapsOptional = true,
    .filesItLoads = kCondor3BaseFiles,
    .resetsFailedRetainedPlan = true,
};

constexpr SimulatorProfile kCondor2{
    .generation = Generation::Condor2,
    .name = "Condor 2",
    .compactName = "Condor2",
    .userKey = "\\Software\\Condor2",
    .classKey = "cndr2",
    .registryHoldsVersions = true,
    .lastPilotNamesItsFolder = false,
    .installationPilotsUsed = true,
    .userFolder = "Condor",
    .defaultInstallDir = "C:\\Condor2",
    .baseFiles = kCondor2BaseFiles,
    .threeDigitTiles = false,
    .aircraftFromFolders = false,
    .loader = nullptr,
    .airborneStartsAnywhere = false,
    .releaseMajor = 2,
    .pictureSuffix = "",
};

// HKEY_CURRENT_USER\Software\Condor3 holds InstallDir and LastPlayer, the folder in
// Documents\Condor3\Pilots whose Flightplan.fpl Free Flight opens (docs/TERRAIN_FORMAT.md, section
// 9.1, seen in the simulator); the URL protocol is HKEY_CLASSES_ROOT\cndr3; no value for the
// version or the language is publicly documented. Its user folder is Documents\Condor3, its installer's
// folder C:\Condor3 (public installation studies; Condor3-Brandenburg, Werkzeuge/config.py).
constexpr SimulatorProfile kCondor3{
    .generation = Generation::Condor3,
    .name = "Condor 3",
    .compactName = "Condor3",
    .userKey = "\\Software\\Condor3",
    .classKey = "cndr3",
    .registryHoldsVersions = false,
    .lastPilotNamesItsFolder = true,
    .installationPilotsUsed = false,
    .userFolder = "Condor3",
    .defaultInstallDir = "C:\\Condor3",
    .baseFiles = kCondor3BaseFiles,
    .threeDigitTiles = true,
    .aircraftFromFolders = true,
    .loader = &kCondor3Loader,
    .airborneStartsAnywhere = true,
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
