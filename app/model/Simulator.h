#pragma once

#include <cstdint>
#include <span>
#include <string_view>

namespace voltisk {

// The simulator's generations the program inspects, side by side on one machine.
enum class Generation { Condor2 = 2, Condor3 = 3 };

// The sizes a generation's tile files have by their format; 0 where no format is known (each
// set is then held to the size most of its files have).
struct TileSizes {
    int64_t heightMap = 0;     // HeightMaps\h<tile>.tr3
    int64_t fineHeightMap = 0; // HeightMaps\22.5m\h<tile>.tr3f
    int64_t forestMap = 0;     // ForestMaps\<tile>.for
};

// What a generation's own loader is publicly known to do with a landscape, beyond the files it
// needs: where nothing is known (Condor 2), none of it is checked.
struct LandscapeLoader {
    // Refused at load: an airspace whose .aha is not its hash, a map image of another size than
    // the .trn's, a .trn calibrated outside 80 to 100 m; read: a thermal map of three bytes a
    // cell of the .trn.
    bool checksAtLoad;
    // Checked in silence (a wrong value disturbs the glider's controls in flight): the .tha and
    // .fha hashes of the height and forest tiles, the .oha MD5 of the autogen files.
    bool silentHashes;
    TileSizes tileSizes;
    // The planner lists no landscape whose [General] Version is a plain integer.
    bool hidesPlainIntegerVersions;
    // Forest maps are optional, per tile and as a folder.
    bool forestMapsOptional;
    // The base files the simulator's own list names, and the .cup: without one of them the
    // landscape is not loaded.
    std::span<const std::string_view> filesItLoads;
    // When the last pilot's retained plan is on a landscape not installed or not loaded, the
    // simulator resets the plan to a default landscape (which may be missing too) and its flight
    // planner no longer opens.
    bool resetsFailedRetainedPlan;
};

// What differs between the generations, as data: where each keeps its keys and folders, what its
// landscapes hold and how its tiles are named. What is not publicly known of a generation is
// said so here, and the checks that would need it say that they were not made.
struct SimulatorProfile {
    Generation generation;
    std::string_view name;        // "Condor 2", as sentences name it
    std::string_view compactName; // "Condor2", as the window's captions and key names write it
    std::string_view userKey;     // under HKEY_CURRENT_USER, with its leading separator
    std::string_view classKey;    // the URL protocol's class, "cndr2"
    // Whether the user key also holds the simulator's language, and the class key its version
    // and hangar version (Condor 2); where not (Condor 3), the simulator's version is read from
    // Condor.exe's own version resource.
    bool registryHoldsVersions;
    // The last pilot (LastPlayer), whose retained plan Free Flight starts from: Condor 2 names
    // the pilot ("Ann Lefèvre", the folder "Lefèvre_Ann"), Condor 3 the pilot's folder itself,
    // in the user folder's Pilots only (the installation's is not used).
    bool lastPilotNamesItsFolder;
    bool installationPilotsUsed;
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
    // What its loader is known to do with a landscape; nullptr where nothing is.
    const LandscapeLoader* loader;
    // A plan with an airborne start ([GameOptions] StartType=2) needs no take-off airfield.
    bool airborneStartsAnywhere;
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
