#pragma once

#include "host/Host.h"

namespace voltisk {

// A host that hands every call to another one. Subclasses watch the calls through two hooks:
// before() runs before each call, entry() for each entry a walk delivers (before the walk's own
// visitor sees it). A hook may throw: the call is then not made, or the walk ends there.
class ForwardingHost : public Host {
  public:
    explicit ForwardingHost(Host& inner) : m_inner(inner) {}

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
    uint32_t setCriticalErrorMode(uint32_t mode) override;
    std::string executablePath() override;
    std::string specialFolder(int csidl) override;
    std::string environment(std::string_view name) override;
    std::string privateTempDirectory() override;
    std::string userDataDirectory(bool create) override;
    ProgramRun runHidden(std::string_view program, std::string_view parameters) override;
    void holdStops(bool hold) override { m_inner.holdStops(hold); }
    std::string runAndCapture(std::string_view program, const std::vector<std::string>& args) override;
    void openInShell(std::string_view target, std::string_view parameters) override;
    void createShortcut(std::string_view linkPath, std::string_view target,
                        std::string_view workingDirectory) override;
    void pause(int milliseconds, const Cancellation* cancel = nullptr) override;
    HttpAnswer httpGet(std::string_view url, const Cancellation* cancel = nullptr) override;
    std::vector<FileDigest> digestFiles(const std::vector<std::string>& paths, Digest digest,
                                        const Cancellation* cancel = nullptr) override;
    DateTime now() override;
    RegionalSettings regional() override;
    std::string toNativePath(std::string_view windowsPath) override;
    std::string fromNativePath(std::string_view nativePath) override;

  protected:
    virtual void before() {}
    virtual void entry(const DirEntry& entry) { (void)entry; }
    Host& inner() { return m_inner; }

  private:
    Host& m_inner;
};

} // namespace voltisk
