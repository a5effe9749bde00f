#include "host/wine/CurlHttp.h"

#include <curl/curl.h>

#include <memory>
#include <mutex>
#include <string>

namespace voltisk {

namespace {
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
} // namespace

HttpAnswer curlHttpGet(std::string_view url, const HttpLimits& limits) {
    static std::once_flag init;
    std::call_once(init, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });

    HttpAnswer answer;
    std::unique_ptr<CURL, void (*)(CURL*)> curl(curl_easy_init(), curl_easy_cleanup);
    if (!curl) return answer;
    std::string address(url);
    curl_slist* headers = nullptr;
    // libcurl sends Host itself right after the request line; Accept is suppressed and the
    // user agent is sent as a plain header so that the order is ours.
    headers = curl_slist_append(headers, "Accept:");
    headers = curl_slist_append(headers, "Keep-Alive: 300");
    headers = curl_slist_append(headers, "Connection: keep-alive");
    headers = curl_slist_append(headers, "User-Agent: Mozilla/4.0 (compatible; Synapse)");
    std::unique_ptr<curl_slist, void (*)(curl_slist*)> headerGuard(headers, curl_slist_free_all);

    CURL* c = curl.get();
    curl_easy_setopt(c, CURLOPT_URL, address.c_str());
    curl_easy_setopt(c, CURLOPT_HTTP_VERSION, CURL_HTTP_VERSION_1_0);
    curl_easy_setopt(c, CURLOPT_HTTPHEADER, headers);
    curl_easy_setopt(c, CURLOPT_PROXY, "");
    curl_easy_setopt(c, CURLOPT_NOPROXY, "*");
    curl_easy_setopt(c, CURLOPT_FOLLOWLOCATION, 0L);
    curl_easy_setopt(c, CURLOPT_CONNECTTIMEOUT_MS, 1000L * limits.waitSeconds);
    curl_easy_setopt(c, CURLOPT_LOW_SPEED_LIMIT, 1L);
    curl_easy_setopt(c, CURLOPT_LOW_SPEED_TIME, static_cast<long>(limits.waitSeconds));
    curl_easy_setopt(c, CURLOPT_TIMEOUT_MS, 1000L * limits.wholeExchangeSeconds);
    curl_easy_setopt(c, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(c, CURLOPT_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(c, CURLOPT_WRITEFUNCTION, collect);
    Body body{&answer.body, limits.maxBodyBytes};
    curl_easy_setopt(c, CURLOPT_WRITEDATA, &body);
    CURLcode result = curl_easy_perform(c);
    long status = 0;
    curl_easy_getinfo(c, CURLINFO_RESPONSE_CODE, &status);
    answer.status = static_cast<int>(status);
    answer.answered = status != 0;
    answer.complete = result == CURLE_OK;
    return answer;
}

} // namespace voltisk
