#pragma once

#include "host/Host.h"

#include <ostream>
#include <string>
#include <vector>

namespace voltisk {

// The headless companion: runs one command on `host` and writes its output. Returns the exit
// status: 0 done, 1 the action failed, 2 usage error, 3 a verified landscape has a finding.
int runCli(Host& host, const std::vector<std::string>& args, std::ostream& out, std::ostream& err);

} // namespace voltisk
