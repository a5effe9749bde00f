#pragma once

#include "host/Expected.h"

#include <cstdint>
#include <stdexcept>
#include <string>
#include <utility>

namespace voltisk {

class Cancellation;

// Attribute bits of a directory entry, as the Windows file system reports them.
namespace attr {
constexpr uint32_t ReadOnly = 0x1;
constexpr uint32_t Hidden = 0x2;
constexpr uint32_t System = 0x4;
constexpr uint32_t VolumeLabel = 0x8;
constexpr uint32_t Directory = 0x10;
constexpr uint32_t Archive = 0x20;
constexpr uint32_t ReparsePoint = 0x400;
constexpr uint32_t NotContentIndexed = 0x2000;
// Not one of Windows' bits: an entry Windows cannot show (see DirEntry::leftOut), delivered only
// to an enumeration that asks for it.
constexpr uint32_t LeftOut = 0x80000000;
// The special kinds an enumeration may ask for (LeftOut aside, which is asked for by name); any
// other bit never withholds an entry.
constexpr uint32_t AllSpecialKinds = Hidden | System | VolumeLabel | Directory;
} // namespace attr

struct DirEntry {
    // Why an entry Windows cannot show was left out of a listing: a name that is no UTF-8 or
    // holds a character Windows forbids (its name is then shown with such bytes as \xHH), or a
    // link that leads nowhere. Such an entry cannot be opened.
    enum class LeftOut { No, Name, DanglingLink };

    std::string name;
    uint32_t attributes = 0;
    int64_t size = 0; // 0 for directories
    LeftOut leftOut = LeftOut::No;

    bool isDirectory() const { return (attributes & attr::Directory) != 0; }
    bool isDotOrDotDot() const { return name == "." || name == ".."; }
};

enum class RegRoot { ClassesRoot, CurrentUser, LocalMachine };

// A local date and time, as the host's clock and file times give it.
struct DateTime {
    int year = 1980, month = 1, day = 1, hour = 0, minute = 0, second = 0;
    friend bool operator==(const DateTime&, const DateTime&) = default;
};

// The user's regional settings, in Windows picture syntax ("dd/MM/yyyy", "HH:mm:ss").
struct RegionalSettings {
    std::string shortDate = "M/d/yyyy";
    std::string longTime = "h:mm:ss tt";
    std::string dateSeparator = "/";
    std::string decimalSeparator = ".";
    std::string amSymbol = "AM";
    std::string pmSymbol = "PM";
};

// The special folders a host is asked for (Windows' CSIDL codes).
namespace csidl {
constexpr int Personal = 5; // Documents
constexpr int Desktop = 16;
constexpr int LocalAppData = 28;
} // namespace csidl

// Drive types as GetDriveType reports them.
namespace drive {
constexpr uint32_t Unknown = 0;
constexpr uint32_t NoRootDir = 1;
constexpr uint32_t Removable = 2;
constexpr uint32_t Fixed = 3;
constexpr uint32_t Remote = 4;
constexpr uint32_t CdRom = 5;
constexpr uint32_t RamDisk = 6;
} // namespace drive

// A host call that failed in a way its caller must hear of (see the failure table in
// Host.h); the message names what failed. Callers that carry on after a failure catch the
// kind they expect; the front ends catch this one last and report it.
class HostError : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

// A registry value of a non-string type was read as a string; the message names the value.
class RegistryError : public HostError {
  public:
    using HostError::HostError;
    // What reading the value `valueName` as a string gives ("" for the key's default value).
    static HostFailure invalidType(std::string_view valueName) {
        return {HostFailure::Kind::WrongType, "Invalid data type for registry value \"" +
                                                  std::string(valueName.empty() ? "(Default)" : valueName) +
                                                  "\""};
    }
};

// A file that exists could not be opened or read: it is no regular file (a folder, a named
// pipe, a device), or the system refused it.
class FileError : public HostError {
  public:
    using HostError::HostError;
};

// A file holds more than the reader's bound for it: read up to the bound and left there (the
// bound is counted in bytes read, so a file that says it is empty and never ends stops there
// too, and one that grows while read).
class FileTooLarge : public FileError {
  public:
    FileTooLarge(std::string_view path, size_t limit);
    // The failure a host call gave, raised.
    explicit FileTooLarge(const HostFailure& failure) : FileError(failure.reason), m_limit(failure.limit) {}
    size_t limit() const { return m_limit; }
    // What a reader of `path` with the bound `limit` gives: its words name the file and the bound.
    static HostFailure failure(std::string_view path, size_t limit);

  private:
    size_t m_limit;
};

// Total and free bytes of a volume.
using DiskSpace = std::pair<int64_t, int64_t>;

// One HTTP exchange. `answered` is false when no status line came back at all
// (no connection, time-out before the answer); `complete` is false when the body was cut.
struct HttpAnswer {
    bool answered = false;
    int status = 0;
    bool complete = false;
    std::string body;
    bool waitRanOut = false; // a single network wait (to connect, for the next piece) ran out
};

// What a digest of one whole file gave (Host::digestFiles).
struct FileDigest {
    bool read = false;    // the file was opened and read to its end
    uint64_t length = 0;  // the bytes read
    std::string hex;      // SHA-256, MD5: the digest in lower-case hexadecimal; empty otherwise
    uint32_t byteSum = 0; // ByteSum: the sum of the bytes, modulo 2^32
};

// What tells two paths to one directory apart from two directories: the volume and the
// file's number on it.
struct FileIdentity {
    uint64_t volume = 0;
    uint64_t file = 0;
    friend bool operator==(const FileIdentity&, const FileIdentity&) = default;
};

// How a program run hidden ended: it could not be started, it was still running when the wait
// ran out (it is left to finish), or it ended with its exit code.
struct ProgramRun {
    enum class End { NotStarted, StillRunning, Ended } end = End::NotStarted;
    uint32_t exitCode = 0;
    bool succeeded() const { return end == End::Ended && exitCode == 0; }
};

// Bounds of a download. The landscape list is a few tens of kilobytes and comes in seconds: a
// server that drips bytes or sends without end is given up on, and the download fails.
struct HttpLimits {
    int waitSeconds = 90;           // to connect, and between two pieces of the answer
    int wholeExchangeSeconds = 300; // the request and the whole answer
    size_t maxBodyBytes = 8u << 20; // 8 MiB
    // When set and cancelled, the exchange is given up on (incomplete) within a moment.
    const Cancellation* cancel = nullptr;
};

} // namespace voltisk
