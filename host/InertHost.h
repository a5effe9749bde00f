#pragma once

#include "host/Host.h"

namespace voltisk {

// A host with nothing behind it: every call answers as the failure table of Host.h says a call
// answers for what is absent (no key, no file, an empty text, a refused write, a program not
// started, no answer), and nothing on the system is read, written or started. Handed out where
// the real host must not be reached, so that a caller never gets a null host.
class InertHost final : public Host {
  public:
    using Host::readFile;
    std::unique_ptr<RegKey> openKey(RegRoot, std::string_view) override { return nullptr; }
    bool fileExists(std::string_view) override { return false; }
    bool directoryExists(std::string_view) override { return false; }
    std::optional<FileIdentity> directoryIdentity(std::string_view) override { return std::nullopt; }
    void enumerate(std::string_view, uint32_t, const EntryVisitor&, Detail) override {}
    int64_t fileSize(std::string_view) override { return -1; }
    std::optional<DateTime> modificationTime(std::string_view) override { return std::nullopt; }
    std::string readFile(std::string_view path, size_t) override {
        throw FileError("Cannot open file \"" + std::string(path) + "\"");
    }
    std::unique_ptr<InputFile> openForReading(std::string_view path) override {
        throw FileError("Cannot open file \"" + std::string(path) + "\"");
    }
    Expected<std::string> readStart(std::string_view, size_t) override {
        return HostFailure{HostFailure::Kind::Absent, {}};
    }
    Expected<void> replaceFile(std::string_view, std::string_view) override {
        return HostFailure{HostFailure::Kind::Unwritable, "nothing behind this host"};
    }
    bool deleteFile(std::string_view) override { return false; }
    std::unique_ptr<ScratchFile> createScratchFile(std::string_view) override { return nullptr; }
    uint32_t driveType(std::string_view) override { return drive::Unknown; }
    std::pair<int64_t, int64_t> diskSpace(std::string_view) override { return {-1, -1}; }
    uint32_t setCriticalErrorMode(uint32_t mode) override { return mode; }
    std::string executablePath() override { return {}; }
    std::string specialFolder(int) override { return {}; }
    std::string environment(std::string_view) override { return {}; }
    std::string privateTempDirectory() override { return {}; }
    std::string userDataDirectory(bool) override { return {}; }
    ProgramRun runHidden(std::string_view, std::string_view) override { return {}; }
    std::string runAndCapture(std::string_view, const std::vector<std::string>&) override { return {}; }
    void openInShell(std::string_view, std::string_view) override {}
    void createShortcut(std::string_view, std::string_view, std::string_view) override {}
    void pause(int, const Cancellation*) override {}
    std::vector<FileDigest> digestFiles(const std::vector<std::string>& paths, Digest,
                                        const Cancellation*) override {
        return std::vector<FileDigest>(paths.size());
    }
    HttpAnswer httpGet(std::string_view, const Cancellation*) override { return {}; }
    DateTime now() override { return {}; }
    RegionalSettings regional() override { return {}; }
    std::string toNativePath(std::string_view) override { return {}; }
    std::string fromNativePath(std::string_view) override { return {}; }
};

} // namespace voltisk
