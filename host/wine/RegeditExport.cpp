/*
 * Builds the text of a registry export from the hives of a Wine prefix and writes it to the file
 * named in a regedit command line. regeditStandIn splits the parameters, regeditExportFile turns
 * the root name into a view of one or two layers, and exportTree walks that view, handing each
 * key's text to a callback that appends it as UTF-16LE. The order of the layers decides which
 * value wins, so it is kept from the top key down to the deepest subkey. Views hold plain pointers
 * into the hives, which must stay unchanged during the walk.
 */
#include "host/wine/RegeditExport.h"

#include "host/text/Text.h"
#include "host/wine/WinePrefixHost.h"

#include <algorithm>
#include <cstdio>
#include <functional>
#include <map>
#include <unordered_set>

namespace voltisk {

namespace {

// A key of the view being exported: one or two hive keys with the same path.
struct ViewKey {
    // Borrowed pointers; the hive stays with its key because subkeys are asked of the hive.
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
    // A Dword whose data is not four bytes long falls through to the hex form.
    if (value.type == regtype::Dword && value.bytes.size() == 4) {
        uint32_t v = 0;
        // The low byte is stored first, so the loop starts at the last one: 01 02 00 00 gives
        // dword:00000201.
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
        // Each byte counts as two digits and a comma. After "A"=hex: (8 characters) the first line
        // breaks after 23 bytes, at 77; a continuation line, starting from its two spaces, breaks
        // after 25.
        if (lineLength >= 77) {
            line += "\\\r\n  ";
            lineLength = 2;
        }
    }
    return line;
}

// The key's header and values, then the blank line that ends it.
std::string keyText(const ViewKey& view, const std::string& fullName) {
    std::string out = "[" + fullName + "]\r\n";
    // Holds folded names, so a later layer's value is dropped when an earlier layer has that name
    // in any case.
    std::unordered_set<std::string> seen;
    for (const auto& layer : view.layers)
        for (const auto& [name, value] : layer.key->values())
            if (seen.insert(foldCase(name)).second) out += valueLine(name, value) + "\r\n";
    return out + "\r\n";
}

// The key, then its subkeys of every layer merged by name and sorted without case, depth first.
// A stack of keys still to write instead of recursion: a key may be thousands of levels deep.
void exportTree(const ViewKey& top, const std::string& topName,
                const std::function<void(std::string_view)>& sink) {
    struct Pending {
        ViewKey view;
        std::string fullName;
    };
    std::vector<Pending> stack;
    stack.push_back({top, topName});
    while (!stack.empty()) {
        // Taken off the stack before the children go on, since push_back may move the stack's
        // elements.
        Pending key = std::move(stack.back());
        stack.pop_back();
        sink(keyText(key.view, key.fullName));
        std::map<std::string, ViewKey> children;
        for (const auto& layer : key.view.layers)
            for (const auto* child : layer.hive->subkeys(*layer.key)) {
                // Layers are appended in the parent's order, so precedence carries over to the
                // subkeys; the first layer holding the key also gives its spelling.
                auto& slot = children[foldCase(child->name())];
                if (slot.name.empty()) slot.name = child->name();
                slot.layers.push_back({layer.hive, child});
            }
        // Pushed in reverse because the last one pushed is written first: with children A and B, A
        // and its whole subtree come out before B.
        for (auto it = children.rbegin(); it != children.rend(); ++it) {
            std::string fullName = key.fullName + "\\" + it->second.name;
            stack.push_back({std::move(it->second), std::move(fullName)});
        }
    }
}

} // namespace

std::string regeditExportFile(WinePrefixHost& host, std::string_view keyPath) {
    size_t cut = keyPath.find('\\');
    std::string rootName = toUpperAscii(keyPath.substr(0, cut));
    std::string rest = cut == std::string_view::npos ? std::string() : std::string(keyPath.substr(cut + 1));
    ViewKey view;
    // A hive without the key adds no layer, so one of the two is enough for HKEY_CLASSES_ROOT.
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
    // No layers means an unknown root name or a key found in no hive; a bare root name gives no
    // export either.
    if (view.layers.empty() || rest.empty()) return {};
    // UTF-16LE with its byte-order mark, converted key by key: no UTF-8 copy of a whole export
    std::string bytes = "\xFF\xFE";
    auto append = [&bytes](std::string_view text) { putUtf16(bytes, utf8ToUtf16(text)); };
    append("Windows Registry Editor Version 5.00\r\n\r\n");
    exportTree(view, rootName + "\\" + rest, append);
    return bytes;
}

bool regeditStandIn(WinePrefixHost& host, std::string_view parameters) {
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
            // Without a closing quote the word runs to the end; i then passes the size, which the
            // loop conditions allow for.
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
    // An unquoted path with a space splits into more words and is refused here.
    if (words.size() != 3 || !(equalsNoCase(words[0], "/e") || equalsNoCase(words[0], "-e"))) return false;
    std::string bytes = regeditExportFile(host, words[2]);
    // An empty export stops before replaceFile, so an existing file is left alone when the key is
    // missing.
    return !bytes.empty() && host.replaceFile(words[1], bytes);
}

} // namespace voltisk
