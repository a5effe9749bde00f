// summary [--content]: the installation in twenty lines at most, for a forum post: what is
// installed, what is wrong and what the simulator will do; exit 3 when something is wrong.
#include "app/summary/ForumSummary.h"
#include "cli/commands/Commands.h"
#include "host/text/Text.h"

namespace voltisk {

namespace {

// Turns the summary into one JSON object and puts the finished text lines beside the separate
// fields, so that a script can use either.
Json summaryDocument(const ForumSummary& s, const std::vector<std::string>& lines) {
    Json installations = Json::array();
    for (const auto& i : s.installations)
        installations.push_back({{"simulator", i.simulator}, {"release", i.release}, {"folder", i.folder}});
    Json faults = Json::array();
    for (const auto& f : s.faults)
        faults.push_back({{"landscape", f.landscape}, {"first", f.first}});
    Json drives = Json::array();
    // A negative figure means that the free space is not known and becomes null; a full drive
    // keeps its 0.
    for (const auto& d : s.drives)
        drives.push_back({{"drive", d.root}, {"freeBytes", d.freeBytes < 0 ? Json() : Json(d.freeBytes)}});
    const ForumSummary::Plan& p = s.plan;
    Json plan = {{"lastPilotKnown", p.lastPilotKnown}, {"found", p.found}};
    // The details are added just when a plan was found. Otherwise landscape, ready, shortfalls and
    // plannerBlocked are absent, and a reader should test found before asking for them.
    if (p.found) {
        plan["landscape"] = p.landscape;
        plan["ready"] = p.ready;
        plan["shortfalls"] = p.lackKeys;
        plan["plannerBlocked"] = p.plannerBlocked;
    }
    // The outcome comes from the same somethingWrong() that decides the exit code in runSummary,
    // so "findings" goes with 3 and "ok" with 0. A change to one has to be made to the other.
    return {{"simulator", s.simulator},
            {"installations", installations},
            {"installDir", {{"path", s.installation.path}, {"found", s.installation.found}}},
            {"userDir", {{"path", s.user.path}, {"found", s.user.found}}},
            {"landscapes", s.landscapes},
            {"contentsRead", s.contentsRead},
            {"faults", faults},
            {"lastPilotPlan", plan},
            {"drives", drives},
            {"version", s.version},
            {"lines", lines},
            {"outcome", s.somethingWrong() ? "findings" : "ok"}};
}

// Collects the facts while the progress is shown, makes the text lines from them, and prints those
// lines or the JSON document built around them.
int runSummary(Context& c) {
    if (c.args.has("--content")) c.session.CheckContents = true;
    c.startProgress();
    const ForumSummary summary = summarizeForForum(c.counted, c.session, c.discovery, c.ui);
    c.endProgress();
    // Tested before anything is printed: after a failure the summary may be incomplete, so the
    // command ends with 1 and neither lines nor a document come out of it.
    if (c.ui.failed) return 1;
    const std::vector<std::string> lines = forumSummaryLines(summary, c.session, c.counted);
    if (c.json()) {
        c.output.print(summaryDocument(summary, lines));
    } else {
        // Control characters are made visible line by line, before the line end is added, so the
        // line ends themselves are left alone.
        for (const std::string& line : lines)
            c.out << visibleControls(line) << "\n";
    }
    return summary.somethingWrong() ? 3 : 0;
}

} // namespace

extern const Command summaryCommand{"summary",
                                    {.options = {{.name = "--content"}}},
                                    "the installation in twenty lines at most, for a forum post:\n"
                                    "releases, folders, the landscapes at fault (Standard check;\n"
                                    "--content: the tiles' contents too), the last pilot's plan,\n"
                                    "free space; exit 3 when something is wrong",
                                    Needs::Simulator,
                                    runSummary};

} // namespace voltisk
