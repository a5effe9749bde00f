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
    // The value as stored, unexpanded; "" when absent. An empty name reads the default value.
    // WrongType, naming the value, when it exists with a non-string type.
    virtual Expected<std::string> readString(std::string_view valueName) const = 0;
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

// Every service through which the program reaches the operating system. One implementation per
// host: the Wine prefix (Linux) and Win32. The calls, what each answers when there is nothing
// and how each fails, are listed once in HostCalls.def.
//
// What is absent is a finding, never an error; what exists but cannot be read is a failure the
// caller hears of, as the result of the call (an Expected, a sentinel), never an exception; and
// nothing ends the program. A call whose result says how it went is [[nodiscard]]: a caller that
// does not need it says so with (void). Through an ActionHost every call may also throw Cancelled
// (no std::exception) once the pilot has stopped the action: that unwinds the action, it is not
// the call's failure.
class Host {
  public:
    virtual ~Host() = default;

    using EntryVisitor = std::function<void(const DirEntry&)>;
    // How much of a file's attribute word a walk needs. The measurement walks look only at
    // directories' words and at files' sizes; with SizesOfFiles a host may leave the hidden
    // and system bits out of the words of files that the filter delivers anyway, which saves
    // it a system call per file where those bits are stored apart (Wine's extended attribute).
    // With KindsOfFiles, for a walk that only counts files, it may also leave their sizes and
    // read-only bits out (a file then reads Archive alone, of size 0) where its listing tells
    // files from folders without asking each file (a regular file, under Wine).
    enum class Detail { Full, SizesOfFiles, KindsOfFiles };
    enum class Digest { Sha256, Md5, ByteSum };

#define VOLTISK_HOST_CALL(attributes, result, name, parameters, arguments, absent, failed, injectable,       \
                          watched)                                                                           \
    attributes virtual result name parameters = 0;
#define VOLTISK_HOST_WALK VOLTISK_HOST_CALL
#include "host/HostCalls.def"
#undef VOLTISK_HOST_WALK
#undef VOLTISK_HOST_CALL

    // --- Built on the calls
    // Full paths of the files directly in `directory` whose names match `mask` without case.
    [[nodiscard]] std::vector<std::string> listMatchingFiles(std::string_view directory,
                                                             std::string_view mask);
    // The whole content of a file no reader expects beyond kLargestWholeFile.
    [[nodiscard]] Expected<std::string> readFile(std::string_view path) {
        return readFile(path, kLargestWholeFile);
    }
    static constexpr size_t kLargestWholeFile = size_t{64} << 20;
    // "" when the file, section or key is absent; Unreadable or TooLarge (beyond
    // kLargestIniFile) as readFile.
    [[nodiscard]] Expected<std::string> readIniKey(std::string_view path, std::string_view section,
                                                   std::string_view key);
    static constexpr size_t kLargestIniFile = size_t{1} << 20;
    static constexpr int kProgramWaitSeconds = 120;
    // Calls made while stops are held run even when the action they belong to is asked to stop
    // meanwhile; the stop takes effect at the first call after the hold ends. For steps that
    // must be finished together once begun (HeldStops holds them for a scope).
    virtual void holdStops(bool hold) {
        (void)hold;
    }
    // The SHA-256 of each file, as 64 lower-case hexadecimal digits; "" for a file that cannot
    // be read.
    [[nodiscard]] std::vector<std::string> sha256Files(const std::vector<std::string>& paths,
                                                       const Cancellation* cancel = nullptr);
    std::string formatDateTime(const DateTime& when);
    std::string formatDatePattern(const DateTime& when); // "DD/MM/YYYY" with the regional separator
    // Width and height of a BMP image (height as a positive row count); nullopt when the file is
    // not a readable BMP.
    std::optional<std::pair<int32_t, int32_t>> bmpSize(std::string_view path);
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
