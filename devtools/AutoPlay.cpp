#include "devtools/AutoPlay.h"

#include <cstdio>
#include <random>

#include "engine/Component.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Input.h"
#include "engine/RectTransform.h"
#include "framework/CardDefine.h"
#include "framework/EventDefine.h"
#include "framework/Messenger.h"

namespace devtools {

#ifdef TIDEMOOR_DEV_TOOLS

namespace {

// One gesture at a time: a tap (down, then up a frame later) or a drag over a few frames.
class AutoPlayer : public engine::Component {
public:
    const char* TypeName() const override { return "AutoPlayer"; }
    uint32_t seed = 1;

protected:
    void Awake() override {
        mRandom.seed(seed);
        mDeals = Messenger::AddListener<int, KelvaraGame::Define::LevelType>(
            KelvaraGame::EventDefine::START_GAME, [](int level, KelvaraGame::Define::LevelType) {
                // Unbuffered in effect: the harness may kill the run right after.
                std::printf("autoplay: deal %d\n", level);
                std::fflush(stdout);
            });
    }

    void Update() override {
        engine::Engine::Get().RequestFrame();  // a window would rest between gestures otherwise
        if (mWait > 0) {
            --mWait;
            return;
        }
        if (mStep == 0) {
            mFrom = RandomPoint();
            // Most gestures are taps (buttons, cards to the foundation); a third drag a card.
            mTo = Chance(3) ? RandomPoint() : mFrom;
            mSteps = mTo.x == mFrom.x && mTo.y == mFrom.y ? 1 : 2 + static_cast<int>(mRandom() % 8);
            engine::Input::PointerDownAtCanvas(mFrom);
            mStep = 1;
            return;
        }
        const float t = static_cast<float>(mStep) / static_cast<float>(mSteps);
        const engine::Vec2 at{mFrom.x + (mTo.x - mFrom.x) * t, mFrom.y + (mTo.y - mFrom.y) * t};
        if (mStep < mSteps) {
            engine::Input::PointerMoveAtCanvas(at);
            ++mStep;
            return;
        }
        engine::Input::PointerUpAtCanvas(mTo);
        mStep = 0;
        mWait = static_cast<int>(mRandom() % 30);  // animations get a chance to finish
    }

private:
    bool Chance(uint32_t oneIn) { return mRandom() % oneIn == 0; }
    engine::Vec2 RandomPoint() {
        const engine::Vec2 size = engine::RectTransform::ReferenceSize();
        std::uniform_real_distribution<float> x(-size.x / 2, size.x / 2), y(-size.y / 2, size.y / 2);
        return {x(mRandom), y(mRandom)};
    }

    std::mt19937 mRandom;
    engine::ListenerToken mDeals;
    engine::Vec2 mFrom, mTo;
    int mStep = 0, mSteps = 1, mWait = 0;
};

}  // namespace

void StartAutoPlay(uint32_t seed) {
    engine::GameObject* go = engine::GameObject::Create("AutoPlay");
    go->SetActive(false);  // the seed is in place before Awake
    go->AddComponent<AutoPlayer>()->seed = seed;
    go->SetActive(true);
}

#endif

}  // namespace devtools
