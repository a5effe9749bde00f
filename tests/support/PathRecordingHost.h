/*
 * Logs the path arguments of host calls and passes the calls on unchanged. The overrides hand
 * their path or pattern to note(), which appends it to `paths`, then call the ForwardingHost
 * version by its qualified name, since a plain call would come back to the same override. Nothing
 * here locks the list, so it relies on calls coming from one thread.
 */
#pragma once

#include "host/ForwardingHost.h"

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace voltisk::testing {

// Remembers every path a caller hands the host (to test, list, read or write), in order, before
// the call goes on. It answers one processor, so that a walk asks in one order, on one thread.
class PathRecordingHost : public ForwardingHost {
  public:
    using ForwardingHost::ForwardingHost;
    using Host::readFile;
    // Text is kept as the caller spelled it, repeats included: asking twice for one file gives two
    // entries. The class does not empty the list between actions.
    std::vector<std::string> paths;

    int processors() override { return 1; }

    // The comma operator finishes note() before the forwarded call starts, so the path is on the
    // list even when that call throws.
    bool fileExists(std::string_view path) override { return note(path), ForwardingHost::fileExists(path); }
    bool directoryExists(std::string_view path) override {
        return note(path), ForwardingHost::directoryExists(path);
    }
    std::optional<FileIdentity> directoryIdentity(std::string_view path) override {
        return note(path), ForwardingHost::directoryIdentity(path);
    }
    void enumerate(std::string_view pattern, uint32_t wanted, const EntryVisitor& visit,
                   Detail detail = Detail::Full) override {
        note(pattern);
        ForwardingHost::enumerate(pattern, wanted, visit, detail);
    }
    int64_t fileSize(std::string_view path) override { return note(path), ForwardingHost::fileSize(path); }
    std::optional<DateTime> modificationTime(std::string_view path) override {
        return note(path), ForwardingHost::modificationTime(path);
    }
    Expected<std::string> readFile(std::string_view path, size_t limit) override {
        return note(path), ForwardingHost::readFile(path, limit);
    }
    Expected<std::unique_ptr<InputFile>> openForReading(std::string_view path) override {
        return note(path), ForwardingHost::openForReading(path);
    }
    Expected<std::string> readStart(std::string_view path, size_t count) override {
        return note(path), ForwardingHost::readStart(path, count);
    }
    Expected<void> replaceFile(std::string_view path, std::string_view bytes) override {
        return note(path), ForwardingHost::replaceFile(path, bytes);
    }
    bool deleteFile(std::string_view path) override { return note(path), ForwardingHost::deleteFile(path); }
    std::unique_ptr<ScratchFile> createScratchFile(std::string_view path) override {
        return note(path), ForwardingHost::createScratchFile(path);
    }

  private:
    // Makes an owned string, since the view may point into a temporary that is gone when the test
    // reads the list.
    void note(std::string_view path) { paths.emplace_back(path); }
};

} // namespace voltisk::testing
