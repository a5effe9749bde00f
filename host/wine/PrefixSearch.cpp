/*
 * Finds the Wine prefixes that hold the simulator and picks the one to start with. A
 * PrefixSearchHome supplies the base folders, forEachCandidate walks the places where each tool
 * keeps prefixes, and findSimulatorPrefixes drops repeats and keeps those whose user.reg has a
 * simulator key. The order of the walk matters throughout: it decides which tool's name a prefix
 * carries and which prefix is the default. chooseStartPrefix puts an explicit WINEPREFIX before
 * the search, and uses the path saved by rememberPrefix to choose among several results.
 * Unreadable files and folders count as absent, so one damaged tool does not end the search.
 */
#include "host/wine/PrefixSearch.h"

#include "host/text/Text.h"
#include "host/wine/WineRegistry.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <optional>
#include <unistd.h>

namespace voltisk {

namespace fs = std::filesystem;

namespace {

// Unset and empty variables give the fallback as well.
std::string envOr(const char* name, const std::string& fallback) {
    const char* value = std::getenv(name);
    // as the XDG base directories define them: a relative value is invalid and ignored
    return value && *value == '/' ? std::string(value) : fallback;
}

// The sub-folders of `dir`, sorted by name so that the order does not depend on the file
// system; none when it cannot be listed.
std::vector<fs::path> subfolders(const fs::path& dir) {
    std::vector<fs::path> out;
    std::error_code error;
    fs::directory_iterator it(dir, error), end;
    // A failed step ends the walk but keeps the folders already collected.
    for (; !error && it != end; it.increment(error)) {
        // A separate error code, so an entry that cannot be examined is passed over without ending
        // the loop. is_directory follows links, so a link to a folder is listed too.
        std::error_code e;
        if (it->is_directory(e)) out.push_back(it->path());
    }
    std::sort(out.begin(), out.end());
    return out;
}

// Same walk and same handling of errors as subfolders, for regular files whose name ends in
// `suffix`.
std::vector<fs::path> filesEndingIn(const fs::path& dir, std::string_view suffix) {
    std::vector<fs::path> out;
    std::error_code error;
    fs::directory_iterator it(dir, error), end;
    for (; !error && it != end; it.increment(error)) {
        std::error_code e;
        if (it->is_regular_file(e) && endsWith(it->path().filename().string(), suffix))
            out.push_back(it->path());
    }
    std::sort(out.begin(), out.end());
    return out;
}

// A text file read whole; nullopt when it cannot be read or is far larger than any
// configuration file (a damaged or hostile one is not read into memory).
// (The bound is on the bytes read: a size asked beforehand may be 0 for a file of the system
// that never ends, or change before the read.)
std::optional<std::string> readSmallFile(const fs::path& file) {
    // 4 x 2^20 = 4194304 bytes; a file of exactly that size is still accepted.
    constexpr size_t kLargest = size_t{4} << 20;
    std::error_code error;
    // Keeps pipes and devices from being opened, where a read could wait forever.
    if (!fs::is_regular_file(file, error)) return std::nullopt;
    std::ifstream in(file, std::ios::binary);
    if (!in) return std::nullopt;
    std::string text;
    char chunk[65536];
    // The text can pass the bound by one chunk at most before the loop stops. The last read
    // usually comes up short and sets the fail state, yet gcount still tells how many bytes to
    // keep.
    while (in && text.size() <= kLargest) {
        in.read(chunk, sizeof chunk);
        text.append(chunk, static_cast<size_t>(in.gcount()));
    }
    // Only bad() means a read error here; fail() is also set by reaching the end of the file
    // normally.
    if (in.bad() || text.size() > kLargest) return std::nullopt;
    return text;
}

// The slash stays in the part that is kept: with home /home/u, both ~/w and $HOME/w give
// /home/u/w. Other forms, such as ~name/w, come back unchanged.
std::string expandHome(std::string path, const std::string& home) {
    if (path == "~") return home;
    if (startsWith(path, "~/")) return home + path.substr(1);
    if (startsWith(path, "$HOME/")) return home + path.substr(5);
    return path;
}

// The "prefix:" entries of a Lutris game configuration (YAML): the game's Wine prefix.
std::vector<std::string> lutrisPrefixes(const std::string& yaml, const std::string& home) {
    std::vector<std::string> out;
    size_t pos = 0;
    while (pos < yaml.size()) {
        size_t end = yaml.find('\n', pos);
        // A last line without a newline runs to the end of the text; pos then lands past the end
        // and the loop stops.
        if (end == std::string::npos) end = yaml.size();
        std::string_view line = trimControl(std::string_view(yaml).substr(pos, end - pos));
        pos = end + 1;
        // Lines are matched as text, without parsing the YAML, so the entry is found at whatever
        // depth it is nested.
        if (!startsWith(line, "prefix:")) continue;
        std::string_view value = trimControl(line.substr(7));
        // The length test keeps a single quote character from being taken for both the opening and
        // the closing one.
        if (value.size() >= 2 && (value.front() == '"' || value.front() == '\'') &&
            value.back() == value.front())
            value = value.substr(1, value.size() - 2);
        std::string path = expandHome(std::string(value), home);
        // Empty and relative values are dropped, as they name no definite folder.
        if (startsWith(path, "/")) out.push_back(path);
    }
    return out;
}

// The "path" values of Steam's libraryfolders.vdf (Valve's KeyValues text: quoted tokens with
// backslash escapes, braces for nesting). A cut or damaged file gives what it holds up to there.
std::vector<std::string> steamLibraries(const std::string& vdf) {
    std::vector<std::string> tokens;
    for (size_t i = 0; i < vdf.size(); ++i) {
        // Whatever stands outside quotes is skipped, braces included, so the nesting is lost and
        // only the sequence of tokens remains.
        if (vdf[i] != '"') continue;
        std::string token;
        size_t j = i + 1;
        for (; j < vdf.size() && vdf[j] != '"'; ++j) {
            if (vdf[j] == '\\' && j + 1 < vdf.size()) ++j;
            token += vdf[j];
        }
        if (j >= vdf.size()) break; // no closing quote
        tokens.push_back(std::move(token));
        // Leaves i on the closing quote for the loop to step over; otherwise that quote would open
        // a new token.
        i = j;
    }
    std::vector<std::string> out;
    // Looks at each neighbouring pair of tokens: "path" followed by "/mnt/g" yields /mnt/g.
    // Written as k + 1 < size because size - 1 would wrap around on an empty list.
    for (size_t k = 0; k + 1 < tokens.size(); ++k)
        if (foldCase(tokens[k]) == "path" && startsWith(tokens[k + 1], "/")) out.push_back(tokens[k + 1]);
    return out;
}

// The simulator's install directory when the prefix holds the key of one of its generations:
// Condor 2's, else Condor 3's (each keeps InstallDir under HKEY_CURRENT_USER).
std::optional<std::string> simulatorIn(const fs::path& prefix) {
    std::error_code error;
    if (!fs::is_regular_file(prefix / "user.reg", error)) return std::nullopt;
    WineRegistryHive hive;
    hive.loadFile((prefix / "user.reg").string());
    // The first key that exists settles the answer. If it has no InstallDir string, the result is
    // an empty string rather than nullopt: the prefix still counts as holding the simulator, with
    // its directory unknown, and the next key is not tried.
    for (const char* generation : {"Software\\Condor2", "Software\\Condor3"}) {
        const auto* key = hive.find(generation);
        if (!key) continue;
        const RegValue* value = key->value("InstallDir");
        return value && value->isString() ? value->text : std::string();
    }
    return std::nullopt;
}

// A folder to examine, which need not exist, and the label under which it is reported.
struct Candidate {
    fs::path path;
    std::string tool;
};

// Every folder that may be a prefix, in search order, with its tool.
void forEachCandidate(const PrefixSearchHome& h, const std::function<void(const Candidate&)>& visit) {
    const fs::path home = h.home;
    // Each tool runs as its own step: an exception abandons the rest of that step and the next
    // tool still gets its turn.
    auto guarded = [](const std::function<void()>& step) {
        try {
            step();
        } catch (...) { // a tool's files must never stop the search
        }
    };
    // Comes first so that a folder also reachable through a tool below is reported as WINEPREFIX;
    // repeats are dropped later by findSimulatorPrefixes.
    if (!h.winePrefix.empty()) visit({h.winePrefix, "WINEPREFIX"});
    if (!h.home.empty()) visit({home / ".wine", "Wine"});
    guarded([&] {
        for (const fs::path& games :
             {fs::path(h.configHome) / "lutris" / "games", fs::path(h.dataHome) / "lutris" / "games"})
            for (const fs::path& file : filesEndingIn(games, ".yml"))
                if (auto yaml = readSmallFile(file))
                    for (const std::string& prefix : lutrisPrefixes(*yaml, h.home))
                        visit({prefix, "Lutris"});
        // Adds folders that no game configuration mentions; those already visited through a .yml
        // file are recognised as repeats.
        for (const fs::path& dir : subfolders(home / "Games"))
            visit({dir, "Lutris"});
    });
    guarded([&] {
        for (const fs::path& dir : subfolders(fs::path(h.dataHome) / "bottles" / "bottles"))
            visit({dir, "Bottles"});
        for (const fs::path& dir : subfolders(home / ".var/app/com.usebottles.bottles/data/bottles/bottles"))
            visit({dir, "Bottles (Flatpak)"});
    });
    guarded([&] {
        for (const fs::path& dir : subfolders(home / ".PlayOnLinux" / "wineprefix"))
            visit({dir, "PlayOnLinux"});
    });
    guarded([&] {
        struct Steam {
            std::vector<fs::path> roots;
            const char* tool;
        };
        // Both roots of an installation may lead to the same folder through a link. They are
        // visited twice without harm, since candidates are compared by resolved path.
        const Steam steams[] = {
            {{home / ".steam" / "steam", fs::path(h.dataHome) / "Steam"}, "Steam"},
            {{home / ".var/app/com.valvesoftware.Steam/.local/share/Steam",
              home / ".var/app/com.valvesoftware.Steam/.steam/steam"},
             "Steam (Flatpak)"},
        };
        for (const Steam& steam : steams) {
            std::vector<fs::path> libraries;
            for (const fs::path& root : steam.roots) {
                // The root is itself a library, so its games are searched even when
                // libraryfolders.vdf is missing or unreadable.
                libraries.push_back(root);
                if (auto vdf = readSmallFile(root / "steamapps" / "libraryfolders.vdf"))
                    for (const std::string& library : steamLibraries(*vdf))
                        libraries.push_back(library);
            }
            // A library /mnt/g leads to /mnt/g/steamapps/compatdata/<game>/pfx. Whether pfx exists
            // is not checked here: simulatorIn turns down a folder without user.reg.
            for (const fs::path& library : libraries)
                for (const fs::path& game : subfolders(library / "steamapps" / "compatdata"))
                    visit({game / "pfx", steam.tool});
        }
    });
    guarded([&] {
        for (const fs::path& dir : subfolders(home / ".cxoffice"))
            visit({dir, "CrossOver"});
    });
}

// Follows links when the path exists. Otherwise it is only tidied as text, /a/b/../c becoming
// /a/c, so that missing folders can still be compared.
std::string resolved(const std::string& path) {
    std::error_code error;
    fs::path canonical = fs::canonical(path, error);
    return error ? fs::path(path).lexically_normal().string() : canonical.string();
}

} // namespace

PrefixSearchHome PrefixSearchHome::fromEnvironment() {
    // The defaults derived from HOME must be in place first, as they are the fallbacks of the two
    // lines below.
    PrefixSearchHome h = at(envOr("HOME", ""));
    h.configHome = envOr("XDG_CONFIG_HOME", h.configHome);
    h.dataHome = envOr("XDG_DATA_HOME", h.dataHome);
    // Read directly rather than through envOr, so a relative WINEPREFIX is kept.
    if (const char* prefix = std::getenv("WINEPREFIX"); prefix && *prefix) h.winePrefix = prefix;
    return h;
}

PrefixSearchHome PrefixSearchHome::at(const std::string& home) {
    PrefixSearchHome h;
    h.home = home;
    // Without a home the folder stays empty instead of becoming /.config at the root;
    // rememberedPrefix and rememberPrefix test for that.
    h.configHome = home.empty() ? std::string() : home + "/.config";
    h.dataHome = home.empty() ? std::string() : home + "/.local/share";
    return h;
}

// Two spellings of one folder match, also through links. An empty path matches nothing, not even
// another empty one.
bool samePrefix(const std::string& a, const std::string& b) {
    return !a.empty() && !b.empty() && resolved(a) == resolved(b);
}

std::vector<FoundPrefix> findSimulatorPrefixes(const PrefixSearchHome& home) {
    std::vector<FoundPrefix> found;
    std::vector<std::string> seen;
    forEachCandidate(home, [&](const Candidate& c) {
        const std::string key = resolved(c.path.string());
        // Folders without the simulator are remembered too, so the registry file of a folder
        // reached by several routes is read once.
        if (std::find(seen.begin(), seen.end(), key) != seen.end()) return;
        seen.push_back(key);
        // Caught for each candidate, so a registry file that throws costs this folder alone; left
        // to the handler in forEachCandidate, it would end the whole tool's step. The path
        // reported below is the tidied original, with its links unresolved, not the comparison
        // key.
        try {
            if (auto installDir = simulatorIn(c.path))
                found.push_back({c.path.lexically_normal().string(), c.tool, *installDir});
        } catch (...) {
        }
    });
    return found;
}

// These texts are for display and are not used by the search. They repeat the places of
// forEachCandidate by hand, so a place added or removed there must be changed here as well.
std::vector<std::string> prefixSearchPlaces(const PrefixSearchHome& h) {
    // shown with ~ for the home folder, as a pilot reads them
    auto shown = [&h](const std::string& path) {
        // The slash after the home folder matters: with home /home/u, /home/u/.config becomes
        // ~/.config while /home/user2 stays whole.
        if (!h.home.empty() && startsWith(path, h.home + "/")) return "~" + path.substr(h.home.size());
        return path;
    };
    std::vector<std::string> places;
    if (!h.winePrefix.empty()) places.push_back(shown(h.winePrefix));
    places.push_back("~/.wine");
    places.push_back(shown(h.configHome + "/lutris/games/*.yml"));
    places.push_back(shown(h.dataHome + "/lutris/games/*.yml"));
    places.push_back("~/Games/*");
    places.push_back(shown(h.dataHome + "/bottles/bottles/*"));
    places.push_back("~/.var/app/com.usebottles.bottles/data/bottles/bottles/*");
    places.push_back("~/.PlayOnLinux/wineprefix/*");
    places.push_back("~/.steam/steam/steamapps/libraryfolders.vdf");
    places.push_back(shown(h.dataHome + "/Steam/steamapps/libraryfolders.vdf"));
    places.push_back("~/.var/app/com.valvesoftware.Steam/.local/share/Steam/steamapps/libraryfolders.vdf");
    places.push_back("~/.cxoffice/*");
    return places;
}

std::string rememberedPrefix(const PrefixSearchHome& home) {
    if (home.configHome.empty()) return {};
    auto text = readSmallFile(fs::path(home.configHome) / "voltisk" / "last-prefix");
    if (!text) return {};
    std::string path(trimControl(*text));
    // The newline that rememberPrefix adds has been trimmed by now; one still inside means the
    // file is not a single path, and nothing is remembered.
    return startsWith(path, "/") && path.find('\n') == std::string::npos ? path : std::string();
}

bool rememberPrefix(const PrefixSearchHome& home, const std::string& prefix) {
    if (home.configHome.empty() || prefix.empty()) return false;
    const fs::path dir = fs::path(home.configHome) / "voltisk";
    std::error_code error;
    fs::create_directories(dir, error);
    if (error) return false;
    // written beside, then renamed over: never a half-written setting
    const fs::path temp = dir / ("last-prefix." + std::to_string(::getpid()));
    {
        std::ofstream out(temp, std::ios::binary | std::ios::trunc);
        out << prefix << "\n";
        // Closed before the test because buffered text may reach the disk only now: a full disk
        // shows up here, whereas the destructor would hide it.
        out.close();
        if (!out) {
            fs::remove(temp, error);
            return false;
        }
    }
    fs::rename(temp, dir / "last-prefix", error);
    if (error) fs::remove(temp, error);
    return !error;
}

StartPrefix chooseStartPrefix(const PrefixSearchHome& home) {
    StartPrefix start;
    // An explicit choice is taken as it is: no search runs, `found` stays empty and the folder is
    // not checked for the simulator.
    if (!home.winePrefix.empty()) {
        start.path = home.winePrefix;
        return start;
    }
    start.found = findSimulatorPrefixes(home);
    if (start.found.empty()) {
        // Falls back to Wine's default prefix although the search did not find the simulator
        // there; the flag and the list of places let the caller say so.
        start.path = home.home.empty() ? std::string() : home.home + "/.wine";
        start.searchedInVain = true;
        start.placesLookedIn = prefixSearchPlaces(home);
        return start;
    }
    // The first in search order is the default, and stays so when the remembered prefix is no
    // longer among those found.
    start.path = start.found.front().path;
    const std::string last = rememberedPrefix(home);
    // With a single result there is nothing to choose. With A and B found, remembering B selects
    // B, while remembering a vanished C leaves A.
    if (start.found.size() > 1 && !last.empty())
        for (const FoundPrefix& p : start.found)
            if (samePrefix(p.path, last)) {
                // Takes the spelling from the found list, not the remembered one, so `path` equals
                // one of the entries in `found`.
                start.path = p.path;
                break;
            }
    return start;
}

} // namespace voltisk
