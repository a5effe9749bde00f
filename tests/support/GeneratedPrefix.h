#pragma once

#include "host/wine/WinePrefixHost.h"
#include "tests/support/TestPrefix.h"
#include "tools/demo/DemoPrefix.h"

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

namespace voltisk::testing {

// A prefix made by the demo's generator, with a host on it at the demo's fixed clock and without
// a network: the demo's Condor 2 with its Condor 3 beside it, Condor 3 alone, or the prefix of
// corner cases; for the account `account`.
struct GeneratedPrefix {
    enum class Kind { Both, Condor3Alone, Edges };
    explicit GeneratedPrefix(Kind kind, const std::string& account = "pilot") {
        const std::filesystem::path root = dir.path() / "prefix";
        if (kind == Kind::Both) buildDemoPrefix(root, account);
        if (kind == Kind::Condor3Alone) buildCondor3DemoPrefix(root, account);
        if (kind == Kind::Edges) buildEdgePrefix(root, account);
        WinePrefixHost::Options options;
        options.prefix = root.string();
        options.userName = account;
        options.dataHome = (dir.path() / "data").string();
        options.clock = [] { return DateTime{2026, 12, 15, 13, 45, 10}; };
        options.http = [](std::string_view) { return HttpAnswer{}; };
        host = std::make_unique<WinePrefixHost>(options);
    }
    std::filesystem::path native(const std::string& windowsPath) const {
        return host->toNativePath(windowsPath);
    }
    void file(const std::string& windowsPath, const std::string& bytes) const {
        std::filesystem::create_directories(native(windowsPath).parent_path());
        std::ofstream(native(windowsPath), std::ios::binary) << bytes;
    }
    TempDir dir;
    std::unique_ptr<WinePrefixHost> host;
};

} // namespace voltisk::testing
