// The game binary itself: a bad command line, a missing assets folder or a start-up that
// cannot finish ends the run at once with a message on stderr and a non-zero status.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <thread>
#include <vector>

namespace {

namespace fs = std::filesystem;

struct Outcome {
    int status = -1;  // the exit status; -1 when the run had to be killed or died of a signal
    std::string err;
};

class CommandLineTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::string pattern = (fs::temp_directory_path() / "tidemoor-cli-XXXXXX").string();
        ASSERT_TRUE(mkdtemp(pattern.data()));
        mDir = pattern;
        fs::create_directories(mDir + "/data");
    }
    void TearDown() override {
        std::error_code ec;
        fs::remove_all(mDir, ec);
    }

    // Starts the game with these arguments and waits at most two minutes for it. The
    // player's own data folder is never touched: XDG_DATA_HOME points into the test folder.
    Outcome Run(std::vector<std::string> args, std::vector<std::string> env = {}) const {
        const std::string errFile = mDir + "/stderr.txt";
        const pid_t pid = fork();
        if (pid == 0) {
            std::freopen(errFile.c_str(), "w", stderr);
            std::freopen("/dev/null", "w", stdout);
            setenv("XDG_DATA_HOME", (mDir + "/xdg").c_str(), 1);
            for (const auto& e : env) putenv(const_cast<char*>(e.c_str()));
            std::vector<char*> argv{const_cast<char*>(TIDEMOOR_GAME_BINARY)};
            for (auto& a : args) argv.push_back(a.data());
            argv.push_back(nullptr);
            execv(argv[0], argv.data());
            _exit(127);
        }
        Outcome out;
        int wstatus = 0;
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::minutes(2);
        while (waitpid(pid, &wstatus, WNOHANG) == 0) {
            if (std::chrono::steady_clock::now() > deadline) {
                kill(pid, SIGKILL);
                waitpid(pid, &wstatus, 0);
                ADD_FAILURE() << "the game did not end by itself";
                break;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
        if (WIFEXITED(wstatus)) out.status = WEXITSTATUS(wstatus);
        std::ifstream in(errFile);
        out.err.assign(std::istreambuf_iterator<char>(in), {});
        return out;
    }

    // A copy of the shipped assets with one file's text changed.
    std::string DamagedAssets(const std::string& file,
                              const std::function<std::string(std::string)>& damage) const {
        const std::string copy = mDir + "/assets";
        fs::copy(TIDEMOOR_SOURCE_ASSETS, copy, fs::copy_options::recursive);
        std::ifstream in(copy + "/" + file);
        const std::string text{std::istreambuf_iterator<char>(in), {}};
        in.close();
        std::ofstream(copy + "/" + file, std::ios::trunc) << damage(text);
        return copy;
    }

    std::string mDir;
};

TEST_F(CommandLineTest, a_bad_command_line_is_refused_before_anything_runs) {
    struct Case {
        std::vector<std::string> args;
        std::string says;
        int status = 2;
    };
    const std::string data = mDir + "/data";
    const std::vector<Case> cases = {
        {{"--window", "3000000x3000"}, "--window 3000000x3000 is too large"},
        {{"--window", "20000x20000", "--screenshot", mDir + "/shot.png"}, "is too large"},
        {{"--window", "16385x100"}, "is too large"},
        {{"--window", "0x960"}, "--window needs WIDTHxHEIGHT"},
        {{"--window", "540by960"}, "--window needs WIDTHxHEIGHT"},
        {{"--screenshot", mDir + "/no-such-folder/shot.png"}, "cannot be written"},
        {{"--screenshot", mDir}, "is a folder"},
        {{"--screenshot", ""}, "--screenshot needs a file"},
        {{"--data-dir", ""}, "--data-dir needs a folder"},
        {{"--assets-dir", mDir + "/no-assets"}, "the assets folder " + mDir + "/no-assets does not exist"},
        {{"--table", "3"}, "--table"},
        {{"--dev", "--table", "-4"}, "--table needs a level id"},
        {{"--autoplay", "5"}, "--autoplay"},
        {{"--dev", "--autoplay", "x"}, "--autoplay needs a seed"},
        {{"--frames", "-1"}, "--frames needs a whole number"},
        {{"--seed"}, "--seed needs a whole number"},
        {{"--bogus"}, "unknown option --bogus"},
        // A window, not a headless run: the offscreen display is 1024x768.
        {{"--window", "2000x900", "--windowed"}, "does not fit the display (1024x768)", 1},
#ifdef TIDEMOOR_DEV_TOOLS
        {{"--dev", "--table", "99999"}, "--table 99999 is not in the catalogue"},
        {{"--dev", "--table", "0"}, "--table 0 is not in the catalogue"},
        {{"--dev", "--tank", "99"}, "--tank 99 is not in the tank table (tanks 1, 2, 3, 4, or 0 for all)"},
        {{"--dev", "--tank", "1", "--fish", "1000"}, "--fish 1000 is more than tank 1 holds (8)"},
        {{"--dev", "--tank", "0", "--fish", "9"}, "--fish 9 is more than the smallest tank holds (8)"},
#endif
    };
    for (const Case& c : cases) {
        std::vector<std::string> args{"--headless", "--frames", "1", "--data-dir", data};
        if (c.args.size() >= 2 && c.args[0] == "--data-dir") args.resize(3);  // no second --data-dir
        std::vector<std::string> extra = c.args;
        if (extra.back() == "--windowed") {
            extra.pop_back();
            args.erase(args.begin());
        }
        args.insert(args.end(), extra.begin(), extra.end());
        const Outcome out = Run(args, {"SDL_VIDEODRIVER=offscreen", "SDL_AUDIODRIVER=dummy"});
        std::string shown;
        for (const auto& a : c.args) shown += "'" + a + "' ";
        EXPECT_EQ(out.status, c.status) << shown << out.err;
        EXPECT_NE(out.err.find(c.says), std::string::npos) << shown << "\nstderr: " << out.err;
    }
    EXPECT_FALSE(fs::exists(mDir + "/shot.png"));
}

TEST_F(CommandLineTest, a_start_up_that_cannot_finish_ends_the_run_with_the_reason) {
    struct Case {
        const char* file;
        std::function<std::string(std::string)> damage;
        const char* says;
    };
    auto replace = [](std::string text) { return [text](const std::string&) { return text; }; };
    const std::vector<Case> cases = {
        // The third line's first separator becomes a semicolon.
        {"csv/LevelConfig.csv",
         [](std::string t) {
             size_t at = t.find('\n', t.find('\n') + 1) + 1;
             t[t.find(',', at)] = ';';
             return t;
         },
         "csv/LevelConfig, line 3, column 1"},
        {"Data/levels.json", replace("{\"1\":{\"id\":1,\"data\":"),
         "Data/levels.json: parse error at line 1, column 21:"},
        {"Data/levelOrderA.json", replace("[1, 2,\n 3,, 4]"),
         "Data/levelOrderA.json: parse error at line 2, column 4:"},
        {"Data/levels.json", replace("{}"), "Data/levels.json holds no level"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        const std::string assets = DamagedAssets(c.file, c.damage);
        // No frame limit: today's failure would wait for ever on a black window.
        const Outcome out = Run({"--headless", "--data-dir", mDir + "/data", "--assets-dir", assets});
        EXPECT_EQ(out.status, 1) << out.err;
        EXPECT_NE(out.err.find(c.says), std::string::npos) << out.err;
        std::ifstream log(mDir + "/data/tidemoor.log");
        const std::string logged{std::istreambuf_iterator<char>(log), {}};
        EXPECT_NE(logged.find(c.says), std::string::npos) << logged;
        fs::remove_all(assets);
        fs::remove(mDir + "/data/tidemoor.log");
    }
    // The default assets folder missing is named as such.
    const Outcome out = Run({"--headless", "--frames", "1", "--data-dir", mDir + "/data"},
                            {"TIDEMOOR_ASSETS=" + mDir + "/gone"});
    EXPECT_EQ(out.status, 1);
    EXPECT_NE(out.err.find("the assets folder " + mDir + "/gone does not exist"), std::string::npos)
        << out.err;
}

// Without a home and with only a relative XDG_DATA_HOME there is no data folder: the game
// says how to give one and writes nothing where it was started.
TEST_F(CommandLineTest, NoDataFolderIsAClearErrorNamingTheOption) {
    const std::string relative = "tidemoor-relative-xdg";
    const Outcome out = Run({"--headless", "--frames", "1"}, {"HOME", "XDG_DATA_HOME=" + relative});
    EXPECT_EQ(out.status, 1) << out.err;
    EXPECT_NE(out.err.find("--data-dir"), std::string::npos) << out.err;
    EXPECT_FALSE(fs::exists(relative));
    std::error_code ec;
    fs::remove_all(relative, ec);
}

}  // namespace
