// A value of the wrong type anywhere in an asset's JSON is an error line naming the file and
// the key, from the reader of that file; no reader lets it end the program.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "app/Composition.h"
#include "aquarium/AquariumTypes.h"
#include "data/TwAdData.h"
#include "engine/Animator.h"
#include "engine/Audio.h"
#include "engine/DrawingTypes.h"
#include "engine/GameObject.h"
#include "engine/Localization.h"
#include "engine/Paths.h"
#include "engine/Resources.h"
#include "engine/Scene.h"
#include "engine/Sprite.h"
#include "engine/Template.h"
#include "solitaire/CardTable.h"
#include "solitaire/SolvableData.h"
#include "tests/engine/TestSupport.h"

namespace {

namespace fs = std::filesystem;
using Json = nlohmann::ordered_json;

std::string ReadText(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

// A controller of the shape windows use; no shipped asset has one yet.
const char* kController = R"({"default": "Idle",
  "clips": {"Open": {"length": 0.5, "loop": false, "tracks": [
      {"path": "Panel", "property": "scale", "keys": [{"t": 0, "v": 0.5, "ease": "OutBack"}, {"t": 0.5, "v": [1, 1]}]}],
    "events": [{"t": 0.5, "name": "Opened"}]}},
  "states": {"Idle": {}, "Open": {"clip": "Open", "next": "Idle", "speed": 1}},
  "transitions": [{"from": "*", "to": "Open", "trigger": "In", "atEnd": false}]})";

// Where a value sits: its path of keys and indexes, and the name a report must carry (the
// nearest key, or the index of an element of a top-level list).
struct Spot {
    Json::json_pointer pointer;
    std::string name;
};

// Every value below the root, the first three members of each object and list only: enough
// to reach every kind of value once without re-reading a 3,000-level catalogue 12,000 times.
void Spots(const Json& node, const Json::json_pointer& at, const std::string& name, std::vector<Spot>& out) {
    int taken = 0;
    if (node.is_object()) {
        for (const auto& [key, value] : node.items()) {
            if (taken++ == 3) break;
            out.push_back({at / key, key});
            Spots(value, at / key, key, out);
        }
    } else if (node.is_array()) {
        for (size_t i = 0; i < node.size() && i < 3; ++i) {
            const std::string index = std::to_string(i);
            out.push_back({at / i, name.empty() ? index : name});
            Spots(node[i], at / i, name.empty() ? index : name, out);
        }
    }
}

class AssetJsonTest : public ::testing::Test {
protected:
    void SetUp() override {
        mOldAssets = engine::Paths::AssetsDir();
        fs::copy(TIDEMOOR_SOURCE_ASSETS, mDir.path() + "/assets", fs::copy_options::recursive);
        fs::create_directories(mDir.path() + "/assets/anim");
        std::ofstream(mDir.path() + "/assets/anim/Window.json") << kController;
        engine::Paths::SetAssetsDir(mDir.path() + "/assets");
        engine::RegisterDrawingTypes();
        RegisterAquariumTypes();
    }
    void TearDown() override {
        engine::Paths::SetAssetsDir(mOldAssets);
        engine::Resources::ClearCache();
        engine::Sprites::ClearCache();
        engine::Localization::Reload();
        engine::Audio::LoadManifest();
        engine::Scene::Current().Clear();
    }

