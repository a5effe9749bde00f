#pragma once

#include <string_view>

namespace voltisk {

// The header lines of a download, after the request line ("GET path HTTP/1.0") and Host, in
// this order and nothing else: what the community site has always been sent. Both hosts send
// exactly these.
inline constexpr std::string_view kRequestHeaders[] = {
    "Keep-Alive: 300",
    "Connection: keep-alive",
    "User-Agent: Mozilla/4.0 (compatible; Synapse)",
};

} // namespace voltisk
