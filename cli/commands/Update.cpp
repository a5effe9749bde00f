// update: the reference list, downloaded from the community's site.
#include "app/startup/Settings.h"
#include "cli/commands/Commands.h"
#include "host/text/Text.h"
#include "landscapes/Reference.h"

namespace voltisk {

namespace {

// The download's status text goes to the output on success and to the error stream on failure. In
// JSON it is in the document in both cases, and the outcome tells them apart.
int runUpdate(Context& c) {
    std::string status;
    const bool done =
        downloadReference(c.host, c.session, c.ui, Settings::fromEnvironment().referenceListUrl(), &status);
    if (c.json()) {
        Json lines = Json::array();
        // An empty status is left out, so that lines is an empty array and not one holding an
        // empty text.
        if (!status.empty()) lines.push_back(status);
        c.reportDocument(lines, done ? "ok" : "failed");
    } else if (done) {
        c.out << status << "\n";
    } else if (!status.empty()) {
        c.err << visibleControls(status) << "\n";
    }
    return done ? 0 : 1;
}

} // namespace

extern const Command updateCommand{"update", {}, "download the reference list", Needs::StartUp, runUpdate};

} // namespace voltisk
