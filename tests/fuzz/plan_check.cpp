// A plan's whole check on the demo installation, as the companion gives it in text and in JSON:
// whatever the plan holds (a landscape named "..\..\Windows", a turn point with ESC or a line
// break, a glider named like a device), no path outside the installation, the pilot's folders
// and the working copy's (nor the program's own folders) is handed to the host, none climbs out with "..",
// every report line is one line, the text drives no terminal, and the JSON document parses.
#include "cli/Cli.h"
#include "host/text/Text.h"
#include "host/wine/WinePrefixHost.h"
#include "tests/fuzz/FuzzCheck.h"
#include "tests/support/PathRecordingHost.h"
#include "tools/demo/DemoPrefix.h"

#include <nlohmann/json.hpp>

#include <filesystem>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include <stdlib.h>

namespace {
using namespace voltisk;

// The demo installation, made once for the whole run in a folder removed at the end.
struct Demo {
    std::filesystem::path root;
    std::unique_ptr<WinePrefixHost> host;
    std::string plan;                 // where each input is written
    std::vector<std::string> allowed; // the folders the check may look in, folded
    Demo() {
        char pattern[] = "/tmp/voltisk-fuzz-XXXXXX";
        root = ::mkdtemp(pattern);
        buildDemoPrefix(root / "prefix", "pilot");
        WinePrefixHost::Options options;
        options.prefix = (root / "prefix").string();
        options.userName = "pilot";
        options.dataHome = (root / "data").string();
        options.clock = [] { return DateTime{2026, 12, 15, 13, 45, 10}; };
        options.http = [](std::string_view) { return HttpAnswer{}; };
        host = std::make_unique<WinePrefixHost>(options);
        plan = "C:\\users\\pilot\\Documents\\Condor\\FlightPlans\\fuzz.fpl";
        std::string temp = host->environment("TEMP");
        if (temp.empty()) temp = host->privateTempDirectory();
        // and the program's own places: its folder and its data folder, where the reference page is
        const std::string program = host->executablePath();
        const std::string programDir = program.substr(0, program.rfind('\\'));
        for (const std::string& folder :
             {std::string("C:\\Condor2"), std::string("D:\\Condor3"), std::string("C:\\users\\pilot"), temp,
              programDir, host->userDataDirectory(false)})
            if (!folder.empty()) allowed.push_back(foldCase(withoutTrailingSeparators(folder)) + "\\");
    }
    ~Demo() {
        std::error_code ignored;
        std::filesystem::remove_all(root, ignored);
    }
    bool mayOpen(const std::string& path) const {
        if (path.find("\\..\\") != std::string::npos || endsWith(path, "\\..")) return false;
        const std::string folded = foldCase(path);
        for (const std::string& folder : allowed)
            if (startsWith(folded, folder) || folded + "\\" == folder) return true;
        return false;
    }
};

// What the companion writes for a plan, with its exit status.
struct Output {
    int status;
    std::string out, err;
};
Output companion(Host& host, const std::vector<std::string>& args) {
    std::ostringstream out, err;
    const int status = runCli(host, args, out, err);
    return {status, out.str(), err.str()};
}

// Each line of a text as a terminal shows it: no control character but TAB.
bool drivesNoTerminal(const std::string& text) {
    std::istringstream lines(text);
    for (std::string line; std::getline(lines, line);)
        if (hasControls(line)) return false;
    return true;
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static Demo demo;
    FUZZ_CHECK(demo.host->replaceFile(demo.plan, fuzzBytes(data, size)));
    testing::PathRecordingHost host(*demo.host);

    const Output text = companion(host, {"--lang", "EN", "flightplan", demo.plan});
    FUZZ_CHECK(text.status == 0 || text.status == 1 || text.status == 3);
    FUZZ_CHECK(drivesNoTerminal(text.out));
    FUZZ_CHECK(drivesNoTerminal(text.err));

    const Output json = companion(host, {"--lang", "EN", "--json", "flightplan", demo.plan});
    FUZZ_CHECK(json.status == text.status);
    const nlohmann::json document = nlohmann::json::parse(json.out, nullptr, false);
    FUZZ_CHECK(!document.is_discarded());
    FUZZ_CHECK(document.is_array() && document.size() == 1);
    FUZZ_CHECK(document[0]["report"].is_array());
    for (const auto& line : document[0]["report"]) {
        FUZZ_CHECK(line.is_string());
        const std::string& s = line.get_ref<const std::string&>();
        FUZZ_CHECK(s.find('\n') == std::string::npos && s.find('\r') == std::string::npos);
    }

    for (const std::string& path : host.paths)
        if (!demo.mayOpen(path)) {
            std::fprintf(stderr, "outside the installation: %s\n", path.c_str());
            FUZZ_CHECK(demo.mayOpen(path));
        }
    return 0;
}
