/*
 * Reads the command line in two steps. parseCommandLine takes the options before the command and
 * sets aside the words after it; parseArguments then sorts those words into flags, values and
 * operands by the command's ArgumentSpec. Both hand a mistake back as a UsageError value instead
 * of throwing it, with a suggestion from didYouMean where one known name is clearly the closest.
 * synopsisOf writes the same ArgumentSpec as the call shown in the help.
 */
#include "cli/CommandLine.h"

#include <algorithm>
#include <numeric>

namespace voltisk {

namespace {
bool isOption(std::string_view word) {
    // A test of the beginning only: rfind from position 0 cannot match further on. "-h" and "-"
    // are no options by it, while "--" alone is.
    return word.rfind("--", 0) == 0;
}

// The options before the command, and those every command takes among its words.
const std::vector<std::string_view> kGlobalOptions = {"--prefix", "--lang",    "--sim", "--json",
                                                      "--wide",   "--version", "--help"};
// Used for suggestions: parseCommandLine has already taken these words out when they are spelled
// right, so what parseArguments meets is a misspelling.
const std::vector<std::string_view> kEveryCommandsOptions = {"--json", "--wide", "--help"};

// Letters to change, add, leave out or swap (two side by side) to make `b` of `a`, ASCII case
// ignored.
size_t editsBetween(std::string_view a, std::string_view b) {
    auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; };
    // d[i][j] is the cost of making the first j letters of b from the first i of a. Row 0 only
    // adds letters and column 0 only leaves them out, so both simply count up.
    std::vector<std::vector<size_t>> d(a.size() + 1, std::vector<size_t>(b.size() + 1));
    for (size_t i = 0; i <= a.size(); ++i)
        d[i][0] = i;
    std::iota(d[0].begin(), d[0].end(), size_t{0});
    for (size_t i = 1; i <= a.size(); ++i)
        for (size_t j = 1; j <= b.size(); ++j) {
            const size_t changed = lower(a[i - 1]) == lower(b[j - 1]) ? 0 : 1;
            // In order: leave out a letter of a, add one of b, or change one into the other, which
            // is free when they are equal.
            d[i][j] = std::min({d[i - 1][j] + 1, d[i][j - 1] + 1, d[i - 1][j - 1] + changed});
            // Two neighbours swapped cost 1 instead of two changes: "ifno" is one edit from
            // "info". The bounds on i and j keep the indices two back inside the table.
            if (i > 1 && j > 1 && lower(a[i - 1]) == lower(b[j - 2]) && lower(a[i - 2]) == lower(b[j - 1]))
                d[i][j] = std::min(d[i][j], d[i - 2][j - 2] + 1);
        }
    return d[a.size()][b.size()];
}
} // namespace

// Returns an empty string when no name is near enough or when several are equally near, so a
// suggestion is never a pick among equals.
std::string nearestName(std::string_view word, const std::vector<std::string_view>& names) {
    // "--" is no letter of an option's name
    const auto letters = [](std::string_view w) { return w.substr(w.rfind("--", 0) == 0 ? 2 : 0); };
    // One edit per three letters, but at least one: "--jsno" has 4 letters and is allowed 1, a
    // word of 9 letters is allowed 3.
    const size_t allowed = std::max<size_t>(1, letters(word).size() / 3);
    std::string_view best;
    // One above the limit, so that a name at exactly the limit still counts as closer.
    size_t fewest = allowed + 1;
    bool tie = false;
    for (std::string_view name : names) {
        const size_t edits = editsBetween(letters(word), letters(name));
        if (edits < fewest) {
            best = name, fewest = edits, tie = false;
        } else if (edits == fewest) {
            // A name listed twice ties with itself and is then not suggested, so the list must
            // hold each name once. A closer name found later clears the tie.
            tie = true;
        }
    }
    return fewest <= allowed && !tie ? std::string(best) : std::string();
}

// The leading space lets callers append the result to a message as it is. parseArguments also
// tests it for emptiness to learn whether a name was near.
std::string didYouMean(std::string_view word, const std::vector<std::string_view>& names) {
    const std::string nearest = nearestName(word, names);
    return nearest.empty() ? std::string() : " (did you mean '" + nearest + "'?)";
}

