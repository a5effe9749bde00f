#pragma once

#include "app/model/Interaction.h"
#include "app/model/Report.h"
#include "app/model/Session.h"
#include "host/Host.h"

#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace voltisk {

// What a flight plan asks of the installation, as its file says it.
struct FlightPlan {
    std::string simulatorVersion;        // [Version] Condor version
    std::string landscape;               // [Task] Landscape: the landscape's folder name
    std::vector<std::string> turnPoints; // [Task] TPName0, TPName1, ...
    std::string gliderClass;             // [Plane] Class
    std::string glider;                  // [Plane] Name: the glider's folder name
    std::string skin;                    // [Plane] Skin; empty or "Default" for the glider's own
};

// Reads a plan from its file's bytes: UTF-8 with or without its mark, or the Windows code page;
// sections and keys in any case and order, unknown ones left alone. Nullopt when the text is no
// flight plan: no [Task] section with a Landscape.
std::optional<FlightPlan> parseFlightPlan(std::string_view bytes);

// Whether a name read from a plan names one entry of the folder it is looked up in: not empty,
// no separator, drive, wildcard, control or reserved character, not "." or "..", and no dot or
// blank at its end (Windows would drop them and find another entry).
bool isPlainName(std::string_view name);

// What stands between a plan and the flight.
enum class Shortfall {
    NotAFlightPlan,
    Unreadable,
    LandscapeRefused, // its name is no folder name
    LandscapeMissing,
    LandscapeVersionUnknown, // no version in its ".ini", or no ".ini"
    OtherVersion,            // installed at another version than the reference list's
    LandscapeFaults,         // the level-1 verification found something
    GliderRefused,
    GliderMissing,
    SkinMissing,
    NewerSimulator, // the plan was made with a newer simulator than the installed one
};
// The shortfalls in a few words each, in the session's language, joined by commas ("scène absente,
// planeur absent").
std::string shortfallsText(const std::vector<Shortfall>& shortfalls, const Session& session);
// Its name for scripts ("landscapeMissing").
std::string_view shortfallKey(Shortfall shortfall);

// One plan checked against the installation.
struct FlightPlanCheck {
    std::string path;
    std::optional<FlightPlan> plan; // none when the file is unreadable or no flight plan
    bool landscapeInstalled = false;
    std::string landscapeFolder;                 // the installed folder's name as it is spelt
    std::string installedVersion;                // its ".ini"'s; empty when there is none
    std::optional<std::string> referenceVersion; // the reference list's; none when not listed
    std::optional<int> faults;                   // of the level-1 verification; none when not run
    bool gliderInstalled = false;
    std::optional<bool> skinInstalled; // none for the glider's own skin
    std::vector<Shortfall> shortfalls; // empty: ready to fly
    std::vector<std::string> lines;    // what was written to the report

    bool ready() const { return plan && shortfalls.empty(); }
};

// The level-1 verification's fault count of each landscape already verified, by folder name:
// plans on one landscape verify it once.
using VerifiedLandscapes = std::map<std::string, int>;

// Checks one plan (a Windows path) against the installation and writes the findings to
// `report`, in the style of the verification: a header with the plan's name and date, then "+"
// lines for what is right, "-" lines for what is missing or differs, "*" lines for what cannot
// be compared, and the verdict. Names from the plan are looked up among the entries of the
// installation's folders, never joined to a path. The landscape's verification runs at the
// minimum level, reading the tiles' contents when the session asks for it.
FlightPlanCheck checkFlightPlan(Host& host, const Session& session, Report& report, Interaction& ui,
                                std::string_view path, VerifiedLandscapes* verified = nullptr);

// The ".fpl" files of the pilot's FlightPlans folders, the user's and then the installation's,
// sub-folders included (those whose names begin with a dot left out), in enumeration order.
std::vector<std::string> findFlightPlans(Host& host, const Session& session);

// One row per plan found: file, landscape, glider, and "ready" or what is missing.
std::vector<std::vector<std::string>> flightPlanRows(Host& host, const Session& session, Interaction& ui);

} // namespace voltisk
