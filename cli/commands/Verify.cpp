// verify [--level 1|2|3] [--content] (--all | NAME...) | --manifest FILE NAME: the landscapes
// verified at a level, or one against a release manifest; exit 3 when something is wrong.
#include "cli/commands/Commands.h"
#include "host/Host.h"
#include "host/text/Text.h"
#include "landscapes/Catalogue.h"
#include "landscapes/Manifest.h"
#include "landscapes/Verification.h"

#include <algorithm>

namespace voltisk {

namespace {

// Compares one installed landscape with a manifest file. It returns 0 when they agree, 3 when they
// differ and 1 when the comparison could not be made; wrong usage is answered by usage().
int verifyWithManifest(Context& c, const std::string& file, const std::vector<std::string>& names) {
    if (names.size() != 1) return usage(c.err, "verify --manifest takes one landscape name", "verify");
    const std::string path = c.hostPath(file);
    if (path.empty()) return c.onNoDrive(file);
    if (!c.host.fileExists(path)) {
        c.err << "voltisk-cli: " << visibleControls(file) << " cannot be read\n";
        return 1;
    }
    const std::optional<std::string> name = c.installedLandscape(names[0]);
    if (!name) return 1;
    // read as it comes: a manifest of any size in the same memory
    const Expected<std::unique_ptr<InputFile>> opened = c.host.openForReading(path);
    if (!opened) {
        // The host's own reason is preferred; the general wording stands in when it gave none.
        const std::string& reason = opened.failure().reason;
        c.err << "voltisk-cli: " << visibleControls(reason.empty() ? file + " cannot be read" : reason)
              << "\n";
        return 1;
    }
    // The two stars go through the Expected and then the unique_ptr to the file itself. opened
    // keeps owning that file, so it must outlive manifest.
    ManifestLines manifest(**opened);
    c.startProgress();
    Json lines = Json::array();
    StreamReport report = c.report(lines);
    const bool same = checkManifest(c.counted, c.session, report, *name, manifest, file);
    c.endProgress();
    // Asked after checkManifest, since the lines are read during the check; 0 means that no bad
    // line was met. A bad line overrides the result: the command ends with 1 and writes no
    // document, because a comparison with a damaged manifest says nothing about the landscape.
    if (manifest.badLine() != 0) {
        c.err << "voltisk-cli: " << visibleControls(file) << ": line " << manifest.badLine()
              << " is no manifest line\n";
        return 1;
    }
    if (c.json()) c.reportDocument(lines, same ? "ok" : "findings");
    return same ? 0 : 3;
}

// Applies the options to the session, sends --manifest to its own function, and otherwise turns
// the names into catalogue rows that are verified in one call.
int runVerify(Context& c) {
    // Taking '0' from the digit gives its number, so "2" becomes 2. This relies on isLevel having
    // accepted the value: one character from 1 to 3.
    if (const auto level = c.args.value("--level")) setDetailLevel(c.session, (*level)[0] - '0');
    if (c.args.has("--content")) c.session.CheckContents = true;
    const bool all = c.args.has("--all");
    const std::vector<std::string>& names = c.args.operands;
    if (const auto manifest = c.args.value("--manifest"))
        return all ? usage(c.err, "verify --manifest takes one landscape name", "verify")
                   : verifyWithManifest(c, *manifest, names);
    // Exactly one of the two must be given. With --all and names both sides are true, with neither
    // both are false, and either way they are equal and the usage is shown.
    if (all == !names.empty()) return usage(c.err, "verify takes --all or landscape names", "verify");
    c.startProgress();
    // what the verification reads of the catalogue: the names, and the links of InfoScenery
    const std::vector<std::string> installed = landscapeNames(c.counted, c.session);
    RecupLinksScenes(c.counted, c.session, c.session.InstallDir + "\\Landscapes");
    std::vector<VerifyRow> rows;
    // Both choices are const vectors of the same type, so the loop runs over the chosen one itself
    // without a copy.
    for (const auto& name : all ? installed : names) {
        // as Windows finds a folder: AA3 for "aa3"
        const std::optional<std::string> folder = c.installedLandscape(name, installed);
        // One name that is not found ends the command before any landscape is verified, because
        // the verification starts after this loop. The progress has to be ended here too, as this
        // return bypasses the call further down.
        if (!folder) {
            c.endProgress();
            return 1;
        }
        rows.push_back({true, *folder});
    }
    Json lines = Json::array();
    StreamReport report = c.report(lines);
    verifyLandscapes(c.counted, c.session, report, c.ui, rows);
    c.endProgress();
    // A failure of the run comes before its findings: an interrupted verification gives 1 even if
    // it had already found something wrong. The JSON outcome below is taken from this number, so
    // the two agree.
    const int status = c.ui.failed ? 1 : report.negative ? 3 : 0;
    if (c.json()) c.reportDocument(lines, status == 1 ? "failed" : status == 3 ? "findings" : "ok");
    return status;
}

// The size is tested first, so value[0] is not read from an empty text, and "12" is refused
// instead of being taken for 1.
bool isLevel(std::string_view value) {
    return value.size() == 1 && value[0] >= '1' && value[0] <= '3';
}

} // namespace

// No fewest number of operands is set, since --all goes without names; runVerify and
// verifyWithManifest check the combinations themselves. The two options marked as not in the
// synopsis already appear in the operands text.
extern const Command verifyCommand{"verify",
                                   {.options = {{"--level", "1|2|3", isLevel, "--level takes 1, 2 or 3"},
                                                {.name = "--content"},
                                                {.name = "--all", .inSynopsis = false},
                                                {.name = "--manifest",
                                                 .placeholder = "FILE",
                                                 .refused = "--manifest takes a file",
                                                 .inSynopsis = false}},
                                    .mostOperands = ArgumentSpec::kAny,
                                    .operands = "(--all | NAME...) | --manifest FILE NAME",
                                    .strayOption = "unknown option"},
                                   "verify landscapes (--content: damaged tiles too), or one\n"
                                   "against a release manifest; exit 3 when something is wrong",
                                   Needs::Simulator,
                                   runVerify};

} // namespace voltisk
