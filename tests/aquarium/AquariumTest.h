#pragma once
// The aquarium tests' fixture: a headless engine on a 1080 x 1920 screen, the frame scheduler
// ticking, the tank scene from its template with the game controller measured, the aquarium's
// services installed as fakes that write down what they are asked, and fish made from a kind
// and a record. Every case starts from a seeded generator and an empty store.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "aquarium/AquariumTypes.h"
#include "aquarium/FishBase.h"
#include "aquarium/FishMoveRule.h"
#include "aquarium/GameController.h"
#include "aquarium/Thing.h"
#include "data/ClientManager.h"
#include "data/DataManager.h"
#include "engine/Audio.h"
#include "engine/BackendFactory.h"
#include "engine/Engine.h"
#include "engine/Input.h"
#include "engine/Physics.h"
#include "engine/PlayerPrefs.h"
#include "engine/Random.h"
#include "engine/Scene.h"
#include "engine/Screen.h"
#include "engine/Task.h"
#include "engine/Template.h"
#include "engine/Time.h"
#include "engine/TimedTasks.h"
#include "engine/Tween.h"
#include "engine/ui/EventSystem.h"
#include "framework/Messenger.h"
#include "framework/PoolManager.h"
#include "framework/ScheduleManager.h"
#include "framework/Singleton.h"

class AquariumTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::Log::SetFilter(engine::LogLevel::Error);
        engine::EngineConfig config;
        config.headless = true;
        config.windowWidth = 1080;
        config.windowHeight = 1920;
        ASSERT_TRUE(engine::Engine::Get().Init(config, std::make_unique<engine::CountingHeadlessBackend>()));
        Fresh();
        engine::Screen::SetSize(1080, 1920);
        engine::Random::InitState(20240611);
        RegisterAquariumTypes();
        engine::PlayerPrefs::DeleteAll();
        InstallServices();
        ScheduleManager* boot = engine::GameObject::Create("Boot")->AddComponent<ScheduleManager>();
        Frames(1, 0);
        ASSERT_TRUE(boot->inited());
        tank = engine::Template::Instantiate("Fish/Tank");
        ASSERT_NE(tank, nullptr);
        gc = GameController::Instance();
        ASSERT_TRUE(Run(gc->Init()));
    }
    void TearDown() override {
        Fresh();
        AquariumSeam::Uninstall();
        engine::Screen::SetSize(540, 960);
        engine::WallClock::ClearTestClock();
    }
    static void Fresh() {
        Thing::ResetAll();
        FishBase::fishDict.clear();
        engine::TimedTasks::Reset();
        engine::Tweens::Reset();
        engine::Flows::Reset();
        engine::Scene::Current().Clear();
        engine::Physics::ResetTriggers();
        singleton_detail::ResetAll();
        Messenger::Cleanup();
        ScheduleManager::ApplicationIsQuitting = false;
        engine::Time::Reset();
        engine::Time::setTimeScale(1);
        engine::Input::Reset();
        engine::EventSystem::Reset();
        engine::Audio::ClearPlayed();
    }

    // What the screens would answer, with the taps written down.
    void InstallServices() {
        AquariumServices s;
        s.canOpenPause = [this] { return canOpenPause; };
        s.isHelperMagic = [] { return false; };
        s.showBtnSettingGuide = [] {};
        s.onFishFeed = [this] { ++feedRefreshes; };
        s.showBtnFeed = [this] { ++feedButtonShows; };
        s.isMainWnd = [] { return true; };
        s.showTestTool = [] {};
        s.testFishUnlock = [] {};
        s.waitForInterstitial = [](std::function<void()> done) {
            if (done) done();
        };
        s.sendFishTapEvent = [this](const std::string& id, const std::string& level,
                                    const std::string& action) {
            taps.push_back(id + "/" + level + "/" + action);
        };
        AquariumSeam::Install(s);
    }

    static void Frames(int n, double dt = 1.0 / 60.0) { engine::Engine::Get().StepFrames(n, dt); }
    static void Seconds(double s) { Frames(static_cast<int>(s * 60 + 0.5)); }

    template <class T>
    static T Run(engine::Task<T>&& task, int maxFrames = 120) {
        for (int i = 0; i < maxFrames && !task.IsDone(); ++i) Frames(1);
        EXPECT_TRUE(task.IsDone());
        return task.Result();
    }

    // The shipped tables, with some resources' texts replaced.
    static void LoadTables(const std::map<std::string, std::string>& replaced = {}) {
        DataManager::Instance()->LoadFromTexts([&](const std::string& path) -> std::optional<std::string> {
            if (auto it = replaced.find(path); it != replaced.end()) return it->second;
            const std::string ext = path.rfind("csv/json/", 0) == 0 ? ".json" : ".csv";
            std::ifstream in(std::filesystem::path(TIDEMOOR_SOURCE_ASSETS) / (path + ext));
            std::stringstream s;
            s << in.rdbuf();
            return s.str();
        });
    }
    // The player's records and the object pools, as the start-up makes them.
    void StartRecordsAndPools() {
        ASSERT_TRUE(Run(ClientManager::Instance()->Init()));
        ASSERT_TRUE(Run(PoolManager::Instance()->Init()));
    }

    static FishInfo Kind(int id = 1, const std::string& view = "fish_clownfish") {
        FishInfo info;
        info.id = id;
        info.view = view;
        return info;
    }
    // A fish of a kind, fed just now, entering the tank.
    FishBase* MakeFish(int id = 1, const std::string& view = "fish_clownfish") {
        FishData record("1700000" + std::to_string(++madeFish), id, "fish");
        record.eatTime = std::to_string(engine::WallClock::NowUnixSeconds());
        return FishBase::CreateInstance(Kind(id, view), record);
    }
    // A fish swimming freely at a place, facing +x.
    FishBase* WanderingFish(engine::Vec3 at, int id = 1) {
        FishBase* f = MakeFish(id);
        Seconds(0.25);  // its entering swim has been chosen (with no fish counted it waits up to 0.2 s)
        f->SetPosition(at);
        f->SetRotation(engine::Quat::Euler({0, 90, 0}));
        f->SetState(eFishState::wander);
        return f;
    }

    engine::GameObject* tank = nullptr;
    GameController* gc = nullptr;
    std::vector<std::string> taps;
    int feedRefreshes = 0;
    int feedButtonShows = 0;
    bool canOpenPause = true;
    int madeFish = 0;
};