    // The reader the game uses for the file at this resource path.
    std::function<void()> ReaderOf(const std::string& resource) {
        using SolitaireReefholm::SolvableData;
        auto catalogue = [this](const std::string& ordered) {
            return [this, ordered] {
                SolvableData data;
                data.levelOrderPath = ordered;
                data.InitFromTexts(ReadText(Asset("Data/levels.json")), ReadText(Asset(ordered + ".json")));
            };
        };
        if (resource == "audio/manifest") return [resource] { engine::Audio::LoadManifest(resource); };
        if (resource.starts_with("sprites/"))
            return [resource] {
                engine::Sprites::ClearCache();
                engine::Sprites::LoadSheet(resource);
            };
        if (resource.starts_with("texts/"))
            return [] {
                engine::Localization::Reload();
                engine::Localization::Get("TapToStart");
            };
        // A window's or an effect's clips lie beside its template, named ...Clips.
        if (resource.starts_with("anim/") || resource.ends_with("Clips"))
            return [this, resource] {
                const Json parsed = Json::parse(ReadText(Asset(resource + ".json")), nullptr, false);
                engine::AnimatorController::FromJson(nlohmann::json(parsed), resource);
            };
        if (resource == "Data/levels") return catalogue("Data/levelOrderA");
        if (resource.starts_with("Data/levelOrder")) return catalogue(resource);
        if (resource == "csv/json/VideoMethods")
            // The table manager fails the start-up with this line.
            return [this, resource] {
                std::string why;
                if (!TwAdDataRoot::FromJson(ReadText(Asset(resource + ".json")), &why))
                    engine::Log::Error(resource + ": not a video-offer schedule: " + why);
            };
        if (resource == SolitaireReefholm::CardTableLayout::path)
            return [] {
                engine::Resources::ClearCache();
                SolitaireReefholm::CardTableLayout::Load();
            };
        if (resource.starts_with("UIPrefab/") || resource.starts_with("Effects/") ||
            resource.starts_with("GamePrefab/") || resource.starts_with("Solitaire/") ||
            resource == "Fish/Tank" || resource.starts_with("Fish/FishPrefabs/"))
            return [resource] {
                engine::Resources::ClearCache();
                if (engine::GameObject* made = engine::Template::Instantiate(resource))
                    engine::GameObject::DestroyImmediate(made);
            };
        return nullptr;  // nothing in the game reads it yet
    }

    std::string Asset(const std::string& file) const { return mDir.path() + "/assets/" + file; }

    enginetest::TempDir mDir;
    std::string mOldAssets;
};

TEST_F(AssetJsonTest, a_value_of_the_wrong_type_is_reported_with_its_file_and_key) {
    int checked = 0;
    for (const auto& entry : fs::recursive_directory_iterator(mDir.path() + "/assets")) {
        if (entry.path().extension() != ".json") continue;
        const std::string file = fs::relative(entry.path(), mDir.path() + "/assets").string();
        const std::string resource = file.substr(0, file.size() - 5);
        const std::function<void()> read = ReaderOf(resource);
        if (!read) continue;
        const std::string original = ReadText(entry.path());
        const Json doc = Json::parse(original);
        std::vector<Spot> spots;
        Spots(doc, Json::json_pointer(), "", spots);
        for (const Spot& spot : spots) {
            Json damaged = doc;
            damaged[spot.pointer] = damaged[spot.pointer].is_string() ? Json(7) : Json("seven");
            std::ofstream(entry.path(), std::ios::trunc) << damaged.dump();
            // Errors only: the start-up log keeps nothing lower.
            static std::vector<std::string> errors;
            errors.clear();
            engine::Log::SetTestSink(
                [](engine::LogLevel level, std::string_view line, void*) {
                    if (level >= engine::LogLevel::Error) errors.emplace_back(line);
                },
                nullptr);
            try {
                read();
            } catch (const std::exception& e) {
                ADD_FAILURE() << file << spot.pointer.to_string() << " ended the reader: " << e.what();
            }
            engine::Log::SetTestSink(nullptr, nullptr);
            bool named = false;
            for (const auto& line : errors)
                named = named || (line.find(resource) != std::string::npos &&
                                  line.find(spot.name) != std::string::npos);
            EXPECT_TRUE(named) << file << spot.pointer.to_string() << " was not reported with file and key \""
                               << spot.name << "\"";
            ++checked;
        }
        std::ofstream(entry.path(), std::ios::trunc) << original;
    }
    EXPECT_GT(checked, 100);
}

}  // namespace

// An order entry the catalogue lacks would leave the table empty when the player reaches it.
TEST_F(AssetJsonTest, the_level_order_keeps_only_levels_the_catalogue_holds) {
    std::ofstream(Asset("Data/levelOrderA.json"), std::ios::trunc) << "[999999, 5, 7]";
    auto& catalogue = SolitaireReefholm::SolvableData::Instance();
    catalogue.levelList.clear();
    enginetest::LogCapture log;
    ASSERT_TRUE(app::LoadLevelCatalogue());
    EXPECT_EQ(catalogue.levelOrder, (std::vector<int>{5, 7}));
    EXPECT_TRUE(log.Contains("Data/levelOrderA.json: level 999999 is not in the catalogue"));
    EXPECT_EQ(catalogue.GetNormalRoundByOrder(0)->levelId, 5);
    catalogue.levelList.clear();  // the next case reads the shipped catalogue again
}
