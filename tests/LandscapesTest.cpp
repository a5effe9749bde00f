/*
 * Exercises the landscape catalogue and the reference list it is compared with, from download and
 * parsing to the rows and start-up messages. Most downloads use the real client against
 * LocalServer, whose own thread answers or misbehaves according to its Mode; one test injects a
 * function instead. A downloaded page is stored as scenery.html and parsed into the session's
 * AllScenesRef, which the next catalogue listing consults. A LocalServer has to outlive the
 * download that uses it, and its destructor waits for its thread.
 */
#include "app/startup/StartUp.h"
#include "host/ActionHost.h"
#include "host/common/StallWatch.h"
#include "host/wine/CurlHttp.h"
#include "landscapes/Catalogue.h"
#include "landscapes/Reference.h"
#include "landscapes/Verification.h"
#include "tests/support/SceneryPage.h"
#include "tests/support/ShownRows.h"
#include "tests/support/TestPrefix.h"

#include <gtest/gtest.h>

#include <optional>

#include <algorithm>
#include <arpa/inet.h>
#include <atomic>
#include <chrono>
#include <fstream>
#include <functional>
#include <map>
#include <mutex>
#include <netinet/in.h>
#include <sys/socket.h>
#include <thread>
#include <unistd.h>

using namespace voltisk;
using namespace voltisk::testing;

// ---- The "dir" listing

// ---- Catalogue

namespace {
// The two files make 23 bytes, 22 for the .ini and 1 for the .trn, which is the size the catalogue
// shows for "Alps". There is no Textures folder, so a test that expects "OK" in that column has to
// add one.
void smallLandscape(PrefixBuilder& b, const std::string& dir, const std::string& name) {
    b.file(dir + "\\" + name + "\\" + name + ".ini", "[General]\nVersion=1.0\n");
    b.file(dir + "\\" + name + "\\" + name + ".trn", "t");
    b.dir(dir + "\\" + name + "\\Airports");
}
} // namespace

TEST(Catalogue, RowsWithLinksReferenceAndHiddenFolders) {
    TestPrefix p;
    auto& b = p.build();
    b.setString(RegRoot::CurrentUser, "Control Panel\\International", "sDate", "/");
    b.mapDrive('d', b.root() / "drive_d");
    smallLandscape(b, "C:\\Condor2\\Landscapes", "AA3");
    // Adds the Textures folder that turns the sixth cell to "OK", and brings the size to 5023
    // bytes, shown as "005 KB".
    b.file("C:\\Condor2\\Landscapes\\AA3\\Textures\\t0000.dds", std::string(5000, 'x'));
    smallLandscape(b, "D:\\Scenery", "Alps");
    b.linkDir("C:\\Condor2\\Landscapes\\Alps", "D:\\Scenery\\Alps");
    b.dir("C:\\Condor2\\Landscapes\\NoIni");
    // Neither this hidden folder nor the stray file below becomes a row, and neither counts in the
    // progress maximum, which is 3 for AA3, Alps and NoIni.
    b.dir("C:\\Condor2\\Landscapes\\.git");
    b.file("C:\\Condor2\\Landscapes\\stray.txt", "x");
    auto& host = p.host();
    Session s;
    s.InstallDir = "C:\\Condor2";
    s.UiLanguage = "EN";
    // The lookup is exact in case and takes the first match: "aa3" is passed over, and of the two
    // "AA3" entries "2.1.3" wins over "second".
    s.AllScenesRef = {{"aa3", "9"}, {"AA3", "2.1.3"}, {"AA3", "second"}};
    RecordingInteraction ui;
    auto rows = shownRows(host, s, catalogueColumns(), listLandscapes(host, s, ui));
    // Keyed by the first cell, the name, so the checks do not rely on the order of the rows.
    std::map<std::string, Cells> byName;
    for (auto& r : rows)
        byName[r[0]] = r;
    ASSERT_EQ(rows.size(), 3u);
    EXPECT_EQ(ui.progressMaximum, 3);
    EXPECT_EQ(ui.progressPosition, 3);
    // The expected date is formatted by the host itself from the .ini file's time. Both landscapes
    // are created in this test, so one date serves for both rows.
    const std::string today =
        host.formatDatePattern(*host.modificationTime("C:\\Condor2\\Landscapes\\AA3\\AA3.ini"));
    EXPECT_EQ(byName["AA3"],
              (Cells{"AA3", "1.0", "2.1.3", "OK", "OK", "OK", today, "005 KB", "C:", "Directory"}));
    EXPECT_EQ(byName["Alps"],
              (Cells{"Alps", "1.0", "Réf. absente", "OK", "OK", "Missing", today, "23", "D:", "SYMLINKD"}));
    // Without an .ini the version cell carries a message and the date is "-", but the row is still
    // listed with its drive and kind.
    EXPECT_EQ(byName["NoIni"], (Cells{"NoIni", ".ini missing", "Réf. absente", "Missing", "Missing",
                                      "Missing", "-", "0", "C:", "Directory"}));
    // Listing also fills the session: one InfoScenery entry for each row, with the target of a
    // link.
    ASSERT_EQ(s.InfoSceneryCount(), 3u);
    const auto alps = std::find_if(s.InfoScenery.begin(), s.InfoScenery.end(),
                                   [](const InfoSceneryEntry& e) { return e.Name == "Alps"; });
    // The assertion guards the dereference of the iterator below.
    ASSERT_NE(alps, s.InfoScenery.end());
    EXPECT_EQ(alps->Target, "D:\\Scenery\\Alps");

    auto again = listLandscapes(host, s, ui);
    EXPECT_EQ(again.size(), 3u) << "a second press rebuilds, it does not add";
    // The language changes the words for missing parts, but "Réf. absente" is the same in both
    // languages.
    s.UiLanguage = "FR";
    const auto french = shownRows(host, s, catalogueColumns(), listLandscapes(host, s, ui));
    EXPECT_EQ(french.size(), 3u);
    for (const Cells& row : french) {
        EXPECT_EQ(row.size(), 10u);
        if (row[0] == "NoIni") {
            EXPECT_EQ(row, (Cells{"NoIni", ".ini absent", "Réf. absente", "Absent", "Absent", "Absent", "-",
                                  "0", "C:", "Directory"}));
        }
    }
}

