#include "host/wine/RegeditExport.h"

#include "host/common/Text.h"
#include "host/wine/WinePrefixHost.h"

#include <algorithm>
#include <cstdio>
#include <map>

namespace voltisk {

namespace {

// A key of the view being exported: one or two hive keys with the same path.
struct ViewKey {
    struct Layer {
        const WineRegistryHive* hive;
        const WineRegistryHive::Key* key;
    };
    std::string name;
    std::vector<Layer> layers; // the first wins for values
};

std::string escapeRegeditString(std::string_view text) {
    std::string out;
    for (char c : text) {
        switch (c) {
        case '\\':
            out += "\\\\";
            break;
        case '"':
            out += "\\\"";
            break;
        case '\n':
            out += "\\n";
            break;
        case '\r':
            out += "\\r";
            break;
        case '\0':
            out += "\\0";
            break;
        default:
            out += c;
        }
    }
    return out;
}

std::string valueLine(const std::string& name, const RegValue& value) {
    std::string line = name.empty() ? "@=" : "\"" + escapeRegeditString(name) + "\"=";
    if (value.type == regtype::Sz) return line + "\"" + escapeRegeditString(value.text) + "\"";
    if (value.type == regtype::Dword && value.bytes.size() == 4) {
        uint32_t v = 0;
        for (int k = 3; k >= 0; --k)
            v = (v << 8) | static_cast<unsigned char>(value.bytes[static_cast<size_t>(k)]);
        char buf[16];
        std::snprintf(buf, sizeof buf, "dword:%08x", v);
        return line + buf;
    }
    // everything else as hex bytes, wrapped the way regedit wraps them
    char prefix[16];
    if (value.type == regtype::Binary)
        std::snprintf(prefix, sizeof prefix, "hex:");
    else
        std::snprintf(prefix, sizeof prefix, "hex(%x):", static_cast<unsigned>(value.type));
    line += prefix;
    size_t lineLength = line.size();
    const std::string data = value.storedBytes();
    for (size_t i = 0; i < data.size(); ++i) {
        char byte[4];
        std::snprintf(byte, sizeof byte, "%02x", static_cast<unsigned char>(data[i]));
        line += byte;
        if (i + 1 == data.size()) break;
        line += ',';
        lineLength += 3;
        if (lineLength >= 77) {
            line += "\\\r\n  ";
            lineLength = 2;
        }
    }
    return line;
}

void exportKey(const ViewKey& view, const std::string& fullName, std::string& out) {
    out += "[" + fullName + "]\r\n";
    std::vector<std::string> seen;
    for (const auto& layer : view.layers)
        for (const auto& [name, value] : layer.key->values()) {
            std::string folded = foldCase(name);
            if (std::find(seen.begin(), seen.end(), folded) != seen.end()) continue;
            seen.push_back(folded);
            out += valueLine(name, value) + "\r\n";
        }
    out += "\r\n";
    // subkeys of every layer, merged by name and sorted without case
    std::map<std::string, ViewKey> children;
    for (const auto& layer : view.layers)
        for (const auto* child : layer.hive->subkeys(*layer.key)) {
            auto& slot = children[foldCase(child->name())];
            if (slot.name.empty()) slot.name = child->name();
            slot.layers.push_back({layer.hive, child});
        }
    for (const auto& [folded, child] : children)
        exportKey(child, fullName + "\\" + child.name, out);
}

} // namespace

std::string regeditExportText(WinePrefixHost& host, std::string_view keyPath) {
    size_t cut = keyPath.find('\\');
    std::string rootName = toUpperAscii(keyPath.substr(0, cut));
    std::string rest = cut == std::string_view::npos ? std::string() : std::string(keyPath.substr(cut + 1));
    ViewKey view;
    auto add = [&](const WineRegistryHive& hive, const std::string& path) {
        if (const auto* key = hive.find(path)) view.layers.push_back({&hive, key});
    };
    if (rootName == "HKEY_LOCAL_MACHINE" || rootName == "HKLM") {
        add(host.machineHive(), rest);
        rootName = "HKEY_LOCAL_MACHINE";
    } else if (rootName == "HKEY_CURRENT_USER" || rootName == "HKCU") {
        add(host.userHive(), rest);
        rootName = "HKEY_CURRENT_USER";
    } else if (rootName == "HKEY_CLASSES_ROOT" || rootName == "HKCR") {
        add(host.userHive(), "Software\\Classes\\" + rest);
        add(host.machineHive(), "Software\\Classes\\" + rest);
        rootName = "HKEY_CLASSES_ROOT";
    }
    if (view.layers.empty() || rest.empty()) return {};
    std::string out = "Windows Registry Editor Version 5.00\r\n\r\n";
    exportKey(view, rootName + "\\" + rest, out);
    return out;
}

void regeditStandIn(WinePrefixHost& host, std::string_view parameters) {
    // /e "file" "key"
    std::vector<std::string> words;
    size_t i = 0;
    while (i < parameters.size()) {
        while (i < parameters.size() && parameters[i] == ' ')
            ++i;
        if (i >= parameters.size()) break;
        std::string word;
        if (parameters[i] == '"') {
            size_t end = parameters.find('"', i + 1);
            if (end == std::string_view::npos) end = parameters.size();
            word = parameters.substr(i + 1, end - i - 1);
            i = end + 1;
        } else {
            size_t end = parameters.find(' ', i);
            if (end == std::string_view::npos) end = parameters.size();
            word = parameters.substr(i, end - i);
            i = end;
        }
        words.push_back(word);
    }
    if (words.size() != 3 || !(equalsNoCase(words[0], "/e") || equalsNoCase(words[0], "-e"))) return;
    std::string text = regeditExportText(host, words[2]);
    if (text.empty()) return;
    std::u16string units = utf8ToUtf16(text);
    std::string bytes = "\xFF\xFE";
    bytes.reserve(units.size() * 2 + 2);
    for (char16_t u : units) {
        bytes += static_cast<char>(u & 0xFF);
        bytes += static_cast<char>(u >> 8);
    }
    host.replaceFile(words[1], bytes);
}

} // namespace voltisk
