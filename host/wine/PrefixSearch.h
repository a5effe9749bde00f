#pragma once

#include "host/FoundPrefix.h"

#include <string>
#include <vector>

namespace voltisk {

// Where a Linux user's Wine prefixes are kept: the home folder and the XDG base folders, taken
// from the environment unless a test builds a home of its own.
struct PrefixSearchHome {
    std::string home;       // $HOME
    std::string configHome; // $XDG_CONFIG_HOME, else home/.config
    std::string dataHome;   // $XDG_DATA_HOME, else home/.local/share
    std::string winePrefix; // $WINEPREFIX; empty when not set

    static PrefixSearchHome fromEnvironment();
    // home, with configHome and dataHome at their defaults
    static PrefixSearchHome at(const std::string& home);
};

// The prefixes holding the simulator, in this order: $WINEPREFIX, ~/.wine, Lutris (the prefix
// of each game configuration, then ~/Games/*), Bottles (native, then Flatpak), PlayOnLinux,
// Steam's Proton prefixes (every library in libraryfolders.vdf, native then Flatpak), CrossOver.
// A folder reached twice is listed once, at its first place. A broken or unreadable file of
// any of these tools is passed over: the search never fails.
std::vector<FoundPrefix> findSimulatorPrefixes(const PrefixSearchHome& home);

// The places searched, as a pilot would write them ("~/.wine", "~/.PlayOnLinux/wineprefix/*").
std::vector<std::string> prefixSearchPlaces(const PrefixSearchHome& home);

// The prefix to start on: $WINEPREFIX when set; else the only one found; else, among several,
// the one used last when it is still among them, else the first; else ~/.wine. `found` is what
// the search gave (empty when $WINEPREFIX made a search needless).
struct StartPrefix {
    std::string path;
    std::vector<FoundPrefix> found;
    bool searchedInVain = false;             // no prefix holds the simulator: say where it was looked for
    std::vector<std::string> placesLookedIn; // then: where, for the report
};
StartPrefix chooseStartPrefix(const PrefixSearchHome& home);

// The prefix used last, remembered in configHome/voltisk/last-prefix; empty when none.
std::string rememberedPrefix(const PrefixSearchHome& home);
// False when it could not be written (the choice then is simply not remembered).
bool rememberPrefix(const PrefixSearchHome& home, const std::string& prefix);

// Whether two prefix paths name one folder (links and "." resolved).
bool samePrefix(const std::string& a, const std::string& b);

} // namespace voltisk
