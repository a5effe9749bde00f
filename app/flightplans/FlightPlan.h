#pragma once

#include "app/model/Columns.h"
#include "app/model/Interaction.h"
#include "app/model/Report.h"
#include "app/model/Session.h"
#include "host/HostTypes.h"

#include <list>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace voltisk {

class Host; // host/Host.h

struct VerificationFindings; // landscapes/Verification.h

// A turn point of a plan's task.
struct TurnPoint {
    int index = 0;        // its i in TPName{i}
    std::string name;     // TPName{i}
    bool airport = false; // TPAirport{i}=1: an airfield of the landscape's ".apt" (the take-off at 0)
};

// What a flight plan asks of the installation, as its file says it.
struct FlightPlan {
    std::string simulatorVersion;      // [Version] Condor version: a code ("2200") or dotted text
    std::string landscape;             // [Task] Landscape: the landscape's folder name
    int announcedTurnPoints = -1;      // [Task] Count; -1 when it gives none
    std::vector<TurnPoint> turnPoints; // those the task holds, in index order
    std::string gliderClass;           // [Plane] Class
    std::string glider;                // [Plane] Name: the glider's folder name
    std::string skin;                  // [Plane] Skin; empty or "Default" for the glider's own
    // [GameOptions] StartType: 0 aerotow, 1 winch, 2 airborne; -1 when it gives none
    int startType = -1;
    static constexpr int kAirborneStart = 2;

    std::vector<std::string> turnPointNames() const;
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
    EmptyFile, // 0 bytes: what a download that needed a login leaves
    TooLarge,  // larger than any plan
    Unreadable,
    TurnPointsMissing, // the task announces more turn points than it holds
    LandscapeRefused,  // its name is no folder name
    LandscapeMissing,
    LandscapeVersionUnknown, // no version in its ".ini", or no ".ini"
    OtherVersion,            // installed at another version than the reference list's
    LandscapeFaults,         // the level-1 verification found something
    LandscapeUnchecked,      // the level-1 verification could not run to its end
    AirportMissing,          // an airfield turn point names no airport of the landscape
    AirportIncomplete,       // ... one without its two object files
    GliderRefused,
    GliderMissing,
    SkinMissing,
    NewerSimulator, // made with a later release of the installed simulator
    OtherSimulator, // made for another generation of the simulator (Condor 3 against Condor 2)
    // the last pilot's retained plan on a landscape the simulator does not load: it resets the
    // plan, and its flight planner no longer opens
    PlannerBlocked,
};
// The shortfalls in a few words each, in the session's language, joined by commas ("scène absente,
// planeur absent").
std::string shortfallsText(const std::vector<Shortfall>& shortfalls, bool french);
// Its name for scripts ("landscapeMissing").
std::string_view shortfallKey(Shortfall shortfall);

// An airfield turn point against the landscape's airports.
struct AirfieldCheck {
    int turnPoint = 0;
    std::string name;     // as the plan gives it
    std::string airport;  // the airport it names, as the ".apt" spells it; empty when none
    bool cutName = false; // the plan holds the airport's name cut to 16 characters
    bool complete = false;
    bool checked = false; // false: the airports could not be read, or the name is ambiguous
};

// One plan checked against the installation.
struct FlightPlanCheck {
    std::string path;
    std::optional<FlightPlan> plan; // none when the file is unreadable or no flight plan
    bool landscapeInstalled = false;
    std::string landscapeFolder;                 // the installed folder's name as it is spelt
    std::string installedVersion;                // its ".ini"'s; empty when there is none
    std::optional<std::string> referenceVersion; // the reference list's; none when not listed
    std::optional<int> faults;                   // of the level-1 verification; none when not run
    std::vector<std::string> faultWords;         // each of them in a few words
    bool landscapeChecked = false;               // the level-1 verification ran to its end
    std::vector<AirfieldCheck> airfields;
    bool gliderInstalled = false;
    std::optional<bool> skinInstalled; // none for the glider's own skin
    std::vector<Shortfall> shortfalls; // empty: ready to fly
    std::vector<std::string> lines;    // what was written to the report
    // The installation it was checked against: the session's, or the one of the generation the
    // plan was made for where that is another one installed here.
    Generation checkedAgainst = Generation::Condor2;
    std::string installedSimulator; // that installation's simulator version, "" when unknown

    bool ready() const { return plan && shortfalls.empty(); }
};

