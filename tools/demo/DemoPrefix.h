#pragma once

#include <filesystem>
#include <string>

namespace voltisk {

// A small but realistic installation: landscapes (complete, damaged, linked from drive D:,
// hidden), aircraft with skins, the user's flight plans, tracks, replays, screenshots and race
// results, the three registry branches and a French install language.
void buildDemoPrefix(const std::filesystem::path& root, const std::string& userName);

// The corners of the rules on one installation: names with accents, spaces and brackets, a
// folder spelled in another letter case, hidden, system, dot-named and read-only folders,
// empty tiles and a fallback texture, a damaged map image, a nested landscape, a landscape
// linked from drive E:, a short airport file and an English install language.
void buildEdgePrefix(const std::filesystem::path& root, const std::string& userName);

} // namespace voltisk
