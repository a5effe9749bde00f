#pragma once

#include "cli/Cli.h"

#include <sstream>
#include <string>
#include <vector>

namespace voltisk::testing {

// What the companion wrote for one command, and its exit status.
struct Outcome {
    int status;
    std::string out;
    std::string err;
    bool has(const std::string& text) const { return out.find(text) != std::string::npos; }
};

// Runs the companion in this process on `host`.
inline Outcome runOn(Host& host, const std::vector<std::string>& args) {
    std::ostringstream out, err;
    const int status = runCli(host, args, out, err);
    return {status, out.str(), err.str()};
}

} // namespace voltisk::testing
