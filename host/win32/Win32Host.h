#pragma once

#include "host/Host.h"

#include <functional>
#include <string>
#include <vector>

namespace voltisk {

// The host services on the Windows API (wide-character calls, UTF-8 at the edge).
class Win32Host : public Host {
  public:
    struct Options {
        std::function<DateTime()> clock; // local time when empty
    };

    explicit Win32Host(Options options = {});
    ~Win32Host() override;

    // The program's arguments as UTF-8, from the wide command line.
    static std::vector<std::string> arguments(int argc, char** argv);

#include "host/HostCallOverrides.inc"

  private:
    Options m_options;
    std::string m_privateTemp;
};

// The host's GET: HTTP/1.0 over a plain socket, bounded by `limits`.
HttpAnswer winsockHttpGet(std::string_view url, const HttpLimits& limits);

} // namespace voltisk
