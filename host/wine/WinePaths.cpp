/*
 * Translates Windows paths of one prefix to native paths and back. A Windows path is first cut
 * into drive letter, components and the native spelling taken as given; toNative, stat and
 * openForReading try that spelling and only turn to resolveSlow when it finds nothing. The slow
 * way reads folder listings keyed by case-folded names and keeps two caches, both under one mutex.
 * The drive tables are filled in the constructor and only read afterwards, so they need no lock.
 * fromNative goes the other way, comparing real paths with the drives' real roots.
 */
#include "host/wine/WinePaths.h"

#include "host/text/Text.h"

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <dirent.h>
#include <fcntl.h>
#include <memory>
#include <optional>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace voltisk {

namespace {
bool exists(const std::string& native) {
    return ::access(native.c_str(), F_OK) == 0;
}

// Characters Windows reserves in names. Control characters are not among them here: a Linux
// folder may hold "Tab\there.fpl", Wine lists it under that name (its "dir" shows it so), and
// what an enumeration gave must open by the same name.
bool validWindowsName(std::string_view name) {
    // NUL is refused because the native path reaches the system through c_str(), which would end
    // there: "a\0b" would name the file "a".
    for (char c : name)
        if (c == '<' || c == '>' || c == ':' || c == '"' || c == '|' || c == '?' || c == '*' || c == '\0')
            return false;
    return true;
}

std::string realPathOf(const std::string& path) {
    char buf[PATH_MAX];
    return ::realpath(path.c_str(), buf) ? std::string(buf) : std::string();
}
} // namespace

WinePaths::WinePaths(std::string prefix) : m_prefix(std::move(prefix)) {
    while (m_prefix.size() > 1 && m_prefix.back() == '/')
        m_prefix.pop_back();
    // The drive letters are read once: every path resolution needs them.
    for (int i = 0; i < 26; ++i) {
        std::string folder = m_prefix + "/dosdevices/" + static_cast<char>('a' + i) + ":";
        struct stat st;
        // lstat looks at the link itself, so a letter whose target is missing still counts as
        // mapped. Its real root stays empty, and fromNative passes it over.
        if (::lstat(folder.c_str(), &st) != 0) continue;
        m_driveFolder[i] = folder;
        m_driveRealRoot[i] = realPathOf(folder);
    }
}

std::string WinePaths::driveFolder(char letter) const {
    letter = static_cast<char>(std::tolower(static_cast<unsigned char>(letter)));
    if (letter < 'a' || letter > 'z') return {};
    return m_driveFolder[letter - 'a'];
}

// The parts are views into `windowsPath`, which must outlive `out`. "C:\a\.\b\..\F.txt" gives the
// parts a and F.txt, and spelled ends in "/dosdevices/c:/a/F.txt".
bool WinePaths::parse(std::string_view windowsPath, Parsed& out) const {
    if (windowsPath.size() < 2 || windowsPath[1] != ':' ||
        !std::isalpha(static_cast<unsigned char>(windowsPath[0])))
        return false;
    out.letter = static_cast<char>(std::tolower(static_cast<unsigned char>(windowsPath[0])));
    out.base = driveFolder(out.letter);
    if (out.base.empty()) return false;
    out.parts.clear();
    for (std::string_view part : splitPath(windowsPath.substr(2))) {
        if (part == ".") continue;
        if (part == "..") {
            // Dots are settled on the text, before links are followed; ".." at the root stays at
            // the root.
            if (!out.parts.empty()) out.parts.pop_back();
            continue;
        }
        if (!validWindowsName(part)) return false;
        out.parts.push_back(part);
    }
    out.spelled = out.base;
    for (std::string_view part : out.parts) {
        out.spelled += '/';
        out.spelled += part;
    }
    return true;
}

std::string WinePaths::toNative(std::string_view windowsPath) {
    Parsed p;
    if (!parse(windowsPath, p)) return {};
    if (p.parts.empty() || exists(p.spelled)) return p.spelled; // the spelling matches: one system call
    return resolveSlow(p.letter, p.base, p.parts, nullptr);
}

bool WinePaths::stat(std::string_view windowsPath, struct stat& st) {
    Parsed p;
    if (!parse(windowsPath, p)) return false;
    if (::stat(p.spelled.c_str(), &st) == 0) return true;
    // A drive's root has no other spelling to try, and resolveSlow must not get an empty list: its
    // ancestor search starts at parts.size() - 1, which would wrap around.
    if (p.parts.empty()) return false;
    bool matched = false;
    std::string native = resolveSlow(p.letter, p.base, p.parts, &matched);
    // a component that exists in no spelling: nothing to ask the file system
    return matched && ::stat(native.c_str(), &st) == 0;
}

