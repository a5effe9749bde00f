#pragma once

#include "host/HostTypes.h"
#include "host/text/RegText.h"

#include <filesystem>
#include <map>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

namespace voltisk {

// Builds a Wine prefix in a folder: registry values, directories, files of given sizes (sparse
// where large), links across drive letters and DOS attributes. Drive C: is <root>/drive_c and
// Z: is "/", as in a prefix made by Wine.
class PrefixBuilder {
  public:
    explicit PrefixBuilder(std::filesystem::path root, std::string userName = "pilot");

    const std::filesystem::path& root() const { return m_root; }
    const std::string& userName() const { return m_user; }

    // Native path of a Windows path on a mapped drive (letters as mapped, components as given).
    std::filesystem::path native(std::string_view windowsPath) const;
    // Maps a drive letter to a native folder (created when missing).
    void mapDrive(char letter, const std::filesystem::path& target);

    std::filesystem::path dir(std::string_view windowsPath);
    std::filesystem::path file(std::string_view windowsPath, std::string_view content = {});
    std::filesystem::path sparseFile(std::string_view windowsPath, int64_t size);
    // A Unix symbolic link at `linkPath` to the folder `targetPath` (both Windows paths).
    void linkDir(std::string_view linkPath, std::string_view targetPath);
    // The DOS attribute word as Wine stores it (user.DOSATTRIB).
    void dosAttributes(std::string_view windowsPath, uint32_t attributes);
    // A 24-bit BMP of the given size (only the header matters to the program).
    void bmp(std::string_view windowsPath, int width, int height);

    // Registry values, kept until write(). HKEY_CLASSES_ROOT goes to the machine's classes.
    void setValue(RegRoot root, std::string_view key, std::string_view name, RegValue value);
    void setString(RegRoot root, std::string_view key, std::string_view name, std::string_view text);
    void setDword(RegRoot root, std::string_view key, std::string_view name, uint32_t value);
    void createKey(RegRoot root, std::string_view key);
    // What a fresh Wine prefix holds: install language, user folders and their registry entries.
    void standardWindows(std::string_view installLanguage = "0409");
    // Writes system.reg and user.reg.
    void write() const;

  private:
    // a key's values in the order they were set, and where each name (folded) stands
    struct Values {
        std::vector<std::pair<std::string, RegValue>> list;
        std::unordered_map<std::string, size_t> at;
    };
    std::string hiveText(const std::map<std::string, Values>& keys, bool machine) const;

    std::filesystem::path m_root;
    std::string m_user;
    std::map<std::string, Values> m_machine; // key path -> values, in insertion order
    std::map<std::string, Values> m_userKeys;
};

} // namespace voltisk
