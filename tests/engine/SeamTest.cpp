/*
 * Checks that a call through the seam reaches the function installed for it, and that a call with
 * none installed logs an error and answers a default value. The tests share GreeterSeam's
 * installed state, so each ends with Uninstall, and the second also starts with it.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/Seam.h"

namespace {

struct Greeter {
    static constexpr const char* seamName = "Greeter";
    std::function<std::string(const std::string&)> greet;
    std::function<void(int)> count;
};
using GreeterSeam = engine::Seam<Greeter>;

// The sink takes a plain function and a user pointer, so the lambda captures nothing and gets this
// object through user. The destructor unhooks it before errors is gone.
struct LogCapture {
    std::vector<std::string> errors;
    LogCapture() {
        engine::Log::SetTestSink(
            [](engine::LogLevel level, std::string_view line, void* user) {
                if (level == engine::LogLevel::Error)
                    static_cast<LogCapture*>(user)->errors.emplace_back(line);
            },
            this);
    }
    ~LogCapture() { engine::Log::SetTestSink(nullptr, nullptr); }
};

TEST(Seam, AnInstalledCallIsCalledAndAnswers) {
    Greeter g;
    int total = 0;
    g.greet = [](const std::string& name) { return "hello " + name; };
    // Holds total by reference, so Uninstall must run before the test returns.
    g.count = [&](int n) { total += n; };
    GreeterSeam::Install(g);
    EXPECT_EQ(GreeterSeam::Call<&Greeter::greet>("ann"), "hello ann");
    GreeterSeam::Call<&Greeter::count>(3);
    EXPECT_EQ(total, 3);
    GreeterSeam::Uninstall();
}

TEST(Seam, AnUnsetCallLogsOnceByNameAndAnswersTheDefault) {
    LogCapture log;
    GreeterSeam::Uninstall();
    EXPECT_EQ(GreeterSeam::Call<&Greeter::greet>("ann"), "");
    EXPECT_EQ(GreeterSeam::Call<&Greeter::greet>("bob"), "");
    GreeterSeam::Call<&Greeter::count>(1);
    // Three calls, two errors: greet's second call stays silent, while count logs its own.
    ASSERT_EQ(log.errors.size(), 2u);
    EXPECT_NE(log.errors[0].find("Greeter.greet"), std::string::npos) << log.errors[0];
    EXPECT_NE(log.errors[1].find("Greeter.count"), std::string::npos) << log.errors[1];

    // A member left unset in an install is reported too, once more after each install.
    Greeter partial;
    partial.count = [](int) {};
    GreeterSeam::Install(partial);
    GreeterSeam::Call<&Greeter::greet>("cy");
    GreeterSeam::Call<&Greeter::count>(1);
    EXPECT_EQ(log.errors.size(), 3u);
    EXPECT_FALSE(GreeterSeam::Has<&Greeter::greet>());
    EXPECT_TRUE(GreeterSeam::Has<&Greeter::count>());
    GreeterSeam::Uninstall();
}

}  // namespace
