#include "cli/Cli.h"
#include "host/wine/WinePrefixHost.h"

#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <iostream>

int main(int argc, char** argv) {
    voltisk::WinePrefixHost::Options options;
    // A fixed clock ("YYYY-MM-DD HH:MM:SS") makes outputs with dates reproducible for tests.
    if (const char* fixed = std::getenv("VOLTISK_CLOCK")) {
        voltisk::DateTime t;
        if (std::sscanf(fixed, "%d-%d-%d %d:%d:%d", &t.year, &t.month, &t.day, &t.hour, &t.minute,
                        &t.second) == 6)
            options.clock = [t] { return t; };
    }
    voltisk::WinePrefixHost host(options);
    std::vector<std::string> args(argv + 1, argv + argc);
    int status = voltisk::runCli(host, args, std::cout, std::cerr);
    std::cout.flush();
    return status;
}
