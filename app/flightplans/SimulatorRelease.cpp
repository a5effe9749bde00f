/*
 * Reads a simulator release, given as a four-digit code or as dotted text, into a list of numbers,
 * so that both forms can be printed and compared alike. Reading fills the list and notes which
 * form it came from; printing relies on that note, while comparing looks at the numbers alone.
 */
#include "app/flightplans/SimulatorRelease.h"

#include "host/text/Text.h"

#include <algorithm>
#include <charconv>

namespace voltisk {

namespace {
bool isDigit(char c) {
    return c >= '0' && c <= '9';
}

// The number at `text[i]` (digits beyond what a long long holds are read and dropped).
long long numberAt(std::string_view text, size_t& i) {
    long long n = 0;
    const size_t start = i;
    while (i < text.size() && isDigit(text[i]))
        ++i;
    // A number too large counts as 0, yet `i` is already past its digits, so the caller goes on
    // behind it.
    if (std::from_chars(text.data() + start, text.data() + i, n).ec != std::errc()) n = 0;
    return n;
}
} // namespace

std::string SimulatorRelease::dotted() const {
    if (!fromCode) {
        // Rebuilt from the numbers: "v2.02 beta" gives "2.2".
        std::string text;
        for (long long n : numbers)
            text += (text.empty() ? "" : ".") + std::to_string(n);
        return text;
    }
    std::string text =
        std::to_string(numbers[0]) + "." + std::to_string(numbers[1]) + "." + std::to_string(numbers[2]);
    if (numbers[3] != 0) text += "." + std::to_string(numbers[3]);
    return text;
}

std::string SimulatorRelease::shown() const {
    return fromCode ? dotted() + " (" + written + ")" : written;
}

std::optional<SimulatorRelease> readSimulatorRelease(std::string_view text) {
    text = trimControl(text);
    if (text.empty()) return std::nullopt;
    SimulatorRelease release;
    release.written = text;
    if (std::all_of(text.begin(), text.end(), isDigit)) {
        // a code's first digit is its generation: 1, 2 or 3 (9999 names no release)
        if (text.size() != 4 || text[0] < '1' || text[0] > '3') return std::nullopt;
        // One number per digit: 3105 becomes {3, 1, 0, 5}, the four that dotted() indexes.
        for (char c : text)
            release.numbers.push_back(c - '0');
        release.fromCode = true;
        return release;
    }
    size_t i = (text[0] == 'v' || text[0] == 'V') ? 1 : 0;
    if (i >= text.size() || !isDigit(text[i])) return std::nullopt;
    release.numbers.push_back(numberAt(text, i));
    // A dot counts only with a digit behind it, so "2.2.x" stops at {2, 2}.
    while (i + 1 < text.size() && text[i] == '.' && isDigit(text[i + 1])) {
        ++i;
        release.numbers.push_back(numberAt(text, i));
    }
    if (release.numbers.size() < 2) return std::nullopt; // "2 beta", "22": no release number
    return release;
}

bool laterRelease(const SimulatorRelease& a, const SimulatorRelease& b) {
    std::vector<long long> x = a.numbers, y = b.numbers;
    const size_t n = std::max(x.size(), y.size());
    // Without the padding {2, 2, 0, 0} would rank after {2, 2}; here neither is later.
    x.resize(n, 0);
    y.resize(n, 0);
    return x > y;
}

} // namespace voltisk
