// The Win32 host, run under Wine (or on Windows) in a throw-away folder and registry key.
#include "host/win32/Win32Host.h"
#include "cli/ConsoleOutput.h"
#include "host/text/Text.h"
#include "inventory/measure/Measurement.h"
#include "inventory/measure/TaskPool.h"
#include "landscapes/Catalogue.h"
#include "tests/support/DigestCases.h"
#include "tests/support/LookCount.h"

#include <gtest/gtest.h>

#include <winsock2.h>

#include <windows.h>

#include <algorithm>
#include <map>
#include <memory>
#include <thread>

using namespace voltisk;
namespace testing_support = voltisk::testing;

namespace {

// Runs the Win32 host against the real system: registry, files, child processes, sockets and
// handles. A test first makes its state with raw Win32 calls, then checks what the host reports of
// it, so an error in the host cannot hide behind the host's own writing. File tests share a
// fixture that gives each of them a folder of its own and removes it afterwards. HTTP tests talk
// to LocalServer, which answers one client from its own thread. Paths are held as UTF-8 and pass
// through wide() before a W call.
std::wstring wide(const std::string& s) {
    // Unit by unit is enough, as wchar_t is 16 bits on Windows: a surrogate pair stays two units.
    std::u16string u = utf8ToUtf16(s);
    return std::wstring(u.begin(), u.end());
}

// GoogleTest makes a new fixture object for each test, so host and dir carry nothing over from one
// test to the next.
class Win32HostTest : public ::testing::Test {
  protected:
    void SetUp() override {
        wchar_t base[MAX_PATH + 1];
        GetTempPathW(MAX_PATH + 1, base);
        std::u16string b(reinterpret_cast<char16_t*>(base));
        // The temp path already ends in a backslash, so the name follows directly. The process id
        // keeps two runs apart and the test name keeps the tests of one run apart, as in
        // voltisk-test-4120-DigestsOfFiles.
        dir = utf16ToUtf8(b) + "voltisk-test-" + std::to_string(GetCurrentProcessId()) + "-" +
              ::testing::UnitTest::GetInstance()->current_test_info()->name();
        // Fails if the folder is already there, so no test starts among leftovers; a fatal failure
        // here makes GoogleTest skip the test body.
        ASSERT_TRUE(CreateDirectoryW(wide(dir).c_str(), nullptr));
    }
    void TearDown() override {
        std::string cmd = "cmd.exe /c rd /s /q \"" + dir + "\"";
        // CreateProcessW may write into its command line, hence a string of our own rather than a
        // constant.
        std::wstring w = wide(cmd);
        STARTUPINFOW si{};
        si.cb = sizeof si;
        PROCESS_INFORMATION pi{};
        if (CreateProcessW(nullptr, w.data(), nullptr, nullptr, FALSE, CREATE_NO_WINDOW, nullptr, nullptr,
                           &si, &pi)) {
            // Without the wait the next test could start while the tree is still being deleted.
            // After 30 seconds the run goes on regardless.
            WaitForSingleObject(pi.hProcess, 30000);
            CloseHandle(pi.hProcess);
            CloseHandle(pi.hThread);
        }
        // Removes the key with its subkeys. For tests that made no key the call merely returns an
        // error, which is ignored.
        RegDeleteTreeW(HKEY_CURRENT_USER, L"Software\\VoltiskTest");
    }
    // Creates dir\name, or overwrites it, with exactly these bytes. A failed ASSERT leaves only
    // this helper, not the calling test. The handle is opened without sharing, so it has to be
    // closed before the host can open the file.
    void file(const std::string& name, const std::string& content) {
        HANDLE h = CreateFileW(wide(dir + "\\" + name).c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0,
                               nullptr);
        ASSERT_NE(h, INVALID_HANDLE_VALUE);
        DWORD wrote = 0;
        WriteFile(h, content.data(), static_cast<DWORD>(content.size()), &wrote, nullptr);
        CloseHandle(h);
    }
    Win32Host host;
    std::string dir;
};

} // namespace

