#pragma once

#include "host/Expected.h"
#include "host/HostTypes.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace voltisk {

// An open registry key; closed when destroyed.
class RegKey {
  public:
    virtual ~RegKey() = default;
    // The value as stored, unexpanded; empty when absent. An empty name reads the default value.
    // Throws RegistryError when the value exists with a non-string type.
    virtual std::string readString(std::string_view valueName) const = 0;
};

// A file opened for sequential reading of bytes.
class InputFile {
  public:
    virtual ~InputFile() = default;
    // Up to `count` bytes; fewer at the end of the file.
    virtual std::string read(size_t count) = 0;
    virtual bool atEnd() = 0;
    // Passes over the next `count` bytes; false when the file ends before. Read through by
    // default; a host's own file seeks.
    virtual bool skip(uint64_t count);
};

// A working file of this process: written first, then read back from its start through the same
// handle, so nothing can be swapped in between. Its name is gone once the file is closed (on
// Linux at once: no failure or interruption can leave it behind).
class ScratchFile : public InputFile {
  public:
    virtual bool write(std::string_view bytes) = 0;
    // Back to the first byte for reading; false when that fails.
    virtual bool rewind() = 0;
};

// Every service through which the program reaches the operating system. Paths in and out are
// Windows paths in UTF-8; a doubled separator is accepted as one and names compare without case.
// One implementation per host: the Wine prefix (Linux) and Win32.
//
// How each call reports failure. What is absent is a finding, never an error; what exists but
// cannot be read is an error the caller hears of; nothing ends the program. A call whose result
// says how it went is [[nodiscard]]: a caller that does not need it says so with (void).
//
//   call                                   absent / failed reads as    raises
//   openKey                                nullptr (key absent)        FileError: a registry file
//                                                                      exists but cannot be read
//   RegKey::readString                     "" (value absent)           RegistryError: not a string
//   fileExists, directoryExists            false                       -
//   directoryIdentity, modificationTime    nullopt                     -
//   enumerate                              nothing delivered           -
//   fileSize                               -1                          -
//   readFile, openForReading, readIniKey   -                           FileError: not a regular
//                                                                      file, cannot be opened/read;
//                                                                      FileTooLarge: over the bound
//   toNativePath, fromNativePath           "" (no such drive)          -
//   InputFile::read                        fewer bytes (end)           -
//   readStart                              Absent / Unreadable         -
//   replaceFile                            Unwritable, with its reason -
//   deleteFile                             false, errno set            -
//   createScratchFile                      nullptr                     -
//   driveType / diskSpace                  drive::Unknown / -1         -
//   executablePath, specialFolder,         ""                          -
//     environment, privateTempDirectory,
//     userDataDirectory, runAndCapture
//   runHidden                              End::NotStarted             -
//   openInShell                            nothing happens             -
//   createShortcut                         a failed save is silent     HostError: no link object
//   httpGet                                answered/complete false     -
//   digestFiles                            that file's read false      -
//
// Only regular files are ever opened for reading: a named pipe, a device or a folder fails at
// once instead of blocking. Through an ActionHost every call may also throw Cancelled (no
// std::exception) once the pilot has stopped the action.
class Host {
  public:
    virtual ~Host() = default;

    // --- Registry (read only)
    // Null when the key is absent. Throws FileError when the registry's file exists but
    // cannot be read.
    [[nodiscard]] virtual std::unique_ptr<RegKey> openKey(RegRoot root, std::string_view path) = 0;
    [[nodiscard]] bool keyExists(RegRoot root, std::string_view path) {
        return openKey(root, path) != nullptr;
    }

