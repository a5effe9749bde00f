#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace voltisk {

// What the installer did to the user's PATH, so that its removal undoes that and nothing else.
struct PathEntryMemo {
    std::string entry; // the folder as it was written
    enum class Shape {
        Present,        // the pilot had it already: left alone, then and at the removal
        Created,        // there was no PATH: the value is the entry alone, deleted at the removal
        IntoEmpty,      // the PATH was empty: it is again
        Appended,       // ";ENTRY" after the pilot's entries
        AfterSeparator, // the PATH ended with ";": "ENTRY" after it, the ";" back at the removal
    } shape = Shape::Present;
};

struct PathEdit {
    std::optional<std::string> path; // nullopt: no PATH value
    PathEntryMemo memo;
};

// `path` with `folder` at its end, once (nullopt where the user has no PATH): the pilot's entries,
// their order and their separators as they are, no empty entry made.
PathEdit addPathEntry(const std::optional<std::string>& path, std::string_view folder);

// `path` without what addPathEntry added by `memo`, wherever the pilot has moved it since, the
// pilot's other entries as they are; nullopt: delete the value.
std::optional<std::string> removePathEntry(const std::optional<std::string>& path, const PathEntryMemo& memo);

// The memo's shape as it is kept in the registry between the installation and the removal.
std::string_view shapeName(PathEntryMemo::Shape shape);
std::optional<PathEntryMemo::Shape> shapeNamed(std::string_view name);

} // namespace voltisk
