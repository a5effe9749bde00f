// Every host call an action makes is failed once, the way the host's failure table says that
// call fails: the action must end, the program with it never, and a failure that stops the
// action must be named.
#include "cli/Cli.h"
#include "tests/support/FailingHost.h"
#include "tests/support/SmallInstallation.h"
#include "tests/support/TestPrefix.h"
#include "tools/demo/DemoPrefix.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <sstream>

using namespace voltisk;
using namespace voltisk::testing;

namespace {

struct Outcome {
    int status;
    std::string out;
    std::string err;
};

Outcome runOn(Host& host, const std::vector<std::string>& args) {
    std::ostringstream out, err;
    const int status = runCli(host, args, out, err);
    return {status, out.str(), err.str()};
}

} // namespace

TEST(FaultInjection, EveryCallOfEveryCompanionCommandFailedOnce) {
    TestPrefix p;
    buildSmallInstallation(p.build());
    // the reference list comes whole from the "server"
    p.options().http = [](std::string_view) { return HttpAnswer{true, 200, true, smallReferencePage()}; };
    // a plan the simulator's planner could have written, beside the one that is none
    p.build().file("C:\\users\\pilot\\Documents\\Condor\\FlightPlans\\ready.fpl",
                   "[Version]\r\nCondor version=2200\r\n[Task]\r\nLandscape=AA3\r\nCount=2\r\n"
                   "TPName0=Alpha\r\nTPAirport0=1\r\nTPName1=Beta\r\n[Plane]\r\nName=ASW28\r\n");
    struct Case {
        const char* what;
        std::vector<std::string> args;
    };
    const std::vector<Case> cases = {
        {"info", {"info"}},
        {"catalogue", {"landscapes"}},
        {"update", {"update"}},
        {"outdated landscapes", {"landscapes", "--outdated"}}, // against the list just downloaded
        {"verify with content checks", {"verify", "--level", "3", "--content", "--all"}},
        {"manifest", {"manifest", "AA3"}},
        {"disks", {"disks"}},
        {"directories", {"directories"}},
        {"aircraft", {"planes"}},
        {"a flight plan", {"flightplan", "C:\\users\\pilot\\Documents\\Condor\\FlightPlans\\ready.fpl"}},
        {"the flight plans", {"flightplans"}},
        {"export", {"export-registry", "C:\\export"}},
    };
    // every command of the companion's own table is here, but the one that reads no host (the
    // Wine prefixes are searched by the platform, in the Linux program)
    for (const std::string& name : commandNames()) {
        const bool covered =
            std::any_of(cases.begin(), cases.end(), [&](const Case& c) { return c.args[0] == name; });
        EXPECT_TRUE(covered || name == "prefixes") << name << " is not failed call by call here";
    }
    int64_t runs = 0;
    for (const Case& c : cases) {
        FailingHost host(p.host());
        const Outcome clean = runOn(host, c.args);
        ASSERT_TRUE(clean.status == 0 || clean.status == 3) << c.what << "\n" << clean.err;
        const int64_t calls = host.calls();
        ASSERT_GT(calls, 3) << c.what;
        std::cout << c.what << ": " << calls << " calls\n";
        for (int64_t n = 1; n <= calls; ++n) {
            host.failAt(n);
            const Outcome r = runOn(host, c.args);
            ++runs;
            const std::string where = std::string(c.what) + ", call " + std::to_string(n) + "\n" + r.err;
            EXPECT_TRUE(host.failed()) << where;
            EXPECT_TRUE(r.status == 0 || r.status == 1 || r.status == 3) << where;
            // a failure that stopped the command is said, and a said failure stops it
            if (r.status == 1) {
                EXPECT_NE(r.err, "") << where;
            }
            if (r.err.find("injected failure") != std::string::npos) {
                EXPECT_EQ(r.status, 1) << where;
            }
        }
    }
    RecordProperty("runs", static_cast<int>(runs));
    std::cout << "fault injection: " << runs << " companion runs, one failed call each\n";
}
