/*
 * Checks the helpers the rest of the SDK rests on: the save store, integer parsing, MD5, time
 * stamps, file writing and the installed package list. The save cases write either through
 * GameSaveData or directly to PlayerPrefs and read back through the other, which pins down the
 * stored text as well as the loaded value. Failure is mostly quiet by design, giving an absent
 * record or a default, whereas a file that cannot be written throws.
 */
#include <filesystem>
#include <fstream>

#include "engine/GameObject.h"
#include "engine/Paths.h"
#include "platform/AndroidBridge.h"
#include "sdk/core/GameSaveData.h"
#include "sdk/core/KelvaraUtils.h"
#include "tests/sdk/SdkTest.h"

using KelvaraSDK::GameSaveData;
using KelvaraSDK::KelvaraUtils;

namespace {
struct Record {
    bool agree = false;
    int64_t at = 0;
    // A member missing from the JSON keeps the default above, but one of the wrong type throws,
    // which is how the "yes" case below becomes unreadable.
    NLOHMANN_DEFINE_TYPE_INTRUSIVE_WITH_DEFAULT(Record, agree, at)
};
}  // namespace

class FoundationTest : public SdkTest {};

TEST_F(FoundationTest, the_save_store_is_one_persistent_manager_until_it_is_destroyed) {
    GameSaveData* made = GameSaveData::Instance();
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(made->gameObject()->name(), "(singleton) KelvaraSDK.GameSaveData");
    EXPECT_TRUE(made->gameObject()->isPersistent());
    EXPECT_EQ(GameSaveData::Instance(), made);
    // From here on Instance answers null and logs instead of making a second manager, while the
    // static Save and Load need no manager.
    engine::GameObject::DestroyImmediate(made->gameObject());
    enginetest::LogCapture log;
    EXPECT_EQ(GameSaveData::Instance(), nullptr);
    EXPECT_TRUE(log.Contains("[Singleton] Instance 'KelvaraSDK.GameSaveData' already destroyed"));
    // Saving still works while the scene is torn down.
    GameSaveData::Save<std::string>("k", "v");
    EXPECT_EQ(GameSaveData::Load<std::string>("k"), "v");
}

TEST_F(FoundationTest, a_saved_text_is_a_json_literal_and_a_record_survives_a_kill_only_when_flushed) {
    EXPECT_EQ(GameSaveData::Load<Record>("GDPRConfirm"), std::nullopt);
    GameSaveData::Save<std::string>("name", "abc");
    // The quotes are part of the stored text: abc is kept as five characters.
    EXPECT_EQ(GameSaveData::GetData("name"), "\"abc\"");
    EXPECT_EQ(GameSaveData::GetData("absent"), "");
    EXPECT_FALSE(GameSaveData::Exist("absent"));

    // 8589934592, too large for 32 bits, so a narrowing anywhere on the way would show.
    const int64_t past2038 = int64_t{1} << 33;
    GameSaveData::Save("GDPRConfirm", Record{true, past2038});
    // Save flushes its record and DefaultSave does not, so the kill below takes only the second
    // one.
    GameSaveData::DefaultSave("RateCtrlSaveDate", Record{true, 1});
    engine::PlayerPrefs::SimulateKill();
    const auto loaded = GameSaveData::Load<Record>("GDPRConfirm");
    ASSERT_TRUE(loaded.has_value());
    EXPECT_TRUE(loaded->agree);
    EXPECT_EQ(loaded->at, past2038);
    EXPECT_FALSE(GameSaveData::Exist("RateCtrlSaveDate"));
}

TEST_F(FoundationTest, a_record_that_cannot_be_read_loads_as_absent_and_its_text_is_kept_aside) {
    struct Case {
        const char* text;
        // Whether the text is copied aside and logged. "null" and empty text hold nothing worth
        // keeping, so they load as absent in silence.
        bool kept;
    };
    for (const Case& c : {Case{"{not json", true}, Case{"[1,2]", true}, Case{"{\"agree\":\"yes\"}", true},
                          Case{"null", false}, Case{"", false}}) {
        SCOPED_TRACE(c.text);
        // Also removes the .corrupt copy left by the previous text, which would spoil the cases
        // that expect none.
        engine::PlayerPrefs::DeleteAll();
        engine::PlayerPrefs::SetString("GDPRConfirm", c.text);
        enginetest::LogCapture log;
        EXPECT_EQ(GameSaveData::Load<Record>("GDPRConfirm"), std::nullopt);
        EXPECT_EQ(GameSaveData::GetData("GDPRConfirm.corrupt"), c.kept ? c.text : "");
        EXPECT_EQ(log.Contains("[KelvaraSDK]:saved record 'GDPRConfirm' cannot be read"), c.kept);
    }
    // A missing member keeps its default.
    engine::PlayerPrefs::SetString("GDPRConfirm", "{\"agree\":true}");
    EXPECT_EQ(GameSaveData::Load<Record>("GDPRConfirm")->at, 0);
}

