// Every host call an action makes is failed once, the way the host's failure table says that
// call fails: the action must end, the program with it never, and a failure that stops the
// action must be named.
#include "cli/Cli.h"
#include "tests/support/CliRun.h"
#include "tests/support/FailingHost.h"
#include "tests/support/SmallInstallation.h"
#include "tests/support/TestPrefix.h"
#include "tools/demo/DemoPrefix.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <sstream>

using namespace voltisk;
using namespace voltisk::testing;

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
        {"the forum summary", {"summary"}},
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

// FailingHost fails each call of the host's failure table the way its row says, and only the
// call chosen: run once with nothing failed, every call gives what the fixture holds, so that
// the failure seen is the injected one.
TEST(FailingHost, EveryRowFailsAsTheTableSays) {
    TestPrefix p;
    buildSmallInstallation(p.build());
    p.build().setString(RegRoot::CurrentUser, "Environment", "CONDOR_TEST", "set");
    p.options().http = [](std::string_view) { return HttpAnswer{true, 200, true, "page"}; };
    const std::string exe = "C:\\Condor2\\Condor.exe";
    // what each call gives when it fails, as the table of Host.h says
    struct Row {
        const char* call;
        std::function<bool(Host&)> failedAsSaid; // true when the call failed the table's way
    };
    auto unreadable = [](const auto& result) {
        return !result && result.failure().kind == HostFailure::Kind::Unreadable &&
               result.failure().reason.find("injected failure") != std::string::npos;
    };
    const std::vector<Row> rows = {
        {"openKey",
         [&](Host& h) { return unreadable(h.openKey(RegRoot::CurrentUser, "Software\\Condor2")); }},
        {"fileExists", [&](Host& h) { return !h.fileExists(exe); }},
        {"directoryExists", [](Host& h) { return !h.directoryExists("C:\\Condor2"); }},
        {"directoryIdentity", [](Host& h) { return !h.directoryIdentity("C:\\Condor2"); }},
        {"enumerate",
         [](Host& h) {
             int delivered = 0;
             h.enumerate("C:\\Condor2\\*", 0, [&](const DirEntry&) { ++delivered; });
             return delivered == 0;
         }},
        {"fileSize", [&](Host& h) { return h.fileSize(exe) == -1; }},
        {"modificationTime", [&](Host& h) { return !h.modificationTime(exe); }},
        {"readFile", [&](Host& h) { return unreadable(h.readFile(exe)); }},
        {"openForReading", [&](Host& h) { return unreadable(h.openForReading(exe)); }},
        {"readStart",
         [&](Host& h) {
             const Expected<std::string> start = h.readStart(exe, 2);
             return !start && start.failure().kind == HostFailure::Kind::Unreadable;
         }},
        {"replaceFile",
         [](Host& h) {
             const Expected<void> written = h.replaceFile("C:\\export\\new.txt", "x");
             return !written && written.failure().kind == HostFailure::Kind::Unwritable;
         }},
        {"deleteFile",
         [&](Host& h) {
             p.build().file("C:\\export\\old.txt", "x"); // there again for each call
             return !h.deleteFile("C:\\export\\old.txt");
         }},
        {"createScratchFile",
         [](Host& h) { return h.createScratchFile("C:\\export\\scratch.tmp") == nullptr; }},
        {"driveType", [](Host& h) { return h.driveType("C:\\") == drive::Unknown; }},
        {"diskSpace",
         [](Host& h) {
             return h.diskSpace("C:\\") == std::pair<int64_t, int64_t>{-1, -1};
         }},
        {"executablePath", [](Host& h) { return h.executablePath().empty(); }},
        {"specialFolder", [](Host& h) { return h.specialFolder(csidl::Personal).empty(); }},
        {"environment", [](Host& h) { return h.environment("CONDOR_TEST").empty(); }},
        {"privateTempDirectory", [](Host& h) { return h.privateTempDirectory().empty(); }},
        {"userDataDirectory", [](Host& h) { return h.userDataDirectory(true).empty(); }},
        {"runAndCapture",
         [](Host& h) {
             return h.runAndCapture("cmd.exe", {"/c", "dir C:\\Condor2"}).empty();
         }},
        {"runHidden",
         [](Host& h) {
             return h.runHidden("regedit.exe", "/e C:\\export\\b.reg HKEY_CURRENT_USER\\Software\\Condor2")
                        .end == ProgramRun::End::NotStarted;
         }},
        {"createShortcut",
         [](Host& h) {
             const Expected<void> made =
                 h.createShortcut("C:\\export\\Condor.lnk", "C:\\Condor2\\Condor.exe", "C:\\Condor2");
             return !made && made.failure().kind == HostFailure::Kind::Unwritable;
         }},
        {"toNativePath", [](Host& h) { return h.toNativePath("C:\\Condor2").empty(); }},
        {"fromNativePath",
         [&](Host& h) { return h.fromNativePath(p.host().toNativePath("C:\\Condor2")).empty(); }},
        {"httpGet", [](Host& h) { return !h.httpGet("https://example.org/").answered; }},
        {"digestFiles",
         [&](Host& h) {
             const auto digests = h.digestFiles({exe}, Host::Digest::Md5);
             return digests.size() == 1 && !digests[0].read;
         }},
    };
    // every call a test may make fail has its row
    std::vector<std::string> injectable, covered;
#define VOLTISK_HOST_CALL(attributes, result, name, parameters, arguments, absent, failed, canFail, watched) \
    if (canFail) injectable.push_back(#name);
#define VOLTISK_HOST_WALK VOLTISK_HOST_CALL
#include "host/HostCalls.def"
#undef VOLTISK_HOST_WALK
#undef VOLTISK_HOST_CALL
    for (const Row& row : rows)
        covered.push_back(row.call);
    std::sort(injectable.begin(), injectable.end());
    std::sort(covered.begin(), covered.end());
    EXPECT_EQ(covered, injectable) << "a row for each call HostCalls.def lets fail";
    for (const Row& row : rows) {
        FailingHost host(p.host());
        EXPECT_FALSE(row.failedAsSaid(host)) << row.call << " fails with nothing injected";
        EXPECT_EQ(host.calls(), 1) << row.call << " is one call";
        host.failAt(1);
        EXPECT_TRUE(row.failedAsSaid(host)) << row.call << " did not fail as its row says";
        EXPECT_TRUE(host.failed()) << row.call;
        host.failAt(2);
        EXPECT_FALSE(row.failedAsSaid(host)) << row.call << ": only the call chosen fails";
    }
}
