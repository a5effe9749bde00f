/*
 * Lists the files of a landscape's folder with their SHA-256, turns that list into text and back,
 * and checks the folder against such a text. Paths keep "/" between their parts in the list and
 * the text; they get backslashes only when a file is hashed or shown. The check pulls entries one
 * by one from a reader that holds little more than one line's worth of text, hashes them in
 * batches and crosses each file found off a map of what is on the disk. What is left in that map
 * at the end is in excess, so the excess can be told only after the last entry.
 */
#include "landscapes/Manifest.h"
#include "host/Host.h"
#include "landscapes/LandscapeTexts.h"

#include "host/text/Text.h"

#include <algorithm>
#include <functional>
#include <map>

namespace voltisk {

namespace {

std::string landscapeDir(const Session& session, const std::string& name) {
    return session.InstallDir + "\\Landscapes\\" + name;
}

// Only the part after `dir` is changed: the replacement starts at the offset of the added
// separator.
std::string windowsPath(const std::string& dir, const std::string& relative) {
    std::string path = dir + "\\" + relative;
    std::replace(path.begin() + static_cast<long>(dir.size()), path.end(), '/', '\\');
    return path;
}

bool isHash(std::string_view text) {
    return text.size() == 64 && std::all_of(text.begin(), text.end(), [](char c) {
               return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
           });
}

} // namespace

std::vector<std::string> landscapeFilePaths(Host& host, const Session& session, const std::string& name) {
    std::vector<std::string> paths;
    // Subfolders are gathered first and walked once the enumeration of their parent is over, so no
    // two enumerations are open at once. `prefix` grows with the depth: "" at the top, then "a/",
    // then "a/b/". A link to a folder is left out, so one that points back to a parent cannot make
    // the walk endless.
    std::function<void(const std::string&, const std::string&)> walk = [&](const std::string& dir,
                                                                           const std::string& prefix) {
        std::vector<std::string> folders;
        host.enumerate(
            dir + "\\*", attr::AllSpecialKinds,
            [&](const DirEntry& e) {
                if (e.isDotOrDotDot()) return;
                if (!e.isDirectory())
                    paths.push_back(prefix + e.name);
                else if (!(e.attributes & attr::ReparsePoint))
                    folders.push_back(e.name);
            },
            Host::Detail::SizesOfFiles);
        for (const std::string& folder : folders)
            walk(dir + "\\" + folder, prefix + folder + "/");
    };
    walk(landscapeDir(session, name), "");
    // The walk gives a folder's files before its subfolders' ones; the sort puts them in plain
    // byte order, where "a.txt" comes before "a/b" because "." is below "/".
    std::sort(paths.begin(), paths.end());
    return paths;
}

std::vector<ManifestEntry> landscapeManifest(Host& host, const Session& session, const std::string& name) {
    const std::vector<std::string> paths = landscapeFilePaths(host, session, name);
    const std::string dir = landscapeDir(session, name);
    std::vector<std::string> windows;
    windows.reserve(paths.size());
    for (const std::string& path : paths)
        windows.push_back(windowsPath(dir, path));
    // Hashes are matched to paths by index, so `windows` must keep the order and length of
    // `paths`.
    const std::vector<std::string> hashes = host.sha256Files(windows);
    std::vector<ManifestEntry> entries;
    entries.reserve(paths.size());
    for (size_t i = 0; i < paths.size(); ++i)
        entries.push_back({paths[i], hashes[i]});
    return entries;
}

std::string manifestText(const std::vector<ManifestEntry>& entries) {
    std::string text;
    for (const ManifestEntry& e : entries) {
        const bool escaped = e.path.find_first_of("\\\n\r") != std::string::npos;
        std::string path = e.path;
        if (escaped) {
            // Backslashes must be doubled first: done later, this would double the ones that stand
            // for line breaks too.
            path = replaceAll(path, "\\", "\\\\");
            path = replaceAll(path, "\n", "\\n");
            path = replaceAll(path, "\r", "\\r");
            text += '\\';
        }
        text += e.sha256 + "  " + path + "\n";
    }
    return text;
}

std::optional<ManifestEntry> parseManifestLine(std::string_view line) {
    const bool escaped = !line.empty() && line[0] == '\\';
    if (escaped) line.remove_prefix(1);
    // The shortest line is 64 digits, two separators and one character of path, hence 67. The
    // escape mark is already off, so the same positions serve both forms.
    if (line.size() < 67 || !isHash(line.substr(0, 64)) || line[64] != ' ' ||
        (line[65] != ' ' && line[65] != '*'))
        return std::nullopt;
    std::string path(line.substr(66));
    if (escaped) {
        std::string plain;
        for (size_t i = 0; i < path.size(); ++i) {
            // A backslash that ends the path has nothing to escape and is kept as it is.
            if (path[i] != '\\' || i + 1 == path.size()) {
                plain += path[i];
                continue;
            }
            const char next = path[++i];
            plain += next == 'n' ? '\n' : next == 'r' ? '\r' : next;
        }
        path = plain;
    }
    std::string hash(line.substr(0, 64));
    // checkManifest compares hashes as plain strings, so upper-case digits are lowered here.
    std::transform(hash.begin(), hash.end(), hash.begin(),
                   [](char c) { return c >= 'A' && c <= 'F' ? char(c + 32) : c; });
    return ManifestEntry{std::move(path), std::move(hash)};
}

std::optional<std::vector<ManifestEntry>> parseManifest(std::string_view text, size_t* badLine) {
    std::vector<ManifestEntry> entries;
    size_t number = 0;
    while (!text.empty()) {
        const size_t end = text.find('\n');
        std::string_view line = text.substr(0, end);
        text = end == std::string_view::npos ? std::string_view() : text.substr(end + 1);
        ++number;
        // Blank lines are skipped but counted, so that `badLine` matches what an editor shows.
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        if (line.empty()) continue;
        std::optional<ManifestEntry> entry = parseManifestLine(line);
        if (!entry) {
            if (badLine) *badLine = number;
            return std::nullopt;
        }
        entries.push_back(std::move(*entry));
    }
    return entries;
}

std::optional<ManifestEntry> ManifestLines::next() {
    constexpr size_t kPiece = 64 << 10;
    // A bad line is final: every later call returns nullopt at once and badLine() stays the same.
    while (m_badLine == 0) {
        size_t end = m_pending.find('\n');
        // a line cut by the piece's end: more of it first, as long as it can still be one
        while (end == std::string::npos && !m_ended && m_pending.size() <= kLongestLine) {
            const std::string piece = m_file.read(kPiece);
            if (piece.empty()) m_ended = true;
            m_pending += piece;
            // Only the piece just added is searched, as what was pending before held no line feed.
            end = m_pending.find('\n', m_pending.size() - piece.size());
        }
        if (end == std::string::npos && m_pending.empty()) return std::nullopt; // the end
        std::string_view line(m_pending.data(), end == std::string::npos ? m_pending.size() : end);
        ++m_line;
        // Also needed when a line feed was found: the last piece read may have brought it beyond
        // the limit.
        if (line.size() > kLongestLine) {
            m_badLine = m_line;
            return std::nullopt;
        }
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        std::optional<ManifestEntry> entry;
        const bool blank = line.empty();
        if (!blank) entry = parseManifestLine(line);
        // `line` points into m_pending, so the erase has to wait until the entry has been parsed
        // into strings of its own.
        m_pending.erase(0, end == std::string::npos ? m_pending.size() : end + 1);
        if (blank) continue;
        if (!entry) m_badLine = m_line;
        return entry;
    }
    return std::nullopt;
}

bool checkManifest(Host& host, const Session& session, Report& report, const std::string& name,
                   ManifestLines& manifest, const std::string& source) {
    const bool fr = session.french();
    const std::string dir = landscapeDir(session, name);
    report.appendLine(say(LandscapeText::LandscapeSelected, fr, name));
    report.appendLine(say(LandscapeText::ManifestTitle, fr, source));
    // the landscape's files by their folded path: a copy on a case-insensitive disk may spell
    // them otherwise
    std::map<std::string, std::string> present;
    for (const std::string& path : landscapeFilePaths(host, session, name))
        present.emplace(foldCase(path), path);
    size_t differences = 0, same = 0;
    auto line = [&](const std::string& path, LandscapeText what) {
        std::string shown = name + "\\" + path;
        std::replace(shown.begin(), shown.end(), '/', '\\');
        report.appendLine(say(what, fr, shown));
        ++differences;
    };
    // the files a batch of lines names, hashed together: the disk kept busy, the memory bounded
    constexpr size_t kBatch = 1024;
    std::vector<ManifestEntry> batch;
    auto checkBatch = [&] {
        std::vector<std::string> paths;
        for (const ManifestEntry& e : batch)
            paths.push_back(windowsPath(dir, e.path));
        const std::vector<std::string> hashes = host.sha256Files(paths);
        for (size_t i = 0; i < batch.size(); ++i) {
            const ManifestEntry& e = batch[i];
            // Erasing both tells whether the file was listed and keeps it out of the excess. A
            // path named twice is therefore found once, and reported missing the second time.
            const bool there = present.erase(foldCase(e.path)) > 0;
            // An empty hash means unreadable only for a file that was listed; otherwise the file
            // is missing.
            if (!there || hashes[i].empty())
                line(e.path,
                     there ? LandscapeText::ManifestFileUnreadable : LandscapeText::ManifestFileMissing);
            else if (hashes[i] != e.sha256)
                line(e.path, LandscapeText::ManifestFileChanged);
            else
                ++same;
        }
        batch.clear();
    };
    while (std::optional<ManifestEntry> entry = manifest.next()) {
        batch.push_back(std::move(*entry));
        if (batch.size() == kBatch) checkBatch();
    }
    // Entries still waiting in the batch are dropped and no excess is listed, since files not yet
    // reached would wrongly appear there. Lines of earlier batches stay in the report.
    if (manifest.badLine() != 0) return false;
    // The last, partial batch: with 2500 entries, two batches of 1024 ran in the loop and 452 are
    // left.
    checkBatch();
    for (const auto& [folded, path] : present)
        line(path, LandscapeText::ManifestFileInExcess);
    report.appendLine(say(LandscapeText::ManifestFilesSame, fr, same));
    if (differences > 0) report.appendLine(say(LandscapeText::ManifestDifferences, fr, differences));
    return differences == 0;
}

namespace {
const Column<ManifestEntry> kManifestColumns[] = {
    {.key = "path",
     .identifies = true,
     .title = {"Chemin", "Path"},
     .cell = [](const ManifestEntry& e, const CellForm&) -> Cell { return e.path; }},
    {.key = "sha256",
     .title = {"SHA-256", "SHA-256"},
     .cell = [](const ManifestEntry& e, const CellForm&) -> Cell { return e.sha256; }},
};
} // namespace

Columns<ManifestEntry> manifestColumns() {
    return kManifestColumns;
}

} // namespace voltisk