    // --- File system
    [[nodiscard]] virtual bool fileExists(std::string_view path) = 0;      // links followed; "" is false
    [[nodiscard]] virtual bool directoryExists(std::string_view path) = 0; // links to directories followed
    // The identity of the directory a path leads to (links followed); nullopt when none.
    [[nodiscard]] virtual std::optional<FileIdentity> directoryIdentity(std::string_view path) = 0;
    using EntryVisitor = std::function<void(const DirEntry&)>;
    // How much of a file's attribute word a walk needs. The measurement walks look only at
    // directories' words and at files' sizes; with SizesOfFiles a host may leave the hidden
    // and system bits out of the words of files that the filter delivers anyway, which saves
    // it a system call per file where those bits are stored apart (Wine's extended attribute).
    enum class Detail { Full, SizesOfFiles };
    // Entries of pattern's directory matching its last component, in the file system's order.
    // An entry carrying a special kind (attr::AllSpecialKinds) that is not in `wanted` is
    // withheld. A missing or unreadable directory delivers nothing.
    virtual void enumerate(std::string_view pattern, uint32_t wanted, const EntryVisitor& visit,
                           Detail detail = Detail::Full) = 0;
    // Full paths of the files directly in `directory` whose names match `mask` without case.
    [[nodiscard]] std::vector<std::string> listMatchingFiles(std::string_view directory,
                                                             std::string_view mask);
    // Size from the directory entry; -1 when the file cannot be found.
    [[nodiscard]] virtual int64_t fileSize(std::string_view path) = 0;
    // Local time of the last write, seconds rounded down to even; nullopt when not found.
    [[nodiscard]] virtual std::optional<DateTime> modificationTime(std::string_view path) = 0;
    // The whole content, at most `limit` bytes; throws FileTooLarge when there are more, and
    // FileError when the file cannot be opened or read.
    [[nodiscard]] virtual std::string readFile(std::string_view path, size_t limit) = 0;
    // The whole content of a file no reader expects beyond kLargestWholeFile.
    [[nodiscard]] std::string readFile(std::string_view path) { return readFile(path, kLargestWholeFile); }
    static constexpr size_t kLargestWholeFile = size_t{64} << 20;
    // Throws FileError when the file cannot be opened.
    [[nodiscard]] virtual std::unique_ptr<InputFile> openForReading(std::string_view path) = 0;
    // The first `count` bytes of a file (fewer when it is shorter), in one read; Absent when there
    // is no such file, Unreadable with the system's reason when it cannot be opened or read. For
    // headers of many files: no stream is set up.
    virtual Expected<std::string> readStart(std::string_view path, size_t count) = 0;
    // Writes beside the file and replaces it only when the whole write succeeded; Unwritable with
    // the system's reason, read on the calling thread, when not.
    virtual Expected<void> replaceFile(std::string_view path, std::string_view bytes) = 0;
    [[nodiscard]] virtual bool deleteFile(std::string_view path) = 0;
    // A new file only, for this user alone: nullptr when the name is taken by anything (a link
    // there is neither followed nor reused) or the file cannot be made.
    [[nodiscard]] virtual std::unique_ptr<ScratchFile> createScratchFile(std::string_view path) = 0;
    // Empty when the file, section or key is absent; throws FileError when the file exists
    // but cannot be read, FileTooLarge beyond kLargestIniFile.
    [[nodiscard]] std::string readIniKey(std::string_view path, std::string_view section,
                                         std::string_view key);
    static constexpr size_t kLargestIniFile = size_t{1} << 20;

    // --- Drives
    [[nodiscard]] virtual uint32_t driveType(std::string_view root) = 0;
    // Total and total free bytes of the volume; -1 for each when the query fails.
    [[nodiscard]] virtual std::pair<int64_t, int64_t> diskSpace(std::string_view root) = 0;
    // Turns off the system's dialogs for drives without media; returns the previous mode.
    virtual uint32_t setCriticalErrorMode(uint32_t mode) = 0;

