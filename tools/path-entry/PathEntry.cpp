/*
 * Edits a PATH value held as text, without touching the registry itself. addPathEntry returns the
 * new value with a memo of how the folder went in; the caller keeps that memo, its shape turned
 * into text and back by the name functions, and hands it to removePathEntry later. The removal
 * works on the PATH as it is by then, so it searches for the folder again and uses the shape only
 * to settle what is left around it.
 */
#include "tools/path-entry/PathEntry.h"

#include <vector>

namespace voltisk {

namespace {
using Shape = PathEntryMemo::Shape;

// Empty entries are kept, so joined() restores the exact text: "A;" gives "A" and "", and an empty
// path gives one empty entry.
std::vector<std::string> entriesOf(std::string_view path) {
    std::vector<std::string> entries;
    size_t start = 0;
    for (size_t semicolon; (semicolon = path.find(';', start)) != std::string_view::npos;
         start = semicolon + 1)
        entries.emplace_back(path.substr(start, semicolon - start));
    entries.emplace_back(path.substr(start));
    return entries;
}

std::string joined(const std::vector<std::string>& entries) {
    std::string path;
    for (size_t k = 0; k < entries.size(); ++k)
        path += (k ? ";" : "") + entries[k];
    return path;
}

// The same folder as Windows takes it: letters in either case, with or without its last "\".
bool sameFolder(std::string_view a, std::string_view b) {
    auto bare = [](std::string_view s) {
        while (!s.empty() && (s.back() == '\\' || s.back() == '/'))
            s.remove_suffix(1);
        return s;
    };
    a = bare(a), b = bare(b);
    // Sizes are equal here, so this also rejects two empty names: the gap in "A;;B" matches no
    // folder.
    if (a.size() != b.size() || a.empty()) return false;
    auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; };
    for (size_t k = 0; k < a.size(); ++k)
        if (lower(a[k]) != lower(b[k])) return false;
    return true;
}

// These texts outlive the process in the registry; after a renaming, shapeNamed would no longer
// know a memo stored earlier.
constexpr std::pair<Shape, std::string_view> kShapes[] = {{Shape::Present, "present"},
                                                          {Shape::Created, "created"},
                                                          {Shape::IntoEmpty, "into-empty"},
                                                          {Shape::Appended, "appended"},
                                                          {Shape::AfterSeparator, "after-separator"}};
} // namespace

PathEdit addPathEntry(const std::optional<std::string>& path, std::string_view folder) {
    PathEdit edit{path, {std::string(folder), Shape::Present}};
    if (!path) {
        edit.path = std::string(folder);
        edit.memo.shape = Shape::Created;
    } else if (path->empty()) {
        edit.path = std::string(folder);
        edit.memo.shape = Shape::IntoEmpty;
    } else {
        for (const std::string& entry : entriesOf(*path))
            if (sameFolder(entry, folder)) return edit;
        // "A" becomes "A;B" as Appended, "A;" becomes "A;B" as AfterSeparator: the same text, told
        // apart only by the memo. back() needs the non-empty path the branches above ensure.
        const bool separated = path->back() == ';';
        edit.path = *path + (separated ? "" : ";") + std::string(folder);
        edit.memo.shape = separated ? Shape::AfterSeparator : Shape::Appended;
    }
    return edit;
}

std::optional<std::string> removePathEntry(const std::optional<std::string>& path,
                                           const PathEntryMemo& memo) {
    if (!path || memo.shape == Shape::Present) return path;
    std::vector<std::string> entries = entriesOf(*path);
    // the last one that names the folder: an older one is the pilot's own
    size_t at = entries.size();
    for (size_t k = entries.size(); k-- > 0;)
        if (sameFolder(entries[k], memo.entry)) {
            at = k;
            break;
        }
    if (at == entries.size()) return path; // taken out by the pilot already
    // Taken before the erase, which changes the size it compares with.
    const bool last = at + 1 == entries.size();
    entries.erase(entries.begin() + static_cast<long>(at));
    // The folder was the only entry: the value goes only if the installation made it, otherwise an
    // empty PATH stays.
    if (entries.empty()) {
        if (memo.shape == Shape::Created) return std::nullopt;
        return std::string();
    }
    std::string rest = joined(entries);
    // the ";" the pilot's PATH ended with, where the entry took its place at the end
    if (memo.shape == Shape::AfterSeparator && last) rest += ";";
    return rest;
}

std::string_view shapeName(PathEntryMemo::Shape shape) {
    for (const auto& [s, name] : kShapes)
        if (s == shape) return name;
    return "present";
}

std::optional<PathEntryMemo::Shape> shapeNamed(std::string_view name) {
    for (const auto& [s, n] : kShapes)
        if (n == name) return s;
    // An unknown text is left for the caller to settle, whereas shapeName falls back to "present",
    // which the removal leaves alone.
    return std::nullopt;
}

} // namespace voltisk
