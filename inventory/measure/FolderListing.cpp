/*
 * Reads a folder once and then answers questions about its names from memory, going back to the
 * host where the listing cannot decide. The constructor gathers the entries; find consults a hash
 * table of exact spellings, then a set of case-folded names, and the existence checks act on its
 * answer. Both tables are built inside const methods without a lock, so a listing is for one
 * thread at a time.
 */
#include "inventory/measure/FolderListing.h"
#include "host/Host.h"

#include "host/text/Text.h"

#include <algorithm>
#include <cstring>

namespace voltisk {

namespace {
// One component as every host reads it the same way: no separator, wildcard or control
// character, nothing a Windows path drops at the end of a name.
bool plainName(std::string_view name) {
    if (name.empty() || name == "." || name == ".." || name.back() == '.' || name.back() == ' ') return false;
    return std::none_of(name.begin(), name.end(), [](char c) {
        switch (c) {
        case '\\':
        case '/':
        case '<':
        case '>':
        case ':':
        case '"':
        case '|':
        case '?':
        case '*':
            return true;
        default:
            // Without the cast, bytes above 127 would be negative where char is signed, and
            // accented names would count as control characters.
            return static_cast<unsigned char>(c) < 32;
        }
    });
}
} // namespace

FolderListing::FolderListing(Host& host, std::string folder, Host::Detail detail)
    : m_host(host), m_folder(std::move(folder)) {
    m_host.enumerate(
        m_folder + "\\*", attr::AllSpecialKinds,
        [&](const DirEntry& e) {
            m_opened = true;
            if (!e.isDotOrDotDot()) m_entries.push_back(e);
        },
        detail);
}

FolderListing::Lookup FolderListing::find(std::string_view name) const {
    if (!m_opened || !plainName(name)) return {nullptr, false};
    // An empty table means not built yet. A folder without entries leaves it empty, and the
    // probing below is skipped.
    if (m_exact.empty() && !m_entries.empty()) {
        // open addressing over the entries' places, at most half full: a lookup costs a hash and
        // mostly one comparison, and the table one allocation
        size_t slots = 2;
        // The size stays a power of two so that the mask can stand in for a modulo. Five entries
        // give 16 slots, the first power not below 10. At least half the slots stay free, which is
        // what ends every probe.
        while (slots < 2 * m_entries.size())
            slots *= 2;
        m_exact.assign(slots, kNoEntry);
        for (uint32_t i = 0; i < m_entries.size(); ++i) {
            size_t at = std::hash<std::string_view>{}(m_entries[i].name) & (slots - 1);
            while (m_exact[at] != kNoEntry)
                at = (at + 1) & (slots - 1);
            m_exact[at] = i;
        }
    }
    if (!m_exact.empty())
        for (size_t at = std::hash<std::string_view>{}(name) & (m_exact.size() - 1); m_exact[at] != kNoEntry;
             at = (at + 1) & (m_exact.size() - 1))
            if (m_entries[m_exact[at]].name == name) return {&m_entries[m_exact[at]], true};
    if (!m_foldedMade) {
        for (const DirEntry& e : m_entries)
            m_folded.insert(foldCase(e.name));
        m_foldedMade = true;
    }
    // With "Readme.txt" listed, "README.TXT" is left to the host, while "other.txt" is settled as
    // missing.
    return {nullptr, m_folded.count(foldCase(name)) == 0};
}

bool FolderListing::fileExists(std::string_view name) const {
    const Lookup found = find(name);
    if (!found.settled) return m_host.fileExists(m_folder + "\\" + std::string(name));
    // A directory of that name is an answer of false, as is no entry.
    return found.entry && !found.entry->isDirectory();
}

bool FolderListing::directoryExists(std::string_view name) const {
    const Lookup found = find(name);
    if (!found.settled) return m_host.directoryExists(m_folder + "\\" + std::string(name));
    return found.entry && found.entry->isDirectory();
}

int32_t FolderListing::fileCount() const {
    return static_cast<int32_t>(std::count_if(m_entries.begin(), m_entries.end(),
                                              [](const DirEntry& e) { return !e.isDirectory(); }));
}

} // namespace voltisk