    // --- Processes, shell and environment
    [[nodiscard]] virtual std::string executablePath() = 0;
    // csidl::Personal (Documents) or csidl::Desktop, without trailing separator; empty when
    // unknown.
    [[nodiscard]] virtual std::string specialFolder(int csidl) = 0;
    [[nodiscard]] virtual std::string environment(std::string_view name) = 0;
    // A private directory of this user for scratch files, created when missing; empty on failure.
    [[nodiscard]] virtual std::string privateTempDirectory() = 0;
    // This program's folder for this user's data ($XDG_DATA_HOME/voltisk on Linux,
    // %LOCALAPPDATA%\Voltisk on Windows), made first when `create`; empty when it cannot be had.
    [[nodiscard]] virtual std::string userDataDirectory(bool create) = 0;
    // Calls made while stops are held run even when the action they belong to is asked to stop
    // meanwhile; the stop takes effect at the first call after the hold ends. For steps that
    // must be finished together once begun (HeldStops holds them for a scope).
    virtual void holdStops(bool hold) { (void)hold; }
    // Runs a program without a window and waits for its end, at most kProgramWaitSeconds.
    [[nodiscard]] virtual ProgramRun runHidden(std::string_view program, std::string_view parameters) = 0;
    static constexpr int kProgramWaitSeconds = 120;
    // All standard output bytes of the command, unconverted; empty when it cannot run.
    [[nodiscard]] virtual std::string runAndCapture(std::string_view program,
                                                    const std::vector<std::string>& args) = 0;
    // `target` is "explorer.exe" (with a directory as parameters) or a web address.
    virtual void openInShell(std::string_view target, std::string_view parameters) = 0;
    // Throws HostError when the shell link object cannot be made; a failed save is silent.
    virtual void createShortcut(std::string_view linkPath, std::string_view target,
                                std::string_view workingDirectory) = 0;
    // Sleeps; a cancelled `cancel` ends the sleep at once.
    virtual void pause(int milliseconds, const Cancellation* cancel = nullptr) = 0;

    // --- Digests of whole files, one for each path in order: its SHA-256 or MD5 (by the
    // platform's own library), or the sum of its bytes; `read` false for a file that cannot be
    // read. Files are read once each, in large sequential pieces, the next piece (and the next
    // files) asked of the disk while the last one is digested. When `cancel` is set and
    // cancelled, stops within a piece and throws Cancelled.
    enum class Digest { Sha256, Md5, ByteSum };
    [[nodiscard]] virtual std::vector<FileDigest> digestFiles(const std::vector<std::string>& paths,
                                                              Digest digest,
                                                              const Cancellation* cancel = nullptr) = 0;
    // The SHA-256 of each file, as 64 lower-case hexadecimal digits; "" for a file that cannot
    // be read.
    [[nodiscard]] std::vector<std::string> sha256Files(const std::vector<std::string>& paths,
                                                       const Cancellation* cancel = nullptr);

    // --- Network: one GET exchange; retries and what counts as success belong to the caller.
    // A cancelled `cancel` ends the exchange early, as an incomplete (or unanswered) one.
    [[nodiscard]] virtual HttpAnswer httpGet(std::string_view url, const Cancellation* cancel = nullptr) = 0;

    // --- Formats and text
    [[nodiscard]] virtual DateTime now() = 0;
    [[nodiscard]] virtual RegionalSettings regional() = 0;
    std::string formatDateTime(const DateTime& when);
    std::string formatDatePattern(const DateTime& when); // "DD/MM/YYYY" with the regional separator
    // Width and height of a BMP image (height as a positive row count); nullopt when the file is
    // not a readable BMP.
    std::optional<std::pair<int32_t, int32_t>> bmpSize(std::string_view path);

    // --- Conversion for the platform's file dialogs
    [[nodiscard]] virtual std::string toNativePath(std::string_view windowsPath) = 0;
    [[nodiscard]] virtual std::string fromNativePath(std::string_view nativePath) = 0;
};

// Holds the host's stops for as long as it lives.
class HeldStops {
  public:
    explicit HeldStops(Host& host) : m_host(host) { m_host.holdStops(true); }
    ~HeldStops() { m_host.holdStops(false); }
    HeldStops(const HeldStops&) = delete;
    HeldStops& operator=(const HeldStops&) = delete;

  private:
    Host& m_host;
};

} // namespace voltisk
