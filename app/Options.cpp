/*
 * Turns the command line into an Options value and checks the paths it names before the game runs.
 * ParseOptions walks the arguments once, writing into the caller's Options, and then tests the
 * rules between options. CheckOptions is a separate step that touches the disk, so it needs
 * options that have already been parsed. Both answer with the text of the first problem found, or
 * with nullopt when there is none.
 */
#include "app/Options.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <charconv>
#include <cstring>
#include <filesystem>

namespace app {

namespace {
// The whole string must be the number: "12x" stops at the x and fails, as do an empty string, a
// leading space and a plus sign. A failed call may still have written to out, as "12x" leaves 12
// there, so callers must not use the value after false.
template <class T>
bool ParseNumber(const std::string& s, T& out) {
    auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), out);
    return ec == std::errc{} && p == s.data() + s.size();
}
}  // namespace

engine::GameIdentity Identity() {
    return {.title = "Tidemoor", .dataFolder = "tidemoor", .envPrefix = "TIDEMOOR"};
}

const char* UsageText() {
    return "usage: tidemoor [--headless] [--frames N] [--data-dir DIR] [--assets-dir DIR] [--seed N]\n"
           "                [--window WxH] [--screenshot FILE] [--dev] [--table LEVEL] [--tank ID [--fish "
           "N]]\n"
           "                [--autoplay SEED]\n";
}

// Options handled before an error stay written in out, so a caller that gets a message should not
// run with it.
std::optional<std::string> ParseOptions(const std::vector<std::string>& args, Options& out) {
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        // Takes the next argument and moves the index past it, so the loop does not read the value
        // as an option. It answers false when the option is the last argument.
        auto value = [&](std::string& v) -> bool {
            if (i + 1 >= args.size()) return false;
            v = args[++i];
            return true;
        };
        std::string v;
        if (a == "--headless") {
            out.engine.headless = true;
        } else if (a == "--help" || a == "-h") {
            // Parsing goes on after this, so a bad argument later in the line is still reported as
            // an error.
            out.help = true;
        } else if (a == "--frames") {
            if (!value(v) || !ParseNumber(v, out.engine.maxFrames) || out.engine.maxFrames < 0)
                return "--frames needs a whole number";
        } else if (a == "--data-dir") {
            // An empty folder name would quietly mean the player's own saves.
            if (!value(out.engine.dataDir) || out.engine.dataDir.empty()) return "--data-dir needs a folder";
        } else if (a == "--assets-dir") {
            if (!value(out.engine.assetsDir) || out.engine.assetsDir.empty())
                return "--assets-dir needs a folder";
        } else if (a == "--seed") {
            if (!value(v) || !ParseNumber(v, out.engine.seed)) return "--seed needs a whole number";
            out.engine.seedGiven = true;
        } else if (a == "--window") {
            // For "800x600" the x is at 3, giving "800" and "600"; "800x600x2" fails because
            // "600x2" is not a whole number. A missing value becomes npos, which stops the test
            // before substr is reached.
            const size_t x = value(v) ? v.find('x') : std::string::npos;
            if (x == std::string::npos || !ParseNumber(v.substr(0, x), out.engine.windowWidth) ||
                !ParseNumber(v.substr(x + 1), out.engine.windowHeight) || out.engine.windowWidth <= 0 ||
                out.engine.windowHeight <= 0)
                return "--window needs WIDTHxHEIGHT";
            out.engine.windowSizeGiven = true;
            // The frame is one texture: no side may pass the largest texture a renderer makes.
            if (out.engine.windowWidth > kMaxWindowSide || out.engine.windowHeight > kMaxWindowSide)
                return "--window " + v + " is too large: at most " + std::to_string(kMaxWindowSide) +
                       " pixels a side";
        } else if (a == "--screenshot") {
            if (!value(out.engine.screenshotPath) || out.engine.screenshotPath.empty())
                return "--screenshot needs a file";
        } else if (a == "--dev") {
            out.dev = true;
        } else if (a == "--autoplay") {
            // The seed is later narrowed to 32 unsigned bits, where 4294967296 would wrap to 0, so
            // anything above UINT32_MAX is refused here.
            if (!value(v) || !ParseNumber(v, out.autoplaySeed) || out.autoplaySeed < 0 ||
                out.autoplaySeed > UINT32_MAX)
                return "--autoplay needs a seed (a whole number)";
        } else if (a == "--table") {
            if (!value(v) || !ParseNumber(v, out.tableLevel) || out.tableLevel < 0)
                return "--table needs a level id";
        } else if (a == "--tank") {
            if (!value(v) || !ParseNumber(v, out.tankId) || out.tankId < 0) return "--tank needs a tank id";
        } else if (a == "--fish") {
            if (!value(v) || !ParseNumber(v, out.fishCount) || out.fishCount < 0)
                return "--fish needs a whole number";
        } else {
            return "unknown option " + a;
        }
    }
    // These tests wait until the loop is over so that order does not matter: "--table 3 --dev" is
    // as good as "--dev --table 3". A value below zero means the option was not given.
    if (out.tableLevel >= 0 && !out.dev) return "--table needs --dev";
    if (out.tankId >= 0 && !out.dev) return "--tank needs --dev";
    if (out.fishCount >= 0 && out.tankId < 0) return "--fish needs --tank";
    if (out.autoplaySeed >= 0 && !out.dev) return "--autoplay needs --dev";
    return std::nullopt;
}

std::optional<std::string> CheckOptions(const Options& options) {
    namespace fs = std::filesystem;
    // With an error code the filesystem calls do not throw on a failed lookup; a folder that
    // cannot be examined is reported as not existing.
    std::error_code ec;
    if (!options.engine.assetsDir.empty() && !fs::is_directory(options.engine.assetsDir, ec))
        return "the assets folder " + options.engine.assetsDir + " does not exist";
    const std::string& shot = options.engine.screenshotPath;
    if (!shot.empty()) {
        // Found out now by opening the file, not after the whole run has played.
        const bool existed = fs::exists(shot, ec);
        if (fs::is_directory(shot, ec)) return "--screenshot " + shot + " is a folder";
        // There is no O_TRUNC, so a picture already at this path keeps its contents through the
        // test.
        const int fd = ::open(shot.c_str(), O_WRONLY | O_CREAT, 0644);
        if (fd < 0) return "--screenshot " + shot + " cannot be written: " + std::strerror(errno);
        ::close(fd);
        // The open creates a missing file, so it is removed again and a run that stops early
        // leaves no empty picture. Whether it existed has to be asked before the open.
        if (!existed) fs::remove(shot, ec);
    }
    return std::nullopt;
}

}  // namespace app
