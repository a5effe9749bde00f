#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>

namespace voltisk {

// Value of `key` in `section` of INI text; empty when either is absent. Section and key names
// compare without case; the first occurrence wins, as with Windows' profile functions.
std::string iniValue(std::string_view text, std::string_view section, std::string_view key);

// INI text read once for many lookups (a flight plan's hundred keys), with the same rules as
// iniValue, and telling an absent key from an empty one.
class IniText {
  public:
    explicit IniText(std::string_view text);
    // nullopt when the section or the key is absent
    std::optional<std::string> find(std::string_view section, std::string_view key) const;
    std::string value(std::string_view section, std::string_view key) const {
        return find(section, key).value_or(std::string());
    }

  private:
    std::unordered_map<std::string, std::string> m_values; // folded "section\nkey" -> value
};

} // namespace voltisk
