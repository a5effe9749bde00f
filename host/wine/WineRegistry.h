#pragma once

#include "host/text/RegText.h"

#include <array>
#include <cstdint>
#include <deque>
#include <map>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <utility>
#include <vector>

namespace voltisk {

// One registry file of a Wine prefix (system.reg or user.reg). Loading only notes where the
// key lines are; a key is looked for among them when it is opened and its values are parsed
// when they are first asked for, so the few keys the program reads from a prefix's large
// system.reg cost little more than one pass over its bytes. Listing subkeys (the registry
// export) builds the whole tree of keys once. Keys and values keep the spelling of the file;
// lookups ignore letter case. Time and memory stay linear in the file's size, whatever the
// depth of its keys or the number of values of one key.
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
        std::map<std::string, Key*> m_children; // by folded name: sorted as the registry enumerates
        std::vector<std::pair<size_t, size_t>> m_sections; // byte ranges of the key's value lines
        const std::string_view* m_text = nullptr;          // the hive's bytes
        mutable bool m_parsed = false;
        mutable std::vector<std::pair<std::string, RegValue>> m_values;
    };

    WineRegistryHive() = default;
    ~WineRegistryHive();
    WineRegistryHive(const WineRegistryHive&) = delete;
    WineRegistryHive& operator=(const WineRegistryHive&) = delete;

    // A missing, unreadable or foreign file leaves the hive empty; bad lines are skipped.
    void loadFile(const std::string& nativePath);
    // The last loadFile found a file there that it could not read (no regular file, refused,
    // a read error): the hive is empty without the registry being so.
    bool unreadable() const { return m_unreadable; }
    void loadText(std::string_view text);

    // `path` with "\" separators; leading and doubled separators are ignored.
    const Key* find(std::string_view path) const;
    // Subkeys of a key, sorted without case as the registry enumerates them.
    std::vector<const Key*> subkeys(const Key& key) const;

  private:
    void index();
    void buildTree() const;
    size_t nextKeyLine(size_t n) const; // where the value lines after key line n end

    void release();

    // The bytes: the file read into memory of its own (m_mapping), or a copy of the text given
    // to loadText.
    std::string_view m_text;
    std::string m_copy;
    void* m_mapping = nullptr;
    size_t m_mappingSize = 0;
    bool m_valid = false;
    bool m_unreadable = false;
    struct KeyLine {
        size_t offset;                  // of the "["
        std::array<uint32_t, 3> hashes; // of the folded first one, two and three components (see the .cpp)
    };
    std::vector<KeyLine> m_keyLines;
    // keys found one by one before the tree exists, by folded path
    mutable std::unordered_map<std::string, Key> m_found;
    mutable std::unordered_set<std::string> m_missing; // folded paths looked for in vain
    // the whole tree, once subkeys were asked for; m_tree[0] is the root
    mutable std::deque<Key> m_tree; // owns its keys: no chain of parents to unwind
};

} // namespace voltisk
