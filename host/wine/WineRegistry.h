#pragma once

#include "host/text/RegText.h"

#include <array>
#include <cstdint>
#include <deque>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <utility>
#include <vector>

namespace voltisk {

// One registry file of a Wine prefix (system.reg or user.reg), read no further than the keys
// asked for. A file of a megabyte or more (a prefix's system.reg holds tens of them) is searched
// where it lies: Wine writes its keys in order (see KeyOrder), so a key is found by bisecting the
// file, its value lines are read and parsed when they are first asked for, and its subkeys are
// the key lines that follow it. A smaller file is read whole and its key lines noted, which takes
// the file as it comes, in any order; so is a large one from the moment it is seen out of order
// (written by another program), the keys found until then keeping what they were found with.
// Keys and values keep the spelling of the file; lookups ignore letter case. Time and memory stay
// linear in the bytes read, whatever the depth of the keys or the number of values of one key.
// Once loaded, a hive may be read from several threads at once.
class WineRegistryHive {
  public:
    class Key {
      public:
        const std::string& name() const { return m_name; } // last path component, as spelled
        // In the file's order; a name given twice keeps its first place and its last data.
        const std::vector<std::pair<std::string, RegValue>>& values() const;
        const RegValue* value(std::string_view valueName) const;

      private:
        friend class WineRegistryHive;
        std::string m_name;
        // by folded name: sorted as the registry enumerates; all of them once m_childrenKnown
        mutable std::map<std::string, Key*> m_children;
        mutable bool m_childrenKnown = false;
        mutable std::vector<std::pair<size_t, size_t>> m_sections; // byte ranges of the key's value lines
        std::vector<std::string> m_path;                           // folded names from the root
        size_t m_firstLine = 0; // a searched file: where the key's own line or its first subkey's is
        const WineRegistryHive* m_hive = nullptr;
        mutable bool m_parsed = false;
        mutable std::vector<std::pair<std::string, RegValue>> m_values;
    };

    // Files from this size on are searched, smaller ones read whole.
    static constexpr size_t kSearchedFrom = size_t{1} << 20;

    WineRegistryHive() = default;
    ~WineRegistryHive();
    WineRegistryHive(const WineRegistryHive&) = delete;
    WineRegistryHive& operator=(const WineRegistryHive&) = delete;

    // A missing, unreadable or foreign file leaves the hive empty; bad lines are skipped. The
    // file stays open until the next load: a file Wine replaces meanwhile (it writes a new one
    // and renames it) is still read as it was, and one cut short reads as ending there.
    void loadFile(const std::string& nativePath, size_t searchedFrom = kSearchedFrom);
    // The last loadFile found a file there that it could not read (no regular file, refused,
    // a read error): the hive is empty without the registry being so.
    bool unreadable() const { return m_unreadable; }
    void loadText(std::string_view text);

    // `path` with "\" separators; leading and doubled separators are ignored.
    const Key* find(std::string_view path) const;
    // Subkeys of a key, sorted without case as the registry enumerates them.
    std::vector<const Key*> subkeys(const Key& key) const;

    // Whether the file is being searched rather than held whole, and the bytes read from it so
    // far (its header included; a searched file's key lines are read through once, for their order).
    bool searched() const { return m_searched; }
    size_t bytesRead() const { return m_bytesRead; }

  private:
    static constexpr std::string_view kHeader = "WINE REGISTRY Version 2";
    static constexpr size_t kRead = 8192;   // the least a read of a searched file fetches
    static constexpr size_t kWindow = 4096; // bisecting stops at this many bytes, read in one go

    // A file held whole
    void index() const;
    void buildTree() const;
    size_t nextKeyLine(size_t n) const; // where the value lines after key line n end
    bool findIndexed(const std::vector<std::string>& wanted, const std::string& folded, Key& key) const;

    // A file searched
    struct KeyLineAt {
        size_t start = 0; // of its "["
        size_t end = 0;   // after its line break
        std::string line; // without it
    };
    class LineRun;
    enum class Search { Found, Missing, OutOfOrder };
    Search findSearched(const std::vector<std::string>& wanted, Key& key) const;
    std::optional<KeyLineAt> keyLineFrom(size_t from, size_t limit) const;
    size_t sectionEnd(size_t from) const;
    bool readBranch(const Key& key) const;
    void readWhole() const; // small files, and a file seen out of order: from then on held whole
    // Whether every key line of the file follows the one before it in Wine's order, none twice.
    bool inWineOrder() const;
    // The key lines that begin in [begin, end): whether each follows the one before it, and the
    // first and the last of them.
    struct OrderedPart {
        bool ordered = true;
        std::string first, last;
        size_t read = 0; // bytes
    };
    OrderedPart orderedPart(size_t begin, size_t end) const;
    // Whether key line `line` may follow `before` in Wine's order (both whole, "[" first).
    static bool followsInOrder(std::string_view before, std::string_view line);
    // The same, told where each line's first "]" is (npos: none).
    static bool followsInOrder(std::string_view before, size_t beforeClose, std::string_view line,
                               size_t lineClose);
    std::string_view bytesAt(size_t offset, size_t length) const;
    // A window larger than kLargeWindow (grown for a huge value) is given back.
    void dropLargeWindow() const;
    static constexpr size_t kLargeWindow = size_t{1} << 20;
    std::string_view heldFrom(size_t offset) const;

    std::string_view sectionBytes(size_t begin, size_t end) const;

    void release();

    // The bytes held: the file read into memory of its own (m_mapping), or a copy of the text
    // given to loadText. A searched file has none: it is read through m_fd.
    mutable std::string_view m_text;
    std::string m_copy;
    mutable void* m_mapping = nullptr;
    mutable size_t m_mappingSize = 0;
    mutable bool m_valid = false;
    mutable bool m_unreadable = false;
    mutable bool m_searched = false;
    mutable int m_fd = -1;
    size_t m_size = 0;            // of the file searched
    size_t m_bodyStart = 0;       // after the header line
    mutable std::string m_window; // the bytes last read from the file, from m_windowAt on
    mutable size_t m_windowAt = 0;
    mutable bool m_windowShort = false; // the file ended (or failed) before the window's end
    mutable size_t m_bytesRead = 0;
    struct KeyLine {
        size_t offset;                  // of the "["
        std::array<uint32_t, 3> hashes; // of the folded first one, two and three components (see the .cpp)
    };
    mutable std::vector<KeyLine> m_keyLines;
    // keys found one by one before the tree exists, by folded path
    mutable std::unordered_map<std::string, Key> m_found;
    mutable std::unordered_set<std::string> m_missing; // folded paths looked for in vain
    // the whole tree, once subkeys were asked for; m_tree[0] is the root
    mutable std::deque<Key> m_tree;     // owns its keys: no chain of parents to unwind
    mutable std::deque<Key> m_branches; // the keys of branches read whole from a searched file
    // Everything above is read and kept as it is first asked for: one caller at a time asks,
    // whichever thread it is on (find, subkeys and a key's values; a value, once parsed, stays).
    mutable std::recursive_mutex m_reading;
};

} // namespace voltisk
