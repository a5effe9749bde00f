#pragma once

#include "host/HostTypes.h"

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace voltisk {

class Host; // host/Host.h

// The measurement rules. Each walk has its own rule on which directories it enters; none
// reports an error: what cannot be listed contributes nothing.

// Adds to `findTotal` the sizes of everything in the tree, entering only directories whose
// attribute word is exactly 16 or 8208 (plain, or plain and not content-indexed). The start
// itself may be a link. The caller sets the total to 0 before and reads it after.
void Find(Host& host, std::string_view path, int64_t& findTotal);

// Size of a tree entering every directory whose name does not begin with ".", links included.
int64_t GetDirSize(Host& host, std::string path, bool recursive);
// The same, taking the size of a directory the walk enters from `known` when it is there (by
// its path as the walk spells it: path\name\) instead of walking it again.
int64_t GetDirSize(Host& host, std::string path, bool recursive, const std::map<std::string, int64_t>& known);

// What Find and GetDirSize (recursive) say of one tree, from one walk of it.
struct TreeSizes {
    int64_t find = 0;  // Find's total
    int64_t whole = 0; // GetDirSize's
};
TreeSizes measureBothWays(Host& host, std::string_view path);

// The directories a recursive walk is inside of: those it entered, and the ancestors of where
// it began. A walk that follows links asks it before it enters a link, and does not enter one
// that leads back to a directory it is in: a loop is then listed once instead of followed until
// paths grow too long (two links to "." make 2^depth paths), and a link to a folder above the
// start (an aircraft's skins\parent to the aircraft) is not measured again. Costs nothing for
// trees without links.
class WalkPath {
  public:
    explicit WalkPath(Host& host) : m_host(host) {}
    void enter(std::string directory) {
        if (m_inside.empty() && m_ancestors.empty()) addAncestorsOf(directory);
        m_inside.push_back({std::move(directory), {}, false});
    }
    void leave() { m_inside.pop_back(); }
    // Whether the entry `path`, with these attributes, leads back to a directory of the walk.
    bool loopsBack(const std::string& path, uint32_t attributes);

  private:
    struct Inside {
        std::string path;
        std::optional<FileIdentity> identity;
        bool known;
    };
    void addAncestorsOf(const std::string& directory);
    bool leadsTo(Inside& dir, const FileIdentity& target);
    Host& m_host;
    std::vector<Inside> m_inside;
    std::vector<Inside> m_ancestors; // of the start, nearest first
};

// Files directly in the folder, hidden and system ones included.
int32_t CountFilesInFolder(Host& host, std::string path);

// Files matching `mask` (without case) in the tree; hidden, system and volume-label
// directories are not entered, links are.
int32_t CountMatchingFiles(Host& host, std::string_view path, std::string_view mask);

// Subdirectories directly in the folder that are neither hidden nor volume labels.
int32_t CountSubdirectories(Host& host, std::string_view path);

// True for an entry of a landscapes folder that is a landscape directory (and for what
// CountSubdirectories counts).
bool isVisibleSubdirectory(const DirEntry& entry);

// "2.79 GB", "1 KB", "1024": units of 1024, up to two decimals. French units for "FR".
std::string FormatByteSize(int64_t bytes, std::string_view uiLanguage, std::string_view decimalSeparator);
// "04 GB", "115 GB", "002 KB", "500": whole units with leading zeros.
std::string FormatByteSize2(int64_t bytes, std::string_view uiLanguage);

} // namespace voltisk
