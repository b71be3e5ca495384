#include "app/Composition.h"

#include <functional>
#include <stdexcept>
#include <utility>
#include <vector>

#include "aquarium/AquariumTypes.h"
#include "aquarium/BehaviorManager.h"
#include "aquarium/GameController.h"
#include "aquarium/GameFishUnlock.h"
#include "aquarium/LoadSceneTexture.h"
#include "data/ClientManager.h"
#include "data/DataManager.h"
#include "data/DataSetting.h"
#include "data/DataStatistics.h"
#include "data/GuideManager.h"
#include "devtools/AutoPlay.h"
#include "devtools/DevTable.h"
#include "devtools/DevTank.h"
#include "devtools/TestToolManager.h"
#include "engine/Camera.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Layers.h"
#include "engine/Log.h"
#include "engine/Resources.h"
#include "engine/Template.h"
#include "engine/ui/Canvas.h"
#include "framework/DeviceLevel.h"
#include "framework/FlyItem.h"
#include "framework/GameMusic.h"
#include "framework/Helper.h"
#include "framework/PoolManager.h"
#include "framework/ScheduleManager.h"
#include "framework/UIManager.h"
#include "framework/Utils.h"
#include "framework/ViewManager.h"
#include "platform/Store.h"
#include "platform/UrlOpener.h"
#include "screens/game/CardTableServices.h"
#include "screens/game/GameScreens.h"
#include "screens/game/GameWnd.h"
#include "screens/game/LoadingWnd.h"
#include "screens/game/NoMoreMoveWnd.h"
#include "screens/game/ResultReward.h"
#include "screens/game/TopInfoWnd.h"
#include "screens/meta/ChestReward.h"
#include "screens/meta/MetaScreens.h"
#include "sdk/core/AdLogicManager.h"
#include "sdk/core/AssetDownloader.h"
#include "sdk/dialogs/UIGDPRConfirmDialog.h"
#include "services/DataOrder.h"
#include "services/IAPManager.h"
#include "services/RemoteConfigManager.h"
#include "services/TAEvent.h"
#include "services/ads/AdInit.h"
#include "solitaire/GamePlayControl.h"
#include "solitaire/SolvableData.h"
#include "solitaire/TableServices.h"

