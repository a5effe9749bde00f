#include "host/wine/WineRegistry.h"

#include "host/common/Text.h"

#include <algorithm>
#include <fstream>
#include <sstream>

namespace voltisk {

namespace {

std::string foldedPath(const std::vector<std::string>& components, size_t count) {
    std::string path;
    for (size_t i = 0; i < count; ++i) {
        if (i) path += '\\';
        path += foldCase(components[i]);
    }
    return path;
}

// Parses "[Software\\Classes\\cndr2] 1700000000" into its components.
bool parseKeyLine(std::string_view line, std::vector<std::string>& components) {
    components.clear();
    std::string current;
    for (size_t i = 1; i < line.size(); ++i) {
        char c = line[i];
        if (c == ']') {
            if (!current.empty()) components.push_back(current);
            // Keys written with an absolute root are taken relative to it.
            static const char* const roots[] = {"registry", "machine", "user"};
            while (!components.empty()) {
                std::string first = foldCase(components.front());
                if (std::find(std::begin(roots), std::end(roots), first) == std::end(roots)) break;
                bool user = first == "user";
                components.erase(components.begin());
                if (user && !components.empty()) components.erase(components.begin()); // the SID
            }
            return !components.empty();
        }
        if (c == '\\') {
            if (i + 1 < line.size() && line[i + 1] == '\\') {
                ++i;
                if (!current.empty()) components.push_back(current);
                current.clear();
                continue;
            }
            // other escapes inside a key name
            size_t pos = i;
            std::string quoted = "\"" + std::string(line.substr(i, 2)) + "\"";
            std::string decoded;
            size_t qpos = 0;
            if (parseWineQuoted(quoted, qpos, decoded)) current += decoded;
            i = pos + 1;
            continue;
        }
        current += c;
    }
    return false;
}

int hexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

bool parseHexBytes(std::string_view text, std::string& out) {
    size_t i = 0;
    while (i < text.size()) {
        char c = text[i];
        if (c == ',' || c == ' ' || c == '\t') {
            ++i;
            continue;
        }
        if (i + 1 >= text.size() || hexDigit(c) < 0 || hexDigit(text[i + 1]) < 0) return false;
        out += static_cast<char>(hexDigit(c) * 16 + hexDigit(text[i + 1]));
        i += 2;
    }
    return true;
}

// Parses the data after "=" of a value line.
bool parseData(std::string_view data, RegValue& value) {
    size_t pos = 0;
    if (!data.empty() && data[0] == '"') {
        value.type = regtype::Sz;
        return parseWineQuoted(data, pos, value.text);
    }
    if (startsWith(data, "str(")) {
        size_t close = data.find("):");
        if (close == std::string_view::npos) return false;
        value.type =
            static_cast<uint32_t>(std::strtoul(std::string(data.substr(4, close - 4)).c_str(), nullptr, 16));
        pos = close + 2;
        return parseWineQuoted(data, pos, value.text);
    }
    if (startsWith(data, "dword:")) {
        std::string_view digits = trimControl(data.substr(6));
        if (digits.empty() || digits.size() > 8) return false;
        uint32_t v = 0;
        for (char c : digits) {
            if (hexDigit(c) < 0) return false;
            v = v * 16 + hexDigit(c);
        }
        value.type = regtype::Dword;
        value.bytes.clear();
        for (int k = 0; k < 4; ++k)
            value.bytes += static_cast<char>((v >> (8 * k)) & 0xFF);
        return true;
    }
    if (startsWith(data, "hex")) {
        size_t colon = data.find(':');
        if (colon == std::string_view::npos) return false;
        value.type = regtype::Binary;
        if (data.substr(3, 1) == "(") {
            size_t close = data.find(')');
            if (close == std::string_view::npos || close > colon) return false;
            value.type = static_cast<uint32_t>(
                std::strtoul(std::string(data.substr(4, close - 4)).c_str(), nullptr, 16));
        }
        if (!parseHexBytes(data.substr(colon + 1), value.bytes)) return false;
        if (value.hasText()) {
            // text types written as hex: UTF-16LE up to the terminator
            std::u16string units;
            for (size_t i = 0; i + 1 < value.bytes.size(); i += 2)
                units += static_cast<char16_t>(static_cast<unsigned char>(value.bytes[i]) |
                                               (static_cast<unsigned char>(value.bytes[i + 1]) << 8));
            while (!units.empty() && units.back() == 0)
                units.pop_back();
            value.text = utf16ToUtf8(units);
        }
        return true;
    }
    return false;
}

} // namespace

const RegValue* WineRegistryHive::Key::value(std::string_view valueName) const {
    for (const auto& [name, value] : values)
        if (equalsNoCase(name, valueName)) return &value;
    return nullptr;
}

void WineRegistryHive::loadFile(const std::string& nativePath) {
    std::ifstream in(nativePath, std::ios::binary);
    if (!in) return;
    std::ostringstream text;
    text << in.rdbuf();
    loadText(text.str());
}

WineRegistryHive::Key& WineRegistryHive::ensure(const std::vector<std::string>& components) {
    Key* parent = nullptr;
    Key* key = nullptr;
    for (size_t depth = 1; depth <= components.size(); ++depth) {
        std::string path = foldedPath(components, depth);
        auto [it, inserted] = m_keys.try_emplace(path);
        key = &it->second;
        if (inserted) {
            key->name = components[depth - 1];
            if (parent) parent->children.push_back(path);
        }
        parent = key;
    }
    return *key;
}

void WineRegistryHive::loadText(std::string_view text) {
    std::vector<std::string_view> lines;
    size_t pos = 0;
    while (pos < text.size()) {
        size_t end = text.find('\n', pos);
        if (end == std::string_view::npos) end = text.size();
        std::string_view line = text.substr(pos, end - pos);
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        lines.push_back(line);
        pos = end + 1;
    }
    if (lines.empty() || lines[0] != "WINE REGISTRY Version 2") return;

    Key* current = nullptr;
    std::vector<std::string> components;
    for (size_t i = 1; i < lines.size(); ++i) {
        std::string_view line = lines[i];
        if (line.empty() || line[0] == ';' || line[0] == '#') continue;
        if (line[0] == '[') {
            current = parseKeyLine(line, components) ? &ensure(components) : nullptr;
            continue;
        }
        if (!current) continue;
        std::string joined(line);
        // hex data continues on the next lines after a trailing backslash
        while (!joined.empty() && joined.back() == '\\' && i + 1 < lines.size() &&
               joined.find("=hex") != std::string::npos) {
            joined.pop_back();
            joined += trimControl(lines[++i]);
        }
        std::string name;
        size_t p = 0;
        if (joined[0] == '@') {
            p = 1;
        } else if (joined[0] == '"') {
            if (!parseWineQuoted(joined, p, name)) continue;
        } else {
            continue;
        }
        if (p >= joined.size() || joined[p] != '=') continue;
        RegValue value;
        if (!parseData(std::string_view(joined).substr(p + 1), value)) continue;
        bool replaced = false;
        for (auto& [existing, v] : current->values)
            if (equalsNoCase(existing, name)) {
                v = value;
                replaced = true;
            }
        if (!replaced) current->values.emplace_back(name, std::move(value));
    }
}

const WineRegistryHive::Key* WineRegistryHive::find(std::string_view path) const {
    // registry key names may hold "/", so only "\\" separates
    std::string folded;
    size_t i = 0;
    while (i < path.size()) {
        size_t end = path.find('\\', i);
        if (end == std::string_view::npos) end = path.size();
        if (end > i) {
            if (!folded.empty()) folded += '\\';
            folded += foldCase(path.substr(i, end - i));
        }
        i = end + 1;
    }
    if (folded.empty()) return nullptr;
    auto it = m_keys.find(folded);
    return it == m_keys.end() ? nullptr : &it->second;
}

std::vector<const WineRegistryHive::Key*> WineRegistryHive::subkeys(const Key& key) const {
    std::vector<const Key*> out;
    for (const std::string& path : key.children) {
        auto it = m_keys.find(path);
        if (it != m_keys.end()) out.push_back(&it->second);
    }
    std::sort(out.begin(), out.end(),
              [](const Key* a, const Key* b) { return foldCase(a->name) < foldCase(b->name); });
    return out;
}

} // namespace voltisk
