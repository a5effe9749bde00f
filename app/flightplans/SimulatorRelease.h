#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace voltisk {

// A release of the simulator, as a flight plan or the registry names it. The simulator writes
// `[Version] Condor version=` into its plans as an integer code whose four digits are the
// release's numbers (2200 is 2.2.0, 2002 is 2.0.0.2, 1150 is 1.1.5, 3100 is 3.1.0: codes seen
// in public plan collections and in the plan format as lordfolken's write-up on GitHub describes it, its
// section 3 and appendix C); the registry and older tools write dotted text ("2.2.0"). Both
// read into one scale.
struct SimulatorRelease {
    std::vector<long long> numbers; // at least two; four for a code
    bool fromCode = false;
    std::string written; // as given, blanks trimmed

    // The simulator's generation: 2 for Condor 2.
    long long generation() const { return numbers.front(); }
    // "2.2.0" for the code 2200, "2.0.0.2" for 2002 (a fourth number only when it is not 0);
    // dotted text as written.
    std::string dotted() const;
    // What a report shows: "2.2.0 (2200)" for a code, dotted text as written.
    std::string shown() const;
};

// Nullopt when the text is neither form: empty, a bare integer of other than four digits or whose
// first digit is no generation of the simulator (1 to 3: "9999" names no release), or text that
// does not begin with dotted numbers ("2.2", "v2.2.0", "2.2.0 beta").
std::optional<SimulatorRelease> readSimulatorRelease(std::string_view text);

// Whether `a` is a later release than `b`, number by number ("2.10" after "2.9"), a missing
// number counting as 0.
bool laterRelease(const SimulatorRelease& a, const SimulatorRelease& b);

} // namespace voltisk