namespace app {

namespace {

using Step = ScheduleManager::BootStep;

engine::Task<bool> Done(bool answer = true) {
    co_return answer;
}

// What waits for the consent answer: the first windows of a new install.
std::vector<std::function<void()>>& ConsentWaiters() {
    static std::vector<std::function<void()>> waiters;
    return waiters;
}

// What the window manager reads and writes of the player's records.
UIManager::PlayerHooks PlayerHooks() {
    UIManager::PlayerHooks h;
    h.isFirstStart = [] {
        auto* guide = GuideManager::Instance();
        return guide && guide->GetCurStep() == GuideManager::Step::Start;
    };
    h.isShowNewPlayerWnd = [] {
        auto* client = ClientManager::Instance();
        return client && client->UserData().isShowNewPlayerWnd == 1;
    };
    h.greetingSwitch = [] {
        auto* remote = RemoteConfigManager::Instance();
        return remote && remote->remoteConfigGreeting == 1;
    };
    h.afterConsent = [](std::function<void()> step) {
        auto* ads = KelvaraSDK::AdLogicManager::Peek();
        if (ads && !ads->ConsentAnswered())
            ConsentWaiters().push_back(std::move(step));
        else if (step)
            step();
    };
    h.isGetLevelUpReward = [] {
        auto* client = ClientManager::Instance();
        return !client || client->UserData().isGetLevelUpReward != 0;
    };
    h.setGetLevelUpReward = [] {
        if (auto* client = ClientManager::Instance()) {
            client->UserData().isGetLevelUpReward = 1;
            client->SaveUserData();
        }
    };
    h.ownedUnlocks = [] {
        std::vector<UIManager::OwnedUnlock> owned;
        auto* client = ClientManager::Instance();
        auto* data = DataManager::Instance();
        if (!client || !data) return owned;
        for (const auto& [uid, fish] : client->FishDataDict()) {
            const FishInfo* info = data->GetFishInfo(fish.id);
            owned.push_back({"fish " + std::to_string(fish.id),
                             info ? std::optional<int>(info->unlockLevel) : std::nullopt});
        }
        for (const auto& [uid, deco] : client->ArchitectureDataDict()) {
            const ArchitectureInfo* info = data->GetArchitectureInfo(deco.id);
            owned.push_back({"decoration " + std::to_string(deco.id),
                             info ? std::optional<int>(info->unlockLevel) : std::nullopt});
        }
        const auto& scenes = client->UserData().SceneIDs;
        if (!scenes.empty()) {
            const SceneInfo* info = data->GetSceneInfo(scenes.back());
            owned.push_back({"tank " + std::to_string(scenes.back()),
                             info ? std::optional<int>(info->unlockLevel) : std::nullopt});
        }
        return owned;
    };
    h.currentLevel = [] {
        auto* client = ClientManager::Instance();
        return client ? client->UserData().Level : 1;
    };
    h.applyReturningLevel = [](int level) {
        if (auto* client = ClientManager::Instance()) {
            ::UserData& user = client->UserData();
            user.Level = level;
            user.Exp = 0;
            user.LevelBoxIDs.clear();
            user.isGetLevelUpReward = 1;
            client->SaveUserData();
        }
    };
    return h;
}

// The start-up chain in its fixed order.
std::vector<Step> BootSteps(ScheduleManager* boot) {
    auto loading = std::make_shared<engine::Handle<LoadingWnd>>();
    std::vector<Step> steps;
    steps.push_back({"IAPManager::Init", [] {
                         if (auto* iap = KelvaraGame::IAPManager::Instance()) iap->Init();
                         return Done();
                     }});
    steps.push_back({"DataOrder::InitData", [] {
                         if (auto* orders = SolitaireReefholm::DataOrder::Instance()) orders->InitData();
                         return Done();
                     }});
    steps.push_back({"LoadingWnd::Init", [boot, loading] {
                         engine::GameObject* canvas = boot->uiCanvas();
                         if (!canvas) throw std::runtime_error("no UICanvas in the scene");
                         LoadingWnd* wnd = canvas->GetComponentInChildren<LoadingWnd>(true);
                         if (!wnd) throw std::runtime_error("no LoadingWnd under the UICanvas");
                         *loading = wnd;
                         wnd->Init();
                         return Done();
                     }});
    steps.push_back(ScheduleManager::AwaitInit<ClientManager>("ClientManager::Init"));
    steps.push_back({"RemoteConfigManager::Init", [] {
                         if (auto* remote = RemoteConfigManager::Instance()) remote->Init();  // not awaited
                         return Done();
                     }});
    steps.push_back(ScheduleManager::AwaitInit<DataManager>("DataManager::Init"));
    // The tables are read, so the catalogue is too: a game that cannot deal stops here,
    // not on a black table later.
    steps.push_back({"SolvableData::Init", [] { return Done(LoadLevelCatalogue()); }});
    // A win the last run could not pay (stopped before its collect) is paid before anything shows.
    steps.push_back({"ResultReward::PayPendingAtStart", [] {
                         ResultReward::PayPendingAtStart();
                         return Done();
                     }});
    steps.push_back(ScheduleManager::AwaitInit<ViewManager>("ViewManager::Init"));
    // A chest the last run opened but did not pay (stopped before its collect) pays now.
    steps.push_back({"ChestReward::PayPendingAtStart", [] {
                         ChestReward::PayPendingAtStart();
                         return Done();
                     }});
    steps.push_back(ScheduleManager::AwaitInit<GameController>("GameController::Init"));
    steps.push_back(ScheduleManager::AwaitInit<LoadSceneTexture>("LoadSceneTexture::Init"));
    steps.push_back(ScheduleManager::AwaitInit<GuideManager>("GuideManager::Init"));
    steps.push_back({"UIManager::Init", [boot] {
                         auto* ui = UIManager::Instance();
                         return Done(ui && ui->Init(boot->uiCanvas()));
                     }});
    steps.push_back(ScheduleManager::AwaitInit<PoolManager>("PoolManager::Init"));
    steps.push_back(ScheduleManager::AwaitInit<BehaviorManager>("BehaviorManager::Init"));
    steps.push_back(ScheduleManager::AwaitInit<TestToolManager>("TestToolManager::Init"));
    steps.push_back({"LoadingWnd::Load", [loading] {
                         LoadingWnd* wnd = loading->get();
                         if (!wnd) throw std::runtime_error("the loading window is gone");
                         wnd->Load();
                         return Done();
                     }});
    return steps;
}

// A deal is being played: the aquarium controller says so; the developer table, which has no
// tank, plays one whenever the table is shown.
bool IsGaming() {
    if (auto* gc = GameController::Peek()) return gc->IsGaming;
    auto* ctrl = SolitaireReefholm::GamePlayControl::instance;
    return ctrl && ctrl->gameObject()->activeInHierarchy();
}

// The developer keys answer in a developer build run with --dev.
bool DevKeysOn(const Options& options) {
#ifdef TIDEMOOR_DEV_TOOLS
    return options.dev;
#else
    (void)options;
    return false;
#endif
}

// What the reward flight reaches: the top bar's counters, the home screen's feed button and,
// in a deal, the game window's coin counter. What a flight carries was paid before it
// started; the counters only count.
FlyItemTargets FlightTargets() {
    FlyItemTargets t;
    GameScreens::FillHomeFlightTargets(t);
    t.isGaming = IsGaming;
    // In a deal, coins land on the game window's counter.
    t.gameCoinChangeAnim = [](int num, float duration, bool isAD) {
        if (GameWnd* game = GameWnd::Get()) game->CoinChangeAnim(num, duration, isAD);
    };
    t.gameCoinPos = [] {
        GameWnd* game = GameWnd::Get();
        return game ? game->GetCoinPos() : engine::Vec3{};
    };
    return t;
}

// What the play statistics report and restart.
DataStatistics::Hooks StatisticsHooks() {
    DataStatistics::Hooks h;
    h.SendUserPropsSet = [](const std::string& key, int value, const std::string& extra) {
        KelvaraGame::TAEvent::SendUserProps(KelvaraGame::TAEventType::SET, key, value, extra);
    };
    h.IsGaming = IsGaming;
    // The developer panel's new level order: the running deal counts as lost and the
    // level the new values select is dealt.
    h.RestartRunningGame = [] {
        if (auto* ctrl = SolitaireReefholm::GamePlayControl::instance) {
            ctrl->SetGameFail();
            ctrl->RestartGame();
        }
    };
    return h;
}

// A new fish or decoration goes into the tank; the home screen's feed button follows the fish.
ClientManagerHooks ClientHooks() {
    ClientManagerHooks h;
    h.CreateFishByID = [](int id, FishData& record, std::optional<bool> isBuy) -> engine::Task<void> {
        if (auto* gc = GameController::Peek())
            co_await gc->CreateFishByID(id, record, isBuy ? std::any(*isBuy) : std::any());
    };
    h.CreateArchitectureByID = [](int id, ArchitectureData& record) -> engine::Task<void> {
        if (auto* gc = GameController::Peek()) co_await gc->CreateArchitectureByID(id, record);
    };
    h.OnFishFeed = GameScreens::RefreshFeedButton;
    return h;
}

// What the aquarium asks of the screens, the analytics and the developer panel.
AquariumServices AquariumCalls() {
    AquariumServices a;
    a.canOpenPause = [] {
        auto* ui = UIManager::Peek();
        auto* game = ui ? ui->GetWnd<GameWnd>(eUi_gameWnd) : nullptr;
        return game && game->GetIsCanOpenPause();
    };
    a.isHelperMagic = [] {
        auto* ui = UIManager::Peek();
        auto* wand = ui ? ui->GetWnd<NoMoreMoveWnd>(eUi_noMoreMoveWnd) : nullptr;
        return wand && wand->isHelperMagic;
    };
    a.showBtnSettingGuide = [] {
        if (GameWnd* game = GameWnd::Get()) game->ShowBtnSettingGuide(false);
    };
    a.onFishFeed = GameScreens::RefreshFeedButton;
    a.showBtnFeed = GameScreens::ShowFeedButton;
    a.testFishUnlock = [] {
        auto* gc = GameController::Peek();
        if (!gc || !gc->gameFishUnlock) return;
        gc->gameFishUnlock->DoReset();
        engine::Task<> unlock = gc->gameFishUnlock->Unlock();
    };
    a.waitForInterstitial = [](std::function<void()> done) {
        if (SolitaireReefholm::TableSeam::Has<&SolitaireReefholm::TableServices::waitForInterstitial>())
            SolitaireReefholm::TableSeam::Call<&SolitaireReefholm::TableServices::waitForInterstitial>(
                std::move(done));
        else if (done)
            done();
    };
    a.isMainWnd = [] {
        auto* ui = UIManager::Peek();
        auto* top = ui ? dynamic_cast<TopInfoWnd*>(ui->topInfoWnd) : nullptr;
        return !top || top->IsMainWnd;
    };
    a.showTestTool = [] {
        if (auto* tools = TestToolManager::Instance()) tools->show();
    };
    a.sendFishTapEvent = [](const std::string& id, const std::string& level, const std::string& action) {
        KelvaraGame::TAEvent::SendFishTapEvent(id, level, action);
    };
    return a;
}

// What the lower storey asks of the layers above it, installed once for either start.
void InstallSeams() {
    ConsentWaiters().clear();  // an earlier scene's wait goes with it
    UIManager::PlayerSeam::Install(PlayerHooks());
    FlyItemSeam::Install(FlightTargets());
    DataStatistics::HooksSeam::Install(StatisticsHooks());
    ClientManagerSeam::Install(ClientHooks());
    AquariumSeam::Install(AquariumCalls());
    // The analytics whitelist comes through the SDK's one download queue.
    KelvaraGame::WhitelistDownloadSeam::Install(
        {.downloadContent = [](const std::string& url, float delay, int retries,
                               std::function<void(const std::string&)> handler) {
            if (auto* downloads = KelvaraSDK::AssetDownloader::Instance())
                downloads->DownloadContent(url, delay, retries, std::move(handler));
        }});
    KelvaraGame::MusicSettingSeam::Install({.isMusicOn = [] {
        auto* setting = SolitaireReefholm::DataSetting::Instance();
        return !setting || setting->GetMusic();
    }});
    // The tank's camera is the scene's main camera; without one every point is the corner.
    TankCameraSeam::Install({.worldToScreenPoint = [](engine::Vec3 world) {
        const engine::Camera* camera = engine::Camera::main();
        if (!camera) return engine::Vec2{};
        const engine::Vec3 pixel = camera->WorldToScreenPoint(world);
        return engine::Vec2{pixel.x, pixel.y};
    }});
    // The consent question comes first on every install, made over the whole scene: the ad
    // start-up waits for its answer, which the analytics hear too.
    KelvaraSDK::AdLogicManager::SetConsentStep([](std::function<void(bool)> answered) {
        KelvaraSDK::UIGDPRConfirmDialog::Ask(nullptr, [answered = std::move(answered)](bool agree) {
            KelvaraGame::TAEvent::SetConsent(agree);
            if (answered) answered(agree);
            for (auto& step : std::exchange(ConsentWaiters(), {}))
                if (step) step();
        });
    });
    // A desktop has no store to open: the address is only logged.
    platform::UrlOpenerSeam::Install(
        {.openURL = [](const std::string& url) { engine::Log::Info("platform: open " + url); }});
}

}  // namespace

bool LoadLevelCatalogue() {
    auto& catalogue = SolitaireReefholm::SolvableData::Instance();
    if (!catalogue.levelList.empty()) return true;
    auto load = [](const std::string& path) -> std::optional<std::string> {
        auto asset = engine::Resources::Load<engine::TextAsset>(path);
        if (!asset) return std::nullopt;
        return asset->text();
    };
    // The player's kept level-order group, so their progress stays in one order.
    auto* remote = RemoteConfigManager::Instance();
    if (!catalogue.Init(load, remote ? remote->ChooseLevelOrderGroup() : 0)) return false;
    if (catalogue.levelList.empty()) {
        engine::Log::Error("level catalogue " + catalogue.levelFilePath + ".json holds no level to deal");
        return false;
    }
    // An order entry the catalogue lacks would leave the table without a deal when reached.
    const std::string orderFile = catalogue.levelOrderPath + ".json";
    std::erase_if(catalogue.levelOrder, [&](int id) {
        if (catalogue.levelList.contains(id)) return false;
        engine::Log::Error("level order " + orderFile + ": level " + std::to_string(id) +
                           " is not in the catalogue; left out");
        return true;
    });
    if (catalogue.levelOrder.empty())
        engine::Log::Error("level order " + orderFile + " lists no level; every deal is drawn at random");
    return true;
}

// A window on the real clock shows the loading screen at once, on a canvas of its own that
// goes again: the window is never left black while the tank and the windows load their
// pictures, and the scene is then built in its usual order (the first frame shows the same).
static void PresentLoadingScreen() {
    engine::Engine& engine = engine::Engine::Get();
    engine::Backend* backend = engine.backend();
    if (!backend || backend->IsHeadless() || engine.config().headless || engine.config().fixedDeltaTime > 0)
        return;
    engine::GameObject* canvas = engine::GameObject::Create("LoadingCanvas");
    canvas->AddComponent<engine::Canvas>();
    LoadingWnd::Create(canvas);
    backend->Render(engine::Scene::Current());
    engine::GameObject::DestroyImmediate(canvas);
}

void BuildFirstScene(const Options& options) {
    InstallSeams();
    RegisterAquariumTypes();
#ifdef TIDEMOOR_DEV_TOOLS
    if (options.dev && options.autoplaySeed >= 0)
        devtools::StartAutoPlay(static_cast<uint32_t>(options.autoplaySeed));
#endif
    // The aquarium's render layers; "UI" is the engine's own.
    engine::Layers::Define(Define::FishLayer, "Fish");
    engine::Layers::Define(Define::ArchitectureLayer, "Architecture");
    engine::Layers::Define(Define::FoodLayer, "Food");
    if (options.dev && options.tableLevel >= 0 && devtools::OpenDevTable(options.tableLevel)) return;
    if (options.dev && options.tankId >= 0 && devtools::OpenDevTank(options.tankId, options.fishCount))
        return;
    PresentLoadingScreen();
    // The tank lies under the UI; its camera is the scene's main camera.
    if (engine::GameObject* tank = engine::Template::Instantiate("Fish/Tank"))
        if (auto* gc = tank->GetComponent<GameController>()) gc->devKeys = DevKeysOn(options);
    engine::GameObject* canvas = engine::GameObject::Create("UICanvas");
    canvas->AddComponent<engine::Canvas>();  // spans the reference space, whatever the window

    // The card game reaches its window through the screens' services.
    GameScreens::InstallCardTableServices();
    UIManager::ClearRegistry();
    GameScreens::RegisterWindows();
    MetaScreens::RegisterWindows();
    GameScreens::PlaceWindows(canvas);
    MetaScreens::PlaceWindows(canvas);
    // A purchase made in the coin shop answers with these: they lie above the shop screens.
    for (const char* purchase : {"PurSucWnd", "PayFailWnd"})
        if (engine::GameObject* wnd = canvas->FindChild(purchase)) wnd->SetAsLastSibling();
    LoadingWnd::Create(canvas);  // over every window
    // The ad SDK starts on the canvas once the player has answered the consent question.
    // It also starts the analytics, attribution and the reminder.
    engine::GameObject* ads = engine::GameObject::Create("AdInit");
    ads->AddComponent<KelvaraGame::AdInit>()->uiRoot = canvas;
    engine::GameObject* bootObject = engine::GameObject::Create("ScheduleManager");
    bootObject->AddComponent<UpdateFrame>();
    auto* boot = bootObject->AddComponent<ScheduleManager>();
    boot->SetBootSteps(BootSteps(boot));
    // Nothing on screen would say why the game stopped, so the run ends with the log line.
    boot->SetBootFailedHandler([](const std::string&) { engine::Engine::Get().RequestQuit(1); });
}

void InstallStoreConfirm() {
    platform::StoreConfirm confirm;
    confirm.ask = [](const std::string& productId, std::function<void(bool)> answer) {
        UIManager* ui = UIManager::Instance();
        if (!ui) {
            answer(false);
            return;
        }
        ui->ShowWnd(eUi_storeConfirmWnd, std::vector<std::any>{productId, answer});
    };
    platform::StoreConfirmSeam::Install(confirm);
}

}  // namespace app
