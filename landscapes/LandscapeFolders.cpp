/*
 * Creates a folder's listing on first request and keeps it; the empty name means the landscape's
 * own folder.
 */
#include "landscapes/LandscapeFolders.h"

namespace voltisk {

const FolderListing& LandscapeFolders::listing(const std::string& name) {
    std::unique_ptr<FolderListing>& slot = m_listings[name];
    if (!slot) slot = std::make_unique<FolderListing>(m_host, name.empty() ? m_dir : m_dir + "\\" + name);
    return *slot;
}

} // namespace voltisk