// The host's path starts with a backslash and the value name differs in case, and both must still
// be found. A missing value reads as empty text, a value of another type is a failure, and a
// missing key is absent rather than failed.
TEST_F(Win32HostTest, RegistryStringsAndTypeError) {
    HKEY key;
    ASSERT_EQ(RegCreateKeyExW(HKEY_CURRENT_USER, L"Software\\VoltiskTest", 0, nullptr, 0, KEY_WRITE, nullptr,
                              &key, nullptr),
              ERROR_SUCCESS);
    const std::wstring text = L"C:\\Condor2 \u00e9t\u00e9";
    // The size of a REG_SZ value is in bytes and counts the closing null: 14 characters here, so
    // (14 + 1) * 2 = 30.
    RegSetValueExW(key, L"InstallDir", 0, REG_SZ, reinterpret_cast<const BYTE*>(text.c_str()),
                   static_cast<DWORD>((text.size() + 1) * sizeof(wchar_t)));
    DWORD number = 7;
    RegSetValueExW(key, L"Count", 0, REG_DWORD, reinterpret_cast<const BYTE*>(&number), sizeof number);
    RegCloseKey(key);
    auto k = host.openKey(RegRoot::CurrentUser, "\\Software\\VoltiskTest");
    ASSERT_TRUE(k);
    EXPECT_EQ((*k)->readString("installdir"), "C:\\Condor2 été");
    EXPECT_EQ((*k)->readString("Missing"), "");
    EXPECT_EQ((*k)->readString("Count").failure().kind, HostFailure::Kind::WrongType);
    EXPECT_TRUE(host.openKey(RegRoot::CurrentUser, "\\Software\\VoltiskTest\\Nothing").absent());
}

TEST_F(Win32HostTest, FilesAttributesAndEnumeration) {
    file("a.txt", "12345");
    file("Hidden.txt", "1");
    SetFileAttributesW(wide(dir + "\\Hidden.txt").c_str(), FILE_ATTRIBUTE_HIDDEN);
    CreateDirectoryW(wide(dir + "\\sub").c_str(), nullptr);
    EXPECT_TRUE(host.fileExists(dir + "\\A.TXT"));
    EXPECT_TRUE(host.fileExists(dir + "\\\\a.txt")) << "a doubled separator is accepted";
    EXPECT_FALSE(host.fileExists(dir + "\\sub"));
    EXPECT_TRUE(host.directoryExists(dir + "\\sub"));
    // -1 means there is no such file, so a size has to be tested for it before it is added to
    // anything.
    EXPECT_EQ(host.fileSize(dir + "\\a.txt"), 5);
    EXPECT_EQ(host.fileSize(dir + "\\none"), -1);
    std::map<std::string, uint32_t> all, visible;
    // "*.*" must also match names without a dot: "sub" is expected among the results.
    host.enumerate(dir + "\\*.*", attr::AllSpecialKinds,
                   [&](const DirEntry& e) { all[e.name] = e.attributes; });
    // The mask adds special kinds to the ordinary files, it does not restrict the listing to them:
    // with Directory alone a.txt still comes, while Hidden.txt is left out.
    host.enumerate(dir + "\\*", attr::Directory, [&](const DirEntry& e) { visible[e.name] = e.attributes; });
    EXPECT_EQ(all.count("Hidden.txt"), 1u);
    EXPECT_TRUE(all["Hidden.txt"] & attr::Hidden);
    // operator[] gives a name that was not listed attributes of 0, so this also fails when "sub"
    // is missing.
    EXPECT_TRUE(all["sub"] & attr::Directory);
    EXPECT_EQ(visible.count("Hidden.txt"), 0u);
    EXPECT_EQ(visible.count("a.txt"), 1u);
    // Both a.txt and Hidden.txt count: the pattern ignores case and, unlike the masked listing
    // above, hidden files are included.
    EXPECT_EQ(host.listMatchingFiles(dir, "*.TXT").size(), 2u);
    auto when = host.modificationTime(dir + "\\a.txt");
    ASSERT_TRUE(when);
    // An even second is required, the two-second step of DOS file times; an odd second on disk may
    // not come through as it is.
    EXPECT_EQ(when->second % 2, 0);
    EXPECT_TRUE(host.replaceFile(dir + "\\a.txt", "new"));
    EXPECT_EQ(host.readFile(dir + "\\a.txt"), "new");
    EXPECT_FALSE(host.replaceFile(dir + "\\sub", "x"));
    // Nothing at the path is "absent", whereas something there that cannot be read as a file is a
    // failure of kind Unreadable. Callers can tell the two apart.
    EXPECT_TRUE(host.readFile(dir + "\\none").absent());
    EXPECT_EQ(host.readFile(dir + "\\sub").failure().kind, HostFailure::Kind::Unreadable) << "a folder";
    auto opened = host.openForReading(dir + "\\a.txt");
    ASSERT_TRUE(opened);
    InputFile& in = **opened;
    // Of the three bytes "new", two are read and one is left. Asking for 10 then gives that one
    // byte, not an error, and only after it is the end reported.
    EXPECT_EQ(in.read(2), "ne");
    EXPECT_FALSE(in.atEnd());
    EXPECT_EQ(in.read(10), "w");
    EXPECT_TRUE(in.atEnd());
}

