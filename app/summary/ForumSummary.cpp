/*
 * Gathers the state of the simulator's installations into a ForumSummary, then turns that into
 * lines to paste. summarizeForForum does the reading: it verifies the landscapes, checks the
 * retained plan, asks for the free space and last of all replaces the profile's path in what it
 * gathered. forumSummaryLines only words the result, so a path has to be rewritten before it gets
 * there. The checks write to a report that drops its lines, and their findings are taken from the
 * values they hand back.
 */
#include "app/summary/ForumSummary.h"
#include "app/flightplans/FlightPlan.h"
#include "app/summary/SummaryTexts.h"
#include "host/Host.h"
#include "host/text/Text.h"
#include "inventory/measure/Measurement.h"
#include "landscapes/Catalogue.h"
#include "landscapes/Verification.h"

#include <algorithm>

namespace voltisk {

namespace {

using T = SummaryText;

// The lines a summary does not show.
class Unshown final : public Report {
  public:
    void appendLine(std::string_view) override {}
};

// A bad finding's words without its marker.
std::string findingWords(const std::string& line) {
    // A view into `line`, so trimming copies nothing until the return; "  - no file" gives "no
    // file", and a line of spaces and dashes alone gives "".
    std::string_view words = line;
    while (!words.empty() && (words.front() == ' ' || words.front() == '-'))
        words.remove_prefix(1);
    return std::string(words);
}

// The retained plan as the plans' list checks it: one made for another generation installed
// here against that one (`others`, its sessions).
ForumSummary::Plan lastPilotsPlan(Host& host, const Session& session, std::vector<Session> others,
                                  Interaction& ui) {
    // Returned as it stands, with found false, when no plan is retained.
    ForumSummary::Plan plan;
    const std::vector<std::string> retained = lastPilotPlans(host, session);
    if (retained.empty()) return plan;
    plan.found = true;
    OtherInstallations installations = otherInstallations(std::move(others));
    Unshown unshown;
    // Only the first retained plan is checked. `installations` has to outlive this call, which
    // gets its address.
    const FlightPlanCheck check =
        checkFlightPlan(host, session, unshown, ui, retained.front(), nullptr, &installations);
    plan.readable = check.plan.has_value();
    if (check.plan) plan.landscape = check.plan->landscape;
    plan.ready = check.ready();
    plan.lacks = shortfallsText(check.shortfalls, session.french());
    for (const Shortfall s : check.shortfalls) {
        plan.lackKeys.emplace_back(shortfallKey(s));
        // Stays true once one shortfall has set it, whatever follows in the list.
        plan.plannerBlocked |= s == Shortfall::PlannerBlocked;
    }
    return plan;
}

} // namespace

// Having no retained plan is not a fault in itself; a plan counts only when it was found and is
// not ready.
bool ForumSummary::somethingWrong() const {
    return !installation.found || !user.found || !faults.empty() || (plan.found && !plan.ready);
}

// Replaces each match that ends the text or stands before a slash, also in the middle of a
// sentence. With the profile C:\Users\pilot, C:\Users\pilot\Condor matches at 0 and ends at 14,
// where a backslash stands, so the result is %USERPROFILE%\Condor.
std::string fromUserProfile(const std::string& path, const std::string& profile) {
    if (profile.empty()) return path;
    // looked for without letter case where folding keeps the bytes where they are, else as written
    const std::string folded = foldCase(path), foldedProfile = foldCase(profile);
    // Offsets found in the folded text are used to cut the original, so both must have the same
    // length; a fold that shortened the path by a byte would shift the cuts after it.
    const bool caseless = folded.size() == path.size() && foldedProfile.size() == profile.size();
    const std::string& text = caseless ? folded : path;
    const std::string& wanted = caseless ? foldedProfile : profile;
    std::string out;
    size_t from = 0;
    for (size_t at = text.find(wanted); at != std::string::npos; at = text.find(wanted, at + 1)) {
        const size_t end = at + wanted.size();
        if (end < path.size() && path[end] != '\\' && path[end] != '/') continue; // C:\users\pilot2
        out += path.substr(from, at - from) + "%USERPROFILE%";
        from = end;
    }
    // Without a match `from` is still 0 and the path comes back whole.
    return out + path.substr(from);
}

ForumSummary summarizeForForum(Host& host, const Session& session, const StartUpOutcome& discovery,
                               Interaction& ui) {
    ForumSummary summary;
    summary.simulator = std::string(session.profile().name);
    summary.version = VOLTISK_VERSION;
    // the installations, the shown one with the release the start-up read
    const std::vector<Session> others = otherGenerationSessions(host, session, discovery.installations);
    for (const FoundInstallation& found : discovery.installations) {
        ForumSummary::Installation installation{
            std::string(profileOf(found.generation).name), {}, found.installDir};
        if (found.generation == session.Simulator) {
            installation.release = session.SimVersion;
        } else {
            // A generation whose readings failed has no session in `others`, so its release stays
            // empty and is later worded as unknown.
            for (const Session& other : others)
                if (other.Simulator == found.generation) installation.release = other.SimVersion;
        }
        summary.installations.push_back(std::move(installation));
    }
    const InstallationFacts& facts = discovery.facts;
    summary.installation = {facts.installDir.value_or(""), facts.installDirFound};
    summary.user = {facts.userDir.value_or(""), facts.userDirFound};

    // every landscape at the Standard level, as "verify --all" finds them at fault
    Session standard = session;
    // Set on a copy, so the caller's session keeps its own detail level.
    setDetailLevel(standard, 2);
    std::vector<VerifyRow> rows;
    if (facts.installDirFound)
        for (std::string& name : landscapeNames(host, standard))
            rows.push_back({true, std::move(name)});
    summary.landscapes = static_cast<int>(rows.size());
    summary.contentsRead = standard.CheckContents;
    std::vector<VerifiedLandscape> verified;
    Unshown unshown;
    if (!rows.empty()) verifyLandscapes(host, standard, unshown, ui, rows, &verified);
    ui.progressItem(0, 0, {});
    // verified[k] is paired with rows[k] by position, so `rows` must keep its order and size after
    // the verification.
    for (size_t k = 0; k < verified.size(); ++k) {
        const VerifiedLandscape& v = verified[k];
        if (v.firstBadLine.empty()) continue;
        // The first structured finding is preferred; the report line, stripped of its marker,
        // serves when there is none.
        summary.faults.push_back({rows[k].name, v.findings.faults.empty() ? findingWords(v.firstBadLine)
                                                                          : v.findings.faults.front()});
    }

    if (facts.installDirFound || facts.userDirFound) summary.plan = lastPilotsPlan(host, session, others, ui);
    // Set after the plan is assigned, since that assignment replaces the whole Plan and would
    // reset this flag.
    summary.plan.lastPilotKnown = facts.lastPilot && *facts.lastPilot != "---";

    // the drives of the installations and of the user folder, each once
    std::vector<std::string> roots;
    // Drives are taken while the paths are still complete: once rewritten to start with
    // %USERPROFILE%, a path no longer shows its drive letter.
    for (const auto& installation : summary.installations)
        roots.push_back(drivePart(installation.folder));
    roots.push_back(drivePart(summary.user.path));
    for (const std::string& root : roots) {
        if (root.empty()) continue;
        if (std::any_of(summary.drives.begin(), summary.drives.end(),
                        [&](const ForumSummary::Drive& d) { return d.root == root; }))
            continue;
        // The backslash makes it the drive's root; on Windows "C:" alone means the current
        // directory on that drive.
        summary.drives.push_back({root, host.diskSpace(root + "\\").second}); // total, free
    }
    // nothing from inside the profile but its own part, in the lines and in the facts alike: no
    // account name
    const std::string profile = host.environment("USERPROFILE");
    // Pointers, so that the loop rewrites the summary's own strings and not copies.
    for (std::string* text : {&summary.installation.path, &summary.user.path, &summary.plan.lacks})
        *text = fromUserProfile(*text, profile);
    for (auto& installation : summary.installations)
        installation.folder = fromUserProfile(installation.folder, profile);
    for (auto& fault : summary.faults)
        fault.first = fromUserProfile(fault.first, profile);
    return summary;
}

// Besides the installations there are at most 13 lines: title, two folders, landscapes, five
// faults, the count of the rest, plan, planner warning and free space.
std::vector<std::string> forumSummaryLines(const ForumSummary& s, const Session& session, Host& host) {
    const bool fr = session.french();
    std::vector<std::string> lines;
    lines.push_back(say(T::Title, fr, s.version));
    for (const auto& installation : s.installations)
        lines.push_back(say(T::Installed, fr, installation.simulator,
                            installation.release.empty() || installation.release == "---"
                                ? say(T::UnknownRelease, fr)
                                : installation.release,
                            installation.folder));
    if (s.installations.empty()) lines.push_back(say(T::NoInstallation, fr, s.simulator));
    auto folder = [&](T text, const ForumSummary::Folder& f) {
        // Path and presence are worded separately, so a folder the registry names but the disk
        // lacks still shows its path.
        const bool given = !f.path.empty() && f.path != "---";
        lines.push_back(say(text, fr, s.simulator, given ? f.path : say(T::FolderUnknown, fr),
                            say(f.found ? T::FolderFound : T::FolderMissing, fr)));
    };
    folder(T::InstallFolder, s.installation);
    folder(T::UserFolder, s.user);
    const std::string contents = say(s.contentsRead ? T::WithContent : T::WithoutContent, fr);
    if (s.faults.empty())
        lines.push_back(say(T::LandscapesClean, fr, s.landscapes, contents));
    else
        lines.push_back(say(T::LandscapesAtFault, fr, s.landscapes, s.faults.size(), contents));
    for (size_t k = 0; k < s.faults.size() && k < kNamedFaults; ++k)
        lines.push_back(say(T::LandscapeFault, fr, s.faults[k].landscape, s.faults[k].first));
    // With 7 faults, five are named and this line says 2; with exactly five it is left out.
    if (s.faults.size() > kNamedFaults)
        lines.push_back(say(T::MoreFaults, fr, s.faults.size() - kNamedFaults));
    const ForumSummary::Plan& plan = s.plan;
    // Readability is tested before readiness because an unreadable plan has no landscape to name.
    if (!plan.found)
        lines.push_back(say(plan.lastPilotKnown ? T::NoRetainedPlan : T::NoLastPilot, fr));
    else if (!plan.readable)
        lines.push_back(say(T::PlanUnreadable, fr, plan.lacks));
    else if (plan.ready)
        lines.push_back(say(T::PlanReady, fr, plan.landscape));
    else
        lines.push_back(say(T::PlanNotReady, fr, plan.landscape, plan.lacks));
    if (plan.plannerBlocked) lines.push_back(say(T::SimulatorWillBlock, fr));
    if (!s.drives.empty()) {
        const std::string decimal = host.regional().decimalSeparator;
        std::string drives;
        // A negative count means unknown, so a full drive with 0 bytes free is still given as a
        // size.
        for (const auto& d : s.drives)
            drives += (drives.empty() ? "" : ", ") +
                      (d.freeBytes < 0 ? say(T::FreeUnknown, fr, d.root)
                                       : say(T::FreeOnDrive, fr, d.root,
                                             FormatByteSize(d.freeBytes, fr ? "FR" : "EN", decimal)));
        lines.push_back(say(T::FreeSpace, fr, drives));
    }
    return lines;
}

} // namespace voltisk