// Replaces each component by the spelling found on disk, starting at the nearest cached folder.
// From the first component found in no spelling the rest is added as given: "C:\DOCS\New.txt" with
// only "docs" there ends in "c:/docs/New.txt", so a new file lands in the existing folder.
std::string WinePaths::resolveSlow(char letter, const std::string& base,
                                   const std::vector<std::string_view>& parts, bool* matchedAll) {
    if (matchedAll) *matchedAll = false;
    std::lock_guard lock(m_cacheMutex); // both caches, for the walks' threads
    // Keys are "c:\\folded\\path" for every directory resolved so far.
    std::vector<std::string> keys;
    keys.reserve(parts.size());
    std::string key(1, letter);
    key += ':';
    for (std::string_view part : parts) {
        key += '\\';
        key += foldCase(part);
        keys.push_back(key);
    }
    auto leafIn = [&](const std::string& dir, size_t from) -> std::optional<std::string> {
        // resolves parts[from..] below an existing directory; nullopt when `dir` is gone
        std::string current = dir;
        for (size_t i = from; i < parts.size(); ++i) {
            const auto* listing = foldedListing(current);
            if (!listing) {
                // Only a missing starting folder gives nullopt, so that the caller can start again
                // from the drive. Further down, a component that is no readable folder just ends
                // the matching.
                if (i == from) return std::nullopt;
                for (size_t k = i; k < parts.size(); ++k)
                    (current += '/') += parts[k];
                return current;
            }
            auto match = listing->find(foldCase(parts[i]));
            if (match == listing->end()) {
                for (size_t k = i; k < parts.size(); ++k)
                    (current += '/') += parts[k];
                return current;
            }
            (current += '/') += match->second;
            // The last component is not kept, since the ancestor search asks only for the folders
            // above it.
            if (i + 1 < parts.size()) {
                if (m_resolvedDirs.size() > 4096) m_resolvedDirs.clear();
                m_resolvedDirs[keys[i]] = current;
            }
        }
        if (matchedAll) *matchedAll = true;
        return current;
    };
    // the nearest ancestor already resolved, so that a walk resolves each directory once
    for (size_t depth = parts.size() - 1; depth > 0; --depth) {
        auto hit = m_resolvedDirs.find(keys[depth - 1]);
        if (hit == m_resolvedDirs.end()) continue;
        if (auto resolved = leafIn(hit->second, depth)) return *resolved;
        // The cached folder is gone or renamed: its entry is dropped and the whole path is walked
        // again from the drive.
        m_resolvedDirs.erase(keys[depth - 1]);
        break;
    }
    return leafIn(base, 0).value_or(base);
}

// Call with m_cacheMutex held, and use the pointer only until the next call, which may clear or
// replace the listing. A listing is good as long as the folder's modification time is unchanged,
// to the nanosecond.
const std::unordered_map<std::string, std::string>* WinePaths::foldedListing(const std::string& nativeDir) {
    struct stat st;
    if (::stat(nativeDir.c_str(), &st) != 0 || !S_ISDIR(st.st_mode)) return nullptr;
    auto it = m_listings.find(nativeDir);
    if (it != m_listings.end() && it->second.mtime.tv_sec == st.st_mtim.tv_sec &&
        it->second.mtime.tv_nsec == st.st_mtim.tv_nsec)
        return &it->second.byFoldedName;
    if (m_listings.size() > 256) m_listings.clear();
    Listing listing;
    // The time was taken before the folder is read, so an entry added meanwhile moves the folder's
    // time past the stored one and the next call reads again.
    listing.mtime = st.st_mtim;
    std::unique_ptr<DIR, int (*)(DIR*)> dir(::opendir(nativeDir.c_str()), ::closedir);
    if (!dir) return nullptr;
    while (dirent* e = ::readdir(dir.get())) {
        std::string name = e->d_name;
        if (name == "." || name == "..") continue;
        // Where two names differ only in case, the first one readdir gives is kept.
        listing.byFoldedName.try_emplace(foldCase(name), name);
    }
    const auto stored = m_listings.insert_or_assign(nativeDir, std::move(listing)).first;
    return &stored->second.byFoldedName;
}

int WinePaths::openRegular(const std::string& native) {
    const int fd = ::open(native.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0) return -1;
    struct stat st;
    // The type is checked on the open descriptor, so it is that of the very file opened. F_SETFL
    // with 0 then takes O_NONBLOCK off again for the reads that follow.
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) || ::fcntl(fd, F_SETFL, 0) != 0) {
        ::close(fd);
        // Set after close, which may change errno. openForReading searches other spellings only on
        // ENOENT, so this value keeps it from searching when something is there.
        errno = EINVAL; // there, but nothing to read
        return -1;
    }
    return fd;
}

int WinePaths::openForReading(std::string_view windowsPath) {
    Parsed p;
    if (!parse(windowsPath, p)) return -1;
    const int fd = openRegular(p.spelled);
    if (fd >= 0 || errno != ENOENT || p.parts.empty()) return fd;
    bool matched = false;
    const std::string native = resolveSlow(p.letter, p.base, p.parts, &matched);
    return matched ? openRegular(native) : -1;
}

std::string WinePaths::fromNative(std::string_view nativePath) const {
    std::string path(nativePath);
    if (path.empty() || path[0] != '/') return {};
    std::string real = realPathOf(path);
    if (real.empty()) {
        // a path that does not exist (yet): resolve its parent
        size_t slash = path.find_last_of('/');
        std::string parent = realPathOf(slash == 0 ? "/" : path.substr(0, slash));
        if (parent.empty()) return {};
        // Only the last component may be missing. With /data linked to /mnt/d, "/data/new.txt"
        // becomes "/mnt/d/new.txt"; a parent of "/" is dropped to avoid a double slash.
        real = (parent == "/" ? "" : parent) + path.substr(slash);
    }
    int best = -1;
    size_t bestLength = 0;
    for (int i = 0; i < 26; ++i) {
        const std::string& root = m_driveRealRoot[i];
        if (root.empty()) continue;
        // The slash added to the root keeps "/data" from taking in "/database".
        bool inside = root == "/" || real == root || startsWith(real, root + "/");
        // With C: on the prefix's drive_c and Z: on "/", a file in drive_c gets C:, while
        // /etc/hosts gets "Z:\etc\hosts". Between equal roots the first letter stays.
        if (inside && (best < 0 || root.size() > bestLength)) {
            best = i;
            bestLength = root.size();
        }
    }
    if (best < 0) return {};
    const std::string& root = m_driveRealRoot[best];
    std::string rest = root == "/" ? real : real.substr(root.size());
    std::string out(1, static_cast<char>('A' + best));
    out += ':';
    if (rest.empty()) rest = "/";
    for (char c : rest)
        out += c == '/' ? '\\' : c;
    return out;
}

} // namespace voltisk
