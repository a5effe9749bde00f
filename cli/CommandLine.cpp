/*
 * Reads the command line in two passes. parseCommandLine takes the global options and the command
 * and leaves the remaining words unjudged; parseArguments then reads those words against the
 * command's ArgumentSpec. synopsisOf renders the same spec for the help, so the declaration drives
 * both the parsing and the help. Problems are returned as a UsageError in the variant, and nothing
 * is printed here.
 */
#include "cli/CommandLine.h"

#include <algorithm>

namespace voltisk {

namespace {
// The two dashes alone decide: "--" by itself counts as an option, while "-x" does not and passes
// as a command or an operand.
bool isOption(std::string_view word) {
    return word.rfind("--", 0) == 0;
}
} // namespace

std::variant<CommandLine, UsageError> parseCommandLine(const std::vector<std::string>& args,
                                                       bool takesPrefix) {
    CommandLine line;
    size_t i = 0;
    // Stops at the first word without leading dashes, which is the command. Option values are
    // stepped over inside the loop, so in "--sim 2 NAME" the "2" is not mistaken for it.
    for (; i < args.size() && isOption(args[i]); ++i) {
        if (args[i] == "--lang") {
            // The bound is tested before the next word is looked at, so a trailing "--lang" is a
            // usage error and not a read past the end.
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
        } else if (takesPrefix && args[i] == "--prefix" && i + 1 < args.size()) {
            // Any next word is accepted as the directory, even one with leading dashes. Without a
            // next word, or where the platform takes no prefix, "--prefix" falls to the last
            // branch and stands as the command.
            line.prefix = args[++i];
        } else {
            break; // --help, --version or an unknown option: the command's place
        }
    }
    if (i == args.size()) return line; // no command
    line.hasCommand = true;
    line.command = args[i];
    // Only --json and --wide are still global here. Another global option, such as --lang after
    // the command, stays among the words for parseArguments to judge by the command's spec.
    for (++i; i < args.size(); ++i) {
        if (args[i] == "--json")
            line.json = true;
        else if (args[i] == "--wide")
            line.wide = true;
        else
            line.words.push_back(args[i]);
    }
    return line;
}

std::optional<std::string> Arguments::value(std::string_view option) const {
    // The map's std::less<> comparator lets a string_view be looked up without building a string.
    const auto found = values.find(option);
    if (found == values.end()) return std::nullopt;
    return found->second;
}

std::variant<Arguments, UsageError> parseArguments(std::string_view command, const ArgumentSpec& spec,
                                                   const std::vector<std::string>& words) {
    const std::string name(command);
    // a command that takes nothing says so of whatever it is given
    if (spec.options.empty() && spec.mostOperands == 0) {
        if (!words.empty()) return UsageError{name + " takes no arguments"};
        return Arguments{};
    }
    // The spec's own sentence wins over the general one; the word is quoted only in the general
    // one.
    auto wrongCount = [&](const std::string& word) {
        return UsageError{spec.wrongOperands.empty() ? "unexpected argument '" + word + "'"
                                                     : std::string(spec.wrongOperands)};
    };
    Arguments read;
    for (size_t i = 0; i < words.size(); ++i) {
        const std::string& word = words[i];
        // Declared options are matched before the dash test, so what reaches that test with
        // leading dashes is undeclared.
        const auto option = std::find_if(spec.options.begin(), spec.options.end(),
                                         [&](const OptionSpec& o) { return o.name == word; });
        if (option != spec.options.end()) {
            // An empty placeholder marks a flag. Flags are a set, so giving one twice is the same
            // as giving it once.
            if (option->placeholder.empty()) {
                read.flags.insert(word);
                continue;
            }
            // With no `accepts` function any next word becomes the value, even one that looks like
            // an option. A missing value and a refused one give the same message.
            if (i + 1 >= words.size() || (option->accepts && !option->accepts(words[i + 1])))
                return UsageError{std::string(option->refused)};
            read.values[word] = words[++i];
        } else if (isOption(word)) {
            // a command without options of its own takes no option-like operand either
            if (spec.options.empty()) return wrongCount(word);
            return UsageError{std::string(spec.strayOption) + " '" + word + "'"};
        } else if (read.operands.size() == spec.mostOperands) {
            // Equality is enough, since operands are added one at a time and tested before each
            // addition. With kAny the limit is out of reach.
            return wrongCount(word);
        } else {
            read.operands.push_back(word);
        }
    }
    // Too few operands can only be known once every word is read, so an error in a word is
    // reported before this one.
    if (read.operands.size() < spec.fewestOperands)
        return UsageError{spec.missingOperands.empty() ? name + " takes " + std::string(spec.operands)
                                                       : std::string(spec.missingOperands)};
    return read;
}

std::string synopsisOf(std::string_view command, const ArgumentSpec& spec) {
    std::vector<std::string> parts;
    for (const OptionSpec& o : spec.options) {
        if (!o.inSynopsis) continue;
        std::string part = "[";
        part.append(o.name);
        if (!o.placeholder.empty()) part.append(" ").append(o.placeholder);
        parts.push_back(part.append("]"));
    }
    // The operands go in as a single part, before or after all the options. With "--level" taking
    // "1|2|3" and the operands "NAME", the call reads "[--level 1|2|3] NAME" after the command, or
    // "NAME [--level 1|2|3]" with operandsFirst.
    if (!spec.operands.empty())
        parts.insert(spec.operandsFirst ? parts.begin() : parts.end(), std::string(spec.operands));
    std::string call(command);
    for (const std::string& part : parts)
        call.append(" ").append(part);
    return call;
}

} // namespace voltisk
