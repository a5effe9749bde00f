#pragma once

#include "app/model/Columns.h"
#include "app/model/Report.h"
#include "app/model/Session.h"
#include "host/HostTypes.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace voltisk {

class Host; // host/Host.h
class InputFile;
class ScratchFile;

// One line of a release manifest: a file of the landscape, by its path below the landscape's
// folder with "/" between the parts, and the SHA-256 of its content.
struct ManifestEntry {
    std::string path;
    std::string sha256; // 64 lower-case hexadecimal digits
};
// A manifest as a list: path, sha256.
Columns<ManifestEntry> manifestColumns();

// Every file below Landscapes\<name> (links to folders are not followed), sorted by path.
std::vector<std::string> landscapeFilePaths(Host& host, const Session& session, const std::string& name);

// The manifest of a landscape: every file with its hash, sorted by path. A file that cannot be
// read has an empty hash.
std::vector<ManifestEntry> landscapeManifest(Host& host, const Session& session, const std::string& name);

// The manifest as sha256sum writes it and `sha256sum -c` reads it: the hash, two spaces, the
// path. A path holding a backslash, a line feed or a carriage return is written escaped, the
// line starting with a backslash, as sha256sum does.
std::string manifestText(const std::vector<ManifestEntry>& entries);

// One line of such a text, its line end taken off (an asterisk instead of the second space, for
// binary mode, is taken too); nullopt when it is no manifest line.
std::optional<ManifestEntry> parseManifestLine(std::string_view line);
// Every line of such a text; nullopt, with the number of the first bad line in `badLine`, when a
// line is no manifest line.
std::optional<std::vector<ManifestEntry>> parseManifest(std::string_view text, size_t* badLine = nullptr);

// A manifest read from its file as it comes, a line at a time: what it holds is never kept
// whole, so that a manifest of any size is read in the same memory.
class ManifestLines {
  public:
    explicit ManifestLines(InputFile& file) : m_file(file) {}
    // The next entry; nullopt at the end, or at a line that is no manifest line (badLine() then
    // gives its number, from 1).
    std::optional<ManifestEntry> next();
    size_t badLine() const { return m_badLine; }
    // Longer than any path Windows can hold, with its hash: no manifest line.
    static constexpr size_t kLongestLine = 4 * 32768 + 70;

  private:
    InputFile& m_file;
    std::string m_pending; // read and not yet taken
    size_t m_line = 0;
    size_t m_badLine = 0;
    bool m_ended = false;
};

// Checks the landscape against a manifest read from `source` (the name shown), its files hashed a
// batch at a time as the lines come: one line per changed, missing and excess file, then the
// outcome. Returns true when everything matches; a line that is no manifest line ends the check
// there (manifest.badLine() says which), and false is returned.
bool checkManifest(Host& host, const Session& session, Report& report, const std::string& name,
                   ManifestLines& manifest, const std::string& source);

} // namespace voltisk
