#include "host/wine/CurlHttp.h"
#include "host/common/HttpRequest.h"

#include "host/Cancellation.h"
#include "host/common/StallWatch.h"

#include <curl/curl.h>

#include <chrono>
#include <dlfcn.h>
#include <memory>
#include <string>
#include <type_traits>

namespace voltisk {

namespace {

// libcurl is loaded when the first download starts, not with the program: its dozens of
// libraries (TLS, Kerberos, LDAP...) would be loaded and bound at every start, for a download
// the pilot seldom asks for.
struct Curl {
    CURLcode (*global_init)(long);
    CURL* (*easy_init)();
    void (*easy_cleanup)(CURL*);
    CURLcode (*easy_setopt)(CURL*, CURLoption, ...);
    CURLcode (*easy_perform)(CURL*);
    CURLcode (*easy_getinfo)(CURL*, CURLINFO, ...);
    curl_slist* (*slist_append)(curl_slist*, const char*);
    void (*slist_free_all)(curl_slist*);
};

// The library's functions; nullptr when it cannot be loaded (the download then fails).
const Curl* curlLibrary() {
    static const Curl* loaded = []() -> const Curl* {
        void* lib = ::dlopen("libcurl.so.4", RTLD_NOW | RTLD_LOCAL);
        if (!lib) return nullptr;
        static Curl c;
        bool all = true;
        auto bind = [&](auto& fn, const char* name) {
            fn = reinterpret_cast<std::remove_reference_t<decltype(fn)>>(::dlsym(lib, name));
            all = all && fn != nullptr;
        };
        bind(c.global_init, "curl_global_init");
        bind(c.easy_init, "curl_easy_init");
        bind(c.easy_cleanup, "curl_easy_cleanup");
        bind(c.easy_setopt, "curl_easy_setopt");
        bind(c.easy_perform, "curl_easy_perform");
        bind(c.easy_getinfo, "curl_easy_getinfo");
        bind(c.slist_append, "curl_slist_append");
        bind(c.slist_free_all, "curl_slist_free_all");
        if (!all) return nullptr;
        c.global_init(CURL_GLOBAL_DEFAULT);
        return &c;
    }();
    return loaded;
}

struct Body {
    std::string* text;
    size_t limit;
};
size_t collect(char* data, size_t size, size_t count, void* user) {
    auto* body = static_cast<Body*>(user);
    const size_t n = size * count;
    if (body->text->size() + n > body->limit) return 0; // libcurl then ends the transfer in error
    body->text->append(data, n);
    return n;
}
// What libcurl's progress calls look at: the pilot's stop, and how long the transfer has waited
// for its next byte.
struct Watch {
    const Cancellation* cancel;
    StallWatch stall;
};
// libcurl asks this many times a second while waiting, and more often while data flows.
int keepGoing(void* user, curl_off_t, curl_off_t received, curl_off_t, curl_off_t sent) {
    auto* watch = static_cast<Watch*>(user);
    if (watch->cancel && watch->cancel->cancelled()) return 1; // 1 ends the transfer
    const auto moved = static_cast<uint64_t>(received) + static_cast<uint64_t>(sent);
    return watch->stall.ranOut(moved, StallWatch::Clock::now()) ? 1 : 0;
}
} // namespace

HttpAnswer curlHttpGet(std::string_view url, const HttpLimits& limits) {
    HttpAnswer answer;
    const Curl* lib = curlLibrary();
    if (!lib) return answer;
    std::unique_ptr<CURL, void (*)(CURL*)> curl(lib->easy_init(), lib->easy_cleanup);
    if (!curl) return answer;
    std::string address(url);
    curl_slist* headers = nullptr;
    // libcurl sends Host itself right after the request line; Accept is suppressed and the
    // user agent is sent as a plain header so that the order is ours.
    headers = lib->slist_append(headers, "Accept:");
    for (std::string_view header : kRequestHeaders)
        headers = lib->slist_append(headers, std::string(header).c_str());
    std::unique_ptr<curl_slist, void (*)(curl_slist*)> headerGuard(headers, lib->slist_free_all);

    CURL* c = curl.get();
    lib->easy_setopt(c, CURLOPT_URL, address.c_str());
    lib->easy_setopt(c, CURLOPT_HTTP_VERSION, CURL_HTTP_VERSION_1_0);
    lib->easy_setopt(c, CURLOPT_HTTPHEADER, headers);
    lib->easy_setopt(c, CURLOPT_PROXY, "");
    lib->easy_setopt(c, CURLOPT_NOPROXY, "*");
    lib->easy_setopt(c, CURLOPT_FOLLOWLOCATION, 0L);
    // each wait, to connect and for the next byte, is bounded (not the average rate: a byte every
    // few seconds is an answer, which only the whole exchange's bound ends)
    lib->easy_setopt(c, CURLOPT_CONNECTTIMEOUT_MS, 1000L * limits.waitSeconds);
    lib->easy_setopt(c, CURLOPT_TIMEOUT_MS, 1000L * limits.wholeExchangeSeconds);
    lib->easy_setopt(c, CURLOPT_NOSIGNAL, 1L);
    lib->easy_setopt(c, CURLOPT_PROTOCOLS_STR, "http,https");
    lib->easy_setopt(c, CURLOPT_WRITEFUNCTION, collect);
    Body body{&answer.body, limits.maxBodyBytes};
    lib->easy_setopt(c, CURLOPT_WRITEDATA, &body);
    Watch watch{limits.cancel,
                StallWatch(std::chrono::seconds(limits.waitSeconds), StallWatch::Clock::now())};
    lib->easy_setopt(c, CURLOPT_XFERINFOFUNCTION, keepGoing);
    lib->easy_setopt(c, CURLOPT_XFERINFODATA, &watch);
    lib->easy_setopt(c, CURLOPT_NOPROGRESS, 0L);
    CURLcode result = lib->easy_perform(c);
    long status = 0;
    lib->easy_getinfo(c, CURLINFO_RESPONSE_CODE, &status);
    double connected = 0;
    lib->easy_getinfo(c, CURLINFO_CONNECT_TIME, &connected);
    answer.status = static_cast<int>(status);
    answer.answered = status != 0;
    answer.complete = result == CURLE_OK;
    // the connection's wait, or the wait for the next byte (the whole exchange is the caller's
    // to bound and to name)
    answer.waitRanOut = watch.stall.ranOut() || (result == CURLE_OPERATION_TIMEDOUT && connected <= 0);
    return answer;
}

} // namespace voltisk