TEST_F(FoundationTest, integers_parse_whole_with_blanks_and_one_sign_else_the_default) {
    struct Case {
        const char* text;
        int expected;
    };
    // The default 5 is no case's parsed value, so a 5 always means refusal. 2147483648 is one past
    // the int maximum and is refused, not clamped.
    for (const Case& c : {Case{"12x", 5}, Case{" -7 ", -7}, Case{"+3", 3}, Case{"", 5}, Case{"2.5", 5},
                          Case{"+-1", 5}, Case{"- 1", 5}, Case{"2147483647", 2147483647},
                          Case{"2147483648", 5}, Case{"-2147483648", -2147483647 - 1}, Case{"\t42\n", 42}}) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(KelvaraUtils::ParserInt(c.text, 5), c.expected);
    }
}

TEST_F(FoundationTest, md5_is_32_lower_case_hex_digits_of_the_utf8_bytes) {
    EXPECT_EQ(KelvaraUtils::Md5Sum(""), "d41d8cd98f00b204e9800998ecf8427e");
    EXPECT_EQ(KelvaraUtils::Md5Sum("abc"), "900150983cd24fb0d6963f7d28e17f72");
    // One letter in two UTF-8 bytes; hashing it as a single Latin-1 byte would give another
    // digest.
    EXPECT_EQ(KelvaraUtils::Md5Sum("\xc3\xa9"), "66ddcd97cfdeabb2f6fb8a999b4bc76f");
}

TEST_F(FoundationTest, the_local_stamp_is_the_utc_stamp_shifted_by_the_zone_and_never_wraps) {
    // Beyond 2147483647, so a signed 32-bit stamp would turn negative.
    const int64_t year2100 = 4102444800;
    engine::ManualWallClock clock(year2100, 8 * 3600);
    EXPECT_EQ(KelvaraUtils::GetTimeStamp(true), year2100);
    EXPECT_EQ(KelvaraUtils::GetTimeStamp(false) - KelvaraUtils::GetTimeStamp(true), 28800);
}

TEST_F(FoundationTest, a_file_is_written_whole_into_a_new_folder_and_replaces_an_older_one) {
    enginetest::TempDir dir;
    const std::string path = dir.file("a/b/cache");
    // One byte longer than its replacement: writing over it without cutting the file would leave
    // "new!".
    KelvaraUtils::CreateFile(path, {'o', 'l', 'd', '!'});
    KelvaraUtils::CreateFile(path, {'n', 'e', 'w'});
    std::ifstream in(path, std::ios::binary);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), "new");
    EXPECT_FALSE(std::filesystem::exists(path + ".part"));
    // A folder part that is a file cannot be made: the error reaches the caller.
    EXPECT_THROW(KelvaraUtils::CreateFile(dir.file("a/b/cache/inner"), {'x'}), std::runtime_error);
}

class InstalledPackagesTest : public SdkTest, public ::testing::WithParamInterface<platform::Platform> {};

TEST_P(InstalledPackagesTest, only_android_lists_the_installed_packages) {
    platform::Identity::Set(GetParam());
    platform::AndroidBridge::SetInstalledPackages({"com.example.one", "com.example.two"});
    // The list is static and may still hold another run's packages.
    KelvaraUtils::allInstalledPackages.clear();
    // The lookup reads the list without filling it, so it answers false on Android too until
    // GetAllPackages has run.
    EXPECT_FALSE(KelvaraUtils::IsPackageInstalled("com.example.one"));
    const bool android = GetParam() == platform::Platform::Android;
    EXPECT_EQ(KelvaraUtils::GetAllPackages().size(), android ? 2u : 0u);
    EXPECT_EQ(KelvaraUtils::IsPackageInstalled("com.example.one"), android);
    EXPECT_FALSE(KelvaraUtils::IsPackageInstalled("com.example.ONE"));
    // The next call refills the same list.
    platform::AndroidBridge::SetInstalledPackages({});
    // Empty, not two: a refill replaces the old entries instead of adding to them.
    EXPECT_TRUE(KelvaraUtils::GetAllPackages().empty());
}

INSTANTIATE_TEST_SUITE_P(EveryPlatform, InstalledPackagesTest, kEveryPlatform, PlatformCaseName);
