/*
 * Turns the text of a Windows directory listing into scenery entries, one for each line that shows
 * a folder or a link to one. Lines without a known marker, such as files and totals, add nothing.
 * field2 cuts the kind, name and target out of a line by their surrounding delimiters.
 */
#include "host/text/Text.h"
#include "landscapes/Catalogue.h"

namespace voltisk {

namespace {

// The text after the first delimiter and before the next one (or the end of the line).
std::string_view field2(std::string_view line, std::string_view delimiters) {
    // With ">[", "<JUNCTION> Alps [D:\Alps]" gives " Alps ", and a line without "[" gives the rest
    // after ">".
    size_t first = line.find_first_of(delimiters);
    if (first == std::string_view::npos) return {};
    size_t next = line.find_first_of(delimiters, first + 1);
    return line.substr(first + 1, next == std::string_view::npos ? std::string_view::npos : next - first - 1);
}

} // namespace

std::vector<InfoSceneryEntry> parseDirListing(std::string_view output, std::string_view landscapesDir) {
    std::vector<InfoSceneryEntry> entries;
    size_t pos = 0;
    while (pos < output.size()) {
        size_t end = output.find_first_of("\r\n", pos);
        if (end == std::string_view::npos) end = output.size();
        std::string_view line = output.substr(pos, end - pos);
        // CR LF counts as one break. An unterminated last line sets pos past the end, which stops
        // the loop.
        pos = end + ((end + 1 < output.size() && output[end] == '\r' && output[end + 1] == '\n') ? 2 : 1);

        // Links are tested first because they also carry a target, whose drive can differ from
        // that of landscapesDir.
        if (line.find("<JUNCTION>") != std::string_view::npos ||
            line.find("<SYMLINKD>") != std::string_view::npos ||
            line.find("<JONCTION>") != std::string_view::npos) {
            InfoSceneryEntry entry;
            entry.LinkKind = std::string(field2(line, "<>"));
            entry.Name = std::string(trimControl(field2(line, ">[")));
            entry.Target = replaceAll(std::string(field2(line, "[]")), "\\??\\", "");
            entry.Drive = drivePart(entry.Target);
            entries.push_back(std::move(entry));
        } else if (line.find("<DIR>") != std::string_view::npos ||
                   line.find("<REP>") != std::string_view::npos) {
            std::string name(trimControl(field2(line, ">[")));
            if (name == "." || name == "..") continue;
            InfoSceneryEntry entry;
            entry.Name = std::move(name);
            entry.LinkKind = "Directory";
            entry.Drive = drivePart(landscapesDir);
            entries.push_back(std::move(entry));
        }
    }
    return entries;
}

} // namespace voltisk
