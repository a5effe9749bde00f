#pragma once

#include "host/Host.h"
#include "host/wine/WinePaths.h"
#include "host/wine/WineRegistry.h"

#include <functional>
#include <mutex>
#include <optional>
#include <thread>

struct __dirstream;
typedef struct __dirstream DIR;

namespace voltisk {

// What a Windows program sees when Wine runs it in a prefix: the prefix's registry files,
// its drive letters, and file attributes as Wine reports them. The system programs the
// program starts ("cmd.exe /c dir", "regedit.exe /e") are answered by stand-ins that write
// what the Windows programs write.
class WinePrefixHost : public Host {
  public:
    struct Options {
        std::string prefix;              // the prefix folder; WINEPREFIX or ~/.wine when empty
        std::string executablePath;      // Windows path of the program; from /proc/self/exe when empty
        std::string userName;            // the Unix login when empty
        std::string dataHome;            // native; $XDG_DATA_HOME, else ~/.local/share, when empty
        std::string locale;              // LC_ALL, LC_TIME or LANG when empty
        std::function<void(int)> pause;  // sleeps when empty
        std::function<DateTime()> clock; // local time when empty
        std::function<HttpAnswer(std::string_view)> http; // libcurl when empty
        int httpWaitSeconds = HttpLimits{}.waitSeconds;   // each network wait of a download
        // Starts a desktop program (file manager, browser) with these arguments, detached.
        std::function<void(const std::vector<std::string>&)> launch;
    };

    explicit WinePrefixHost(Options options);
    ~WinePrefixHost() override;

    static std::string defaultPrefix();

    // Starts reading the prefix's two registry files on a thread of their own, so that the
    // reading overlaps the caller's other start-up work; the first registry access waits for it.
    void prefetchRegistry();
    // The program's arguments as UTF-8 (they already are on Linux).
    static std::vector<std::string> arguments(int argc, char** argv) { return {argv + 1, argv + argc}; }

#include "host/HostCallOverrides.inc"

    // For the stand-ins of the system programs.
    WinePaths& paths() {
        return m_paths;
    }
    const WineRegistryHive& machineHive();
    const WineRegistryHive& userHive();
    const std::string& userName() const {
        return m_options.userName;
    }
    // Attribute word and size of a native entry as Wine reports it; nullopt for a dangling link.
    // The names of an open directory as Wine lists them: "." and ".." left out (the caller adds
    // them), names Windows cannot hold left out, the rest sorted by their upper-cased form.
    // `types`, when given, gets each name's kind as the listing says it (DT_REG, DT_DIR, ...).
    static std::vector<std::string> listedNames(DIR* dir, std::vector<std::string>* unshown = nullptr,
                                                std::vector<unsigned char>* types = nullptr);
    // With fileAttributes false, a file's hidden and system bits are not read.
    std::optional<DirEntry> describe(int dirFd, const std::string& nativeDir, const std::string& name,
                                     bool fileAttributes = true);

  private:
    bool showDotFiles();
    std::string expandProfileVariables(std::string text);

    Options m_options;
    WinePaths m_paths;
    std::optional<WineRegistryHive> m_machine;
    std::optional<WineRegistryHive> m_user;
    std::thread m_prefetch; // reading both hives ahead; joined before either is used
    // the hives made, or the read ahead joined, by one caller at a time: the walks' threads may
    // ask for dates and folders at once (each hive keeps what it reads under a lock of its own)
    std::mutex m_hivesMutex;
    std::optional<bool> m_showDotFiles;
    std::mutex m_dotFilesMutex;
    uint32_t m_errorMode = 0;
    std::string m_privateTemp; // native folder, removed with the host when empty
};

} // namespace voltisk
