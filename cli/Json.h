#pragma once

#include <nlohmann/json.hpp>

#include <string>

namespace voltisk {

// The companion's documents keep their members in the order they are added.
using Json = nlohmann::ordered_json;

// `document` as JSON text, indented by two spaces, ending with a line break. Strings are
// written exactly: the program's text is UTF-8 in which a lone UTF-16 surrogate of a Windows
// name travels in its three-byte form; such a surrogate is written as its \uXXXX escape, as the
// JSON grammar allows, so that a reader gets the Windows string back unit for unit. Bytes that
// are no UTF-8 at all read as Latin-1 (as everywhere in the program).
std::string jsonText(const Json& document);

} // namespace voltisk
