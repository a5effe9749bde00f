/*
 * Lays out a Wine prefix in two ways: folders, files, links and attributes reach the disk as soon
 * as they are asked for, while registry entries gather in two maps in memory. Windows paths are
 * turned into native ones through the links in dosdevices, so a drive has to be mapped before a
 * path on it is used. String, DWORD and standard entries all pass through setValue(), which picks
 * the map. write() renders both maps with hiveText(), so entries set after it need another
 * write().
 */
#include "tools/demo/PrefixBuilder.h"

#include "host/text/Text.h"

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <sys/xattr.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace voltisk {

PrefixBuilder::PrefixBuilder(fs::path root, std::string userName)
    : m_root(std::move(root)), m_user(std::move(userName)) {
    fs::create_directories(m_root / "dosdevices");
    fs::create_directories(m_root / "drive_c");
    // The error code lets a second builder run over the same root: a link that already exists is
    // kept instead of throwing.
    std::error_code ec;
    fs::create_directory_symlink("../drive_c", m_root / "dosdevices" / "c:", ec);
    fs::create_directory_symlink("/", m_root / "dosdevices" / "z:", ec);
}

// Only the drive has to exist: canonical() throws when its link is missing or dangling, while the
// components after it may still be uncreated. A path shorter than two characters throws as well.
// With the drive resolved, C:\a\b becomes <root>/drive_c/a/b, with no "c:" link left in it.
fs::path PrefixBuilder::native(std::string_view windowsPath) const {
    char letter = static_cast<char>(std::tolower(static_cast<unsigned char>(windowsPath.at(0))));
    fs::path base = fs::canonical(m_root / "dosdevices" / (std::string(1, letter) + ":"));
    for (std::string_view part : splitPath(windowsPath.substr(2)))
        base /= std::string(part);
    return base;
}

void PrefixBuilder::mapDrive(char letter, const fs::path& target) {
    fs::create_directories(target);
    fs::path link = m_root / "dosdevices" / (std::string(1, static_cast<char>(std::tolower(letter))) + ":");
    std::error_code ec;
    // Creating a symbolic link fails when the name is taken, so an earlier mapping goes first; a
    // letter not yet mapped is no error here.
    fs::remove(link, ec);
    // relative, as Wine links its own drives ("../drive_c"), where the folder is in the prefix: a
    // prefix copied or moved keeps its drives
    const fs::path absolute = fs::weakly_canonical(fs::absolute(target));
    const fs::path root = fs::weakly_canonical(fs::absolute(m_root));
    // With the root at /p, a target /p/d gives "d" and is linked as "../d", since dosdevices lies
    // one level below the root. A target /mnt/d gives "../mnt/d", which leaves the prefix, so its
    // absolute path is linked.
    const fs::path inside = absolute.lexically_relative(root);
    const bool own = !inside.empty() && *inside.begin() != "..";
    fs::create_directory_symlink(own ? ".." / inside : absolute, link);
}

fs::path PrefixBuilder::dir(std::string_view windowsPath) {
    fs::path p = native(windowsPath);
    fs::create_directories(p);
    return p;
}

fs::path PrefixBuilder::file(std::string_view windowsPath, std::string_view content) {
    fs::path p = native(windowsPath);
    fs::create_directories(p.parent_path());
    std::ofstream out(p, std::ios::binary | std::ios::trunc);
    out.write(content.data(), static_cast<std::streamsize>(content.size()));
    return p;
}

fs::path PrefixBuilder::sparseFile(std::string_view windowsPath, int64_t size) {
    // Emptying the file first drops old content; growing it then yields only zeros, without
    // writing them out.
    fs::path p = file(windowsPath);
    fs::resize_file(p, static_cast<uintmax_t>(size));
    return p;
}

// Both drives must be mapped already. The target folder is created when missing, so the link never
// starts out dangling, but a name already present at the link's own path throws.
void PrefixBuilder::linkDir(std::string_view linkPath, std::string_view targetPath) {
    fs::path link = native(linkPath);
    fs::create_directories(link.parent_path());
    fs::path target = native(targetPath);
    fs::create_directories(target);
    // relative, so that a prefix copied or moved still links within itself
    fs::create_directory_symlink(target.lexically_relative(fs::weakly_canonical(link.parent_path())), link);
}

// The file or folder must exist beforehand, as setting an attribute does not create it. The value
// is stored as hex text without its terminating null, so 0x2 takes three bytes.
void PrefixBuilder::dosAttributes(std::string_view windowsPath, uint32_t attributes) {
    char text[16];
    std::snprintf(text, sizeof text, "0x%x", attributes);
    if (::setxattr(native(windowsPath).c_str(), "user.DOSATTRIB", text, std::char_traits<char>::length(text),
                   0) != 0)
        throw std::runtime_error("cannot set user.DOSATTRIB (does the file system keep user attributes?)");
}

void PrefixBuilder::bmp(std::string_view windowsPath, int width, int height) {
    // BMP rows are padded to a multiple of 4 bytes: a width of 5 needs 15 bytes and takes (120 +
    // 31) / 32 * 4 = 16.
    const uint32_t stride = ((static_cast<uint32_t>(width) * 24 + 31) / 32) * 4;
    const uint32_t pixels = stride * static_cast<uint32_t>(height);
    std::string b;
    auto put16 = [&](uint32_t v) { voltisk::put16(b, v); };
    auto put32 = [&](uint32_t v) { voltisk::put32(b, v); };
    b += "BM";
    // The pixels start at 54, after the 14-byte file header and the 40-byte info header.
    put32(54 + pixels);
    put32(0);
    put32(54);
    put32(40);
    put32(static_cast<uint32_t>(width));
    put32(static_cast<uint32_t>(height));
    put16(1);
    put16(24);
    put32(0);
    put32(pixels);
    put32(2835);
    put32(2835);
    put32(0);
    put32(0);
    fs::path p = file(windowsPath, b);
    // The header already promises the pixel bytes, so the file is extended to that size; they read
    // as zero, which is black.
    fs::resize_file(p, 54 + pixels);
}

void PrefixBuilder::setValue(RegRoot root, std::string_view key, std::string_view name, RegValue value) {
    std::string path(trimControl(key));
    while (!path.empty() && path.front() == '\\')
        path.erase(path.begin());
    auto* hive = &m_machine;
    if (root == RegRoot::CurrentUser) hive = &m_userKeys;
    if (root == RegRoot::ClassesRoot) path = "Software\\Classes\\" + path;
    Values& values = (*hive)[path];
    // The list's size is the slot a new name would take. For a name already there, whatever its
    // letter case, the stored slot wins: the value is replaced in place and keeps its first
    // position and spelling.
    auto [at, added] = values.at.try_emplace(foldCase(name), values.list.size());
    if (added)
        values.list.emplace_back(std::string(name), std::move(value));
    else
        values.list[at->second].second = std::move(value);
}

void PrefixBuilder::setString(RegRoot root, std::string_view key, std::string_view name,
                              std::string_view text) {
    setValue(root, key, name, RegValue{regtype::Sz, std::string(text), {}});
}

void PrefixBuilder::setDword(RegRoot root, std::string_view key, std::string_view name, uint32_t value) {
    std::string bytes;
    // Lowest byte first, as the registry holds a DWORD: 0x409 becomes 09 04 00 00. hiveText()
    // reassembles it from the other end.
    for (int k = 0; k < 4; ++k)
        bytes += static_cast<char>((value >> (8 * k)) & 0xFF);
    setValue(root, key, name, RegValue{regtype::Dword, {}, bytes});
}

// Looking the path up is enough to add it with no values, and hiveText() then writes just its
// header. A key that already has values keeps them.
void PrefixBuilder::createKey(RegRoot root, std::string_view key) {
    std::string path(key);
    while (!path.empty() && path.front() == '\\')
        path.erase(path.begin());
    if (root == RegRoot::ClassesRoot) path = "Software\\Classes\\" + path;
    (root == RegRoot::CurrentUser ? m_userKeys : m_machine)[path];
}

void PrefixBuilder::standardWindows(std::string_view installLanguage) {
    // An empty language leaves the value out altogether.
    if (!installLanguage.empty())
        setString(RegRoot::LocalMachine, "System\\CurrentControlSet\\Control\\Nls\\Language",
                  "InstallLanguage", installLanguage);
    const std::string profile = "C:\\users\\" + m_user;
    for (const char* sub : {"\\Documents", "\\Desktop", "\\AppData\\Local\\Temp"})
        dir(profile + sub);
    const char* shellFolders = "Software\\Microsoft\\Windows\\CurrentVersion\\Explorer\\Shell Folders";
    setString(RegRoot::CurrentUser, shellFolders, "Personal", profile + "\\Documents");
    setString(RegRoot::CurrentUser, shellFolders, "Desktop", profile + "\\Desktop");
    setValue(RegRoot::CurrentUser, "Environment", "TEMP",
             RegValue{regtype::ExpandSz, "%USERPROFILE%\\AppData\\Local\\Temp", {}});
    setValue(RegRoot::CurrentUser, "Environment", "TMP",
             RegValue{regtype::ExpandSz, "%USERPROFILE%\\AppData\\Local\\Temp", {}});
}

std::string PrefixBuilder::hiveText(const std::map<std::string, Values>& keys, bool machine) const {
    std::string out = "WINE REGISTRY Version 2\n";
    out += machine ? ";; All keys relative to \\\\Machine\n"
                   : ";; All keys relative to \\\\User\\\\S-1-5-21-0-0-0-1000\n";
    out += "\n#arch=win64\n";
    // in the order Wine writes its keys: depth first, names without regard to case
    std::vector<std::pair<std::vector<std::string>, const Values*>> ordered;
    // Paths are split so that they compare name by name. As whole strings "Software X" would come
    // before "Software\A", because a space sorts below a backslash, and would part a key from its
    // subkeys.
    for (const auto& [path, values] : keys) {
        std::vector<std::string> names;
        for (std::string_view part : splitPath(path))
            names.emplace_back(part);
        ordered.emplace_back(std::move(names), &values);
    }
    std::stable_sort(ordered.begin(), ordered.end(),
                     [](const auto& a, const auto& b) { return wineWritesBefore(a.first, b.first); });
    for (const auto& [names, valuesOfKey] : ordered) {
        const Values& values = *valuesOfKey;
        std::string escaped;
        for (std::string_view part : names) {
            // Separators are added outside the escaping and doubled in the file: Software\Wine is
            // written as [Software\\Wine].
            if (!escaped.empty()) escaped += "\\\\";
            escaped += escapeWineRegText(part);
        }
        // The times are constants, so the same entries give the same text on every run.
        out += "\n[" + escaped + "] 1700000000\n#time=1d9a0b0c0d0e0f0\n";
        for (const auto& [name, value] : values.list) {
            // An empty name is the key's default value, which the format writes as @.
            std::string line = name.empty() ? "@=" : "\"" + escapeWineRegText(name) + "\"=";
            if (value.type == regtype::Sz) {
                line += "\"" + escapeWineRegText(value.text) + "\"";
            } else if (value.hasText()) {
                char prefix[16];
                std::snprintf(prefix, sizeof prefix, "str(%x):", value.type);
                line += prefix + ("\"" + escapeWineRegText(value.text) + "\"");
            } else if (value.type == regtype::Dword && value.bytes.size() == 4) {
                // Starting from the last byte restores the number: 09 04 00 00 gives
                // dword:00000409. A DWORD without exactly four bytes is written as a hex list
                // instead.
                uint32_t v = 0;
                for (int k = 3; k >= 0; --k)
                    v = (v << 8) | static_cast<unsigned char>(value.bytes[static_cast<size_t>(k)]);
                char buf[16];
                std::snprintf(buf, sizeof buf, "dword:%08x", v);
                line += buf;
            } else {
                char prefix[16];
                if (value.type == regtype::Binary)
                    std::snprintf(prefix, sizeof prefix, "hex:");
                else
                    std::snprintf(prefix, sizeof prefix, "hex(%x):", value.type);
                line += prefix;
                for (size_t i = 0; i < value.bytes.size(); ++i) {
                    char byte[4];
                    // Without the cast to unsigned, a byte such as 0xFF could widen to a negative
                    // int and print as ffffffff, cut short by the buffer.
                    std::snprintf(byte, sizeof byte, "%02x", static_cast<unsigned char>(value.bytes[i]));
                    line += (i ? "," : "") + std::string(byte);
                }
            }
            out += line + "\n";
        }
    }
    return out;
}

// Both files are replaced whole and the maps stay as they are, so it can be called again after
// further changes.
void PrefixBuilder::write() const {
    std::ofstream(m_root / "system.reg", std::ios::binary | std::ios::trunc) << hiveText(m_machine, true);
    std::ofstream(m_root / "user.reg", std::ios::binary | std::ios::trunc) << hiveText(m_userKeys, false);
}

} // namespace voltisk
