#pragma once

#include <cstddef>
#include <limits>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace voltisk {

// What a usage error says, after "voltisk-cli: " and before the line that points at the help.
struct UsageError {
    std::string problem;
};

// The one of `names` that `word` most likely misspells (a letter left out, added, changed or two
// swapped, one for every three letters), "" when none is near or two are equally near.
std::string nearestName(std::string_view word, const std::vector<std::string_view>& names);
// " (did you mean 'NAME'?)" for the nearest name, "" when there is none.
std::string didYouMean(std::string_view word, const std::vector<std::string_view>& names);

// The options before the command, and the command with its own words. --json and --wide may
// also come among the command's words.
struct CommandLine {
    std::string prefix; // --prefix DIR, where the platform takes one (Linux)
    std::string lang;   // --lang FR|EN; "" for the simulator's
    std::string sim;    // --sim 2|3; "" for the generation the window would start on
    bool json = false;
    bool wide = false;
    bool hasCommand = false;
    std::string command;            // the first word past the options; --help, -h and --version too
    std::vector<std::string> words; // after the command
    bool help = false;              // --help or -h among the command's words: its help, nothing run
};

// Reads the companion's command line. `takesPrefix`: whether --prefix DIR is an option here.
std::variant<CommandLine, UsageError> parseCommandLine(const std::vector<std::string>& args,
                                                       bool takesPrefix);

// One option of a command: a flag, or one taking the next word as its value.
struct OptionSpec {
    std::string_view name = {};        // "--level"
    std::string_view placeholder = {}; // its value in the help ("1|2|3"); "" for a flag
    // the values it takes; null: any word
    bool (*accepts)(std::string_view value) = nullptr;
    std::string_view refused = {}; // said when the value is missing or not taken
    bool inSynopsis = true;        // in the help's "[--name VALUE]" list; else the command's own words say it
};

// What a command takes after its name: its options, and the operands (the other words).
struct ArgumentSpec {
    std::vector<OptionSpec> options = {};
    size_t fewestOperands = 0;
    size_t mostOperands = 0;
    std::string_view operands = {};        // the operands in the help ("NAME", "FILE...")
    bool operandsFirst = false;            // the help shows them before the options
    std::string_view missingOperands = {}; // said for too few operands; "" for "NAME takes OPERANDS"
    std::string_view wrongOperands = {};   // said for one too many; "" for "unexpected argument 'WORD'"
    std::string_view strayOption = "unexpected argument"; // how an undeclared option is said
    static constexpr size_t kAny = std::numeric_limits<size_t>::max();
};

// A command's words as its declaration reads them.
struct Arguments {
    std::set<std::string, std::less<>> flags;
    std::map<std::string, std::string, std::less<>> values; // the last one given of each
    std::vector<std::string> operands;

    bool has(std::string_view flag) const { return flags.contains(flag); }
    std::optional<std::string> value(std::string_view option) const;
};

// Reads `words` by `spec`, in order; the first word it cannot take is the usage error.
std::variant<Arguments, UsageError> parseArguments(std::string_view command, const ArgumentSpec& spec,
                                                   const std::vector<std::string>& words);

// The help's call of a command: its name, its options and its operands.
std::string synopsisOf(std::string_view command, const ArgumentSpec& spec);

} // namespace voltisk
