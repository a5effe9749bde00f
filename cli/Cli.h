#pragma once

#include "host/FoundPrefix.h"
#include "host/HostTypes.h"

#include <functional>
#include <ostream>
#include <string>
#include <vector>

namespace voltisk {

class Host; // host/Host.h

// What the companion learns from its platform beside the host: on Linux, the Wine prefixes that
// hold the simulator and where they were looked for.
struct CliPlatform {
    // The "prefixes" command; empty where there is no such search (Windows).
    std::function<std::vector<FoundPrefix>()> prefixes;
    // Set when the start-up search found no prefix holding the simulator: said on stderr.
    std::vector<std::string> placesLookedIn;
    // The width of the terminal that standard error is; 0 when it is none. Long commands then
    // draw a progress line there.
    int progressColumns = 0;
    // Standard output is a terminal (a console on Windows): rows are then shown as aligned
    // columns under a header line; into a pipe or a file they stay TAB-separated.
    bool outputIsTerminal = false;
    // The width of that terminal; 0 when unknown. Rows wider than it are shortened to it.
    int outputColumns = 0;
    // Whether --prefix DIR is an option (Linux): the program then opens its host on that prefix.
    bool takesPrefix = false;
    // The Wine prefix the host is opened on (Linux; empty on Windows), what named it ("--prefix",
    // "WINEPREFIX", or "" where it was found or is the default), and whether it is a folder.
    std::string prefix;
    std::string prefixNamedBy;
    bool prefixIsFolder = true;
};

// The companion's commands, in the order its help lists them: for what must cover every one.
std::vector<std::string> commandNames();

// The headless companion: runs one command on `host` and writes its output. Returns the exit
// status: 0 done, 1 the action failed, 2 usage error, 3 a verified landscape has a finding.
int runCli(Host& host, const std::vector<std::string>& args, std::ostream& out, std::ostream& err,
           const CliPlatform& platform = {});

} // namespace voltisk