// A landscape at another version than the reference list's, and why, from its catalogue row.
TEST(Catalogue, OutdatedLandscapes) {
    Session s;
    s.UiLanguage = "EN";
    // The blanks around "3.0" and the blank version of "Bare" belong to the test: a reference is
    // compared without its outer blanks, and one that is only blanks gives no reason.
    s.AllScenesRef = {{"AA3", "2.1.4"}, {"Alps", " 3.0 "}, {"Kras", "1.0"}, {"Bare", " "}};
    using Ini = CatalogueRow::Ini;
    // Builds a row by hand, without files. The ini state defaults to Read, so a case with an empty
    // version and no explicit state means an .ini that was read but gave no version, and that does
    // count as outdated.
    auto row = [](std::string name, std::string version, std::string reference, Ini ini = Ini::Read) {
        CatalogueRow r;
        r.name = std::move(name);
        r.version = std::move(version);
        r.reference = std::move(reference);
        r.ini = ini;
        return r;
    };
    // An empty optional means that the landscape is not reported as outdated; otherwise the whole
    // message has to match.
    struct Case {
        CatalogueRow row;
        std::optional<std::string> reason;
    };
    // The decision rests on the ini state and not on the text of the version. "Kras" with an empty
    // version is skipped when its .ini is Missing or Unreadable, but reported when it was Read.
    const Case cases[] = {
        {row("AA3", "2.1.3", "2.1.4"), "Aerhub repository version: 2.1.4, installed: 2.1.3"},
        {row("Alps", "3.0", " 3.0 "), std::nullopt},             // the same, blanks aside
        {row("Slovenia3", "1.4", "Réf. absente"), std::nullopt}, // the list does not name it
        {row("Kras", "", "1.0", Ini::Missing), std::nullopt},    // no version to compare
        {row("Kras", "", "1.0", Ini::Unreadable), std::nullopt},
        {row("Kras", "", "1.0"), "Aerhub repository version: 1.0, installed: "},
        // a version that reads like the cell of a missing ".ini" is a version
        {row("Kras", ".ini missing", "1.0"), "Aerhub repository version: 1.0, installed: .ini missing"},
        {row("aa3", "2.1.3", "Réf. absente"), std::nullopt}, // names compare exactly, as the column does
        {row("Bare", "1.0", " "), std::nullopt},             // the list names it without a version
    };
    for (const Case& c : cases)
        EXPECT_EQ(outdatedReason(s, c.row), c.reason) << c.row.name << " " << c.row.version;
    // The state decides in French as well, and only the wording of the reason changes.
    s.UiLanguage = "FR";
    EXPECT_EQ(outdatedReason(s, row("Kras", "", "1.0", Ini::Missing)), std::nullopt);
    EXPECT_EQ(outdatedReason(s, row("AA3", "2.1.3", "2.1.4")),
              std::optional<std::string>("Version du référentiel Aerhub : 2.1.4, installée : 2.1.3"));
}

// An install folder that does not exist gives an empty list, a progress maximum of 0 and no
// InfoScenery entries, without an exception.
TEST(Catalogue, MissingLandscapesFolder) {
    TestPrefix p;
    auto& host = p.host();
    Session s;
    s.InstallDir = "C:\\Nowhere";
    RecordingInteraction ui;
    EXPECT_TRUE(listLandscapes(host, s, ui).empty());
    EXPECT_EQ(ui.progressMaximum, 0);
    EXPECT_EQ(s.InfoSceneryCount(), 0u);
}

// ---- Reference list

