/*
 * Opens a tank by itself and fills it with fish and decorations, either made up for the run or
 * taken from the player's records. CheckDevTank judges the requested numbers against the tank
 * table, reading the table directly and needing no manager. OpenDevTank creates the scene and
 * queues the managers' start-up, with the filling as the last step. That step is Fill for one
 * tank, or Tour for all: Tour fills the first tank and leaves TourOn to replace it with the next
 * ones.
 */
#include "devtools/DevTank.h"

#include <memory>
#include <stdexcept>
#include <vector>

#include "aquarium/BehaviorManager.h"
#include "aquarium/FishBase.h"
#include "aquarium/GameController.h"
#include "aquarium/LoadSceneTexture.h"
#include "aquarium/TankDecorations.h"
#include "data/ClientManager.h"
#include "data/DataManager.h"
#include "data/TableLoaders.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Resources.h"
#include "engine/Task.h"
#include "engine/Template.h"
#include "engine/TimedTasks.h"
#include "engine/ui/Canvas.h"
#include "framework/Helper.h"
#include "framework/PoolManager.h"
#include "framework/ScheduleManager.h"

namespace devtools {

#ifdef TIDEMOOR_DEV_TOOLS
namespace {

// The fish of the tank: with --fish N, N fish of different kinds (fed to different degrees, and
// not saved); otherwise the player's own fish of that tank.
engine::Task<bool> Fill(int tank, int count) {
    GameController* gc = GameController::Instance();
    DataManager* data = DataManager::Instance();
    ClientManager* client = ClientManager::Instance();
    if (!gc || !data || !client) co_return false;
    // An unknown tank is only warned about; filling goes on with whatever carries that id.
    if (!data->GetSceneInfo(tank))
        engine::Log::Warning("developer tank: tank " + std::to_string(tank) + " is not in the table");
    if (auto* loader = LoadSceneTexture::Instance()) co_await loader->LoadPicture(tank);
    if (count >= 0) {
        // Collects up to 64 normal kinds from ids 1 to 999, skipping ids the table lacks.
        std::vector<const FishInfo*> kinds;
        for (int id = 1; id < 1000 && kinds.size() < 64; ++id)
            if (const FishInfo* info = data->GetFishInfo(id);
                info && info->fishType == FishInfo::FishTypeConst::Normal)
                kinds.push_back(info);
        if (kinds.empty()) co_return false;
        const int64_t now = Helper::GetTimeStamp();
        for (int i = 0; i < count; ++i) {
            // Kinds repeat once they run out: with 64 kinds, fish 64 is of the same kind as fish
            // 0.
            const FishInfo* info = kinds[static_cast<size_t>(i) % kinds.size()];
            FishData record("dev" + std::to_string(i), info->id, "fish " + std::to_string(i));
            // The constructor marks a fish as put away, with hunger 10 and its uid as the meal
            // time. A uid such as "dev0" is not a time stamp, so all three fields are replaced.
            // Hunger cycles through 2, 5 and 8.
            record.sceneID = tank;
            record.hunger = 2 + (i * 3) % 9;
            record.eatTime = std::to_string(now);
            co_await gc->CreateFishByID(info->id, record);
        }
    } else {
        // Iterates over a copy because the loop suspends at each creation, and the player's
        // dictionary could change in between.
        const auto records = client->FishDataDict();
        for (const auto& [uid, record] : records)
            if (record.sceneID == tank) co_await gc->CreateFishByID(record.id, record);
    }
    // Decorations: with --fish N every decoration of the tank, in place and not saved; otherwise the
    // tank's own ones and those the player placed in it.
    std::vector<std::pair<int, ArchitectureData>> decorations;
    if (count >= 0) {
        for (const ArchitectureInfo* info : data->GetArchitectureAllInfo())
            if (info->sceneID == tank) decorations.push_back({info->id, ArchitectureData("0", info->id)});
    } else {
        if (const SceneInfo* scene = data->GetSceneInfo(tank))
            for (int id : scene->initArchitectureIDs) decorations.push_back({id, ArchitectureData("0", id)});
        for (const auto& [uid, record] : client->ArchitectureDataDict())
            if (record.sceneID == tank) decorations.push_back({record.id, record});
    }
    // The list was gathered in full beforehand, so no dictionary is being walked while this loop
    // waits.
    for (auto& [id, record] : decorations) {
        // Uid "0" marks the entries made above from the tables. They appear in place at once,
        // while the player's own records keep their flag as it is.
        if (record.uid == "0") record.isInit = true;
        co_await gc->CreateArchitectureByID(id, record);
    }
    engine::Log::Info("developer tank " + std::to_string(tank) + ": " +
                      std::to_string(FishBase::fishDict.size()) + " fish");
    // The shoal spreads over the areas from here on; a feeding 3 s later, whose end starts the
    // behaviours.
    if (auto* director = BehaviorManager::Instance()) {
        director->SetState(BehaviorManager::State::enterCenter, 0);
        engine::TimedTasks::Delay(3, [] {
            // The manager is looked up again instead of being captured, since it may be gone when
            // the 3 s are over.
            if (auto* d = BehaviorManager::Peek()) d->SetState(BehaviorManager::State::eatFood, 0);
        });
    }
    co_return true;
}

// --tank 0: every tank of the table in turn, 10 s each, the last one staying: one run that has
// seen them all (the memory figure is taken so). The first tank ends the start-up; the others
// follow on their own.
engine::Task<> TourOn(std::vector<int> tanks, int count) {
    for (int tank : tanks) {
        // The wait comes first so that the tank already on show gets its 10 s before being
        // cleared. After the last Fill the loop ends, which is why the last tank stays.
        co_await engine::WaitSeconds(10);
        // The pointers are copied out first, so OnDestroy may alter fishDict without upsetting the
        // iteration.
        std::vector<FishBase*> fish;
        for (const auto& [uid, f] : FishBase::fishDict) fish.push_back(f);
        for (FishBase* f : fish) f->OnDestroy();
        if (TankDecorations::destroyAll) TankDecorations::destroyAll();
        co_await Fill(tank, count);
    }
}

engine::Task<bool> Tour(int count) {
    std::vector<int> tanks;
    if (DataManager* data = DataManager::Instance())
        for (const SceneInfo* scene : data->GetSceneAllInfo()) tanks.push_back(scene->id);
    if (tanks.empty()) co_return false;
    const bool shown = co_await Fill(tanks.front(), count);
    // Started without being awaited, so the start-up step finishes with the first tank. The list
    // is passed by value and lives in the coroutine, beyond this function's return. With a single
    // tank it is empty and TourOn ends at once.
    engine::TimedTasks::Run(TourOn({tanks.begin() + 1, tanks.end()}, count));
    co_return shown;
}

}  // namespace
#endif

// One pass gathers the ids for the error text and finds the capacity to compare with. If tank 1
// holds 5 fish and tank 2 holds 3, then tank 0 with 4 fish is refused, while tank 1 with 4 passes.
std::optional<std::string> CheckDevTank(int tank, int fishCount) {
#ifdef TIDEMOOR_DEV_TOOLS
    const std::string table = "csv/SceneConfig";
    auto asset = engine::Resources::Load<engine::TextAsset>(table);
    if (!asset) return "the tank table " + table + " cannot be read";
    std::vector<SceneInfo> tanks;
    // The parser reports a bad table by throwing; its message becomes the returned error text.
    try {
        tanks = tables::ParseSceneConfig(asset->text(), table);
    } catch (const std::exception& e) {
        return std::string(e.what());
    }
    if (tanks.empty()) return "the tank table " + table + " lists no tank";
    std::string ids;
    int holds = -1;
    for (const SceneInfo& info : tanks) {
        ids += (ids.empty() ? "" : ", ") + std::to_string(info.id);
        // A holds of -1 means no match yet. For a single tank the matching row sets it; for tank 0
        // the first row sets it and smaller ones lower it.
        if (tank == info.id || (tank == 0 && (holds < 0 || info.fishCount < holds))) holds = info.fishCount;
    }
    if (holds < 0)
        return "--tank " + std::to_string(tank) + " is not in the tank table (tanks " + ids +
               ", or 0 for all)";
    if (fishCount > holds)
        return "--fish " + std::to_string(fishCount) + " is more than " +
               (tank == 0 ? "the smallest tank" : "tank " + std::to_string(tank)) + " holds (" +
               std::to_string(holds) + ")";
#else
    (void)tank;
    (void)fishCount;
#endif
    return std::nullopt;
}

bool OpenDevTank(int tankId, int fishCount) {
#ifdef TIDEMOOR_DEV_TOOLS
    engine::GameObject* tank = engine::Template::Instantiate("Fish/Tank");
    auto* gc = tank ? tank->GetComponent<GameController>() : nullptr;
    if (!gc) {
        engine::Log::Error("developer tank: the tank template Fish/Tank is missing");
        // Still true: the result tells whether this build has the developer tank, and the failure
        // itself goes to the log.
        return true;
    }
    gc->devKeys = true;
    engine::GameObject::Create("UICanvas")->AddComponent<engine::Canvas>();
    auto* boot = engine::GameObject::Create("ScheduleManager")->AddComponent<ScheduleManager>();
    const int id = tankId, count = fishCount;
    // The fill stands last because it uses the managers named before it. Its lambda holds copies
    // of the numbers, so it can run after this function has returned.
    boot->SetBootSteps(
        {ScheduleManager::AwaitInit<ClientManager>("ClientManager::Init"),
         ScheduleManager::AwaitInit<DataManager>("DataManager::Init"),
         ScheduleManager::AwaitInit<GameController>("GameController::Init"),
         ScheduleManager::AwaitInit<PoolManager>("PoolManager::Init"),
         ScheduleManager::AwaitInit<BehaviorManager>("BehaviorManager::Init"),
         {"the tank's fish", [id, count] { return id == 0 ? Tour(count) : Fill(id, count); }}});
    engine::Log::Info("developer tank: tank " + std::to_string(id));
    return true;
#else
    (void)tankId;
    (void)fishCount;
    return false;
#endif
}

}  // namespace devtools
