// Linked into every test program: each process gets its own data folder, so tests
// running in parallel never share a preference store or a log file.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "engine/Paths.h"

namespace {
class IsolatedDataDir : public ::testing::Environment {
public:
    void SetUp() override {
        std::string templ = (std::filesystem::temp_directory_path() / "tidemoor-test-XXXXXX").string();
        if (mkdtemp(templ.data())) mDir = templ;
        engine::Paths::SetDataDir(mDir);
    }
    void TearDown() override {
        std::error_code ec;
        if (!mDir.empty() && !std::getenv("TIDEMOOR_KEEP_TEST_DATA")) std::filesystem::remove_all(mDir, ec);
    }

private:
    std::string mDir;
};
const auto* const gEnv = ::testing::AddGlobalTestEnvironment(new IsolatedDataDir);
}  // namespace
