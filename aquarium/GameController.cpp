#include "aquarium/GameController.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "aquarium/ArchitectureBase.h"
#include "aquarium/BGCamera.h"
#include "aquarium/BehaviorManager.h"
#include "aquarium/DistortPostEffect.h"
#include "aquarium/FishBase.h"
#include "aquarium/FishMoveRule.h"
#include "aquarium/PostGaussianBlur.h"
#include "data/ClientManager.h"
#include "data/DataManager.h"
#include "engine/Audio.h"
#include "engine/GameObject.h"
#include "engine/Input.h"
#include "engine/Physics.h"
#include "engine/Screen.h"
#include "engine/Time.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/InputField.h"
#include "framework/EventDefine.h"
#include "framework/Helper.h"
#include "framework/Messenger.h"
#include "framework/ScheduleManager.h"
#include "framework/UIManager.h"

using Handler = ScheduleManager::ScheduleUpdateHandler;

engine::Task<bool> GameController::Init() {
    if (!mainCamera) co_return false;
    const float camZ = mainCamera->transform()->localPosition().z;
    // What the camera sees at z = 0. On a phone's shape that is the field of view's measure
    // (TankGeometry::ConfineFor); on any other window the view keeps the phone canvas's
    // height, so the camera's own measure is the one that holds.
    mConfinePos = mainCamera->HalfExtentsAtZero();
    mGeometry.confine = mConfinePos;
    mGeometry.d = std::fabs(camZ);
    engine::GameObject* camGo = mainCamera->gameObject();
    mPostGaussianBlur = camGo->GetComponent<PostGaussianBlur>();
    if (!mPostGaussianBlur) {
        mPostGaussianBlur = camGo->AddComponent<PostGaussianBlur>();
        mPostGaussianBlur->shader = EffectShader::Find(PostGaussianBlur::kShader);
        mPostGaussianBlur->setEnabled(false);
    }
    if (!distortPostEffect) distortPostEffect = camGo->GetComponent<DistortPostEffect>();
    // Presses that reach neither a window nor a fish land in the water.
    if (bgCamera) engine::EventSystem::SetBackground(bgCamera->gameObject());
    // Bars and speech bubbles over the fish draw right after the tank, under every window.
    for (engine::GameObject* layer : {HungerBarPart, BehaviorPart})
        if (auto* canvas = layer ? layer->GetComponent<engine::Canvas>() : nullptr)
            canvas->worldCamera = mainCamera;
    if (auto* client = ClientManager::Peek()) {
        engine::Audio::SetMusicEnabled(client->SettingData().music == 1);
        engine::Audio::SetSoundMuted(client->SettingData().sound != 1);
    }
    FishMoveRuleManager::Instance()->Init();
    co_return true;
}

// --- each frame ---

void GameController::Update() {
#ifdef TIDEMOOR_DEV_TOOLS
    // A key typed into a text field (the developer panel's) is text, not a developer key.
    if (devKeys && !engine::InputField::AnyFocused()) DevKeys();
#endif
    IdleRule();
}

void GameController::LateUpdate() {
    // Fish destroyed this frame are freed here, outside any of their own calls.
    Thing::FreeDestroyed();
}

void GameController::OnDestroy() {
    Thing::ResetAll();
    Singleton<GameController>::OnDestroy();
}

void GameController::DevKeys() {
    using engine::Input;
    using engine::Key;
    auto* ui = UIManager::Peek();
    if (Input::GetKeyDown(Key::A) && ui) ui->ShowWnd(eUi_noMoreMoveWnd);
    if (Input::GetKeyDown(Key::S) && !mIsShowPauseWnd) mPauseTimer = mPauseAmountTime - 0.3f;
    if (Input::GetKeyDown(Key::BackQuote)) AquariumSeam::Call<&AquariumServices::showTestTool>();
    if (Input::GetKeyDown(Key::W)) AquariumSeam::Call<&AquariumServices::showBtnSettingGuide>();
    if (Input::GetKeyDown(Key::R) && ui) ui->ShowWnd(eUi_resultWnd);
    if (Input::GetKeyDown(Key::Z)) AquariumSeam::Call<&AquariumServices::testFishUnlock>();
    if (Input::GetKeyDown(Key::Space)) engine::Time::setTimeScale(0.1f);
    if (Input::GetKeyUp(Key::Space)) engine::Time::setTimeScale(1);
    if (Input::GetKeyDown(Key::LeftShift)) engine::Time::setTimeScale(2);
    if (Input::GetKeyDown(Key::F)) DevFeed();
    if (Input::GetKeyUp(Key::B))
        if (auto* client = ClientManager::Peek()) client->ClearAllData();
}

void GameController::DevFeed() {
    auto* director = BehaviorManager::Instance();
    if (!director || !mainCamera) return;
    // The pointer's x at the depth the food falls in, kept inside the view there.
    const engine::Vec2 pointer = engine::Input::mousePosition();
    const engine::Ray ray = engine::Physics::ScreenPointToRay(*mainCamera, pointer);
    constexpr float dropZ = -3.3f;
    float x = 0;
    if (std::fabs(ray.direction.z) > 1e-6f)
        x = ray.origin.x + ray.direction.x * (dropZ - ray.origin.z) / ray.direction.z;
    const float w = mGeometry.W(dropZ);
    director->FeedAt(std::clamp(x, -w, w));
}

