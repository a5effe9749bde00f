#pragma once

#include "host/HostTypes.h"

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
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

class TaskPool; // inventory/measure/TaskPool.h

// Which rules a walk of several trees measures by.
struct TreeRules {
    bool find = true;   // Find's: TreeSizes::find
    bool whole = false; // GetDirSize's, recursive: TreeSizes::whole
    // GetDirSize's `known`: sizes of directories measured already (path\name\ as the walk
    // spells it), taken instead of walking them again by GetDirSize's rule.
    const std::map<std::string, int64_t>* known = nullptr;
};
// What Find and GetDirSize say of each tree in `roots` (paths without trailing separator), in
// their order, the folders of all of them listed over `pool`'s threads: each folder once, and
// the sums exactly those of one thread. `reached(k)` is called on the calling thread with the
// number of roots measured in full, first with 0, whenever the first of those not yet measured
// is; the last call says them all.
std::vector<TreeSizes> measureTrees(Host& host, TaskPool& pool, const std::vector<std::string>& roots,
                                    const TreeRules& rules, const std::function<void(size_t)>& reached = {});

// The directory a walk is in, and those it is inside of: those it entered, then the ancestors
// of where it began. A walk that follows links asks it before it enters a link, and does not
// enter one that leads back to a directory it is in: a loop is then listed once instead of
// followed until paths grow too long (two links to "." make 2^depth paths), and a link to a
// folder above the start (an aircraft's skins\parent to the aircraft) is not measured again.
// Costs nothing for trees without links. The steps are shared by the folders walked below
// them, on whichever threads.
class WalkStep {
  public:
    using Shared = std::shared_ptr<const WalkStep>;
    // Where a walk begins, with its ancestors above it.
    static Shared start(std::string directory);
    // A directory entered from `up`.
    static Shared into(Shared up, std::string directory);
    // Whether the entry `path`, with these attributes, leads back to this directory or one it
    // is inside of.
    bool loopsBack(Host& host, const std::string& path, uint32_t attributes) const;
    const Shared& up() const { return m_up; }

    WalkStep(std::string path, Shared up) : m_path(std::move(path)), m_up(std::move(up)) {}

  private:
    bool leadsTo(Host& host, const FileIdentity& target) const;
    std::string m_path;
    Shared m_up;
    // asked only once a link is met, by whichever thread meets it first
    mutable std::mutex m_mutex;
    mutable bool m_known = false;
    mutable std::optional<FileIdentity> m_identity;
};

// The same for a walk on one thread that enters and leaves directories in turn.
class WalkPath {
  public:
    explicit WalkPath(Host& host) : m_host(host) {}
    void enter(std::string directory) {
        m_at = m_at ? WalkStep::into(m_at, std::move(directory)) : WalkStep::start(std::move(directory));
    }
    void leave() { m_at = m_at->up(); }
    bool loopsBack(const std::string& path, uint32_t attributes) {
        return m_at && m_at->loopsBack(m_host, path, attributes);
    }

  private:
    Host& m_host;
    WalkStep::Shared m_at;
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
