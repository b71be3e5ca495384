/*
 * Exercises WebRequest end to end against real sockets on the loopback, with no outside network.
 * LocalPort supplies a listening port, and each test decides whether that port answers, stays
 * silent or is closed. Requests are started on the test's thread, which then steps engine frames
 * itself, because an answer is handed over during a frame and not inside Send. The fixture opens
 * plain http for the loopback before each test and shuts it again afterwards.
 */
#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <optional>
#include <thread>

#include "engine/Engine.h"
#include "engine/Task.h"
#include "engine/WebRequest.h"

using namespace engine;

namespace {

// A socket on the loopback that listens; what it does with a connection is up to the test.
class LocalPort {
public:
    LocalPort() {
        // Port 0, left by the zeroed address, lets the system pick a free port, so parallel runs
        // do not collide. getsockname then reads the chosen port back for url().
        mFd = socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in addr{};
        addr.sin_family = AF_INET;
        addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        bind(mFd, reinterpret_cast<sockaddr*>(&addr), sizeof addr);
        socklen_t len = sizeof addr;
        getsockname(mFd, reinterpret_cast<sockaddr*>(&addr), &len);
        mPort = ntohs(addr.sin_port);
        listen(mFd, 4);
    }
    ~LocalPort() { Close(); }
    // Resetting mFd to -1 makes a second call harmless, which matters because the destructor calls
    // Close again after a test has already closed the port. mPort is kept, so url() still names
    // the closed port.
    void Close() {
        if (mFd >= 0) close(mFd);
        mFd = -1;
    }
    int fd() const { return mFd; }
    std::string url(const std::string& rest = "/") const {
        return "http://127.0.0.1:" + std::to_string(mPort) + rest;
    }

private:
    int mFd = -1;
    int mPort = 0;
};

// Steps frames until done() or the limit; answers the frames stepped.
template <class F>
int StepUntil(F done, double limitSeconds = 5) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(limitSeconds);
    int frames = 0;
    while (!done() && std::chrono::steady_clock::now() < end) {
        Engine::Get().StepFrame(1.0 / 60);
        ++frames;
        // Sockets and the server thread run in real time, not engine time, so each frame leaves
        // them a moment to make progress.
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return frames;
}

// These cases serve plain http on the loopback, which the game itself never fetches.
class WebRequestTest : public ::testing::Test {
protected:
    void SetUp() override { WebRequest::AllowLoopbackHttpForTest(true); }
    // The callbacks hold references to locals of the test body, which are gone by now, so pending
    // requests are cancelled before anything else.
    void TearDown() override {
        WebRequest::CancelAll();
        Flows::Reset();
        WebRequest::AllowLoopbackHttpForTest(false);
    }
};

// Each refused address still gets exactly the same treatment as a failed request: status 0 and an
// error text, delivered on the next frame. The last two hosts only begin like loopback names, so a
// prefix comparison would let them through.
TEST_F(WebRequestTest, OnlyHttpsAndLoopbackHttpAreFetchedAndARefusalArrivesOnALaterFrame) {
    for (const char* url : {"file:///etc/passwd", "ftp://example.com/", "javascript:alert(1)", "", "http:/x",
                            "http://example.com/", "http://127.0.0.1.example.com/", "http://localhostx/"}) {
        std::optional<WebResponse> got;
        WebRequest::Send(url, {}, [&](const WebResponse& r) { got = r; });
        EXPECT_FALSE(got) << "never answered inside Send";
        Engine::Get().StepFrame(1.0 / 60);
        ASSERT_TRUE(got) << url;
        EXPECT_EQ(got->status, 0);
        EXPECT_NE(got->error.find("refused"), std::string::npos) << url;
    }
    EXPECT_TRUE(WebRequest::IsAllowedUrl("HTTPS://example.com"));
    EXPECT_TRUE(WebRequest::IsAllowedUrl("http://127.0.0.1:8080/x"));
    // The allowance is read at the time of the check, so the very address accepted one line
    // earlier is now turned down.
    WebRequest::AllowLoopbackHttpForTest(false);
    EXPECT_FALSE(WebRequest::IsAllowedUrl("http://127.0.0.1:8080/x"));
}

TEST_F(WebRequestTest, AnAnswerComesBackOnTheMainThread) {
    LocalPort port;
    // The port already listens from its constructor, so the request may connect before this thread
    // reaches accept.
    std::thread server([&] {
        const int c = accept(port.fd(), nullptr, nullptr);
        char buf[2048];
        (void)!read(c, buf, sizeof buf);
        // Content-Length 5 matches "hello", and the write sends sizeof reply - 1 bytes to leave
        // out the terminating zero.
        const char reply[] = "HTTP/1.1 200 OK\r\nContent-Length: 5\r\nConnection: close\r\n\r\nhello";
        (void)!write(c, reply, sizeof reply - 1);
        close(c);
    });
    const auto mainThread = std::this_thread::get_id();
    std::optional<WebResponse> got;
    std::thread::id answeredOn;
    WebRequest::Send(port.url("/config"), {}, [&](const WebResponse& r) {
        got = r;
        answeredOn = std::this_thread::get_id();
    });
    StepUntil([&] { return got.has_value(); });
    // Join comes before the assertions: a failing ASSERT returns from the test, and destroying a
    // thread that is still joinable ends the whole program.
    server.join();
    ASSERT_TRUE(got);
    EXPECT_TRUE(got->ok()) << got->error;
    EXPECT_EQ(got->body, "hello");
    EXPECT_EQ(answeredOn, mainThread);
}

TEST_F(WebRequestTest, ASilentServerTimesOutAndAClosedPortFailsFast) {
    LocalPort silent;  // accepts into its backlog and never answers
    WebRequestOptions quick;
    quick.timeoutSeconds = 0.3;
    std::optional<WebResponse> timedOut;
    WebRequest::Send(silent.url(), quick, [&](const WebResponse& r) { timedOut = r; });

    LocalPort closed;
    const std::string closedUrl = closed.url();
    closed.Close();
    Task<WebResponse> refused = WebRequest::Fetch(closedUrl, quick);

    // Both requests run at once, one through the callback and one through the awaitable Fetch, and
    // the wait ends only when both have finished.
    StepUntil([&] { return timedOut && refused.IsDone(); });
    ASSERT_TRUE(timedOut);
    EXPECT_TRUE(timedOut->timedOut);
    EXPECT_FALSE(timedOut->ok());
    ASSERT_TRUE(refused.IsDone());
    const WebResponse r = refused.Result();
    EXPECT_EQ(r.status, 0);
    EXPECT_FALSE(r.error.empty());
    EXPECT_EQ(WebRequest::InFlight(), 0u);
}

TEST_F(WebRequestTest, ACancelledRequestNeverCallsBack) {
    LocalPort silent;
    bool called = false;
    const auto id = WebRequest::Send(silent.url(), {}, [&](const WebResponse&) { called = true; });
    WebRequest::Cancel(id);
    // Waits up to a second for the cancelled request to leave the in-flight count, then steps two
    // more frames so that a late callback would have its chance to show.
    StepUntil([] { return WebRequest::InFlight() == 0; }, 1);
    Engine::Get().StepFrames(2);
    EXPECT_FALSE(called);
}

}  // namespace
