#pragma once

#include <filesystem>
#include <string>

namespace voltisk {

// A small but realistic installation: landscapes (complete, damaged, linked from drive D:,
// hidden), aircraft with skins, the user's flight plans, tracks, replays, screenshots and race
// results, the three registry branches and a French install language.
void buildDemoPrefix(const std::filesystem::path& root, const std::string& userName);

} // namespace voltisk
