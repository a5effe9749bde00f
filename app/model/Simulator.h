#pragma once

#include <span>
#include <string_view>

namespace voltisk {

// The simulator's generations the program inspects, side by side on one machine.
enum class Generation { Condor2 = 2, Condor3 = 3 };

// What differs between the generations, as data: where each keeps its keys and folders, what its
// landscapes hold and how its tiles are named. What is not publicly known of a generation is
// said so here, and the checks that would need it say that they were not made.
struct SimulatorProfile {
    Generation generation;
    std::string_view name;        // "Condor 2", as sentences name it
    std::string_view compactName; // "Condor2", as the window's captions and key names write it
    std::string_view userKey;     // under HKEY_CURRENT_USER, with its leading separator
    std::string_view classKey;    // the URL protocol's class, "cndr2"
    // Whether the user key also holds the simulator's language and last pilot, and the class key
    // its version and hangar version (Condor 2); where not (Condor 3), the simulator's version is
    // read from Condor.exe's own version resource.
    bool registryHoldsFacts;
    std::string_view userFolder;        // the folder in Documents
    std::string_view defaultInstallDir; // where its installer puts it
    // The files every landscape holds beside its folders, as "<name>" + each
    std::span<const std::string_view> baseFiles;
    // Condor 3 names its tiles with three digits each first, else two; Textures\empty.dds is then
    // required and stands in for any missing texture, and a texture must be square DXT1 or DXT3
    // with its whole mip chain.
    bool threeDigitTiles;
    // Condor 3 looks for its aircraft's description in Planes\<name>\<name>.txt; Condor 2 keeps a
    // known table of its aircraft.
    bool aircraftFromFolders;
    // The first digit of the release codes its flight plans carry (2200: 2, 3100: 3).
    int releaseMajor;
    // What the window's pictures that name the simulator (the banner, its logo) add to their
    // names for this generation: "" for Condor 2's, "-condor3".
    std::string_view pictureSuffix;
};

const SimulatorProfile& condor2Profile();
const SimulatorProfile& condor3Profile();
const SimulatorProfile& profileOf(Generation generation);
// Both, in the order the program prefers them.
std::span<const SimulatorProfile* const> simulatorProfiles();

} // namespace voltisk
