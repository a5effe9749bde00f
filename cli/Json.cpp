/*
 * Writes a Json value as indented text by walking it recursively and appending to one string.
 * Objects and arrays recurse through appendValue, and both keys and string values go through
 * appendString, which works on UTF-16 units so that a lone surrogate can be told from a pair.
 */
#include "cli/Json.h"

#include "host/text/Text.h"

namespace voltisk {

namespace {

void appendEscape(std::string& out, char16_t unit) {
    static const char hex[] = "0123456789abcdef";
    out += "\\u";
    for (int shift = 12; shift >= 0; shift -= 4)
        out += hex[(unit >> shift) & 15];
}

void appendString(std::string& out, const std::string& text) {
    const std::u16string units = utf8ToUtf16(text);
    out += '"';
    for (size_t i = 0; i < units.size(); ++i) {
        const char16_t u = units[i];
        const bool high = u >= 0xD800 && u <= 0xDBFF;
        const bool low = u >= 0xDC00 && u <= 0xDFFF;
        // A pair is one character and must be converted as a whole, since neither half has a valid
        // UTF-8 form of its own; the second unit is then skipped.
        if (high && i + 1 < units.size() && units[i + 1] >= 0xDC00 && units[i + 1] <= 0xDFFF) {
            out += utf16ToUtf8(units.substr(i, 2));
            ++i;
        } else if (high || low) {
            appendEscape(out, u); // a lone surrogate
        } else if (u == '"') {
            out += "\\\"";
        } else if (u == '\\') {
            out += "\\\\";
        } else if (u == '\n') {
            out += "\\n";
        } else if (u == '\t') {
            out += "\\t";
        } else if (u == '\r') {
            out += "\\r";
        } else if (u < 0x20 || u == 0x7f) {
            // JSON demands the escape only below 0x20; DEL is escaped too, so no raw DEL reaches a
            // terminal.
            appendEscape(out, u);
        } else {
            out += utf16ToUtf8(std::u16string_view(&units[i], 1));
        }
    }
    out += '"';
}

// `depth` is the level of the value itself, and the caller has already written what stands before
// it on the line. At depth 1 the members are indented by four spaces and the closing bracket by
// two.
void appendValue(std::string& out, const Json& value, int depth) {
    const std::string inner(2 * (depth + 1), ' ');
    const std::string closing(2 * depth, ' ');
    if (value.is_object()) {
        // Without this an empty object would be spread over two lines.
        if (value.empty()) {
            out += "{}";
            return;
        }
        out += "{\n";
        bool first = true;
        for (const auto& [key, member] : value.items()) {
            if (!first) out += ",\n";
            first = false;
            out += inner;
            appendString(out, key);
            out += ": ";
            appendValue(out, member, depth + 1);
        }
        out += "\n" + closing + "}";
    } else if (value.is_array()) {
        if (value.empty()) {
            out += "[]";
            return;
        }
        out += "[\n";
        for (size_t i = 0; i < value.size(); ++i) {
            if (i) out += ",\n";
            out += inner;
            appendValue(out, value[i], depth + 1);
        }
        out += "\n" + closing + "]";
    } else if (value.is_string()) {
        appendString(out, value.get_ref<const std::string&>());
    } else {
        // Strings must not come this way: the library's dump() throws on bytes that are not valid
        // UTF-8, such as the three-byte form of a lone surrogate.
        out += value.dump(); // numbers, true, false, null
    }
}

} // namespace

std::string jsonText(const Json& document) {
    std::string out;
    appendValue(out, document, 0);
    return out + "\n";
}

} // namespace voltisk
