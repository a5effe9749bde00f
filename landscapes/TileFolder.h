#pragma once

#include "inventory/measure/FolderListing.h"

#include <cstdint>
#include <string>

namespace voltisk {

enum class TileState { Found, Empty, Missing };

// The files of one tile folder as one listing of it gave them: a tile is looked up there instead
// of being asked of the file system (two queries per tile otherwise, ten thousand tiles a set).
// Each answer is the one the host gives for the same path (see FolderListing): the exact
// spelling when the folder holds it (a folder of that name is no file: missing); a name that
// differs only in case is resolved by the host itself.
class TileFolder {
  public:
    explicit TileFolder(const FolderListing& listing) : m_listing(listing) {}

    struct Answer {
        TileState state = TileState::Missing;
        int64_t size = 0;
    };
    Answer find(const std::string& name) const;
    const std::string& folder() const { return m_listing.folder(); }

  private:
    const FolderListing& m_listing;
};

} // namespace voltisk
