#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace voltisk {

class PrefixBuilder;

// A small but realistic installation: landscapes (complete, damaged, linked from drive D:,
// hidden), aircraft with skins, the user's flight plans, tracks, replays, screenshots and race
// results, the three registry branches and a French install language.
// Beside it, a Condor 3 installation on drive D: (see buildCondor3Installation).
void buildDemoPrefix(const std::filesystem::path& root, const std::string& userName);

// The demo's Condor 3 installation alone, without Condor 2.
void buildCondor3DemoPrefix(const std::filesystem::path& root, const std::string& userName);

// A Condor 3 installation in `install`: its key with its last pilot, its URL protocol, Condor.exe
// carrying its version, its folders, two aircraft, one complete landscape with a tile texture
// missing (its empty.dds stands in), one damaged (a wrong hash among its faults), one whose
// airspace was edited after its hash was written, two saved plans (one with an airborne start),
// the last pilot's retained plan and a race.
void buildCondor3Installation(PrefixBuilder& b, const std::string& install, const std::string& userName);

// A complete Condor 3 landscape of `width` x `height` cells of terrain (64 a tile): its base files
// with the terrain, map image and thermal map of that size and the airspace with its hash, its
// airports' object files, and each tile's texture, forest map and height map under the
// three-digit names (the first tile with a 22.5 m height map, every other one with autogen),
// with empty.dds and the tiles' hashes as the landscape editor exports them.
void condor3Landscape(PrefixBuilder& b, const std::string& landscapes, const std::string& name, int width,
                      int height, const std::vector<std::string>& airports);

// The corners of the rules on one installation: names with accents, spaces and brackets, a
// folder spelled in another letter case, hidden, system, dot-named and read-only folders,
// empty tiles and a fallback texture, a damaged map image, a nested landscape, a landscape
// linked from drive E:, a short airport file and an English install language.
void buildEdgePrefix(const std::filesystem::path& root, const std::string& userName);

} // namespace voltisk
