#pragma once

#include "host/Host.h"

#include <cstdint>
#include <string>
#include <unordered_map>
#include <unordered_set>

namespace voltisk {

enum class TileState { Found, Empty, Missing };

// The files of one tile folder, listed once for the checks of one verification: a tile is
// looked up here instead of being asked of the file system (two queries per tile otherwise,
// ten thousand tiles a set). Each answer is the one the host gives for the same path: the exact
// spelling when the folder holds it (a folder of that name is no file: missing); otherwise a
// name that differs only in case is resolved by the host itself, which takes the first such
// name in the folder's own order, a dangling link included (the listing cannot see those).
class TileFolder {
  public:
    TileFolder(Host& host, std::string folder);

    struct Answer {
        TileState state = TileState::Missing;
        int64_t size = 0;
    };
    Answer find(const std::string& name) const;
    const std::string& folder() const { return m_folder; }

  private:
    struct Entry {
        bool directory = false;
        int64_t size = 0;
    };
    Host& m_host;
    std::string m_folder;
    std::unordered_map<std::string, Entry> m_exact;
    std::unordered_set<std::string> m_folded;
};

} // namespace voltisk
