// A build without the developer tools keeps nothing of the panel: its objects (devtools/
// compiled as a release build compiles it) hold none of the panel's keys, texts or templates.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace {

// Reads the object paths, one per line, from the list file the build names through the macro. If
// the list cannot be opened, getline fails at once and the result is empty, which the test then
// refuses.
std::vector<std::string> Objects() {
    std::vector<std::string> files;
    std::ifstream list(TIDEMOOR_RELEASE_DEVTOOLS_OBJECTS);
    for (std::string file; std::getline(list, file);)
        if (!file.empty()) files.push_back(file);
    return files;
}

TEST(ReleaseBuild, KeepsNoKeyTextOrTemplateOfTheDeveloperTools) {
    const std::vector<std::string> files = Objects();
    // Without this minimum an empty list would skip the loop below and the test would pass having
    // looked at nothing.
    ASSERT_GE(files.size(), 5u) << "the panel, the calendar view, the aids, the table and the tank";
    // The search compares bytes, so the Chinese texts match only if this test and the panel are
    // compiled with the same character encoding.
    const char* forbidden[] = {"testAd",
                               "testDeviceHash",
                               "Fish/TestTool",
                               "TestChallengePanel",
                               "AddDailyChallenge",
                               "SetOrder",
                               "金币数",
                               "开启星星宝箱",
                               "id error",
                               "wqy-microhei",
                               "developer tank",
                               "developer table",
                               "autoplay",
                               "FPS:",
                               "移动完毕"};
    for (const std::string& file : files) {
        std::ifstream in(file, std::ios::binary);
        ASSERT_TRUE(in) << file;
        // The extra parentheses around the first iterator keep this from being parsed as a
        // function declaration. The string also keeps zero bytes, so the search does not stop at
        // the first one.
        const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        // No word can be found in an empty file, so it would pass for the wrong reason.
        ASSERT_FALSE(bytes.empty()) << file;
        for (const char* word : forbidden)
            EXPECT_EQ(bytes.find(word), std::string::npos) << word << " in " << file;
    }
}

}  // namespace