// What the level-1 verification found in each landscape already verified, by folder name:
// plans on one landscape verify it once.
class VerifiedLandscapes {
  public:
    VerifiedLandscapes();
    ~VerifiedLandscapes();
    VerifiedLandscapes(const VerifiedLandscapes&) = delete;
    VerifiedLandscapes& operator=(const VerifiedLandscapes&) = delete;

    const VerificationFindings* find(const std::string& folder) const; // nullptr when not verified
    VerificationFindings& add(const std::string& folder);
    std::vector<std::string> folders() const;

  private:
    std::map<std::string, std::unique_ptr<VerificationFindings>> m_found;
};

// Another generation's installation, for the plans made for it: its session, and the landscapes
// its plans have verified so far.
struct OtherInstallation {
    Session session;
    VerifiedLandscapes verified;
};
using OtherInstallations = std::list<OtherInstallation>;
// One for each session given (the start-up's readings of the generations not shown).
OtherInstallations otherInstallations(std::vector<Session> sessions);

// Checks one plan (a Windows path) against the installation and writes the findings to
// `report`, in the style of the verification: a header with the plan's name and date, then "+"
// lines for what is right, "-" lines for what is missing or differs, "*" lines for what cannot
// be compared, and the verdict. Names from the plan are looked up among the entries of the
// installation's folders, never joined to a path. The landscape's verification runs at the
// minimum level, reading the tiles' contents when the session asks for it.
FlightPlanCheck checkFlightPlan(Host& host, const Session& session, Report& report, Interaction& ui,
                                std::string_view path, VerifiedLandscapes* verified = nullptr,
                                OtherInstallations* others = nullptr);

// Where a plan was found, which says who made it and who loads it.
enum class PlanKind {
    LastPilot, // Pilots\<the last pilot>\Flightplan.fpl: Free Flight starts from it
    Pilot,     // another pilot's retained plan
    Saved,     // in a FlightPlans folder
    Race,      // RaceResults\*.fpl, a network race's plan beside its results
};
std::string_view planKindKey(PlanKind kind); // for scripts: "lastPilot"
std::string planKindText(PlanKind kind, bool french);

struct FoundPlan {
    std::string path;
    PlanKind kind = PlanKind::Saved;
};

// What the search of a FlightPlans folder found and could not take, and why: a plan whose name
// Windows cannot hold (shown with its odd bytes as \xHH), a plan that is a link to nothing, a
// folder deeper than the search goes.
struct SkippedPlan {
    enum class Why { Name, DanglingLink, TooDeep };
    std::string path;
    Why why = Why::Name;
};
std::string_view skippedKey(SkippedPlan::Why why); // for scripts: "name", "danglingLink", "tooDeep"
std::string skippedText(SkippedPlan::Why why, const Session& session);
// The folders below a FlightPlans folder that are searched.
inline constexpr int kDeepestPlanFolder = 16;

// The plans of the user's folder and of the installation: the pilots' retained plans (the last
// pilot's first), then the ".fpl" files of the FlightPlans folders (sub-folders included, those
// whose names begin with a dot left out, at most kDeepestPlanFolder deep), then the race plans
// of RaceResults; the user's before the installation's, each folder in enumeration order. What
// could not be taken goes to `skipped` when given.
std::vector<FoundPlan> findFlightPlans(Host& host, const Session& session,
                                       std::vector<SkippedPlan>* skipped = nullptr);

// The retained plans of the last pilot (the registry's LastPlayer): for Condor 2 the pilot
// folders whose name has the same words, in any order and case, "_" counting as a blank
// ("Lefèvre_Ann" for "Ann Lefèvre"); for Condor 3 the folder LastPlayer names, in the user
// folder's Pilots alone. Empty when the last pilot is not known or has no plan.
std::vector<std::string> lastPilotPlans(Host& host, const Session& session);

// Every plan found, checked (without a report), with where it was found.
struct CheckedPlan {
    FoundPlan found;
    FlightPlanCheck check;
};
std::vector<CheckedPlan> checkFoundFlightPlans(Host& host, const Session& session, Interaction& ui,
                                               std::vector<SkippedPlan>* skipped = nullptr,
                                               OtherInstallations* others = nullptr);
// The list of plans: file, landscape, glider, "ready" or what is missing, and the kind; for
// scripts also whether it is ready and the keys of what it lacks.
Columns<CheckedPlan> planColumns();

} // namespace voltisk