std::variant<CommandLine, UsageError> parseCommandLine(const std::vector<std::string>& args,
                                                       bool takesPrefix) {
    CommandLine line;
    size_t i = 0;
    // Ends at the first word without "--". Options that take a value step i over it, so a value is
    // not read as the command; when an option is repeated, the last value stays.
    for (; i < args.size() && isOption(args[i]); ++i) {
        if (args[i] == "--lang") {
            if (i + 1 >= args.size() || (args[i + 1] != "FR" && args[i + 1] != "EN"))
                return UsageError{"--lang takes FR or EN"};
            line.lang = args[++i];
        } else if (args[i] == "--sim") {
            if (i + 1 >= args.size() || (args[i + 1] != "2" && args[i + 1] != "3"))
                return UsageError{"--sim takes 2 or 3"};
            line.sim = args[++i];
        } else if (args[i] == "--json") {
            line.json = true;
        } else if (args[i] == "--wide") {
            line.wide = true;
        } else if (args[i] == "--prefix") {
            // Windows has no prefix: the companion inspects the machine it runs on
            if (!takesPrefix)
                return UsageError{"--prefix names a Linux Wine prefix; on Windows the companion inspects "
                                  "this machine's own installation"};
            if (i + 1 >= args.size()) return UsageError{"--prefix takes a folder"};
            line.prefix = args[++i];
        } else if (args[i] == "--help" || args[i] == "--version") {
            // Leaves i on this word, so that it becomes line.command below.
            break; // the command's place
        } else {
            return UsageError{"unknown option '" + args[i] + "'" + didYouMean(args[i], kGlobalOptions)};
        }
    }
    if (i == args.size()) return line; // no command
    line.hasCommand = true;
    line.command = args[i];
    // --lang, --sim and --prefix have no meaning after the command: they land in words, and
    // parseArguments judges them by the command's ArgumentSpec.
    for (++i; i < args.size(); ++i) {
        if (args[i] == "--json")
            line.json = true;
        else if (args[i] == "--wide")
            line.wide = true;
        else if (args[i] == "--help" || args[i] == "-h")
            line.help = true;
        else
            line.words.push_back(args[i]);
    }
    return line;
}

// nullopt means the option was not given, which differs from one given with an empty value.
std::optional<std::string> Arguments::value(std::string_view option) const {
    const auto found = values.find(option);
    if (found == values.end()) return std::nullopt;
    return found->second;
}

std::variant<Arguments, UsageError> parseArguments(std::string_view command, const ArgumentSpec& spec,
                                                   const std::vector<std::string>& words) {
    const std::string name(command);
    // a command that takes nothing says so of whatever it is given
    if (spec.options.empty() && spec.mostOperands == 0) {
        if (words.empty()) return Arguments{};
        const std::string nearest = didYouMean(words.front(), kEveryCommandsOptions);
        // Only an option-like word gets a suggestion: "--jsn" is answered with "--json", while
        // "jsn" is told that the command takes no arguments.
        if (isOption(words.front()) && !nearest.empty())
            return UsageError{"unknown option '" + words.front() + "'" + nearest};
        return UsageError{name + " takes no arguments"};
    }
    auto wrongCount = [&](const std::string& word) {
        return UsageError{spec.wrongOperands.empty() ? "unexpected argument '" + word + "'"
                                                     : std::string(spec.wrongOperands)};
    };
    Arguments read;
    for (size_t i = 0; i < words.size(); ++i) {
        const std::string& word = words[i];
        const auto option = std::find_if(spec.options.begin(), spec.options.end(),
                                         [&](const OptionSpec& o) { return o.name == word; });
        if (option != spec.options.end()) {
            // An empty placeholder marks an option without a value.
            if (option->placeholder.empty()) {
                read.flags.insert(word);
                continue;
            }
            // Without an accepts function any next word will do. The refused text serves both a
            // missing value and one not accepted, so it has to fit both.
            if (i + 1 >= words.size() || (option->accepts && !option->accepts(words[i + 1])))
                return UsageError{std::string(option->refused)};
            read.values[word] = words[++i];
        } else if (isOption(word)) {
            // a command without options of its own takes no option-like operand either
            std::vector<std::string_view> known = kEveryCommandsOptions;
            for (const OptionSpec& o : spec.options)
                known.push_back(o.name);
            const std::string nearest = didYouMean(word, known);
            // With no options in the ArgumentSpec and no near name, the word is reported like an
            // operand too many, in the command's own wording where it has one.
            if (spec.options.empty() && nearest.empty()) return wrongCount(word);
            return UsageError{std::string(spec.options.empty() ? "unexpected argument" : spec.strayOption) +
                              " '" + word + "'" + nearest};
        } else if (read.operands.size() == spec.mostOperands) {
            // Checked before the word is added, so operands never grows beyond mostOperands.
            return wrongCount(word);
        } else {
            read.operands.push_back(word);
        }
    }
    // Too few operands can be told only after the last word, since options and operands may come
    // in any order.
    if (read.operands.size() < spec.fewestOperands)
        return UsageError{spec.missingOperands.empty() ? name + " takes " + std::string(spec.operands)
                                                       : std::string(spec.missingOperands)};
    return read;
}

std::string synopsisOf(std::string_view command, const ArgumentSpec& spec) {
    std::vector<std::string> parts;
    for (const OptionSpec& o : spec.options) {
        // Left out of the call shown, yet still accepted by parseArguments.
        if (!o.inSynopsis) continue;
        std::string part = "[";
        part.append(o.name);
        if (!o.placeholder.empty()) part.append(" ").append(o.placeholder);
        parts.push_back(part.append("]"));
    }
    // With an option "--x" taking N and the operand FILE, the call ends in "[--x N] FILE", or in
    // "FILE [--x N]" when operandsFirst is set.
    if (!spec.operands.empty())
        parts.insert(spec.operandsFirst ? parts.begin() : parts.end(), std::string(spec.operands));
    std::string call(command);
    for (const std::string& part : parts)
        call.append(" ").append(part);
    return call;
}

} // namespace voltisk
