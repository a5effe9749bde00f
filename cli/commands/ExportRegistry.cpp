// export-registry DIR [--branches 123] [--no-suffix]: the simulator's registry branches as .reg
// files, each replaced only once it was written whole.
#include "cli/commands/Commands.h"
#include "host/text/Text.h"
#include "registry/RegistryExport.h"

namespace voltisk {

namespace {

// Fills a request from the options, hands it to exportRegistry and turns the result into messages
// and an exit code: 0 when the export succeeded and the interface reported no failure, 1
// otherwise.
int runExportRegistry(Context& c) {
    RegistryExportRequest request;
    request.classesRoot = request.currentUser = request.localMachine = true;
    // The option replaces the default of all three branches rather than adding to it: "13" keeps
    // classesRoot and localMachine and turns currentUser off. The order of the digits makes no
    // difference.
    if (const auto branches = c.args.value("--branches")) {
        request.classesRoot = branches->find('1') != std::string::npos;
        request.currentUser = branches->find('2') != std::string::npos;
        request.localMachine = branches->find('3') != std::string::npos;
    }
    if (c.args.has("--no-suffix")) request.suffix = CheckState::Unchecked;
    const std::string& given = c.args.operands[0];
    request.directory = c.hostPath(given);
    if (request.directory.empty()) return c.onNoDrive(given);
    c.startProgress();
    Json lines = Json::array();
    StreamReport report = c.report(lines);
    const RegistryExportResult result = exportRegistry(c.counted, c.session, report, c.ui, request);
    c.endProgress();
    // Failures go to the error stream in both output modes, so a caller reading JSON still gets
    // them there.
    for (const std::string& failure : result.failures)
        c.err << "voltisk-cli: not saved: " << visibleControls(failure) << "\n";
    const bool ok = result.ok() && !c.ui.failed;
    if (c.json()) c.reportDocument(lines, ok ? "ok" : "failed");
    return ok ? 0 : 1;
}

// The test for empty is needed because find_first_not_of also gives npos on an empty string, which
// would then select no branch at all. A repeated digit such as "11" passes and means the same as
// "1".
bool isBranchList(std::string_view value) {
    return !value.empty() && value.find_first_not_of("123") == std::string_view::npos;
}

} // namespace

extern const Command exportRegistryCommand{
    "export-registry",
    {.options = {{"--branches", "123", isBranchList, "--branches takes digits 1, 2 and 3"},
                 {.name = "--no-suffix"}},
     .fewestOperands = 1,
     .mostOperands = 1,
     .operands = "DIR",
     .operandsFirst = true,
     .missingOperands = "export-registry needs a directory"},
    "export the simulator's registry branches",
    Needs::Simulator,
    runExportRegistry};

} // namespace voltisk