TEST_F(Win32HostTest, DirectoryIdentitiesTellPathsToOneDirectoryApart) {
    CreateDirectoryW(wide(dir + "\\sub").c_str(), nullptr);
    file("f.txt", "x");
    // Identities are compared instead of paths, so case, a trailing separator and ".." make no
    // difference, while the parent directory must differ. A file or a missing path has no identity
    // at all.
    const auto sub = host.directoryIdentity(dir + "\\sub");
    ASSERT_TRUE(sub);
    EXPECT_EQ(host.directoryIdentity(dir + "\\SUB\\"), sub) << "another spelling of the same directory";
    EXPECT_EQ(host.directoryIdentity(dir + "\\sub\\..\\sub"), sub);
    EXPECT_NE(host.directoryIdentity(dir), sub);
    EXPECT_FALSE(host.directoryIdentity(dir + "\\f.txt")) << "a file is no directory";
    EXPECT_FALSE(host.directoryIdentity(dir + "\\none"));
}

TEST_F(Win32HostTest, ScratchFileIsNewAndGoneOnceClosed) {
    const std::string name = dir + "\\work.bin";
    {
        auto scratch = host.createScratchFile(name);
        ASSERT_TRUE(scratch);
        EXPECT_EQ(host.createScratchFile(name), nullptr) << "the name is taken while it is open";
        // 200,003 bytes in all: after the first 3, a request for 300,000 returns the remaining
        // 200,000 and reaches the end.
        const std::string bytes = std::string(200000, 'x') + "end";
        ASSERT_TRUE(scratch->write(bytes));
        ASSERT_TRUE(scratch->rewind());
        EXPECT_EQ(scratch->read(3), "xxx");
        EXPECT_EQ(scratch->read(300000).size(), bytes.size() - 3);
        EXPECT_TRUE(scratch->atEnd());
    }
    // Leaving the block destroys the scratch object, and the file has to disappear with it,
    // without a separate delete.
    EXPECT_FALSE(host.fileExists(name)) << "deleted when closed";
    file("taken.bin", "someone else's");
    // A name that already exists is refused, and the next check proves that the refusal did not
    // truncate the file.
    EXPECT_EQ(host.createScratchFile(dir + "\\taken.bin"), nullptr);
    EXPECT_EQ(host.readFile(dir + "\\taken.bin"), "someone else's");
}

TEST_F(Win32HostTest, CommandListingGoesThroughTheParser) {
    CreateDirectoryW(wide(dir + "\\Landscapes").c_str(), nullptr);
    CreateDirectoryW(wide(dir + "\\Landscapes\\AA3").c_str(), nullptr);
    CreateDirectoryW(wide(dir + "\\Landscapes\\Slovenia 3").c_str(), nullptr);
    // The whole dir command is a single argument with quotes of its own, so this also covers how
    // the host hands such an argument to cmd.exe.
    const std::string out = host.runAndCapture("cmd.exe", {"/c", "dir   \"" + dir + "\\Landscapes\""});
    auto entries = parseDirListing(out, dir + "\\Landscapes");
    std::vector<std::string> names;
    for (const auto& e : entries)
        names.push_back(e.Name);
    // The order in which dir lists folders depends on the file system, so the names are sorted
    // before comparing.
    std::sort(names.begin(), names.end());
    // Exactly two names: the parser has to drop the "." and ".." entries as well as the heading
    // and the totals that dir prints.
    EXPECT_EQ(names, (std::vector<std::string>{"AA3", "Slovenia 3"})) << out;
}

