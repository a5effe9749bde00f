#include "app/startup/Settings.h"
#include "cli/Cli.h"
#include "cli/CommandLine.h"
#include "host/platform/PlatformHost.h"

#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <iostream>

#ifdef _WIN32
#include "cli/ConsoleOutput.h"

#include <fcntl.h>
#include <io.h>
#include <windows.h>
#else
#include "host/wine/PrefixSearch.h"

#include <sys/ioctl.h>
#include <unistd.h>
#endif

using voltisk::PlatformHost;

namespace {

// The width of the terminal that standard error (or output) is, 0 when it is a file or a pipe.
int terminalColumnsOf(FILE* stream) {
#ifdef _WIN32
    if (!_isatty(_fileno(stream))) return 0;
    CONSOLE_SCREEN_BUFFER_INFO info;
    if (GetConsoleScreenBufferInfo(GetStdHandle(stream == stderr ? STD_ERROR_HANDLE : STD_OUTPUT_HANDLE),
                                   &info))
        return info.srWindow.Right - info.srWindow.Left + 1;
    return 80;
#else
    if (!::isatty(fileno(stream))) return 0;
    winsize size{};
    if (::ioctl(fileno(stream), TIOCGWINSZ, &size) == 0 && size.ws_col > 0) return size.ws_col;
    return 80;
#endif
}

} // namespace

int main(int argc, char** argv) {
    voltisk::prepareProcess();
    PlatformHost::Options options;
    options.clock = voltisk::clockFromEnvironment();
#ifdef _WIN32
    // UTF-8 bytes with LF line ends, as on every host
    _setmode(_fileno(stdout), _O_BINARY);
    _setmode(_fileno(stderr), _O_BINARY);
    // on a console, UTF-16 through the console's own API: accents show as they are
    voltisk::useConsoleForStandardStreams();
#endif
    std::vector<std::string> args = PlatformHost::arguments(argc, argv);
    voltisk::CliPlatform platform;
    platform.progressColumns = terminalColumnsOf(stderr);
    platform.outputColumns = terminalColumnsOf(stdout);
#ifdef _WIN32
    platform.outputIsTerminal = _isatty(_fileno(stdout)) != 0;
#else
    platform.outputIsTerminal = ::isatty(STDOUT_FILENO) != 0;
#endif
#ifndef _WIN32
    const auto home = voltisk::PrefixSearchHome::fromEnvironment();
    platform.prefixes = [home] { return voltisk::findSimulatorPrefixes(home); };
    platform.takesPrefix = true;
    // the prefix the host opens; a command line the companion refuses says why below
    const auto line = voltisk::parseCommandLine(args, true);
    const auto* read = std::get_if<voltisk::CommandLine>(&line);
    options.prefix = read ? read->prefix : std::string();
    if (!options.prefix.empty()) platform.prefixNamedBy = "--prefix";
    if (options.prefix.empty() && !(read && read->command == "prefixes")) {
        voltisk::StartPrefix start = voltisk::chooseStartPrefix(home);
        options.prefix = start.path;
        platform.placesLookedIn = start.placesLookedIn;
        if (!home.winePrefix.empty()) platform.prefixNamedBy = "WINEPREFIX";
    }
    platform.prefix = options.prefix;
    std::error_code unknown;
    platform.prefixIsFolder =
        options.prefix.empty() || std::filesystem::is_directory(options.prefix, unknown);
#endif
    PlatformHost host(options);
    int status = voltisk::runCli(host, args, std::cout, std::cerr, platform);
    std::cout.flush();
    return status;
}
