// prefixes: the Wine prefixes holding the simulator (Linux), as the window's prefix menu lists them.
#include "app/startup/Discovery.h"
#include "cli/commands/Commands.h"

namespace voltisk {

namespace {

int runPrefixes(Context& c) {
    c.table(prefixColumns(), c.platform.prefixes());
    return 0;
}

const char* linuxOnly(const CliPlatform& platform) {
    return platform.prefixes ? nullptr : "prefixes: Wine prefixes are searched on Linux only";
}

} // namespace

extern const Command prefixesCommand{
    "prefixes",     {},          "the Wine prefixes holding the simulator (Linux)",
    Needs::Nothing, runPrefixes, linuxOnly};

} // namespace voltisk
