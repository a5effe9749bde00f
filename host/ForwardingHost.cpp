/*
 * Passes each host call on to the wrapped host m_inner, giving a subclass the chance to watch or
 * stop it first. Every method but setCriticalErrorMode runs the before() hook and then makes the
 * same call on m_inner with unchanged arguments, returning its answer as it is. If before()
 * throws, m_inner is never reached. The walk is the one call whose argument is replaced: its
 * visitor is wrapped so that entry() sees what is delivered.
 */
#include "host/ForwardingHost.h"

namespace voltisk {

// The key returned is the inner host's own object, so later reads through it do not come back here
// and do not run before().
std::unique_ptr<RegKey> ForwardingHost::openKey(RegRoot root, std::string_view path) {
    before();
    return m_inner.openKey(root, path);
}
bool ForwardingHost::fileExists(std::string_view path) {
    before();
    return m_inner.fileExists(path);
}
bool ForwardingHost::directoryExists(std::string_view path) {
    before();
    return m_inner.directoryExists(path);
}
std::optional<FileIdentity> ForwardingHost::directoryIdentity(std::string_view path) {
    before();
    return m_inner.directoryIdentity(path);
}
void ForwardingHost::enumerate(std::string_view pattern, uint32_t wanted, const EntryVisitor& visit,
                               Detail detail) {
    // Runs once for the whole walk; a walk that delivers three entries calls before() once and
    // entry() three times.
    before();
    // The wrapper holds `visit` and this host by reference, so it is valid only while this call
    // runs.
    m_inner.enumerate(
        pattern, wanted,
        [&](const DirEntry& e) {
            // Comes first so that a throw from entry() keeps the caller's visitor from seeing that
            // entry.
            entry(e);
            visit(e);
        },
        detail);
}
int64_t ForwardingHost::fileSize(std::string_view path) {
    before();
    return m_inner.fileSize(path);
}
std::optional<DateTime> ForwardingHost::modificationTime(std::string_view path) {
    before();
    return m_inner.modificationTime(path);
}
std::string ForwardingHost::readFile(std::string_view path, size_t limit) {
    before();
    return m_inner.readFile(path, limit);
}
std::unique_ptr<InputFile> ForwardingHost::openForReading(std::string_view path) {
    before();
    return m_inner.openForReading(path);
}
// A throw from before() leaves as an exception and not as a failure inside the Expected, so
// checking the result alone does not catch it.
Expected<void> ForwardingHost::replaceFile(std::string_view path, std::string_view bytes) {
    before();
    return m_inner.replaceFile(path, bytes);
}
bool ForwardingHost::deleteFile(std::string_view path) {
    before();
    return m_inner.deleteFile(path);
}
std::unique_ptr<ScratchFile> ForwardingHost::createScratchFile(std::string_view path) {
    before();
    return m_inner.createScratchFile(path);
}
uint32_t ForwardingHost::driveType(std::string_view root) {
    before();
    return m_inner.driveType(root);
}
std::pair<int64_t, int64_t> ForwardingHost::diskSpace(std::string_view root) {
    before();
    return m_inner.diskSpace(root);
}
uint32_t ForwardingHost::setCriticalErrorMode(uint32_t mode) {
    // also when restoring the mode on the way out of a cancelled walk: never throws
    return m_inner.setCriticalErrorMode(mode);
}
std::string ForwardingHost::executablePath() {
    before();
    return m_inner.executablePath();
}
std::string ForwardingHost::specialFolder(int csidl) {
    before();
    return m_inner.specialFolder(csidl);
}
std::string ForwardingHost::environment(std::string_view name) {
    before();
    return m_inner.environment(name);
}
std::string ForwardingHost::privateTempDirectory() {
    before();
    return m_inner.privateTempDirectory();
}
std::string ForwardingHost::userDataDirectory(bool create) {
    before();
    return m_inner.userDataDirectory(create);
}
ProgramRun ForwardingHost::runHidden(std::string_view program, std::string_view parameters) {
    before();
    return m_inner.runHidden(program, parameters);
}
std::string ForwardingHost::runAndCapture(std::string_view program, const std::vector<std::string>& args) {
    before();
    return m_inner.runAndCapture(program, args);
}
void ForwardingHost::openInShell(std::string_view target, std::string_view parameters) {
    before();
    m_inner.openInShell(target, parameters);
}
void ForwardingHost::createShortcut(std::string_view linkPath, std::string_view target,
                                    std::string_view workingDirectory) {
    before();
    m_inner.createShortcut(linkPath, target, workingDirectory);
}
// The hook is asked once, ahead of the wait; ending the wait early is left to `cancel`, which is
// handed on.
void ForwardingHost::pause(int milliseconds, const Cancellation* cancel) {
    before();
    m_inner.pause(milliseconds, cancel);
}
Expected<std::string> ForwardingHost::readStart(std::string_view path, size_t count) {
    before();
    return m_inner.readStart(path, count);
}
// One before() covers the whole batch, however many paths it holds. Host::sha256Files is built on
// this call and so passes through the hook too.
std::vector<FileDigest> ForwardingHost::digestFiles(const std::vector<std::string>& paths, Digest digest,
                                                    const Cancellation* cancel) {
    before();
    return m_inner.digestFiles(paths, digest, cancel);
}
HttpAnswer ForwardingHost::httpGet(std::string_view url, const Cancellation* cancel) {
    before();
    return m_inner.httpGet(url, cancel);
}
DateTime ForwardingHost::now() {
    before();
    return m_inner.now();
}
// Host::formatDateTime and Host::formatDatePattern ask for these settings each time, so formatting
// a date can also throw from before().
RegionalSettings ForwardingHost::regional() {
    before();
    return m_inner.regional();
}
std::string ForwardingHost::toNativePath(std::string_view windowsPath) {
    before();
    return m_inner.toNativePath(windowsPath);
}
// Translating a path runs the hook as well, so cleanup code that must not throw cannot count on
// it.
std::string ForwardingHost::fromNativePath(std::string_view nativePath) {
    before();
    return m_inner.fromNativePath(nativePath);
}

} // namespace voltisk
