/*
 * Fetches web addresses on worker threads and hands the answers to callbacks on the main thread.
 * Send checks the address and method, files a Job in the shared State and starts a thread that
 * runs one blocking curl transfer in Perform. The worker fills in its Job, marks it finished and
 * wakes the engine, whose Input hook Deliver joins the thread and runs the callback. A Job must
 * outlive its thread, because the worker holds a plain pointer to it.
 */
#include "engine/WebRequest.h"

#include <curl/curl.h>

#include <algorithm>
#include <atomic>
#include <cctype>
#include <map>
#include <memory>
#include <mutex>
#include <thread>

#include "engine/Engine.h"
#include "engine/Log.h"

namespace engine {

namespace {

struct Job {
    WebRequest::Id id = 0;
    std::string url;
    WebRequestOptions options;
    WebRequest::Callback done;
    std::atomic<bool> cancelled{false};
    std::atomic<bool> finished{false};
    WebResponse response;
    std::thread worker;
};

struct State {
    std::mutex mutex;
    std::map<WebRequest::Id, std::shared_ptr<Job>> jobs;  // started, callback not yet run
    WebRequest::Id nextId = 1;
    bool hookInstalled = false;

    ~State() {
        // Static teardown at exit: no thread may outlive the process's statics.
        std::map<WebRequest::Id, std::shared_ptr<Job>> all;
        {
            std::lock_guard lock(mutex);
            all.swap(jobs);
        }
        // Every flag is raised before the first join, so the transfers wind down together instead
        // of one after another.
        for (auto& [id, job] : all) job->cancelled = true;
        for (auto& [id, job] : all)
            if (job->worker.joinable()) job->worker.join();
    }
};

State& S() {
    static State state;
    return state;
}

std::atomic<bool> gLoopbackHttp{false};
std::mutex gCaMutex;
std::string gCaFile;

bool StartsNoCase(std::string_view url, std::string_view prefix) {
    if (url.size() <= prefix.size()) return false;
    for (size_t i = 0; i < prefix.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(url[i])) != prefix[i]) return false;
    return true;
}

size_t OnBody(char* data, size_t size, size_t count, void* user) {
    auto* job = static_cast<Job*>(user);
    const size_t n = size * count;
    // With a limit of 10 and 8 bytes held, a block of 2 is kept and a block of 3 refused.
    if (job->response.body.size() + n > job->options.maxBytes) return 0;  // curl stops with a write error
    job->response.body.append(data, n);
    return n;
}

// A non-zero return makes curl abort the transfer, which is how Cancel reaches a running worker.
int OnProgress(void* user, curl_off_t, curl_off_t, curl_off_t, curl_off_t) {
    return static_cast<Job*>(user)->cancelled ? 1 : 0;
}

void Perform(Job& job) {
    CURL* curl = curl_easy_init();
    if (!curl) {
        job.response.error = "the web library could not start";
        job.finished = true;
        return;
    }
    curl_slist* headers = nullptr;
    for (const auto& h : job.options.headers) headers = curl_slist_append(headers, h.c_str());
    curl_easy_setopt(curl, CURLOPT_URL, job.url.c_str());
    const bool plain = !StartsNoCase(job.url, "https://");
    curl_easy_setopt(curl, CURLOPT_PROTOCOLS_STR, plain ? "http" : "https");
    // A redirect never leaves https, and a plain loopback request is never sent elsewhere.
    curl_easy_setopt(curl, CURLOPT_REDIR_PROTOCOLS_STR, "https");
    {
        // Workers read the path while a test may change it; curl copies the string, so the lock
        // can go right after.
        std::lock_guard lock(gCaMutex);
        if (!gCaFile.empty()) curl_easy_setopt(curl, CURLOPT_CAINFO, gCaFile.c_str());
    }
    if (!plain) curl_easy_setopt(curl, CURLOPT_FOLLOWLOCATION, 1L);
    curl_easy_setopt(curl, CURLOPT_MAXREDIRS, 5L);
    curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(curl, CURLOPT_TIMEOUT_MS, static_cast<long>(job.options.timeoutSeconds * 1000));
    curl_easy_setopt(curl, CURLOPT_CONNECTTIMEOUT_MS,
                     static_cast<long>(job.options.connectTimeoutSeconds * 1000));
    curl_easy_setopt(curl, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(job.options.maxBytes));
    curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, OnBody);
    curl_easy_setopt(curl, CURLOPT_WRITEDATA, &job);
    // Curl leaves progress calls off by default, and without them a cancelled transfer would run
    // to its end.
    curl_easy_setopt(curl, CURLOPT_NOPROGRESS, 0L);
    curl_easy_setopt(curl, CURLOPT_XFERINFOFUNCTION, OnProgress);
    curl_easy_setopt(curl, CURLOPT_XFERINFODATA, &job);
    curl_easy_setopt(curl, CURLOPT_ACCEPT_ENCODING, "");
    if (headers) curl_easy_setopt(curl, CURLOPT_HTTPHEADER, headers);
    if (job.options.method == "POST") {
        curl_easy_setopt(curl, CURLOPT_POST, 1L);
        // Curl keeps this pointer instead of copying, so the body must stay unchanged in the job
        // until the transfer ends. The size is given separately because the body may contain zero
        // bytes.
        curl_easy_setopt(curl, CURLOPT_POSTFIELDS, job.options.body.data());
        curl_easy_setopt(curl, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(job.options.body.size()));
    }
    const CURLcode rc = curl_easy_perform(curl);
    if (rc == CURLE_OK) {
        // Any HTTP status counts as an answer here: a 404 keeps its body and leaves error empty.
        curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &job.response.status);
    } else {
        job.response.status = 0;
        job.response.body.clear();
        job.response.timedOut = rc == CURLE_OPERATION_TIMEDOUT;
        job.response.error =
            rc == CURLE_WRITE_ERROR || rc == CURLE_FILESIZE_EXCEEDED
                ? "the answer is longer than " + std::to_string(job.options.maxBytes) + " bytes"
                : curl_easy_strerror(rc);
    }
    curl_slist_free_all(headers);
    curl_easy_cleanup(curl);
    // Must follow every write to the response and precede the wake-up, or the woken frame could
    // miss this job.
    job.finished = true;
    Engine::WakeFromAnyThread();  // answered in the next frame's input phase
}

