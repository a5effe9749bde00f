#pragma once

#include "host/ForwardingHost.h"

#include <cstdint>

namespace voltisk::testing {

// A host whose N-th call fails, the way the failure table of Host.h says that call fails: a
// registry or file read raises FileError, a test reads as absent, a query gives its sentinel,
// a write gives false, a download no answer. Every other call goes to the inner host. Run an
// action for every N from 1 to the number of calls it makes, and each failure it can meet
// has been met once.
class FailingHost : public ForwardingHost {
  public:
    explicit FailingHost(Host& inner, int64_t failAt = 0) : ForwardingHost(inner), m_failAt(failAt) {}

    // 0: no call fails. Counting starts again from here.
    void failAt(int64_t n) {
        m_failAt = n;
        m_calls = 0;
    }
    int64_t calls() const { return m_calls; }
    // Whether the call chosen to fail has been made.
    bool failed() const { return m_failAt > 0 && m_calls >= m_failAt; }

    std::unique_ptr<RegKey> openKey(RegRoot root, std::string_view path) override;
    bool fileExists(std::string_view path) override;
    bool directoryExists(std::string_view path) override;
    std::optional<FileIdentity> directoryIdentity(std::string_view path) override;
    void enumerate(std::string_view pattern, uint32_t wanted, const EntryVisitor& visit,
                   Detail detail = Detail::Full) override;
    int64_t fileSize(std::string_view path) override;
    std::optional<DateTime> modificationTime(std::string_view path) override;
    using Host::readFile;
    std::string readFile(std::string_view path, size_t limit) override;
    std::unique_ptr<InputFile> openForReading(std::string_view path) override;
    Expected<std::string> readStart(std::string_view path, size_t count) override;
    Expected<void> replaceFile(std::string_view path, std::string_view bytes) override;
    bool deleteFile(std::string_view path) override;
    std::unique_ptr<ScratchFile> createScratchFile(std::string_view path) override;
    uint32_t driveType(std::string_view root) override;
    std::pair<int64_t, int64_t> diskSpace(std::string_view root) override;
    std::string specialFolder(int csidl) override;
    std::string environment(std::string_view name) override;
    std::string privateTempDirectory() override;
    std::string userDataDirectory(bool create) override;
    std::string runAndCapture(std::string_view program, const std::vector<std::string>& args) override;
    std::string executablePath() override;
    ProgramRun runHidden(std::string_view program, std::string_view parameters) override;
    void createShortcut(std::string_view linkPath, std::string_view target,
                        std::string_view workingDirectory) override;
    std::string toNativePath(std::string_view windowsPath) override;
    std::string fromNativePath(std::string_view nativePath) override;
    HttpAnswer httpGet(std::string_view url, const Cancellation* cancel = nullptr) override;
    std::vector<FileDigest> digestFiles(const std::vector<std::string>& paths, Digest digest,
                                        const Cancellation* cancel = nullptr) override;

  private:
    // Counts the call; true when it is the one to fail.
    bool fails() { return ++m_calls == m_failAt; }
    int64_t m_failAt;
    int64_t m_calls = 0;
};

} // namespace voltisk::testing