TEST_F(Win32HostTest, ShellFoldersEnvironmentFormatsAndShortcut) {
    // What these calls return depends on the machine, so mostly the form is checked: not empty,
    // and no separator at the end, since callers add their own.
    EXPECT_FALSE(host.specialFolder(csidl::Personal).empty());
    EXPECT_FALSE(isSeparator(host.specialFolder(csidl::Personal).back()));
    EXPECT_FALSE(host.environment("TEMP").empty());
    EXPECT_EQ(host.environment("VOLTISK_SURELY_UNSET"), "");
    EXPECT_FALSE(host.regional().shortDate.empty());
    EXPECT_EQ(host.driveType("C:\\"), 3u);
    auto [total, free] = host.diskSpace("C:\\");
    EXPECT_GT(total, 0);
    EXPECT_GE(total, free);
    // Tied to the name of the test program: renaming that target means changing this text too.
    EXPECT_NE(host.executablePath().find("voltisk_win_tests"), std::string::npos);
    // The last argument is the parent of dir with its backslash kept: for C:\Temp\x it is
    // C:\Temp\.
    EXPECT_TRUE(
        host.createShortcut(dir + "\\Condor2-Install.lnk", dir, dir.substr(0, dir.find_last_of('\\') + 1)));
    EXPECT_TRUE(host.fileExists(dir + "\\Condor2-Install.lnk"));
    std::string priv = host.privateTempDirectory();
    EXPECT_TRUE(host.directoryExists(priv));
}

namespace {
// A one-shot HTTP server on 127.0.0.1 that records the raw request.
class LocalServer {
  public:
    // Answer: the response, then close. Endless: the response, then a body without end.
    // Drip: the response, then two bytes every tenth of a second. Endless sends until the client
    // goes away; Drip too, for a minute at most (the test's outer limit; its answer never ends
    // whole, whatever the machine's speed).
    enum class Mode { Answer, Endless, Drip };
    // The socket is already listening when the constructor returns, so a client may connect at
    // once, even before the thread reaches accept. The thread is started last because it uses the
    // fields set up before it.
    explicit LocalServer(std::string response, Mode mode = Mode::Answer)
        : m_response(std::move(response)), m_mode(mode) {
        WSADATA wsa;
        WSAStartup(MAKEWORD(2, 2), &wsa);
        m_socket = socket(AF_INET, SOCK_STREAM, IPPROTO_TCP);
        sockaddr_in addr{};
        addr.sin_family = AF_INET;
        addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        // The port in addr is still 0, which lets the system choose a free one. Only after bind
        // can getsockname tell which, and clients read it from port.
        bind(m_socket, reinterpret_cast<sockaddr*>(&addr), sizeof addr);
        int len = sizeof addr;
        getsockname(m_socket, reinterpret_cast<sockaddr*>(&addr), &len);
        port = ntohs(addr.sin_port);
        listen(m_socket, 1);
        m_thread = std::thread([this] {
            // Returns INVALID_SOCKET when the destructor closes the listening socket, which lets
            // the thread end if no client ever came.
            SOCKET client = accept(m_socket, nullptr, nullptr);
            if (client == INVALID_SOCKET) return;
            char buf[4096];
            // TCP may deliver the request in pieces, so reading goes on until the blank line that
            // ends the headers. A GET has no body to wait for.
            while (request.find("\r\n\r\n") == std::string::npos) {
                int n = recv(client, buf, sizeof buf, 0);
                if (n <= 0) break;
                request.append(buf, static_cast<size_t>(n));
            }
            send(client, m_response.data(), static_cast<int>(m_response.size()), 0);
            const std::string piece = m_mode == Mode::Drip ? std::string("ab") : std::string(65536, 'x');
            // Answer skips the loop and Endless has no count to stop it. Drip sends at most 600
            // pieces of 2 bytes, 100 ms apart: 1,200 bytes in about 60 seconds.
            for (int sent = 0; m_mode != Mode::Answer && (m_mode == Mode::Endless || sent < 600); ++sent) {
                // A failed or short send means that the client has gone, the only way out for
                // Endless.
                if (send(client, piece.data(), static_cast<int>(piece.size()), 0) !=
                    static_cast<int>(piece.size()))
                    break;
                if (m_mode == Mode::Drip) Sleep(100);
            }
            // Closing the connection also marks the end of a body sent without a Content-Length.
            closesocket(client);
        });
    }
    ~LocalServer() {
        // Must come before the join: a thread still waiting in accept is released only by this
        // close.
        closesocket(m_socket);
        if (m_thread.joinable()) m_thread.join();
        WSACleanup();
    }
    // The raw request, once the server has answered it.
    const std::string& receivedRequest() {
        // The server thread appends to request, so the text may be read only after the join. Call
        // this once a client has connected; otherwise the join waits as long as accept does.
        if (m_thread.joinable()) m_thread.join();
        return request;
    }
    int port = 0;
    std::string request;

