#pragma once

#include "host/Host.h"
#include "tests/support/FailingHost.h"

#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <vector>

namespace voltisk::testing {

// Counts what an action asks of a host: every call, and the folders it lists (by their
// pattern's folder, without case).
class LookCountingHost : public FailingHost {
  public:
    explicit LookCountingHost(Host& inner) : FailingHost(inner) {}
    void enumerate(std::string_view pattern, uint32_t wanted, const EntryVisitor& visit,
                   Detail detail = Detail::Full) override;
    std::map<std::string, int> listings; // folded folder -> times listed
    // The folders listed more than once, one per line; empty when none.
    std::string listedTwice() const;
};

// Writes files and makes folders in whatever way the host under test needs.
struct TreeWriter {
    std::function<void(const std::string& windowsPath)> dir;
    std::function<void(const std::string& windowsPath, const std::string& bytes)> file;
};

// The header of a 1-bit map image of width x height pixels; its rows (a multiple of four bytes
// each) follow it in the file.
std::string mapImageHeader(int width, int height);

// A complete landscape `name` of tiles x tiles in `installDir`: its base files, an airport file
// of two airports with their objects, the three tile sets (4 x 4 DXT1 textures, forest maps of
// 64 bytes, height maps of 100 bytes) and a World\Objects folder of `objects` files.
void writeTileLandscape(const TreeWriter& write, const std::string& installDir, const std::string& name,
                        int tiles, int objects);

// What one verification of `name` at `level` asks of a host.
struct VerificationLooks {
    int64_t calls = 0;       // every call
    std::string listedTwice; // the folders it listed more than once, one per line
    std::vector<std::string> report;
};
VerificationLooks countVerificationLooks(Host& host, const std::string& installDir, const std::string& name,
                                         int level, bool contents);

} // namespace voltisk::testing
