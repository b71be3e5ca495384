#pragma once
// The teaser of the fish the next player level unlocks, on the card side of the tank: the fish
// hangs caught in a net with a "Help" bubble. On the winning deal the net lifts, the fish
// speeds up and swims free, and the game windows give way to the result window after the
// interstitial ad. The scene object holds "Fish" (the fish's root), "Fish/Fish" (the holder
// of the fish's model) and "Net".
#include <memory>

#include "aquarium/FishFlags.h"
#include "data/FishInfo.h"
#include "engine/Component.h"
#include "engine/Object.h"
#include "engine/Task.h"

namespace engine {
class GameObject;
class Transform;
}  // namespace engine

class GameFishUnlock : public engine::Component {
public:
    const char* TypeName() const override { return "GameFishUnlock"; }
    static constexpr const char* chatRes = "Fish/Chatprefabs/ChatFrame";

    // Finds the three children; the game window calls it when it initialises.
    void Init();
    // Shows the teaser when this win reaches a level that unlocks a fish; answers whether it did.
    bool Show();
    // Net, fish and clip back to the caught pose.
    void DoReset();
    // Frees the fish, then the result window (1.5 s).
    engine::Task<> Unlock();
    // Hides the teaser and the game windows; the result window opens after the interstitial.
    void Hide();
    void ShowHelperFrame();
    void HideHelperFrame(float delta);
    // Tweens the shown fish's clip speed to num over timer seconds, forced at each step.
    void NumChangeAnim(float num, float timer);

    const FishInfo* info() const { return mInfo ? &*mInfo : nullptr; }
    engine::GameObject* fishPrefab() const { return mFishPrefab.get(); }
    engine::GameObject* chatFrame() const { return mChatFrame.get(); }
    AnimFlag* animFlag() const { return mAnimFlag.get(); }
    engine::Transform* net() const { return mNet; }

private:
    engine::Transform* mFishPosRoot = nullptr;
    engine::Transform* mFishPos = nullptr;
    engine::Transform* mNet = nullptr;
    std::unique_ptr<AlphaFlag> mAlphaFlag;
    std::optional<FishInfo> mInfo;
    std::unique_ptr<AnimFlag> mAnimFlag;
    engine::Handle<engine::GameObject> mFishPrefab;
    engine::Handle<engine::GameObject> mChatFrame;
};