  private:
    std::string m_response;
    Mode m_mode;
    SOCKET m_socket;
    std::thread m_thread;
};
} // namespace

TEST(Win32Http, ExactRequestAndAnswer) {
    Win32Host host;
    {
        auto server = std::make_unique<LocalServer>("HTTP/1.0 200 OK\r\nContent-Length: 5\r\n\r\nhello");
        const std::string port = std::to_string(server->port);
        HttpAnswer a = host.httpGet("http://127.0.0.1:" + port + "/SceneryList/sceneryList.php");
        EXPECT_TRUE(a.answered);
        EXPECT_EQ(a.status, 200);
        EXPECT_TRUE(a.complete);
        EXPECT_EQ(a.body, "hello");
        // Compared byte for byte, so the order, spelling and number of the headers all count, as
        // does the port in Host.
        EXPECT_EQ(server->receivedRequest(),
                  "GET /SceneryList/sceneryList.php HTTP/1.0\r\nHost: 127.0.0.1:" + port +
                      "\r\nKeep-Alive: 300\r\nConnection: keep-alive\r\nUser-Agent: Mozilla/4.0 (compatible; "
                      "Synapse)\r\n\r\n");
    }
    {
        LocalServer server("HTTP/1.0 200 OK\r\nContent-Length: 50\r\n\r\ncut");
        HttpAnswer a = host.httpGet("http://127.0.0.1:" + std::to_string(server.port) + "/");
        EXPECT_TRUE(a.answered);
        EXPECT_FALSE(a.complete) << "a body shorter than its Content-Length is cut";
    }
    {
        // Nobody listens at the Location given, so a client that followed the redirect would lose
        // the 301. Getting it back shows that the redirect is left to the caller.
        LocalServer server("HTTP/1.0 301 Moved\r\nLocation: http://127.0.0.1:1/\r\n\r\n");
        HttpAnswer a = host.httpGet("http://127.0.0.1:" + std::to_string(server.port) + "/");
        EXPECT_EQ(a.status, 301);
    }
    EXPECT_FALSE(host.httpGet("http://127.0.0.1:1/").answered) << "nobody listens there";
    EXPECT_FALSE(host.httpGet("https://127.0.0.1/").answered);
}

