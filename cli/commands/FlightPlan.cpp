// flightplan [--content] FILE...: whether each flight plan can be flown here; exit 3 when one
// cannot, 1 when a file gave no plan.
#include "app/flightplans/FlightPlan.h"
#include "app/flightplans/SimulatorRelease.h"
#include "cli/commands/Commands.h"
#include "host/text/Text.h"

namespace voltisk {

namespace {

// A plan's facts for scripts: what its report says, field by field.
Json flightPlanDocument(const FlightPlanCheck& check, const Session& session) {
    // Builds one file's object. Without a plan it holds just the file, flightPlan as false, ready,
    // the shortfalls and the report; the landscape, airfields, glider and simulator keys are then
    // absent, not null, so a reader has to look at flightPlan first.
    Json document = Json::object();
    document["file"] = check.path;
    document["flightPlan"] = check.plan.has_value();
    if (check.plan) {
        const FlightPlan& plan = *check.plan;
        Json landscape = Json::object();
        landscape["name"] = plan.landscape;
        landscape["installed"] = check.landscapeInstalled;
        landscape["installedVersion"] = check.installedVersion;
        // An empty optional becomes null, which keeps "not known" apart from a real value. The
        // same goes for faults below, where 0 and null say different things.
        landscape["referenceVersion"] = check.referenceVersion ? Json(*check.referenceVersion) : Json();
        landscape["faults"] = check.faults ? Json(*check.faults) : Json();
        landscape["faultList"] = check.faultWords;
        landscape["checked"] = check.landscapeChecked;
        landscape["contentsChecked"] = session.CheckContents;
        document["landscape"] = landscape;
        document["turnPoints"] = plan.turnPointNames();
        // A negative count stands for none announced and is written as null; an announced 0 stays
        // 0.
        document["turnPointsAnnounced"] =
            plan.announcedTurnPoints >= 0 ? Json(plan.announcedTurnPoints) : Json();
        Json airfields = Json::array();
        for (const AirfieldCheck& a : check.airfields)
            airfields.push_back(Json{{"turnPoint", a.turnPoint},
                                     {"name", a.name},
                                     {"airport", a.airport.empty() ? Json() : Json(a.airport)},
                                     {"cutName", a.cutName},
                                     {"complete", a.complete},
                                     {"checked", a.checked}});
        document["airfields"] = airfields;
        Json glider = Json::object();
        glider["name"] = plan.glider;
        glider["class"] = plan.gliderClass;
        glider["installed"] = check.gliderInstalled;
        glider["skin"] = plan.skin;
        glider["skinInstalled"] = check.skinInstalled ? Json(*check.skinInstalled) : Json();
        document["glider"] = glider;
        // Both version texts are written as they were found, and beside each its parsed release,
        // or null when readSimulatorRelease could make nothing of the text. A script can thus
        // compare releases and still show the original wording.
        const auto planned = readSimulatorRelease(plan.simulatorVersion);
        const auto installed = readSimulatorRelease(check.installedSimulator);
        document["simulator"] = Json{{"plan", plan.simulatorVersion},
                                     {"installed", check.installedSimulator},
                                     {"planRelease", planned ? Json(planned->dotted()) : Json()},
                                     {"installedRelease", installed ? Json(installed->dotted()) : Json()}};
    }
    // checked against another generation's installation than the one shown
    if (check.plan && check.checkedAgainst != session.Simulator)
        document["checkedAgainst"] = std::string(profileOf(check.checkedAgainst).name);
    // These three are written with or without a plan, so a file that gave none still says why.
    document["ready"] = check.ready();
    document["shortfalls"] = shortfallKeys(check);
    document["report"] = check.lines;
    return document;
}

} // namespace

// Defined outside the unnamed namespace, so other source files can link to it. The keys keep the
// order of check.shortfalls, and an empty list gives an empty array, not null.
Json shortfallKeys(const FlightPlanCheck& check) {
    Json keys = Json::array();
    for (Shortfall s : check.shortfalls)
        keys.push_back(std::string(shortfallKey(s)));
    return keys;
}

namespace {

// What stderr says of a file that gave no plan.
std::string_view noPlanWords(Shortfall shortfall) {
    // The three named cases have words of their own; any other shortfall falls to the default, so
    // a value added to the enumeration later reads "cannot be read" until it gets a case here.
    switch (shortfall) {
    case Shortfall::NotAFlightPlan:
        return "not a flight plan";
    case Shortfall::EmptyFile:
        return "empty file";
    case Shortfall::TooLarge:
        return "too large for a flight plan";
    default:
        return "cannot be read";
    }
}

// Checks the files one after another and goes on past a bad one. Two flags gather what went wrong
// on the way, and the exit code is settled from them at the end.
int runFlightPlan(Context& c) {
    // Set before otherGenerationSessions is given this session and before the first check, so the
    // choice holds for the whole run.
    if (c.args.has("--content")) c.session.CheckContents = true;
    const std::vector<std::string>& files = c.args.operands;
    c.startProgress();
    Json documents = Json::array();
    bool unreadable = false, notReady = false;
    // Declared outside the loop and passed by address to each check, as is others below, so that
    // what one file's check leaves there is available to the next.
    VerifiedLandscapes verified;
    // a plan made for the other generation installed here is checked against it
    OtherInstallations others =
        otherInstallations(otherGenerationSessions(c.counted, c.session, c.discovery.installations));
    int index = 0;
    for (const std::string& file : files) {
        // The index is raised before it is shown, so the first of three files is 1 of 3. It also
        // moves on for a file that is skipped just below.
        c.ui.progressItem(++index, static_cast<int>(files.size()), fileNamePart(file),
                          ProgressItemKind::FlightPlan);
        const std::string path = c.hostPath(file);
        // An empty path means that the given name could not be mapped to a drive of the prefix.
        // The file is reported under the name the user typed, since there is no other, and the
        // loop moves on without adding a document: the JSON array can be shorter than the list of
        // files.
        if (path.empty()) {
            around(c.progress.get(), [&] {
                c.err << "voltisk-cli: " << visibleControls(file) << " is on no drive of the prefix\n";
            });
            unreadable = true;
            continue;
        }
        // Made anew for each file, so that one plan's report lines do not run into the next one's.
        Json lines = Json::array();
        StreamReport report = c.report(lines);
        const FlightPlanCheck check =
            checkFlightPlan(c.counted, c.session, report, c.ui, path, &verified, &others);
        // front() needs a non-empty list, so a check that returns no plan has to carry its reason
        // as the first shortfall. Unlike a file on no drive, this one goes on to the lines below
        // and still gets its JSON document.
        if (!check.plan) {
            around(c.progress.get(), [&] {
                c.err << "voltisk-cli: " << visibleControls(file) << ": "
                      << noPlanWords(check.shortfalls.front()) << "\n";
            });
            unreadable = true;
        }
        // Once true it stays true: a ready plan later in the list cannot clear it.
        notReady = notReady || !check.ready();
        if (c.json()) documents.push_back(flightPlanDocument(check, c.session));
    }
    c.endProgress();
    if (c.json()) c.output.print(documents);
    // A file without a plan outweighs a plan that cannot be flown: with one of each the exit code
    // is 1, and 3 is left for runs where each file gave a plan and at least one is not ready.
    return unreadable ? 1 : notReady ? 3 : 0;
}

} // namespace

extern const Command flightPlanCommand{"flightplan",
                                       {.options = {{.name = "--content"}},
                                        .fewestOperands = 1,
                                        .mostOperands = ArgumentSpec::kAny,
                                        .operands = "FILE...",
                                        .missingOperands = "flightplan takes one or more files",
                                        .strayOption = "unknown option"},
                                       "whether each flight plan can be flown here: its landscape\n"
                                       "(installed, version, a minimum verification), glider,\n"
                                       "skin and simulator version; exit 3 when one cannot",
                                       Needs::Simulator,
                                       runFlightPlan};

} // namespace voltisk
