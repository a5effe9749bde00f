#pragma once

#include <array>
#include <ctime>
#include <mutex>
#include <string>
#include <string_view>
#include <sys/stat.h>
#include <unordered_map>
#include <vector>

namespace voltisk {

// Maps Windows paths of a Wine prefix to native paths and back, the way Wine does: drive
// letters from dosdevices/<letter>:, components matched without regard to case.
class WinePaths {
  public:
    explicit WinePaths(std::string prefix);

    // Native path for a Windows path ("C:\\x\\y"); empty when the path names no drive of the
    // prefix, is not absolute, or holds characters Windows reserves in names (control
    // characters, which Linux names may hold, are taken as they are). The path
    // need not exist: missing components are appended as given.
    std::string toNative(std::string_view windowsPath);
    // stat() of what a Windows path names, links followed; false when nothing is there. Costs
    // one system call when the spelling matches the file system's.
    bool stat(std::string_view windowsPath, struct stat& st);
    // open() of the regular file a Windows path names, for reading; -1 when there is none.
    // Costs one system call more than open() when the spelling matches the file system's.
    int openForReading(std::string_view windowsPath);
    // open() of a native path for reading when it is a regular file, else -1: folders,
    // devices and pipes are refused without waiting (opening a pipe waits for a writer).
    static int openRegular(const std::string& native);
    // Windows path for a native path: the drive whose root holds it (longest match), else "".
    std::string fromNative(std::string_view nativePath) const;

    // Native folder of a drive letter ("<prefix>/dosdevices/c:"), empty when not mapped.
    std::string driveFolder(char letter) const;
    const std::string& prefix() const { return m_prefix; }

  private:
    struct Parsed {
        char letter = 0;
        std::string base; // the drive's folder
        std::vector<std::string_view> parts;
        std::string spelled; // base and parts as given
    };
    bool parse(std::string_view windowsPath, Parsed& out) const;
    // `matchedAll` tells whether every component was found in some spelling.
    std::string resolveSlow(char letter, const std::string& base, const std::vector<std::string_view>& parts,
                            bool* matchedAll);
    const std::unordered_map<std::string, std::string>* foldedListing(const std::string& nativeDir);

    struct Listing {
        timespec mtime{};
        std::unordered_map<std::string, std::string> byFoldedName;
    };
    std::string m_prefix;
    std::array<std::string, 26> m_driveFolder;   // "<prefix>/dosdevices/c:", empty when unmapped
    std::array<std::string, 26> m_driveRealRoot; // realpath of each drive's target
    std::unordered_map<std::string, std::string> m_resolvedDirs; // "c:\\folded\\path" -> native
    std::unordered_map<std::string, Listing> m_listings;
    std::mutex m_cacheMutex; // over both: a spelling that matches needs neither
};

} // namespace voltisk
