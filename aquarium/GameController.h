#pragma once
// The hub of the aquarium scene: the scene's parent objects and camera for the other aquarium
// parts, the visible tank measured once at start-up, the current tank's fish made from the
// player's records, whether a deal is being played, the idle pause during a deal, the
// "pause_game" broadcast when the app goes to the background, the music loops of home and
// game, the dialog blur, and (in developer runs) the developer keys.
#include <any>
#include <memory>
#include <string>

#include "aquarium/TankGeometry.h"
#include "data/UserData.h"
#include "engine/Camera.h"
#include "engine/Math.h"
#include "engine/Object.h"
#include "engine/Seam.h"
#include "engine/Task.h"
#include "framework/Singleton.h"

namespace engine {
class GameObject;
class Transform;
}  // namespace engine

class BGCamera;
class DistortPostEffect;
class GameFishUnlock;
class PostGaussianBlur;

// What the aquarium asks of the screens, the analytics and the developer tools above it.
// app/ installs these once at start; tests install fakes the same way.
struct AquariumServices {
    static constexpr const char* seamName = "AquariumServices";

    // GameWnd::mIsCanOpenPause: the game window lets the idle pause open.
    std::function<bool()> canOpenPause;
    // NoMoreMoveWnd::isHelperMagic: the wand effect is playing.
    std::function<bool()> isHelperMagic;
    // GameWnd::ShowBtnSettingGuide(false) (developer key W).
    std::function<void()> showBtnSettingGuide;
    // MainWnd::OnFishFeed: the feed button follows whether the tank has fish.
    std::function<void()> onFishFeed;
    // MainWnd::btnFeed shown: a very hungry fish asks for food.
    std::function<void()> showBtnFeed;
    // TopInfoWnd::IsMainWnd: the top bar is on its home tab (true when there is no top bar).
    std::function<bool()> isMainWnd;
    // TestToolManager::show (developer key back-quote).
    std::function<void()> showTestTool;
    // GameFishUnlock::DoReset, then Unlock (developer key Z).
    std::function<void()> testFishUnlock;
    // InterstitalController::WaitForInterstitial: calls done once the ad step is over.
    std::function<void(std::function<void()> done)> waitForInterstitial;
    // TAEvent::SendFishTapEvent(fish id, six-digit level, reaction code).
    std::function<void(const std::string& fishId, const std::string& level, const std::string& action)>
        sendFishTapEvent;
};

using AquariumSeam = engine::Seam<AquariumServices>;

class GameController : public Singleton<GameController> {
public:
    // Scene references, set by the scene (the tank template names them).
    engine::GameObject* architecturePart = nullptr;
    engine::GameObject* fishPart = nullptr;
    engine::GameObject* BehaviorPart = nullptr;
    engine::GameObject* TestToolPart = nullptr;
    engine::GameObject* HungerBarPart = nullptr;
    engine::GameObject* ResultAnimPart = nullptr;
    engine::Transform* FlyItemPart = nullptr;
    engine::Transform* uiRipperPostEffect = nullptr;
    engine::Transform* ThingPart = nullptr;
    engine::Camera* mainCamera = nullptr;
    engine::GameObject* fishFeedPart = nullptr;
    // The fish-unlock teaser on the card side.
    GameFishUnlock* gameFishUnlock = nullptr;
    engine::GameObject* bgEffect = nullptr;
    // The tank's background plane and its zoom to and from the card game.
    BGCamera* bgCamera = nullptr;
    // The water's gentle distortion: on while the home window shows, off in a game.
    DistortPostEffect* distortPostEffect = nullptr;
    // The fade of the tap ripples' edge.
    std::shared_ptr<engine::Texture> fadeColorTex;

    // A deal is being played; the card side is shown.
    bool IsGaming = false;
    bool IsGame = false;
    // Developer keys answer only in developer builds run with --dev.
    bool devKeys = false;

    // Start-up step 5: measures the visible tank, applies the sound settings, starts the
    // swimming rules. False when the scene has no camera.
    engine::Task<bool> Init() override;

    // Blur over the tank while a dialog shows. Counted: the blur goes off, and the home window
    // comes back, only when the last show is hidden, and only if a show hid it.
    void ShowGaussianBlur();
    void HideGaussianBlur();
    int blurCount() const { return mBlurCount; }

    static bool CheckCoins(int coins);
    void PlayHomeBgm(float detal);
    void PlayGameBgm(float detal);

    engine::Task<void> CreateFishByID(int id, const FishData& fishData, std::any extParam = {});
    // Makes the current tank's fish and decorations from the player's records.
    engine::Task<void> CreateFishInScene();
    engine::Task<void> CreateArchitectureByID(int id, const ArchitectureData& architectureData);

    engine::Vec2 ConfinePos() const { return mConfinePos; }
    const TankGeometry& geometry() const { return mGeometry; }
    float pauseTimer() const { return mPauseTimer; }
    void setPauseTimer(float t) { mPauseTimer = t; }
    bool IsShowPauseWnd() const { return mIsShowPauseWnd; }
    void setIsShowPauseWnd(bool shown) { mIsShowPauseWnd = shown; }
    PostGaussianBlur* postGaussianBlur() const { return mPostGaussianBlur; }
    int curFishNum() const { return mCurFishNum; }
    const std::string& AdSituation() const { return mAdSituation; }
    void setAdSituation(std::string s) { mAdSituation = std::move(s); }
    float pauseAmountTime() const { return mPauseAmountTime; }

protected:
    void Update() override;
    void LateUpdate() override;
    // The scene goes: every fish and the rest of the tank's things with it.
    void OnDestroy() override;
    // A paused app broadcasts "pause_game", on which the table saves itself.
    void OnApplicationPause(bool paused) override;
    // A desktop window closes without pausing first; the deal is saved all the same.
    void OnApplicationQuit() override;

private:
    void DevKeys();
    // Developer key F: a feeding that falls where the pointer is across the tank.
    void DevFeed();
    void IdleRule();

    engine::Vec2 mConfinePos{};
    TankGeometry mGeometry;
    float mPauseTimer = 0;
    float mPauseAmountTime = 180;
    bool mIsShowPauseWnd = false;
    PostGaussianBlur* mPostGaussianBlur = nullptr;
    int mCurFishNum = 0;
    std::string mAdSituation;
    int mBlurCount = 0;
    bool mBlurHidMainWnd = false;
};
