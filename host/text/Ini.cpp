/*
 * Walks INI text line by line in forEachKey, which hands each key line to a callback that can stop
 * the walk. iniValue stops at the first match and keeps nothing between calls. IniText lets the
 * walk run to the end and stores each value in a hash map, so a later find costs one lookup and no
 * longer needs the text.
 */
#include "host/text/Ini.h"

#include "host/text/Text.h"

namespace voltisk {

namespace {
std::string_view trimBlanks(std::string_view s) {
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t'))
        s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r'))
        s.remove_suffix(1);
    return s;
}

// Calls `visit(section, key, value)` for every key line, in order, until it returns false.
// Lines beginning with ';' are comments; a value in matching quotes loses them.
template <typename Visit> void forEachKey(std::string_view text, Visit visit) {
    if (startsWith(text, "\xEF\xBB\xBF")) text.remove_prefix(3);
    std::string_view section;
    bool inSection = false; // no key before the first section header counts
    size_t pos = 0;
    while (pos <= text.size()) {
        // Either character ends a line, so CRLF yields an extra empty line, which is skipped
        // below.
        size_t end = text.find_first_of("\r\n", pos);
        if (end == std::string_view::npos) end = text.size();
        std::string_view line = trimBlanks(text.substr(pos, end - pos));
        // On the last line end is text.size(), so pos goes past it and the loop stops.
        pos = end + 1;
        if (line.empty() || line.front() == ';') continue;
        if (line.front() == '[') {
            // For "[ab]" close is 3, so two characters are taken; a header without ']' takes the
            // rest of the line.
            size_t close = line.find(']');
            section =
                trimBlanks(close == std::string_view::npos ? line.substr(1) : line.substr(1, close - 1));
            inSection = true;
            continue;
        }
        if (!inSection) continue;
        size_t eq = line.find('=');
        if (eq == std::string_view::npos) continue;
        std::string_view value = trimBlanks(line.substr(eq + 1));
        // The size test keeps a lone quote from matching itself as both ends.
        if (value.size() >= 2 && (value.front() == '"' || value.front() == '\'') &&
            value.back() == value.front())
            value = value.substr(1, value.size() - 2);
        if (!visit(section, trimBlanks(line.substr(0, eq)), value)) return;
    }
}

std::string lookupKey(std::string_view section, std::string_view key) {
    // Parsed names hold no line break, so '\n' keeps "ab" + "c" apart from "a" + "bc".
    return foldCase(section) + '\n' + foldCase(key);
}
} // namespace

std::string iniValue(std::string_view text, std::string_view section, std::string_view key) {
    std::string found;
    forEachKey(text, [&](std::string_view s, std::string_view k, std::string_view value) {
        if (!equalsNoCase(s, section) || !equalsNoCase(k, key)) return true;
        found = value;
        return false;
    });
    return found;
}

IniText::IniText(std::string_view text) {
    forEachKey(text, [&](std::string_view section, std::string_view key, std::string_view value) {
        m_values.emplace(lookupKey(section, key), std::string(value)); // the first one stays
        return true;
    });
}

std::optional<std::string> IniText::find(std::string_view section, std::string_view key) const {
    const auto it = m_values.find(lookupKey(section, key));
    if (it == m_values.end()) return std::nullopt;
    return it->second;
}

} // namespace voltisk
