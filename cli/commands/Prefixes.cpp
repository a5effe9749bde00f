// prefixes: the Wine prefixes holding the simulator (Linux), as the window's prefix menu lists them.
#include "cli/commands/Commands.h"

namespace voltisk {

namespace {

int runPrefixes(Context& c) {
    std::vector<std::vector<std::string>> rows;
    for (const auto& p : c.platform.prefixes())
        rows.push_back({p.path, p.tool, p.installDir});
    c.output.table({"path", "tool", "installDir"}, rows);
    return 0;
}

const char* linuxOnly(const CliPlatform& platform) {
    return platform.prefixes ? nullptr : "prefixes: Wine prefixes are searched on Linux only";
}

} // namespace

const Command prefixesCommand{"prefixes",     {},          "the Wine prefixes holding the simulator (Linux)",
                              Needs::Nothing, runPrefixes, linuxOnly};

} // namespace voltisk
