/*
 * Gives each test a throw-away prefix and a host on it. The constructor redirects pauses, clock,
 * launches and HTTP to the test object, and the first call of host() writes the prefix and creates
 * the host.
 */
#include "tests/support/TestPrefix.h"

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <unistd.h>

namespace fs = std::filesystem;

namespace voltisk::testing {

TempDir::TempDir() {
    std::string pattern = (fs::temp_directory_path() / "voltisk-test-XXXXXX").string();
    // mkdtemp replaces the X characters in place, so the string holds the real path afterwards.
    if (!::mkdtemp(pattern.data())) throw std::runtime_error("mkdtemp failed");
    m_path = pattern;
}

TempDir::~TempDir() {
    // Errors go into ec because a destructor must not throw.
    std::error_code ec;
    // read-only folders made by tests must not keep their content from being removed
    for (auto it =
             fs::recursive_directory_iterator(m_path, fs::directory_options::skip_permission_denied, ec);
         it != fs::recursive_directory_iterator(); it.increment(ec))
        if (!it->is_symlink()) fs::permissions(it->path(), fs::perms::owner_all, fs::perm_options::add, ec);
    fs::remove_all(m_path, ec);
}

TestPrefix::TestPrefix(std::string user) : m_builder(m_dir.path() / "prefix", std::move(user)) {
    m_options.prefix = (m_dir.path() / "prefix").string();
    m_options.userName = m_builder.userName();
    m_options.locale = "en_US.UTF-8";
    m_options.executablePath = "C:\\Tools\\Voltisk\\voltisk.exe";
    m_options.dataHome = (m_dir.path() / "data").string(); // never the tester's own
    // These callbacks hold `this`, so the object must stay where it was built.
    m_options.pause = [this](int ms) { pauses.push_back(ms); };
    m_options.clock = [this] { return clock; };
    m_options.launch = [this](const std::vector<std::string>& args) { launches.push_back(args); };
    m_options.http = [](std::string_view) { return HttpAnswer{}; };
}

WinePrefixHost& TestPrefix::host() {
    // The builder is written once; what is added to it later is not written by another host()
    // call.
    if (!m_host) {
        m_builder.write();
        m_host = std::make_unique<WinePrefixHost>(m_options);
    }
    return *m_host;
}

std::string readNative(const fs::path& path) {
    // A file that cannot be opened reads as an empty string.
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

std::string joinLines(const std::vector<std::string>& lines) {
    std::string out;
    for (const auto& l : lines)
        out += l + "\n";
    return out;
}

} // namespace voltisk::testing