void GameController::IdleRule() {
    if (engine::Input::GetMouseButtonDown(0)) mPauseTimer = 0;
    if (mIsShowPauseWnd) return;
    if (mPauseTimer < mPauseAmountTime) {
        mPauseTimer += engine::Time::deltaTime();
        return;
    }
    mIsShowPauseWnd = true;
    mPauseTimer = 0;
    auto* ui = UIManager::Peek();
    const bool open = IsGaming && ui && !ui->SetWnd(eUi_resultWnd) && !ui->SetWnd(eUi_noMoreMoveWnd) &&
                      !AquariumSeam::Call<&AquariumServices::isHelperMagic>() &&
                      AquariumSeam::Call<&AquariumServices::canOpenPause>();
    if (open)
        ui->ShowWnd(eUi_pauseWnd);
    else
        mIsShowPauseWnd = false;
}

void GameController::OnApplicationPause(bool paused) {
    if (!paused) return;
    // Back in a deal, the idle rule opens the pause window within the first frames.
    if (!mIsShowPauseWnd) mPauseTimer = mPauseAmountTime - engine::Time::deltaTime();
    Messenger::Broadcast(KelvaraGame::EventDefine::PAUSE_GAME);
}

void GameController::OnApplicationQuit() {
    Messenger::Broadcast(KelvaraGame::EventDefine::PAUSE_GAME);
}

// --- blur ---

void GameController::ShowGaussianBlur() {
    if (IsGaming) return;
    if (++mBlurCount > 1) return;
    if (mPostGaussianBlur) mPostGaussianBlur->setEnabled(true);
    auto* ui = UIManager::Peek();
    if (ui && ui->SetWnd(eUi_mainWnd)) {
        ui->HideWnd(eUi_mainWnd);
        mBlurHidMainWnd = true;
    }
}

void GameController::HideGaussianBlur() {
    if (mBlurCount == 0) return;  // a hide without its show changes nothing
    if (--mBlurCount > 0) return;
    if (mPostGaussianBlur) mPostGaussianBlur->setEnabled(false);
    const bool showAgain = mBlurHidMainWnd && !IsGaming;
    mBlurHidMainWnd = false;
    if (showAgain)
        if (auto* ui = UIManager::Peek()) ui->ShowWnd(eUi_mainWnd);
}

// --- coins and music ---

bool GameController::CheckCoins(int coins) {
    auto* client = ClientManager::Peek();
    return client && client->UserData().Coin >= coins;
}

void GameController::PlayHomeBgm(float) {
    engine::Audio::PlayMusic("HomeMusic");
    const float length = engine::Audio::ClipLength("HomeMusic");
    if (auto* schedule = ScheduleManager::Instance()) {
        schedule->Off(Handler(this, &GameController::PlayGameBgm));
        schedule->Off(Handler(this, &GameController::PlayHomeBgm));
        schedule->Once(length + 20, Handler(this, &GameController::PlayHomeBgm));
    }
}

void GameController::PlayGameBgm(float) {
    engine::Audio::PlayMusic("GameMusic");
    const float length = engine::Audio::ClipLength("GameMusic");
    if (auto* schedule = ScheduleManager::Instance()) {
        schedule->Off(Handler(this, &GameController::PlayHomeBgm));
        schedule->Off(Handler(this, &GameController::PlayGameBgm));
        schedule->Once(length + 0.5f, Handler(this, &GameController::PlayGameBgm));
    }
}

// --- the tank's contents ---

engine::Task<void> GameController::CreateFishByID(int id, const FishData& fishData, std::any extParam) {
    auto* data = DataManager::Peek();
    const FishInfo* info = data ? data->GetFishInfo(id) : nullptr;
    if (!info) co_return;
    FishBase::CreateInstance(*info, fishData, std::move(extParam));
    AquariumSeam::Call<&AquariumServices::onFishFeed>();
}

engine::Task<void> GameController::CreateFishInScene() {
    mCurFishNum = 0;
    auto* client = ClientManager::Peek();
    if (!client) co_return;
    const int tank = client->UserData().CurSceneID;
    {
        // Copies: a fish made here may write its record back, and the records are saved once.
        ClientManager::FishSaveHold once(*client);
        std::vector<FishData> fish;
        for (const auto& [uid, record] : client->FishDataDict())
            if (record.sceneID == tank) fish.push_back(record);
        for (const FishData& record : fish) {
            CreateFishByID(record.id, record);  // not awaited: fish creation does not wait
            ++mCurFishNum;
        }
    }
    const auto decorations = client->ArchitectureDataDict();
    for (const auto& [uid, record] : decorations)
        if (record.sceneID == tank) co_await CreateArchitectureByID(record.id, record);
}

engine::Task<void> GameController::CreateArchitectureByID(int id, const ArchitectureData& architectureData) {
    auto* data = DataManager::Peek();
    const ArchitectureInfo* info = data ? data->GetArchitectureInfo(id) : nullptr;
    if (!info) co_return;
    co_await ArchitectureBase::CreateInstance(*info, architectureData);
}
