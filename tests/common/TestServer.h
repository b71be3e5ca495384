/*
 * Runs an httplib SSL server on a thread of its own for as long as a TestServer lives and answers
 * GETs from a table of paths that the test fills through Serve. Each request goes through Handle,
 * which logs it, copies its route under mMutex and then, with the lock released, sends the body or
 * acts out the fault. The test's thread and the server's threads share the routes, the log and the
 * stop flag, which that mutex guards. Construction points engine::WebRequest at the run's
 * certificate and destruction sets that path back to empty, so fetches belong within the server's
 * life.
 */
#pragma once
// A real https server on 127.0.0.1 for the tests that fetch: cpp-httplib with a certificate
// made for this test run (openssl req -x509, subjectAltName IP:127.0.0.1), whose file libcurl
// is given as its only authority. It serves fixtures and faults by path and records every
// request it was sent.
#include <httplib.h>
#include <stdlib.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <mutex>
#include <optional>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "engine/WebRequest.h"

namespace testserver {

enum class Fault {
    Slow,        // answers after slowSeconds
    Hung,        // never answers
    NotFound,    // 404
    Truncated,   // promises more bytes than it sends
    Oversize,    // oversizeBytes of text
    NotJson,     // an HTML page
    NotPicture,  // a GIF: neither PNG nor JPEG
};

// The certificate and key of this run, made once per process.
struct Certificate {
    std::string dir, cert, key;
    // A function-local static is built on the first call, even when threads race for it; if the
    // build throws, the next call tries again.
    static const Certificate& Get() {
        static const Certificate made = [] {
            Certificate c;
            std::string pattern = (std::filesystem::temp_directory_path() / "tidemoor-cert-XXXXXX").string();
            // mkdtemp writes the folder's real name over the XXXXXX in place, so pattern is the
            // finished path afterwards.
            if (!mkdtemp(pattern.data())) throw std::runtime_error("no folder for the test certificate");
            c.dir = pattern;
            c.cert = c.dir + "/cert.pem";
            c.key = c.dir + "/key.pem";
            // -nodes leaves the key without a passphrase, so the server can load it unattended.
            // The address must stand in subjectAltName because clients match an IP host against
            // that entry.
            const std::string command =
                "openssl req -x509 -newkey ec -pkeyopt ec_paramgen_curve:prime256v1 -nodes -days 1 "
                "-subj /CN=127.0.0.1 -addext subjectAltName=IP:127.0.0.1 -keyout '" +
                c.key + "' -out '" + c.cert + "' >/dev/null 2>&1";
            if (std::system(command.c_str()) != 0)
                throw std::runtime_error("openssl could not make a certificate");
            return c;
        }();
        return made;
    }
};

class TestServer {
public:
    double slowSeconds = 0.5;
    size_t oversizeBytes = 8 * 1024 * 1024;