TEST(Win32Http, EndlessAndDrippingAnswersAreGivenUpOn) {
    {
        LocalServer server("HTTP/1.0 200 OK\r\n\r\n", LocalServer::Mode::Endless);
        HttpLimits limits;
        // 1 << 20 is 1,048,576 bytes. The answer names no length and never ends, so only this
        // bound can stop the reading.
        limits.maxBodyBytes = 1 << 20;
        HttpAnswer a = winsockHttpGet("http://127.0.0.1:" + std::to_string(server.port) + "/", limits);
        EXPECT_TRUE(a.answered);
        EXPECT_FALSE(a.complete) << "a body past the bound is not a whole answer";
        // Allows for data already received when the bound is crossed: at most 1,048,576 + 65,536 +
        // 8,192 = 1,122,304 bytes.
        EXPECT_LE(a.body.size(), limits.maxBodyBytes + 65536 + 8192);
    }
    {
        // every single wait is short and the answer never ends whole; the whole exchange is
        // bounded by one second, the server's dripping by a minute
        LocalServer server("HTTP/1.0 200 OK\r\nContent-Length: 1000000\r\n\r\n", LocalServer::Mode::Drip);
        HttpLimits limits;
        limits.wholeExchangeSeconds = 1;
        HttpAnswer a = winsockHttpGet("http://127.0.0.1:" + std::to_string(server.port) + "/", limits);
        EXPECT_FALSE(a.complete);
        // The size stands in for a clock: one second of dripping gives some 20 bytes and the full
        // minute 1,200, so anything less shows an early end, even on a slow machine.
        EXPECT_LT(a.body.size(), 1200u) << "given up on before the server stopped dripping";
    }
}

// Qt's dialogs give paths with forward slashes; the logic works with Windows' own separators.
TEST(Win32Paths, APathFromADialogHasWindowsSeparators) {
    Win32Host host;
    struct Case {
        const char* fromDialog;
        const char* expected;
    };
    const Case cases[] = {
        {"C:/Backup", "C:\\Backup"},
        {"C:/Users/Ann Lefèvre/Documents/report.txt", "C:\\Users\\Ann Lefèvre\\Documents\\report.txt"},
        {"//server/share/dir", "\\\\server\\share\\dir"},
        {"C:\\Already\\Windows", "C:\\Already\\Windows"}};
    // The cases cover a drive path, letters beyond ASCII, the leading pair of slashes of a network
    // share, and a path that is already right and must come back unchanged.
    for (const Case& c : cases)
        EXPECT_EQ(host.fromNativePath(c.fromDialog), c.expected) << c.fromDialog;
}

// The companion writes UTF-16 to a console and UTF-8 bytes elsewhere: a file or a pipe is no
// console.
TEST(ConsoleOutput, AFileAndAPipeAreNoConsoles) {
    char folder[MAX_PATH];
    ASSERT_GT(GetTempPathA(MAX_PATH, folder), 0u);
    const std::string name = std::string(folder) + "voltisk-console-test.txt";
    // The system deletes the file when its handle is closed, so there is nothing to clean up
    // afterwards.
    HANDLE file = CreateFileA(name.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                              FILE_FLAG_DELETE_ON_CLOSE, nullptr);
    ASSERT_NE(file, INVALID_HANDLE_VALUE);
    EXPECT_EQ(voltisk::streamKind(file), voltisk::StreamKind::FileOrPipe);
    CloseHandle(file);
    HANDLE readEnd = nullptr, writeEnd = nullptr;
    ASSERT_TRUE(CreatePipe(&readEnd, &writeEnd, nullptr, 0));
    EXPECT_EQ(voltisk::streamKind(writeEnd), voltisk::StreamKind::FileOrPipe);
    EXPECT_EQ(voltisk::streamKind(readEnd), voltisk::StreamKind::FileOrPipe);
    CloseHandle(readEnd);
    CloseHandle(writeEnd);
    // Even an invalid handle gets an answer, the one that leads to plain UTF-8 bytes, so callers
    // need not check the handle first.
    EXPECT_EQ(voltisk::streamKind(INVALID_HANDLE_VALUE), voltisk::StreamKind::FileOrPipe);
}

// CNG's SHA-256 and MD5 and the byte sum, with a file that is missing and one that is a folder
// beside them.
TEST_F(Win32HostTest, DigestsOfFiles) {
    std::vector<std::string> paths;
    const std::vector<voltisk::testing::DigestCase> cases = voltisk::testing::digestCases();
    for (const auto& c : cases) {
        file(c.name, c.content);
        paths.push_back(dir + "\\" + c.name);
    }
    ASSERT_TRUE(CreateDirectoryW(wide(dir + "\\folder").c_str(), nullptr));
    // The missing file goes second and the folder last, so an error that shifts later digests by
    // one place, or stops at the first gap, shows up.
    paths.insert(paths.begin() + 1, dir + "\\missing");
    paths.push_back(dir + "\\folder");
    // Sized only after both extra paths are in, so that index 1 and the last index point at them.
    // Neither has an entry in cases.
    std::vector<bool> absent(paths.size(), false);
    absent[1] = absent.back() = true;
    voltisk::testing::expectDigests(host, paths, cases, absent);
}

