/*
 * Tells whether a tile's file is found, empty or missing, and its size, from the folder's listing
 * where that settles the name and otherwise from the host.
 */
#include "landscapes/TileFolder.h"
#include "host/Host.h"

namespace voltisk {

TileFolder::Answer TileFolder::find(const std::string& name) const {
    const FolderListing::Lookup found = m_listing.find(name);
    if (found.settled) {
        if (!found.entry || found.entry->isDirectory()) return {};
        return {found.entry->size > 0 ? TileState::Found : TileState::Empty, found.entry->size};
    }
    // another spelling: the host's own answer for the path
    Host& host = m_listing.host();
    const std::string path = m_listing.folder() + "\\" + name;
    if (!host.fileExists(path)) return {};
    const int64_t size = host.fileSize(path);
    // As above, a size not over zero counts as Empty.
    return {size > 0 ? TileState::Found : TileState::Empty, size};
}

} // namespace voltisk
