#pragma once

#include "host/HostTypes.h"

#include <string_view>

namespace voltisk {

// One GET with libcurl, shaped so that the server receives exactly: the request line with
// HTTP/1.0, then Host, Keep-Alive: 300, Connection: keep-alive and the User-Agent, in that
// order and nothing else. No proxy, no redirection followed, 90-second waits.
HttpAnswer curlHttpGet(std::string_view url);

} // namespace voltisk
