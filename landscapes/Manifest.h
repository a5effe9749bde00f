#pragma once

#include "app/model/Report.h"
#include "app/model/Session.h"
#include "host/Host.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace voltisk {

// One line of a release manifest: a file of the landscape, by its path below the landscape's
// folder with "/" between the parts, and the SHA-256 of its content.
struct ManifestEntry {
    std::string path;
    std::string sha256; // 64 lower-case hexadecimal digits
};

// Every file below Landscapes\<name> (links to folders are not followed), sorted by path.
std::vector<std::string> landscapeFilePaths(Host& host, const Session& session, const std::string& name);

// The manifest of a landscape: every file with its hash, sorted by path. A file that cannot be
// read has an empty hash.
std::vector<ManifestEntry> landscapeManifest(Host& host, const Session& session, const std::string& name);

// The manifest as sha256sum writes it and `sha256sum -c` reads it: the hash, two spaces, the
// path. A path holding a backslash, a line feed or a carriage return is written escaped, the
// line starting with a backslash, as sha256sum does.
std::string manifestText(const std::vector<ManifestEntry>& entries);

// Reads such a text (an asterisk instead of the second space, for binary mode, is taken too);
// nullopt, with the number of the first bad line in `badLine`, when a line is no manifest line.
std::optional<std::vector<ManifestEntry>> parseManifest(std::string_view text, size_t* badLine = nullptr);

// Checks the landscape against a manifest read from `source` (the name shown): one line per
// changed, missing and excess file, then the outcome. Returns true when everything matches.
bool checkManifest(Host& host, const Session& session, Report& report, const std::string& name,
                   const std::vector<ManifestEntry>& manifest, const std::string& source);

} // namespace voltisk
