#include "app/Settings.h"
#include "cli/Cli.h"
#include "host/PlatformHost.h"

#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <iostream>

#ifdef _WIN32
#include <fcntl.h>
#include <io.h>
#else
#include "host/wine/PendingFiles.h"

#include <csignal>
#endif

using voltisk::PlatformHost;

int main(int argc, char** argv) {
#ifndef _WIN32
    // Past a file-size limit a write fails instead of ending the process: the error paths
    // then report it and remove their temporary files.
    std::signal(SIGXFSZ, SIG_IGN);
    // An interrupted export or download leaves no half-written temporary behind.
    voltisk::removePendingFilesOnInterrupt();
#endif
    PlatformHost::Options options;
    options.clock = voltisk::clockFromEnvironment();
#ifdef _WIN32
    // UTF-8 bytes with LF line ends, as on every host
    _setmode(_fileno(stdout), _O_BINARY);
    _setmode(_fileno(stderr), _O_BINARY);
#endif
    PlatformHost host(options);
    std::vector<std::string> args = PlatformHost::arguments(argc, argv);
    int status = voltisk::runCli(host, args, std::cout, std::cerr);
    std::cout.flush();
    return status;
}