// Main thread, start of each frame: hands finished answers to their callbacks.
void Deliver() {
    State& s = S();
    std::vector<std::shared_ptr<Job>> ready;
    {
        std::lock_guard lock(s.mutex);
        for (auto it = s.jobs.begin(); it != s.jobs.end();) {
            if (it->second->finished) {
                ready.push_back(it->second);
                it = s.jobs.erase(it);
            } else {
                ++it;
            }
        }
    }
    // The lock is released by now, so a callback may itself call Send or Cancel without a
    // deadlock.
    for (auto& job : ready) {
        // Destroying a joinable std::thread ends the program, so even a cancelled job is joined
        // before it is dropped.
        if (job->worker.joinable()) job->worker.join();
        if (job->cancelled || !job->done) continue;
        try {
            job->done(job->response);
        } catch (const std::exception& e) {
            Log::Error("web: the handler of " + job->url + " failed: " + e.what());
        }
    }
}

// Send calls this with the state's mutex held and before it starts a thread, so curl's global
// set-up precedes every easy handle. That set-up runs once per process, while the hooks return
// with each engine run.
void InstallHooks(State& s) {
    if (s.hookInstalled) return;
    s.hookInstalled = true;
    Engine::Get().AddHook(FramePhase::Input, Deliver);
    // The engine drops its hooks at shutdown; the next run installs them again.
    Engine::Get().AddShutdownHook([] {
        S().hookInstalled = false;
        WebRequest::CancelAll();
    });
    static std::once_flag curlReady;
    std::call_once(curlReady, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

}  // namespace

bool WebRequest::IsAllowedUrl(std::string_view url) {
    if (StartsNoCase(url, "https://")) return true;
    if (!gLoopbackHttp || !StartsNoCase(url, "http://")) return false;
    const std::string_view rest = url.substr(7);
    for (std::string_view host : {"127.0.0.1", "localhost"})
        if (rest.substr(0, host.size()) == host &&
            (rest.size() == host.size() || rest[host.size()] == ':' || rest[host.size()] == '/'))
            return true;
    return false;
}

void WebRequest::AllowLoopbackHttpForTest(bool allow) {
    gLoopbackHttp = allow;
}

void WebRequest::SetCaFileForTest(std::string path) {
    std::lock_guard lock(gCaMutex);
    gCaFile = std::move(path);
}

WebRequest::Id WebRequest::Send(std::string url, WebRequestOptions options, Callback done) {
    State& s = S();
    auto job = std::make_shared<Job>();
    job->url = std::move(url);
    job->options = std::move(options);
    job->done = std::move(done);
    std::lock_guard lock(s.mutex);
    InstallHooks(s);
    job->id = s.nextId++;
    if (!IsAllowedUrl(job->url)) {
        // Answered like any other failure, on a later frame, and never fetched.
        Log::Warning("web: refused " + job->url + ": only https addresses are fetched");
        job->response.error = "refused: only https addresses are fetched";
        job->finished = true;
    } else if (job->options.method != "GET" && job->options.method != "POST") {
        job->response.error = "refused: the method " + job->options.method + " is not supported";
        job->finished = true;
    } else {
        // The raw pointer stays valid because the map, then Deliver or CancelAll, holds the job
        // until the join. A thread that finishes before the job is in the map is not missed:
        // Deliver needs the lock held here.
        job->worker = std::thread([raw = job.get()] { Perform(*raw); });
    }
    if (job->finished) Engine::Get().RequestFrame();  // a refusal is answered next frame
    s.jobs.emplace(job->id, job);
    return job->id;
}

Task<WebResponse> WebRequest::Fetch(std::string url, WebRequestOptions options) {
    // The callback holds a copy of answer, so this relies on copies sharing one result. A failed
    // transfer also arrives as a WebResponse, with error set.
    Completion<WebResponse> answer;
    Send(std::move(url), std::move(options), [answer](const WebResponse& r) mutable { answer.SetResult(r); });
    co_return co_await answer;
}

void WebRequest::Cancel(Id id) {
    State& s = S();
    std::lock_guard lock(s.mutex);
    if (auto it = s.jobs.find(id); it != s.jobs.end()) it->second->cancelled = true;
}

void WebRequest::CancelAll() {
    State& s = S();
    std::map<Id, std::shared_ptr<Job>> all;
    {
        // Jobs are taken out under the lock but joined outside it, so a slow transfer does not
        // hold up other users of the state.
        std::lock_guard lock(s.mutex);
        all.swap(s.jobs);
    }
    for (auto& [id, job] : all) job->cancelled = true;
    for (auto& [id, job] : all)
        if (job->worker.joinable()) job->worker.join();
}

size_t WebRequest::InFlight() {
    State& s = S();
    std::lock_guard lock(s.mutex);
    // Cancelled jobs stay in the map until Deliver joins them, so they are left out; refusals
    // awaiting their callback count.
    return static_cast<size_t>(
        std::count_if(s.jobs.begin(), s.jobs.end(), [](const auto& e) { return !e.second->cancelled; }));
}

}  // namespace engine