// The listing gives each file's size and attributes with its name (FindFirstFileExW): a
// verification asks nothing per tile, and lists each folder once.
namespace {
// Folders and files made with the system's own calls.
const testing_support::TreeWriter kWindowsWriter{
    [](const std::string& d) { CreateDirectoryW(wide(d).c_str(), nullptr); },
    [](const std::string& f, const std::string& bytes) {
        // CreateFileW makes no folders, so the folder of f has to be written first.
        HANDLE h = CreateFileW(wide(f).c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
        ASSERT_NE(h, INVALID_HANDLE_VALUE) << f;
        DWORD wrote = 0;
        WriteFile(h, bytes.data(), static_cast<DWORD>(bytes.size()), &wrote, nullptr);
        CloseHandle(h);
    }};
} // namespace

// The walks spread over threads on Windows too, and measure what one thread measures.
TEST_F(Win32HostTest, WalksOverEightThreadsMeasureWhatOneMeasures) {
    EXPECT_GE(host.processors(), 1);
    testing_support::writeTileLandscape(kWindowsWriter, dir + "\\Small", "L", 2, 30);
    testing_support::writeTileLandscape(kWindowsWriter, dir + "\\Large", "L", 9, 30);
    // The last root does not exist: it must still take its place in the results, with a size of 0,
    // so that results and roots keep the same index.
    const std::vector<std::string> roots = {dir + "\\Small", dir + "\\Large", dir + "\\Nowhere"};
    TaskPool one(1), eight(8);
    const TreeRules both{.find = true, .whole = true};
    const std::vector<TreeSizes> alone = measureTrees(host, one, roots, both);
    const std::vector<TreeSizes> spread = measureTrees(host, eight, roots, both);
    // Fatal, because the loop below indexes both lists.
    ASSERT_EQ(spread.size(), alone.size());
    for (size_t k = 0; k < roots.size(); ++k) {
        EXPECT_EQ(spread[k].find, alone[k].find) << roots[k];
        EXPECT_EQ(spread[k].whole, alone[k].whole) << roots[k];
    }
    // 81 tiles against 4. Without this check, two runs that both measured nothing would agree and
    // pass.
    EXPECT_GT(alone[1].find, alone[0].find) << "the larger landscape measured larger";
    EXPECT_EQ(alone[2].whole, 0);
}

TEST_F(Win32HostTest, AVerificationListsEachFolderOnceAndAsksNothingPerTile) {
    const testing_support::TreeWriter& write = kWindowsWriter;
    testing_support::writeTileLandscape(write, dir + "\\Small", "L", 2, 30);
    testing_support::writeTileLandscape(write, dir + "\\Large", "L", 9, 30);
    // Run without and with reading the contents, as the expected number of calls differs.
    for (bool contents : {false, true}) {
        const auto small = testing_support::countVerificationLooks(host, dir + "\\Small", "L", 3, contents);
        const auto large = testing_support::countVerificationLooks(host, dir + "\\Large", "L", 3, contents);
        EXPECT_EQ(small.listedTwice, "");
        EXPECT_EQ(large.listedTwice, "");
        // Comparing two sizes cancels the calls that every verification makes. Without contents
        // the tiles must cost nothing extra; with contents each further tile costs one call, 81 -
        // 4 = 77.
        EXPECT_EQ(large.calls - small.calls, contents ? 81 - 4 : 0);
        // Shows that all 81 textures were really examined, so the low count does not come from
        // skipped work.
        EXPECT_NE(std::find(large.report.begin(), large.report.end(), "   + Textures found : 81 / 81 : OK"),
                  large.report.end());
    }
}