    TestServer() : mServer(Certificate::Get().cert.c_str(), Certificate::Get().key.c_str()) {
        engine::WebRequest::SetCaFileForTest(Certificate::Get().cert);
        // One handler takes every path and looks the route up per request, so a test may call
        // Serve while the server is already running.
        mServer.Get(".*", [this](const httplib::Request& req, httplib::Response& res) { Handle(req, res); });
        // Binding comes before the thread starts, so the port is known and base() is valid once
        // the constructor returns.
        mPort = mServer.bind_to_any_port("127.0.0.1");
        if (mPort <= 0) throw std::runtime_error("the test server could not bind");
        mThread = std::thread([this] { mServer.listen_after_bind(); });
        while (!mServer.is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    // The flag is set and announced before stop and join: a handler held in Fault::Hung would
    // otherwise never return, and join would wait for it forever.
    ~TestServer() {
        {
            std::lock_guard lock(mMutex);
            mStopping = true;
        }
        mWake.notify_all();
        mServer.stop();
        mThread.join();
        engine::WebRequest::SetCaFileForTest("");
    }
    TestServer(const TestServer&) = delete;
    TestServer& operator=(const TestServer&) = delete;

    // "https://127.0.0.1:PORT"
    std::string base() const { return "https://127.0.0.1:" + std::to_string(mPort); }
    std::string url(const std::string& path) const { return base() + path; }

    // Replaces an earlier route of the same path. The path carries no query, since Handle looks up
    // req.path alone.
    void Serve(const std::string& path, std::string body, int status = 200) {
        std::lock_guard lock(mMutex);
        mRoutes[path] = Route{std::move(body), status, std::nullopt};
    }
    // Only Slow and Truncated use the body; the other faults make up their own answer or none.
    void Serve(const std::string& path, Fault fault, std::string body = "{}") {
        std::lock_guard lock(mMutex);
        mRoutes[path] = Route{std::move(body), 200, fault};
    }
    // Path and query of every request, in the order they came.
    std::vector<std::string> requests() const {
        std::lock_guard lock(mMutex);
        return mRequests;
    }
    size_t hits(const std::string& path) const {
        std::lock_guard lock(mMutex);
        size_t n = 0;
        // The query is cut off before comparing, so "/a?x=1" counts for "/a"; without a '?' find
        // gives npos and the whole text is compared. Requests answered 404 count too.
        for (const auto& r : mRequests)
            if (r.substr(0, r.find('?')) == path) ++n;
        return n;
    }

private:
    struct Route {
        std::string body;
        int status = 200;
        std::optional<Fault> fault;
    };

    void Handle(const httplib::Request& req, httplib::Response& res) {
        Route route;
        {
            std::lock_guard lock(mMutex);
            std::string query;
            // The query is rebuilt from the parsed parameters, so it is logged decoded and not
            // necessarily in the order sent.
            for (const auto& [k, v] : req.params) query += (query.empty() ? "?" : "&") + k + "=" + v;
            mRequests.push_back(req.path + query);
            auto it = mRoutes.find(req.path);
            if (it == mRoutes.end()) {
                res.status = 404;
                return;
            }
            route = it->second;
        }
        res.status = route.status;
        if (!route.fault) {
            res.set_content(route.body, "application/octet-stream");
            return;
        }
        switch (*route.fault) {
            case Fault::Slow:
                std::this_thread::sleep_for(std::chrono::duration<double>(slowSeconds));
                res.set_content(route.body, "application/octet-stream");
                break;
            case Fault::Hung: {
                std::unique_lock lock(mMutex);
                // Waiting releases mMutex, so other requests are still served while this one
                // hangs.
                mWake.wait(lock, [this] { return mStopping; });
                res.status = 500;
                break;
            }
            case Fault::NotFound:
                res.status = 404;
                break;
            case Fault::Truncated: {
                const std::string half = route.body.substr(0, route.body.size() / 2);
                // The first call sends half the body and the second returns false, which breaks
                // the connection off. For the default "{}" the header promises 102 bytes and one
                // arrives.
                res.set_content_provider(route.body.size() + 100, "application/octet-stream",
                                         [half](size_t offset, size_t, httplib::DataSink& sink) {
                                             if (offset == 0) sink.write(half.data(), half.size());
                                             return offset == 0;
                                         });
                break;
            }
            case Fault::Oversize:
                res.set_content(std::string(oversizeBytes, 'x'), "text/plain");
                break;
            case Fault::NotJson:
                res.set_content("<html><body>not here</body></html>", "text/html");
                break;
            case Fault::NotPicture:
                res.set_content("GIF89a\x01\x00\x01\x00", "image/gif");
                break;
        }
    }

    httplib::SSLServer mServer;
    int mPort = 0;
    std::thread mThread;
    mutable std::mutex mMutex;
    std::condition_variable mWake;
    bool mStopping = false;
    std::map<std::string, Route> mRoutes;
    std::vector<std::string> mRequests;
};

}  // namespace testserver
