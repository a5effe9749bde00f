/*
 * Puts one chosen failure in front of a real host. Each method asks fails() exactly once, before
 * it touches the inner host, and that question also advances the call counter, so a call counts
 * whether it fails or goes through. The chosen call does not reach the inner host; later calls go
 * through again, because fails() tests for equality with the chosen number. How the failure shows
 * depends on the method: an exception, a HostFailure, or a value such as false, -1, null or an
 * empty string.
 */
#include "tests/support/FailingHost.h"

#include <cerrno>

namespace voltisk::testing {

namespace {
// Builds the exception and leaves the throw to the caller. `what` completes "Cannot", so "open
// file" with the path a.txt gives: Cannot open file "a.txt" (injected failure).
FileError injected(std::string_view what, std::string_view path) {
    return FileError("Cannot " + std::string(what) + " \"" + std::string(path) + "\" (injected failure)");
}
} // namespace

std::unique_ptr<RegKey> FailingHost::openKey(RegRoot root, std::string_view path) {
    if (fails()) throw injected("read the registry file for", path);
    return inner().openKey(root, path);
}
bool FailingHost::fileExists(std::string_view path) {
    // fails() has to stand first: the other way round, an absent file would end the expression
    // before the call was counted, and the numbers of later calls would shift.
    return !fails() && inner().fileExists(path);
}
bool FailingHost::directoryExists(std::string_view path) {
    return !fails() && inner().directoryExists(path);
}
std::optional<FileIdentity> FailingHost::directoryIdentity(std::string_view path) {
    if (fails()) return std::nullopt;
    return inner().directoryIdentity(path);
}
void FailingHost::enumerate(std::string_view pattern, uint32_t wanted, const EntryVisitor& visit,
                            Detail detail) {
    // The visitor is not called, so the caller sees the same as for a pattern that matches
    // nothing.
    if (fails()) return;
    inner().enumerate(pattern, wanted, visit, detail);
}
int64_t FailingHost::fileSize(std::string_view path) {
    // -1 rather than 0, which is a real size for an empty file.
    return fails() ? -1 : inner().fileSize(path);
}
std::optional<DateTime> FailingHost::modificationTime(std::string_view path) {
    if (fails()) return std::nullopt;
    return inner().modificationTime(path);
}
std::string FailingHost::readFile(std::string_view path, size_t limit) {
    if (fails()) throw injected("read file", path);
    return inner().readFile(path, limit);
}
std::unique_ptr<InputFile> FailingHost::openForReading(std::string_view path) {
    if (fails()) throw injected("open file", path);
    return inner().openForReading(path);
}
Expected<std::string> FailingHost::readStart(std::string_view path, size_t count) {
    if (fails()) return HostFailure{HostFailure::Kind::Unreadable, "injected failure"};
    return inner().readStart(path, count);
}
Expected<void> FailingHost::replaceFile(std::string_view path, std::string_view bytes) {
    if (fails()) return HostFailure{HostFailure::Kind::Unwritable, "injected failure"};
    return inner().replaceFile(path, bytes);
}
bool FailingHost::deleteFile(std::string_view path) {
    if (fails()) {
        // The result is a bare false, so errno carries the reason; without this line a caller that
        // reads it could find the value of some earlier call.
        errno = EIO;
        return false;
    }
    return inner().deleteFile(path);
}
std::unique_ptr<ScratchFile> FailingHost::createScratchFile(std::string_view path) {
    if (fails()) return nullptr;
    return inner().createScratchFile(path);
}
uint32_t FailingHost::driveType(std::string_view root) {
    return fails() ? drive::Unknown : inner().driveType(root);
}
std::pair<int64_t, int64_t> FailingHost::diskSpace(std::string_view root) {
    if (fails()) return {-1, -1};
    return inner().diskSpace(root);
}
std::string FailingHost::specialFolder(int csidl) {
    return fails() ? std::string() : inner().specialFolder(csidl);
}
std::string FailingHost::environment(std::string_view name) {
    return fails() ? std::string() : inner().environment(name);
}
std::string FailingHost::privateTempDirectory() {
    return fails() ? std::string() : inner().privateTempDirectory();
}
std::string FailingHost::userDataDirectory(bool create) {
    return fails() ? std::string() : inner().userDataDirectory(create);
}
std::string FailingHost::runAndCapture(std::string_view program, const std::vector<std::string>& args) {
    return fails() ? std::string() : inner().runAndCapture(program, args);
}
std::string FailingHost::executablePath() {
    return fails() ? std::string() : inner().executablePath();
}
ProgramRun FailingHost::runHidden(std::string_view program, std::string_view parameters) {
    return fails() ? ProgramRun{} : inner().runHidden(program, parameters);
}
void FailingHost::createShortcut(std::string_view linkPath, std::string_view target,
                                 std::string_view workingDirectory) {
    if (fails())
        throw HostError("Cannot make the link object for \"" + std::string(linkPath) +
                        "\" (injected failure)");
    inner().createShortcut(linkPath, target, workingDirectory);
}
std::string FailingHost::toNativePath(std::string_view windowsPath) {
    return fails() ? std::string() : inner().toNativePath(windowsPath);
}
std::string FailingHost::fromNativePath(std::string_view nativePath) {
    return fails() ? std::string() : inner().fromNativePath(nativePath);
}
HttpAnswer FailingHost::httpGet(std::string_view url, const Cancellation* cancel) {
    if (fails()) return {};
    return inner().httpGet(url, cancel);
}
std::vector<FileDigest> FailingHost::digestFiles(const std::vector<std::string>& paths, Digest digest,
                                                 const Cancellation* cancel) {
    // One default entry per path keeps the results in step with `paths`: three paths give three
    // entries, so a caller that indexes by path stays in range. The whole batch is a single
    // counted call, so its files fail together.
    if (fails()) return std::vector<FileDigest>(paths.size());
    return inner().digestFiles(paths, digest, cancel);
}

} // namespace voltisk::testing
