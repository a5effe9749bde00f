#pragma once

#include "inventory/measure/FolderListing.h"

#include <map>
#include <memory>
#include <string>

namespace voltisk {

// The listings of one landscape's folders for one verification: each folder is listed when a
// section first needs it, and every later section answers from that listing, so that no file
// is asked about twice. The landscape's own folder and those directly in it are kept until the
// verification of the landscape ends; nothing outlives it (files change between two clicks).
class LandscapeFolders {
  public:
    LandscapeFolders(Host& host, std::string dir) : m_host(host), m_dir(std::move(dir)) {}

    Host& host() const { return m_host; }
    const std::string& dir() const { return m_dir; }
    // The landscape's own folder.
    const FolderListing& top() { return listing(""); }
    // A folder directly in it, by its name as asked ("Textures").
    const FolderListing& listing(const std::string& name);

  private:
    Host& m_host;
    std::string m_dir;
    std::map<std::string, std::unique_ptr<FolderListing>> m_listings;
};

} // namespace voltisk
