// Writes the demo Wine prefix (or, with --edge, the prefix of corner cases) into a folder.
#include "tools/demo/DemoPrefix.h"

#include <cstdlib>
#include <iostream>
#include <pwd.h>
#include <string>
#include <string_view>
#include <unistd.h>

namespace {
constexpr const char* kUsage = "usage: voltisk-demo-prefix [--edge | --condor3] FOLDER\n"
                               "Writes a Wine prefix holding the demo installation, Condor 2 with\n"
                               "Condor 3 beside it (with --edge, the prefix of corner cases; with\n"
                               "--condor3, the Condor 3 installation alone) into FOLDER. A folder\n"
                               "whose name starts with \"-\" is given after \"--\".\n";
}

// Returns 0 on success or after the help, 1 when building throws and 2 for wrong arguments.
// Options may stand before or after the folder.
int main(int argc, char** argv) {
    bool edge = false, condor3 = false;
    std::string folder;
    bool options = true;
    for (int i = 1; i < argc; ++i) {
        const std::string_view arg = argv[i];
        if (options && (arg == "--help" || arg == "-h")) {
            std::cout << kUsage;
            return 0;
        }
        // From here on, arguments are taken as folders even if they begin with a dash.
        if (options && arg == "--") {
            options = false;
        } else if (options && arg == "--edge") {
            edge = true;
        } else if (options && arg == "--condor3") {
            // A lone "-" fails the length test and is taken as a folder name.
            condor3 = true;
        } else if (options && arg.size() > 1 && arg[0] == '-') {
            std::cerr << "voltisk-demo-prefix: unknown option '" << arg << "'\n" << kUsage;
            return 2;
        } else if (folder.empty()) {
            // A second folder finds this one filled and ends in the usage text. An empty argument
            // leaves it empty, and is caught after the loop.
            folder = arg;
        } else {
            std::cerr << kUsage;
            return 2;
        }
    }
    if (folder.empty()) {
        std::cerr << kUsage;
        return 2;
    }
    const char* user = std::getenv("USER");
    // An unset or empty USER falls back to the password database, which may have no entry for this
    // user id; "user" is then the last resort.
    std::string name = user && *user ? user : "";
    if (name.empty())
        if (passwd* pw = ::getpwuid(::getuid())) name = pw->pw_name;
    try {
        // Tested first, so --edge wins when both options are given.
        if (edge)
            voltisk::buildEdgePrefix(folder, name.empty() ? "user" : name);
        else if (condor3)
            voltisk::buildCondor3DemoPrefix(folder, name.empty() ? "user" : name);
        else
            voltisk::buildDemoPrefix(folder, name.empty() ? "user" : name);
    } catch (const std::exception& e) {
        std::cerr << "voltisk-demo-prefix: " << e.what() << "\n";
        return 1;
    }
    return 0;
}
