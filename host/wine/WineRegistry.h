#pragma once

#include "host/common/RegText.h"

#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

namespace voltisk {

// One registry file of a Wine prefix (system.reg or user.reg), parsed in full. Keys and values
// keep the order and spelling of the file; lookups ignore letter case.
class WineRegistryHive {
  public:
    struct Key {
        std::string name; // last path component, as spelled in the file
        std::vector<std::pair<std::string, RegValue>> values;
        std::vector<std::string> children; // folded full paths of the subkeys

        const RegValue* value(std::string_view valueName) const;
    };

    // A missing, unreadable or foreign file leaves the hive empty; bad lines are skipped.
    void loadFile(const std::string& nativePath);
    void loadText(std::string_view text);

    // `path` with "\" separators; leading and doubled separators are ignored.
    const Key* find(std::string_view path) const;
    // Subkeys of a key, sorted without case as the registry enumerates them.
    std::vector<const Key*> subkeys(const Key& key) const;

  private:
    Key& ensure(const std::vector<std::string>& components);

    std::unordered_map<std::string, Key> m_keys; // folded path ("software\\condor2") -> key
};

} // namespace voltisk
