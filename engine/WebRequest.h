#pragma once
// Web requests: libcurl on a worker thread per request, the answer handed back on the
// main thread at the start of a later frame. Only https addresses are fetched (plain http
// only to the loopback, and only once a test allowed it), redirects included; every request
// has a time-out and a size limit.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/Task.h"

namespace engine {

struct WebResponse {
    long status = 0;  // the HTTP status; 0 when no answer came
    std::string body;
    std::string error;  // why the transfer failed; empty when an answer came (of any status)
    bool timedOut = false;
    bool ok() const { return error.empty() && status >= 200 && status < 300; }
};

struct WebRequestOptions {
    std::string method = "GET";        // GET or POST
    std::string body;                  // sent with POST
    std::vector<std::string> headers;  // "Name: value"
    double timeoutSeconds = 15;        // the whole transfer
    double connectTimeoutSeconds = 10;
    size_t maxBytes = 16 * 1024 * 1024;  // a longer answer fails the request
};

class WebRequest {
public:
    using Id = uint64_t;
    using Callback = std::function<void(const WebResponse&)>;

    // Starts a request; done runs on the main thread in a later frame, exactly once,
    // unless the request is cancelled first.
    static Id Send(std::string url, WebRequestOptions options, Callback done);
    // The same, awaited.
    static Task<WebResponse> Fetch(std::string url, WebRequestOptions options = {});
    // Stops a request; its callback never runs.
    static void Cancel(Id id);
    // Stops every request and waits for their threads (the engine's shutdown calls it).
    static void CancelAll();
    // Requests started whose callback has not run yet.
    static size_t InFlight();
    // Whether the address is one the game may fetch: https, or http to 127.0.0.1 or localhost
    // while a test allows it.
    static bool IsAllowedUrl(std::string_view url);
    // Tests that serve plain http on the loopback turn this on, and off again.
    static void AllowLoopbackHttpForTest(bool allow);
    // The certificate authorities to trust instead of the system's (a test's own CA file);
    // empty goes back to the system's.
    static void SetCaFileForTest(std::string path);
};

}  // namespace engine