// A one-shot HTTP server on 127.0.0.1 that records the raw requests it receives.
class LocalServer {
  public:
    // CloseSilently has no branch of its own below: the request is read and recorded, then the
    // connection is closed without a byte sent. The response passed to the constructor is used by
    // Answer alone.
    enum class Mode { Answer, CloseSilently, CutBody, Endless, Drip, Mute };
    LocalServer(Mode mode, std::string response, int connections)
        : m_mode(mode), m_response(std::move(response)) {
        // Binding, reading back the port and listening all happen in the constructor, before the
        // thread starts. A client can therefore connect as soon as the object exists, even if the
        // thread has not reached accept yet: the connection waits in the listen queue.
        m_fd = ::socket(AF_INET, SOCK_STREAM, 0);
        int yes = 1;
        ::setsockopt(m_fd, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
        // The port stays 0, which lets the system pick a free one, so tests running side by side
        // do not collide. It is read back through getsockname below.
        sockaddr_in addr{};
        addr.sin_family = AF_INET;
        addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        ::bind(m_fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr);
        socklen_t len = sizeof addr;
        ::getsockname(m_fd, reinterpret_cast<sockaddr*>(&addr), &len);
        port = ntohs(addr.sin_port);
        ::listen(m_fd, 4);
        // Serves the given number of connections one after the other, then ends. The thread uses
        // members through this, so the object must stay in place until the destructor has joined
        // it.
        m_thread = std::thread([this, connections] {
            for (int i = 0; i < connections; ++i) {
                int client = ::accept(m_fd, nullptr, nullptr);
                // Reached when the destructor shuts the listening socket down while fewer clients
                // have come than were announced.
                if (client < 0) return;
                std::string request;
                char buf[4096];
                // The blank line that ends the headers can be split between two reads, so the
                // search runs over everything received so far and not over the last piece.
                while (request.find("\r\n\r\n") == std::string::npos) {
                    ssize_t n = ::recv(client, buf, sizeof buf, 0);
                    // The client left or the read failed; what has arrived is still recorded
                    // below.
                    if (n <= 0) break;
                    request.append(buf, static_cast<size_t>(n));
                }
                {
                    // Recorded before anything is sent, so a client that has its answer can count
                    // on requests() containing its request. The lock is held for the push alone,
                    // never during a send or a sleep.
                    std::lock_guard lock(m_mutex);
                    m_requests.push_back(request);
                }
                // MSG_NOSIGNAL, here and in the sends below, turns a write to a client that has
                // left into an error return. Without it, SIGPIPE would end the whole test program.
                if (m_mode == Mode::Answer)
                    ::send(client, m_response.data(), m_response.size(), MSG_NOSIGNAL);
                if (m_mode == Mode::Mute) // says nothing until the client leaves
                    while (::recv(client, buf, sizeof buf, 0) > 0) {
                    }
                // Announces 1000 bytes and sends 5, so the client can tell from the length that
                // the body is incomplete.
                if (m_mode == Mode::CutBody) {
                    std::string cut = "HTTP/1.0 200 OK\r\nContent-Length: 1000\r\n\r\nshort";
                    ::send(client, cut.data(), cut.size(), MSG_NOSIGNAL);
                }
                if (m_mode == Mode::Endless || m_mode == Mode::Drip) {
                    // a body without end, fast or a few bytes at a time, until the client leaves
                    // a dripping answer never ends whole (it promises more than it sends), and
                    // stops after a minute: the test's outer limit
                    const std::string head = m_mode == Mode::Drip
                                                 ? "HTTP/1.0 200 OK\r\nContent-Length: 1000000\r\n\r\n"
                                                 : "HTTP/1.0 200 OK\r\nContent-Type: text/html\r\n\r\n";
                    ::send(client, head.data(), head.size(), MSG_NOSIGNAL);
                    // Endless sends 64 KiB at a time, Drip 2 bytes. Drip's 600 rounds with a pause
                    // of 100 ms last about 60 s and give at most 1200 bytes, the number that the
                    // slow-server test compares with.
                    const std::string chunk(m_mode == Mode::Endless ? 65536 : 2, '^');
                    for (int sent = 0; sent < (m_mode == Mode::Drip ? 600 : 100000); ++sent) {
                        // The usual way out: once the client has given up, a send fails and the
                        // thread goes on to close the connection.
                        if (::send(client, chunk.data(), chunk.size(), MSG_NOSIGNAL) < 0) break;
                        if (m_mode == Mode::Drip) std::this_thread::sleep_for(std::chrono::milliseconds(100));
                    }
                }
                ::close(client);
            }
        });
    }
    // The shutdown comes before the join because the thread may be blocked in accept, and the join
    // would then wait forever. A client still being served has to leave first: in Mute mode the
    // thread reads until then.
    ~LocalServer() {
        ::shutdown(m_fd, SHUT_RDWR);
        ::close(m_fd);
        m_thread.join();
    }
    // The path has to agree with the request line that DownloadAgainstALocalServer compares byte
    // for byte.
    std::string url() const {
        return "http://127.0.0.1:" + std::to_string(port) + "/SceneryList/sceneryList.php";
    }
    // Set once in the constructor, before the thread starts, and only read afterwards, so it needs
    // no lock.
    int port = 0;
    // What the server has received so far (it records on its own thread).
    std::vector<std::string> requests() const {
        // The returned copy is made while the lock is held, so the caller can inspect it while the
        // thread goes on recording.
        std::lock_guard lock(m_mutex);
        return m_requests;
    }

  private:
    // Guards m_requests, which the server thread writes and the test thread reads. It is mutable
    // so that the const requests() can lock it.
    mutable std::mutex m_mutex;
    std::vector<std::string> m_requests;
    Mode m_mode;
    std::string m_response;
    int m_fd = -1;
    std::thread m_thread;
};

TEST(Reference, ASlowServerIsGivenUpOnAfterTheWholeExchangeBound) {
    // two bytes every tenth of a second: every single wait is short, the whole is bounded
    LocalServer server(LocalServer::Mode::Drip, "", 1);
    HttpLimits limits;
    // In one second the server sends about ten chunks, some 20 bytes, out of the 1200 it would
    // send in a minute. A body near 1200 would mean that the client had waited for the server to
    // stop.
    limits.wholeExchangeSeconds = 1;
    HttpAnswer answer = curlHttpGet(server.url(), limits);
    EXPECT_FALSE(answer.complete);
    EXPECT_LT(answer.body.size(), 1200u) << "given up on before the server stopped dripping";
}

// A wait for the next byte runs out when nothing has come for its whole length, never because
// bytes come slowly: a byte every 5 s is an answer, which only the whole exchange's bound ends.
TEST(Reference, AWaitRunsOutOnSilenceNotOnSlowness) {
    using std::chrono::seconds;
    // Time is handed to the watch as a value, so ten minutes of looks take no real waiting.
    const StallWatch::Clock::time_point start{};
    // One look at the transfer: the second it happens, the total of bytes moved so far, and
    // whether the wait should have run out by then.
    struct Look {
        int second;
        uint64_t moved;
        bool ranOut;
    };
    struct Case {
        const char* what;
        std::vector<Look> looks;
    };
    std::vector<Look> trickle;
    // s / 5 is a running total: 0 for seconds 0 to 4, 1 from second 5, up to 120 at second 600.
    // The total never stands still for more than 5 s, so no look runs out.
    for (int s = 0; s <= 600; ++s)
        trickle.push_back({s, static_cast<uint64_t>(s / 5), false});
    // The limit is inclusive: 89 s of silence pass and 90 s do not. In the third case the last
    // bytes come at second 100, so 189 is still in time and 190 is not. The look at 191 shows that
    // new bytes do not revive a wait that has run out.
    const std::vector<Case> cases = {
        {"nothing at all", {{0, 0, false}, {89, 0, false}, {90, 0, true}}},
        {"a byte every 5 s for ten minutes", trickle},
        {"bytes, then silence",
         {{10, 500, false}, {100, 9000, false}, {189, 9000, false}, {190, 9000, true}, {191, 9100, true}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // One watch takes all the looks of a case, since it has to remember when the total last
        // changed; the looks must be in order of time.
        StallWatch watch(seconds(90), start);
        for (const Look& look : c.looks)
            EXPECT_EQ(watch.ranOut(look.moved, start + seconds(look.second)), look.ranOut) << look.second;
    }
}

// A download has two bounds: each network wait, and the whole download, attempts and pauses
// included, which a server that drips its page never lets a single wait reach. The message says
// which ran out; the pilot's stop ends the download at once, before either.
TEST(Reference, TheWholeDownloadIsBoundedAndTheMessageSaysWhichBoundRanOut) {
    // attempts is the number of connections the server will accept. bounds holds the seconds for
    // one wait first, then those for the whole download, so {10, 1} can only fail on the whole and
    // {1, 60} on a wait.
    struct Case {
        const char* what;
        LocalServer::Mode mode;
        int attempts;
        DownloadBounds bounds;
        std::string message;
    } cases[] = {
        // (each wait far longer than the whole: only the whole bound can end it)
        {"a server that drips",
         LocalServer::Mode::Drip,
         1,
         {10, 1},
         "transfer scenery.html failed: not complete within 1 s"},
        {"a server that says nothing",
         LocalServer::Mode::Mute,
         3,
         {1, 60},
         "transfer scenery.html failed: no answer for 1 s"},
        {"a server that closes at once",
         LocalServer::Mode::CloseSilently,
         3,
         {1, 60},
         "transfer scenery.html failed"},
    };
    for (const Case& c : cases) {
        TestPrefix p;
        // With no function set for http, the request goes over a real socket to LocalServer.
        p.options().http = nullptr; // the real client
        p.options().httpWaitSeconds = c.bounds.waitSeconds;
        auto& host = p.host();
        LocalServer server(c.mode, "", c.attempts);
        Session s;
        s.UiLanguage = "EN";
        s.ProgramDir = "C:\\Tools\\Voltisk\\";
        RecordingInteraction ui;
        // A failed download returns false and leaves exactly one message. The connection closed at
        // once names no bound in it, since neither ran out.
        EXPECT_FALSE(downloadReference(host, s, ui, server.url(), nullptr, c.bounds)) << c.what;
        EXPECT_EQ(ui.messages, std::vector<std::string>{c.message}) << c.what;
    }
    // stopped by the pilot while the page drips: the stop, not a bound, ends it
    TestPrefix p;
    p.options().http = nullptr;
    auto& host = p.host();
    LocalServer server(LocalServer::Mode::Drip, "", 1);
    Cancellation stop;
    // The download goes through the ActionHost, which ties it to the Cancellation that the other
    // thread triggers.
    ActionHost action(host, stop);
    Session s;
    s.ProgramDir = "C:\\Tools\\Voltisk\\";
    RecordingInteraction ui;
    // Cancels only after the server has recorded the request, so the stop falls in the middle of
    // the transfer and not before the connection. Polling from this thread is possible because
    // requests() takes the lock.
    std::thread pilot([&] {
        while (server.requests().empty())
            std::this_thread::yield();
        stop.cancel();
    });
    // Both bounds are 60 s, so the exception can be put down to the stop. It reaches the caller as
    // Cancelled, and the check below shows that no message is added.
    EXPECT_THROW(downloadReference(action, s, ui, server.url(), nullptr, {60, 60}), Cancelled);
    // Joined before the locals that the thread refers to, the server and the stop, go out of
    // scope.
    pilot.join();
    EXPECT_TRUE(ui.messages.empty());
}

TEST(Reference, DownloadAgainstALocalServer) {
    const std::string body = page({{"AA3", "[2.1.3]"}}, "</body>\n");
    // Three results are told apart: a page that was stored, a transfer that failed, and a transfer
    // that succeeded but brought no landscape. Only the first makes downloadReference return true.
    enum class Outcome { Written, TransferFailed, NoRow };
    // expectedAttempts serves twice: as the number of connections the server accepts and as the
    // number of requests it must have recorded at the end.
    struct Case {
        const char* what;
        LocalServer::Mode mode;
        std::string response;
        int expectedAttempts;
        Outcome outcome;
    };
    // Only a connection closed without any answer is tried again, three times in all. Once a
    // response has begun there is a single attempt, even if its body is cut short or too long. The
    // 301 is not followed: it counts as a failed transfer like the 404.
    const Case cases[] = {
        {"200", LocalServer::Mode::Answer, "HTTP/1.0 200 OK\r\nContent-Type: text/html\r\n\r\n" + body, 1,
         Outcome::Written},
        // an answer without a landscape row leaves the page there is in place
        {"204", LocalServer::Mode::Answer, "HTTP/1.0 204 No Content\r\n\r\n", 1, Outcome::NoRow},
        {"200, an error page", LocalServer::Mode::Answer,
         "HTTP/1.0 200 OK\r\n\r\n<html><body>Database unavailable</body></html>", 1, Outcome::NoRow},
        {"301", LocalServer::Mode::Answer, "HTTP/1.0 301 Moved\r\nLocation: http://127.0.0.1:1/\r\n\r\n", 1,
         Outcome::TransferFailed},
        {"404", LocalServer::Mode::Answer, "HTTP/1.0 404 Not Found\r\n\r\nnope", 1, Outcome::TransferFailed},
        {"no answer", LocalServer::Mode::CloseSilently, "", 3, Outcome::TransferFailed},
        {"cut body", LocalServer::Mode::CutBody, "", 1, Outcome::TransferFailed},
        {"endless body", LocalServer::Mode::Endless, "", 1, Outcome::TransferFailed}, // stops at 8 MiB
    };
    for (const Case& c : cases) {
        TestPrefix p;
        // A page from before, so the failing cases can show that its content is left untouched.
        p.build().file("C:\\Tools\\Voltisk\\scenery.html", "previous");
        p.options().http = nullptr; // the real client
        auto& host = p.host();
        LocalServer server(c.mode, c.response, c.expectedAttempts);
        Session s;
        s.ProgramDir = "C:\\Tools\\Voltisk\\";
        RecordingInteraction ui;
        std::string status;
        bool ok = downloadReference(host, s, ui, server.url(), &status);
        EXPECT_EQ(ok, c.outcome == Outcome::Written) << c.what;
        const std::vector<std::string> requests = server.requests();
        // An assertion and not an expectation, because requests[0] is read next.
        ASSERT_EQ(static_cast<int>(requests.size()), c.expectedAttempts) << c.what;
        // The whole request is compared, so the order of the headers and the HTTP/1.0 version are
        // fixed here as well.
        EXPECT_EQ(requests[0], "GET /SceneryList/sceneryList.php HTTP/1.0\r\nHost: 127.0.0.1:" +
                                   std::to_string(server.port) +
                                   "\r\nKeep-Alive: 300\r\nConnection: keep-alive\r\nUser-Agent: "
                                   "Mozilla/4.0 (compatible; Synapse)\r\n\r\n")
            << c.what;
        const std::string file = host.readFile("C:\\Tools\\Voltisk\\scenery.html").value();
        switch (c.outcome) {
        case Outcome::Written:
            EXPECT_TRUE(ui.messages.empty());
            EXPECT_EQ(file, body);
            // rfind with position 0 tests for a prefix; what follows it depends on the date of the
            // file.
            EXPECT_EQ(status.rfind("Aerhub landscapes repository loaded: ", 0), 0u) << status;
            break;
        case Outcome::NoRow:
            EXPECT_TRUE(ui.messages.empty()) << c.what << ": said in the status line, not in a box";
            EXPECT_EQ(file, "previous") << c.what;
            EXPECT_EQ(status,
                      "Aerhub landscapes repository: no landscape could be read in the downloaded page, the "
                      "previous one is kept")
                << c.what;
            break;
        case Outcome::TransferFailed:
            // A failed transfer is told in a message, whereas a page without a landscape is told
            // in the status text alone.
            EXPECT_EQ(ui.messages, std::vector<std::string>{"transfer scenery.html failed"}) << c.what;
            EXPECT_EQ(file, "previous") << c.what;
            break;
        }
        // Three attempts have two pauses between them, 500 and then 1000, and none after the last.
        // A single attempt has no pause.
        const std::vector<int> expectedPauses =
            c.expectedAttempts == 3 ? std::vector<int>{500, 1000} : std::vector<int>{};
        EXPECT_EQ(p.pauses, expectedPauses) << c.what;
    }
}

TEST(Reference, NewParseEmptiesTheTable) {
    TestPrefix p;
    p.build().file("C:\\Tools\\Voltisk\\scenery.html", page({{"B", "[2]"}}, "</body>\n"));
    auto& host = p.host();
    Session s;
    s.ProgramDir = "C:\\Tools\\Voltisk\\";
    // Neither entry is in the page, so a parse that added to the table would leave three entries
    // instead of one.
    s.AllScenesRef = {{"A", "1"}, {"Old", "9"}};
    fillscenes(host, s, s.ProgramDir);
    ASSERT_EQ(s.AllScenesRef.size(), 1u);
    EXPECT_EQ(s.AllScenesRef[0].Name, "B");
    // The status line is asked for separately here, without a download, and finds the page beside
    // the program.
    EXPECT_EQ(referenceStatusLine(host, s).rfind("Aerhub landscapes repository loaded: ", 0), 0u);
}

// An installed program cannot write beside itself (/usr/bin): the page goes to the user's data
// folder, and that is where the start-up and the status line read it from. A write that fails
// everywhere says so, not that the transfer failed.
TEST(Reference, ThePageGoesWhereItCanBeWrittenAndIsReadFromThere) {
    // beside and inData say where scenery.html must be found afterwards. Both are false when the
    // write fails everywhere, and only then is message not empty.
    struct Case {
        const char* what;
        const char* programDir;
        const char* installedAt; // the folder the Windows installer noted; "" for none
        bool dataUsable;
        bool beside, inData; // where the page is then
        const char* message; // "" when none
    };
    // The fourth case notes the program's own folder in lower case and without the final
    // backslash, and it still counts as the same one. The page then goes to the data folder
    // although the program folder is writable. The fifth notes another folder, so the page stays
    // beside the program.
    const Case cases[] = {
        {"program folder writable", "C:\\Tools\\Voltisk\\", "", true, true, false, ""},
        {"program folder not writable", "C:\\NoSuchFolder\\", "", true, false, true, ""},
        {"nowhere writable", "C:\\NoSuchFolder\\", "", false, false, false,
         "scenery.html could not be written ("},
        {"installed by the Windows installer", "C:\\Tools\\Voltisk\\", "c:\\tools\\voltisk", true, false,
         true, ""},
        {"the installer's copy is another one", "C:\\Tools\\Voltisk\\", "C:\\Programs\\Voltisk\\", true, true,
         false, ""},
    };
    for (const Case& c : cases) {
        TestPrefix p;
        // Creating this file also creates C:\Tools\Voltisk, which is what makes that folder
        // writable. C:\NoSuchFolder is never created, so writing there fails.
        p.build().file("C:\\Tools\\Voltisk\\voltisk.exe", "x");
        if (*c.installedAt)
            p.build().setString(RegRoot::CurrentUser, "Software\\Voltisk\\Installer", "InstallDir",
                                c.installedAt);
        // The data folder is placed below a regular file, where no directory can be created
        // whatever the rights of the user running the test. The parent is created first because
        // ofstream does not make folders.
        if (!c.dataUsable) {
            std::filesystem::create_directories(p.build().root().parent_path());
            std::ofstream(p.build().root().parent_path() / "notafolder") << "x";
            p.options().dataHome = (p.build().root().parent_path() / "notafolder" / "data").string();
        }
        // The answer comes from this function, so the address passed to downloadReference below is
        // never contacted.
        p.options().http = [](std::string_view) {
            return HttpAnswer{true, 200, true, page({{"AA3", "[3.1]"}}, "</body>\n")};
        };
        auto& host = p.host();
        Session s;
        s.UiLanguage = "EN";
        s.ProgramDir = c.programDir;
        // Worked out before the download, as the choice between the program folder and the data
        // folder depends on it.
        s.ProgramInstalled = installedByPackage(host, s.ProgramDir);
        EXPECT_EQ(s.ProgramInstalled, std::string(c.what) == "installed by the Windows installer");
        RecordingInteraction ui;
        std::string status;
        const bool ok = downloadReference(host, s, ui, "http://127.0.0.1:9/", &status);
        EXPECT_EQ(ok, std::string(c.message).empty()) << c.what;
        const std::string data = host.userDataDirectory(false);
        EXPECT_EQ(host.fileExists(std::string(c.programDir) + "scenery.html"), c.beside) << c.what;
        // The folder may be empty when the data location is unusable; without that test the path
        // would become "\scenery.html".
        EXPECT_EQ(!data.empty() && host.fileExists(data + "\\scenery.html"), c.inData) << c.what;
        if (std::string(c.message).empty()) {
            EXPECT_TRUE(ui.messages.empty()) << c.what;
            // the date of the page written, wherever it went
            const std::string prefix = "Aerhub landscapes repository loaded: ";
            EXPECT_EQ(status.rfind(prefix, 0), 0u) << c.what << ": " << status;
            // More than 8 characters have to follow the prefix, so a line that lacks the date
            // fails.
            EXPECT_GT(status.size(), prefix.size() + 8) << c.what << ": " << status;
            // the next start reads the page from where it was written
            Session next;
            // Only the program folder is given and ProgramInstalled is left alone: the page has to
            // be found from the folder itself, wherever it was written.
            next.ProgramDir = c.programDir;
            EXPECT_TRUE(loadReference(host, next)) << c.what;
            ASSERT_EQ(next.AllScenesRef.size(), 1u) << c.what;
            EXPECT_EQ(next.AllScenesRef[0].Version, "3.1") << c.what;
        } else {
            ASSERT_EQ(ui.messages.size(), 1u) << c.what;
            // Only the start is compared, because the text after the opening bracket is not fixed
            // by the test.
            EXPECT_EQ(ui.messages[0].rfind(c.message, 0), 0u) << ui.messages[0];
            EXPECT_TRUE(s.AllScenesRef.empty()) << c.what;
        }
    }
}

// Of a page beside the program and one in the user's data folder, the newer is read.
TEST(Reference, TheNewerOfTwoPagesIsRead) {
    TestPrefix p;
    p.build().file("C:\\Tools\\Voltisk\\scenery.html", page({{"Old", "[1]"}}, "</body>\n"));
    auto& host = p.host();
    const std::string data = host.userDataDirectory(true);
    ASSERT_FALSE(data.empty());
    ASSERT_TRUE(host.replaceFile(data + "\\scenery.html", page({{"New", "[2]"}}, "</body>\n")));
    const auto beside = p.build().native("C:\\Tools\\Voltisk\\scenery.html");
    // Puts the page beside the program two days back. Both were written moments apart, and a
    // coarse file clock could otherwise give them the same time.
    std::filesystem::last_write_time(beside,
                                     std::filesystem::last_write_time(beside) - std::chrono::hours(48));
    Session s;
    s.ProgramDir = "C:\\Tools\\Voltisk\\";
    // The choice of file and the loading are checked separately: first the path, then the name of
    // the landscape, which only the page in the data folder contains.
    EXPECT_EQ(referenceFile(host, s), data + "\\scenery.html");
    ASSERT_TRUE(loadReference(host, s));
    ASSERT_EQ(s.AllScenesRef.size(), 1u);
    EXPECT_EQ(s.AllScenesRef[0].Name, "New");
}

// A page too large to be the community's list (copied by hand, say), or one that cannot be read:
// the start-up says so in both languages instead of showing every landscape without a reference.
TEST(Reference, APageThatCannotBeReadIsSaid) {
    // put prepares the unreadable page in a fresh prefix; en and fr are the complete lines
    // expected in the report.
    struct Case {
        const char* what;
        std::function<void(PrefixBuilder&)> put;
        std::string en, fr;
    };
    const std::string file = "C:\\Tools\\Voltisk\\scenery.html";
    const std::vector<Case> cases = {
        {"over the download's bound",
         [&](PrefixBuilder& b) {
             // 9 << 20 is 9437184 blanks, above the limit of 8 MiB, or 8388608 bytes. The page
             // also holds a proper AA3 row, so an empty table is due to the size and not to a page
             // without landscapes.
             b.file(file, page({{"AA3", "[1.0]"}}, std::string(9 << 20, ' ') + "</body>\n"));
         },
         "File " + file + " larger than 8 MiB: not read, Aerhub repository not loaded",
         "Fichier " + file + " de plus de 8 Mio : non lu, référentiel Aerhub non chargé"},
        {"a folder of that name", [&](PrefixBuilder& b) { b.dir(file); },
         "File " + file + " unreadable: Aerhub repository not loaded",
         "Fichier " + file + " illisible : référentiel Aerhub non chargé"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TestPrefix p;
        p.build().standardWindows("0409");
        p.build().setString(RegRoot::CurrentUser, "Software\\Condor2", "InstallDir", "C:\\Condor2");
        c.put(p.build());
        // Each language starts with its own session and report on the same prefix, so nothing
        // carries over from the English run.
        for (const auto& [language, line] : {std::pair{"EN", c.en}, std::pair{"FR", c.fr}}) {
            Session s;
            LinesReport report;
            const StartUpOutcome out = startUp(p.host(), s, report, {}, language);
            EXPECT_FALSE(out.referenceLoaded);
            EXPECT_TRUE(s.AllScenesRef.empty());
            // Stops here if nothing was reported, since back() on an empty vector is undefined.
            // The message has to be the last line of the report.
            ASSERT_FALSE(report.lines.empty());
            EXPECT_EQ(report.lines.back(), line);
        }
    }
}

TEST(DirStandIn, WritesWhatDirWritesAndThePairingFollowsNames) {
    TestPrefix p;
    auto& b = p.build();
    b.mapDrive('d', b.root() / "drive_d");
    b.dir("C:\\C2\\Landscapes\\Plain [old]");
    b.dir("C:\\C2\\Landscapes\\.hidden");
    b.dir("D:\\Far\\Linked");
    b.linkDir("C:\\C2\\Landscapes\\Linked", "D:\\Far\\Linked");
    // a link to a folder on no drive but Z:
    std::filesystem::create_directories(b.root() / "outside");
    // Made directly in the file system, as the target lies outside the mapped drives and has no
    // path on C: or D:.
    std::filesystem::create_directory_symlink(b.root() / "outside", b.native("C:\\C2\\Landscapes\\Outside"));
    b.file("C:\\C2\\Landscapes\\note.txt", "1234");
    auto& host = p.host();
    // Checks the listing line by line, with its column widths and the carriage returns at the
    // ends, because the catalogue's drive and kind are checked further down on the same folders.
    const std::string out = host.runAndCapture("cmd.exe", {"/c", "dir   \"C:\\C2\\Landscapes\""});
    EXPECT_NE(out.find(" Directory of C:\\C2\\Landscapes\r\n"), std::string::npos) << out;
    EXPECT_NE(out.find("    <SYMLINKD>     Linked [D:\\Far\\Linked]\r\n"), std::string::npos) << out;
    // The target is expected with its links resolved and written from the root of Z:, so
    // /tmp/p/outside becomes Z:\tmp\p\outside.
    std::string outside = "Z:" + std::filesystem::canonical(b.root() / "outside").string();
    std::replace(outside.begin(), outside.end(), '/', '\\');
    EXPECT_NE(out.find("    <SYMLINKD>     Outside [" + outside + "]\r\n"), std::string::npos) << out;
    EXPECT_NE(out.find("    <DIR>          Plain [old]\r\n"), std::string::npos) << out;
    EXPECT_EQ(out.find(".hidden"), std::string::npos) << "dir leaves hidden entries out";
    EXPECT_NE(out.find("               4 note.txt\r\n"), std::string::npos) << out;
    // Other commands and other programs give an empty text, even when the argument looks like a
    // dir command, as in the next line.
    EXPECT_TRUE(host.runAndCapture("cmd.exe", {"/c", "del *"}).empty()) << "nothing but dir is answered";
    EXPECT_TRUE(host.runAndCapture("powershell.exe", {"/c", "dir   \"C:\\\""}).empty());

    // "Plain [old]" is recorded as "Plain" by the listing rules: its row still gets its
    // drive and kind, and every other row gets its own entry by name.
    Session s;
    s.InstallDir = "C:\\C2";
    RecordingInteraction ui;
    std::map<std::string, std::vector<std::string>> driveAndKind;
    for (const CatalogueRow& row : listLandscapes(host, s, ui))
        driveAndKind[row.name] = {row.drive, row.type};
    EXPECT_EQ(driveAndKind["Linked"], (std::vector<std::string>{"D:", "SYMLINKD"}));
    // Looking up a missing name with [] would insert an empty vector, and reading its second
    // element below would be out of range.
    ASSERT_TRUE(driveAndKind.count("Outside"));
    EXPECT_EQ(driveAndKind["Outside"][1], "SYMLINKD");
    EXPECT_EQ(driveAndKind["Plain [old]"], (std::vector<std::string>{"C:", "Directory"}));
}

TEST(Reference, ADownloadShowsInTheNextCatalogue) {
    TestPrefix p;
    p.build().file("C:\\C2\\Landscapes\\AA3\\AA3.ini", "[General]\nVersion=2.0\n");
    p.options().http = nullptr;
    auto& host = p.host();
    // One connection is enough, since the download gets its answer at the first attempt.
    LocalServer server(LocalServer::Mode::Answer,
                       "HTTP/1.0 200 OK\r\n\r\n" + page({{"AA3", "[2.1.3]"}}, "</body>\n"), 1);
    Session s;
    s.InstallDir = "C:\\C2";
    s.ProgramDir = "C:\\Tools\\Voltisk\\";
    // The folder has to exist before the download, so that the page can be written beside the
    // program.
    p.build().dir("C:\\Tools\\Voltisk");
    RecordingInteraction ui;
    // The table is still empty at this point. After the download the same call shows "2.1.3" with
    // no loadReference in between: downloadReference fills the session's table itself, and the
    // brackets around the version in the page are dropped.
    EXPECT_EQ(listLandscapes(host, s, ui)[0].reference, "Réf. absente");
    ASSERT_TRUE(downloadReference(host, s, ui, server.url()));
    EXPECT_EQ(listLandscapes(host, s, ui)[0].reference, "2.1.3");
}
