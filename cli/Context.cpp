/*
 * Joins a command's output, its progress line and its lookups of paths and landscapes. While a
 * ProgressLine is up, messages, report lines and the unknown-landscape error go through around(),
 * which has the line erased first; with none up they are written directly. Text is escaped by
 * visibleControls() for the screen but stays raw where it is collected.
 */
#include "cli/Command.h"

#include "host/ActionHost.h"
#include "host/text/Text.h"
#include "landscapes/Catalogue.h"

#include <algorithm>
#include <filesystem>

namespace voltisk {

void around(ProgressLine* progress, const std::function<void()>& output) {
    if (progress)
        progress->write(output);
    else
        output();
}

void CliInteraction::messageBox(std::string_view text) {
    around(progress, [&] { m_err << visibleControls(text) << "\n"; });
    messages.push_back(std::string(text));
    failed = true;
}

void CliInteraction::progressItem(int index, int count, std::string_view name, ProgressItemKind kind) {
    if (progress) progress->item(index, count, name, kind);
}

void CliInteraction::progressCheck(std::string_view what) {
    if (progress) progress->check(what);
}

// With m_lines set the line is collected and nothing is printed; either way the raw line decides
// `negative`.
void StreamReport::appendLine(std::string_view line) {
    if (m_lines)
        m_lines->push_back(std::string(line));
    else
        around(m_progress, [&] { m_out << visibleControls(line) << "\n"; });
    if (isBadFinding(line)) negative = true;
}

// `counted` refers into *m_counted, so m_counted must stay declared before it in the class.
Context::Context(Host& h, std::ostream& o, std::ostream& e, const CliPlatform& p, Output::Form form)
    : host(h), out(o), err(e), platform(p), output(o, form),
      m_counted(std::make_unique<ActionHost>(h, never)), counted(*m_counted) {}

Context::~Context() = default;

CellForm Context::cellForm() {
    return {session.french(), host.regional().decimalSeparator};
}

void Context::startProgress() {
    if (platform.progressColumns <= 0) return;
    progress = std::make_unique<ProgressLine>(err, platform.progressColumns, session.french(), *m_counted);
    ui.progress = progress.get();
}

void Context::endProgress() {
    // Cleared before the reset, so that `ui` never points at a destroyed line; the reset joins the
    // drawing thread and erases the line.
    ui.progress = nullptr;
    progress.reset();
}

std::string Context::hostPath(const std::string& path) {
#ifdef _WIN32
    return path;
#else
    // A relative path is resolved against the working directory: a/../b under /home/x reaches the
    // host as /home/x/b. "" comes back when that fails.
    if (path.empty() || !drivePart(path).empty()) return path;
    std::error_code failed;
    const std::filesystem::path absolute = std::filesystem::absolute(path, failed);
    return failed ? std::string() : host.fromNativePath(absolute.lexically_normal().string());
#endif
}

int Context::onNoDrive(const std::string& path) {
    err << "voltisk-cli: " << visibleControls(path) << " is on no drive of the prefix\n";
    return 1;
}

std::optional<std::string> Context::installedLandscape(const std::string& name,
                                                       const std::vector<std::string>& installed) {
    // An exact match goes first: with "Alps" and "alps" both installed, "alps" must not give
    // "Alps".
    for (const std::string& folder : installed)
        if (folder == name) return folder;
    for (const std::string& folder : installed)
        if (equalsNoCase(folder, name)) return folder;
    std::string there;
    for (const std::string& folder : installed)
        there += (there.empty() ? "" : ", ") + folder;
    around(progress.get(), [&] {
        err << "voltisk-cli: unknown landscape '" << visibleControls(name) << "'; "
            << (there.empty() ? std::string("none is installed") : "installed: " + visibleControls(there))
            << "\n";
    });
    return std::nullopt;
}

std::optional<std::string> Context::installedLandscape(const std::string& name) {
    return installedLandscape(name, landscapeNames(counted, session));
}

} // namespace voltisk
