#pragma once

#include "host/Host.h"
#include "host/HostTypes.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_set>
#include <vector>

namespace voltisk {

// One folder's entries from one enumeration of it: names, kinds and sizes in the host's order,
// without "." and "..". Files' hidden and system bits are not asked for (under Wine they cost a
// system call per file, and nothing that reads a listing uses them); directories' are there.
//
// A name is answered here, as the host would answer for the same path, when the listing holds
// its exact spelling or holds nothing like it. The host itself is asked when the listing holds
// the name only in another letter case (it takes the first such name in its own order, a
// dangling link included, which a listing cannot see), when the name is not one plain
// component, and when the folder could not be listed at all.
class FolderListing {
  public:
    // `folder`: a Windows path without trailing separator. With Host::Detail::KindsOfFiles,
    // for a caller that only counts files, the files' sizes may read 0.
    FolderListing(Host& host, std::string folder, Host::Detail detail = Host::Detail::SizesOfFiles);
    FolderListing(const FolderListing&) = delete; // the index points into the entries
    FolderListing& operator=(const FolderListing&) = delete;

    const std::string& folder() const { return m_folder; }
    const std::vector<DirEntry>& entries() const { return m_entries; }
    Host& host() const { return m_host; }

    struct Lookup {
        const DirEntry* entry = nullptr; // the entry of exactly that spelling; null when none
        bool settled = true;             // false: only the host can say
    };
    Lookup find(std::string_view name) const;
    // Host::fileExists and Host::directoryExists of folder\name.
    bool fileExists(std::string_view name) const;
    bool directoryExists(std::string_view name) const;
    // Every entry that is no directory, hidden and system ones included (CountFilesInFolder).
    int32_t fileCount() const;

  private:
    Host& m_host;
    std::string m_folder;
    std::vector<DirEntry> m_entries;
    bool m_opened = false; // the host delivered something, if only "." and ".."
    // made on the first lookup (a hash table of the entries' places), and on the first that misses
    static constexpr uint32_t kNoEntry = UINT32_MAX;
    mutable std::vector<uint32_t> m_exact;
    mutable std::unordered_set<std::string> m_folded;
    mutable bool m_foldedMade = false;
};

} // namespace voltisk
