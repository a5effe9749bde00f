/*
 * Turns a list of arguments into one command run and an exit status, and builds the help texts
 * from the same table of commands. runCli only catches what runCommand throws. runCommand reads
 * the options before the command, looks the command up, checks its own words, then calls startUp
 * when the command needs it, and hands everything over in a Context. The usage errors it finds
 * return 2 before startUp is called. Problems are written to err, so that out carries only what
 * was asked for.
 */
#include "cli/Cli.h"

#include "cli/Command.h"
#include "cli/commands/Commands.h"
#include "host/text/Text.h"

#include <algorithm>

namespace voltisk {

// Each command, defined in its file of cli/commands.
extern const Command infoCommand, directoriesCommand, planesCommand, landscapesCommand, disksCommand,
    verifyCommand, manifestCommand, flightPlanCommand, flightPlansCommand, summaryCommand, updateCommand,
    exportRegistryCommand, prefixesCommand;

// A new command needs its extern declaration above and an entry here: the help, the lookup, the
// suggestions and commandNames all walk this table. It holds addresses only, so it does not depend
// on the commands in other files being initialised first, and being static it outlives the span
// returned.
std::span<const Command* const> commands() {
    // in the order the help lists them
    static const Command* const kCommands[] = {
        &infoCommand,   &directoriesCommand,    &planesCommand,     &landscapesCommand,  &disksCommand,
        &verifyCommand, &manifestCommand,       &flightPlanCommand, &flightPlansCommand, &summaryCommand,
        &updateCommand, &exportRegistryCommand, &prefixesCommand,
    };
    return kCommands;
}

std::string usageText() {
    std::string text =
        "usage: voltisk-cli [--prefix DIR] [--lang FR|EN] [--sim 2|3] [--json] [--wide] COMMAND [ARGUMENTS]\n"
        "commands:\n";
    // each command's help in one column, its call before it (on a line of its own when longer)
    constexpr size_t kHelpColumn = 31;
    const std::string indent(kHelpColumn, ' ');
    for (const Command* c : commands()) {
        // The two leading spaces count towards the column: a call of 10 characters in all is
        // padded with 21 more. One of exactly 31 already goes on its own line, since no gap would
        // be left before the help.
        std::string call = "  " + synopsisOf(c->name, c->arguments);
        if (call.size() >= kHelpColumn)
            call += "\n" + indent;
        else
            call.resize(kHelpColumn, ' ');
        // Help text of several lines gets the indent after each of its line breaks, so that the
        // lines below the first stay in the column.
        text += call + replaceAll(std::string(c->help), "\n", "\n" + indent) + "\n";
    }
    text += "  --help, --version          COMMAND --help (or -h): that command's help\n"
            "--prefix DIR before the command: the Wine prefix to use (Linux; else $WINEPREFIX, else the\n"
            "  prefix found, else the one used last among several, else ~/.wine)\n"
            "--sim 2|3: the generation of the simulator to inspect, where both are installed (else\n"
            "  Condor 2 where it is installed, else Condor 3)\n"
            "rows: cells joined by TAB, each as it is; a cell holding a TAB, a line break or another\n"
            "  control character is written in the $'...' form of GNU ls (C:\\Condor2 stays as it is)\n"
            "  on a terminal: aligned columns under a header line, fitted to its width (titles,\n"
            "  then cells shortened with \"...\", paths, names and dates last); --wide: whole cells\n"
            "--json: one JSON document on stdout instead (UTF-8; strings exact, a lone UTF-16\n"
            "  surrogate of a Windows name as its \\uXXXX escape): an object for info, an array of\n"
            "  objects for the lists, an object with \"report\", \"messages\" and \"outcome\" for\n"
            "  verify, update and export-registry, an array of one object per plan for flightplan,\n"
            "  an object with the summary's facts and its \"lines\" for summary\n"
            "text is UTF-8 into files and pipes, as a script reads it on every machine; a Windows\n"
            "  console shows it as it is, but more and find read a pipe in the console's code\n"
            "  page: chcp 65001 first, or a file, or --json\n";
    return text;
}

std::string commandHelp(const Command& command) {
    return "usage: voltisk-cli [OPTIONS] " + synopsisOf(command.name, command.arguments) + "\n  " +
           replaceAll(std::string(command.help), "\n", "\n  ") +
           "\nOPTIONS, before the command, and how output is written: voltisk-cli --help\n";
}

// The problem may quote words from the command line, hence visibleControls. An empty command gives
// "Try 'voltisk-cli --help'", and "info" gives "Try 'voltisk-cli info --help'". The status is
// returned so that callers can report and leave in one statement.
int usage(std::ostream& err, const std::string& problem, std::string_view command) {
    // the problem stays the last thing on the screen but one: the help is a command away
    err << "voltisk-cli: " << visibleControls(problem) << "\n"
        << "Try 'voltisk-cli " << command << (command.empty() ? "" : " ")
        << "--help' for more information.\n";
    return 2;
}

namespace {

int runCommand(Host& host, const std::vector<std::string>& args, std::ostream& out, std::ostream& err,
               const CliPlatform& platform) {
    // The prefix parsed here is not used below: the host comes in already opened, and
    // platform.prefix tells on what.
    const auto parsed = parseCommandLine(args, platform.takesPrefix);
    if (const auto* wrong = std::get_if<UsageError>(&parsed)) return usage(err, wrong->problem);
    const CommandLine& line = std::get<CommandLine>(parsed);
    if (!line.hasCommand) return usage(err, "no command");
    // "--help" arrives as the command because parseCommandLine stops its options there; "-h" does
    // because it has no double dash.
    if (line.command == "--help" || line.command == "-h") {
        out << usageText();
        return 0;
    }
    // --json counts on either side of --version, as parseCommandLine goes on collecting it after
    // the command.
    if (line.command == "--version") {
        if (line.json)
            out << jsonText(Json{{"version", VOLTISK_VERSION}});
        else
            out << VOLTISK_VERSION "\n";
        return 0;
    }
    const auto all = commands();
    const auto found =
        std::find_if(all.begin(), all.end(), [&](const Command* k) { return k->name == line.command; });
    if (found == all.end()) {
        std::vector<std::string_view> names;
        for (const Command* k : all)
            names.push_back(k->name);
        // No command name is passed on, so the hint leads to the general help.
        return usage(err, "unknown command '" + line.command + "'" + didYouMean(line.command, names));
    }
    const Command& command = **found;
    // Answered before the platform and the words are checked, so a command's help can be read
    // where it cannot run or when its other words are wrong.
    if (line.help) {
        out << commandHelp(command);
        return 0;
    }
    if (command.unavailable)
        if (const char* why = command.unavailable(platform)) return usage(err, why, command.name);
    // the command's own words before anything is read: a usage error is the last thing said
    auto arguments = parseArguments(command.name, command.arguments, line.words);
    if (const auto* wrong = std::get_if<UsageError>(&arguments))
        return usage(err, wrong->problem, command.name);
    Context c(host, out, err, platform,
              {.json = line.json,
               .terminal = platform.outputIsTerminal,
               .columns = platform.outputColumns,
               .wide = line.wide});
    // The UsageError case has returned above, so the variant holds Arguments here and std::get
    // cannot throw.
    c.args = std::move(std::get<Arguments>(arguments));
    // Stays empty without --sim, which leaves the choice to startUp. parseCommandLine lets only
    // "2" and "3" through, so what is not "3" here is "2".
    std::optional<Generation> simulator;
    if (!line.sim.empty()) simulator = line.sim == "3" ? Generation::Condor3 : Generation::Condor2;
    // a prefix named on the command line or in the environment that is no folder is a typo: said,
    // never inspected as an empty machine
    if (command.needs != Needs::Nothing && !platform.prefixIsFolder && !platform.prefixNamedBy.empty()) {
        // A prefix that nothing named, found or default, does not end here even when it is no
        // folder.
        err << "voltisk-cli: " << platform.prefixNamedBy << " " << visibleControls(platform.prefix)
            << ": no such folder\n";
        return 1;
    }
    // What a command that needs nothing skips: startUp, and with it the messages and the checks
    // for an installation.
    if (command.needs != Needs::Nothing) {
        // Start-up, the window's own: its first report line is the info's, the others go to stderr
        c.discovery = startUp(host, c.session, c.startReport, platform.placesLookedIn, line.lang, simulator);
        // the language's line, written once FindLANG has run to its end
        for (size_t k = c.discovery.languageKnown ? 1 : 0; k < c.startReport.lines.size(); ++k)
            err << visibleControls(c.startReport.lines[k]) << "\n";
        // An error alone is shown and the run goes on; only an unreadable registry ends it here.
        if (c.discovery.error) err << visibleControls(*c.discovery.error) << "\n";
        if (c.discovery.registryUnreadable) return 1;
        // a generation asked for by name must be there: its facts would all be missing
        const auto& found = c.discovery.installations;
        // Applies to commands that need just the start-up too: --sim 3 with only Condor 2 found
        // returns 1. This `found` is the list of installations and hides the command iterator of
        // the same name.
        if (simulator && std::none_of(found.begin(), found.end(), [&](const FoundInstallation& f) {
                return f.generation == *simulator;
            })) {
            const SimulatorProfile& profile = profileOf(*simulator);
            err << "voltisk-cli: no " << profile.name << " installation here (no key HKEY_CURRENT_USER"
                << profile.userKey << ")\n";
            return 1;
        }
        // nor can any be inspected where there is none
        if (command.needs == Needs::Simulator && found.empty()) {
            // Completes "has neither" below: the keys are joined by " nor ", with none before the
            // first. Nothing is put between the root's name and userKey, so userKey has to bring
            // its own separator.
            std::string keys;
            for (const SimulatorProfile* profile : simulatorProfiles())
                keys += (keys.empty() ? "" : " nor ") + std::string("HKEY_CURRENT_USER") +
                        std::string(profile->userKey);
            err << "voltisk-cli: no simulator "
                << (platform.prefix.empty() ? std::string("here")
                                            : "in the Wine prefix " + visibleControls(platform.prefix))
                << ": its registry has neither " << keys << "\n";
            return 1;
        }
    }
    // Has to follow startUp, which is given the session and the language asked for, and precede
    // run, which writes the output.
    c.output.setFrench(c.session.french());
    const int status = command.run(c);
    // Known only once the command has written its rows. The note goes to stderr, so the rows on
    // stdout stay as they are.
    if (c.output.shortened())
        err << "voltisk-cli: cells shortened to the terminal's " << platform.outputColumns
            << " columns; --wide shows them whole\n";
    return status;
}

} // namespace

std::vector<std::string> commandNames() {
    std::vector<std::string> names;
    // emplace_back builds the string from the string_view; push_back would not compile, as that
    // conversion is explicit.
    for (const Command* command : commands())
        names.emplace_back(command->name);
    return names;
}

int runCli(Host& host, const std::vector<std::string>& args, std::ostream& out, std::ostream& err,
           const CliPlatform& platform) {
    // Nothing a file or a system call does ends the companion: the failure is said in one line.
    try {
        return runCommand(host, args, out, err, platform);
    } catch (const std::exception& e) {
        err << "voltisk-cli: " << visibleControls(e.what()) << "\n";
    } catch (const Cancelled&) {
        err << "voltisk-cli: interrupted\n";
    }
    // Reached from both catch clauses: a failure and an interruption give the same status, and
    // only the line on stderr tells them apart.
    return 1;
}

} // namespace voltisk
