#pragma once

#include "host/HostTypes.h"

#include <string_view>

namespace voltisk {

// One GET with libcurl, shaped so that the server receives exactly: the request line with
// HTTP/1.0, then Host, Keep-Alive: 300, Connection: keep-alive and the User-Agent, in that
// order and nothing else. No proxy, no redirection followed; waits and sizes within `limits`
// (a body beyond them, or an answer slower than them, is an incomplete answer).
HttpAnswer curlHttpGet(std::string_view url, const HttpLimits& limits = {});

} // namespace voltisk
