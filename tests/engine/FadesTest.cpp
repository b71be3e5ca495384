/*
 * Drives fades and colour tweens through whole engine frames and reads the values they leave
 * behind. Tweens, coroutines, the scene and the clock are global, so the fixture empties and
 * rewinds them after each test.
 */
#include <gtest/gtest.h>

#include "engine/Engine.h"
#include "engine/Fades.h"
#include "engine/GameObject.h"
#include "engine/Scene.h"
#include "engine/Task.h"
#include "engine/Time.h"

using namespace engine;

namespace {
class FadesTest : public ::testing::Test {
protected:
    void TearDown() override {
        Tweens::Reset();
        Flows::Reset();
        Scene::Current().Clear();
        Time::Reset();
    }
    void Frames(int n) { Engine::Get().StepFrames(n, 1.0 / 60.0); }
};
}  // namespace

TEST_F(FadesTest, EachDrawableKindFadesToItsEndAndKeepsItsColour) {
    GameObject* go = GameObject::Create("Fish");
    auto* image = go->AddComponent<Image>();
    image->setColor({1, 0.5f, 0.25f, 1});
    auto* sprite = go->AddComponent<SpriteRenderer>();
    sprite->setColor({0.2f, 0.4f, 0.6f, 0});
    auto* group = go->AddComponent<CanvasGroup>();
    Fade(image, 0, 0.25f);
    Fade(sprite, 1, 0.25f);
    Fade(group, 0.5f, 0.25f);
    // Twenty frames of 1/60 s make a third of a second, past the 0.25 s that each fade lasts.
    Frames(20);
    EXPECT_FLOAT_EQ(image->color().a, 0);
    EXPECT_FLOAT_EQ(image->color().g, 0.5f) << "a fade touches alpha only";
    EXPECT_FLOAT_EQ(sprite->color().a, 1);
    EXPECT_FLOAT_EQ(sprite->color().b, 0.6f);
    EXPECT_FLOAT_EQ(group->alpha, 0.5f);
}

TEST_F(FadesTest, KillByComponentStopsItsFadeAndADeadTargetEndsQuietly) {
    GameObject* go = GameObject::Create("Text");
    auto* image = go->AddComponent<Image>();
    Fade(image, 0, 1);
    // A sixth of the one-second fade: alpha is still moving here, so a surviving fade would show
    // in the next ten frames.
    Frames(10);
    EXPECT_EQ(Tweens::Kill(image), 1);
    const float stopped = image->color().a;
    Frames(10);
    EXPECT_FLOAT_EQ(image->color().a, stopped);

    ColorTo(image, {0, 0, 0, 1}, 1);
    GameObject::Destroy(go);
    Frames(5);  // must not touch the destroyed image
    // Five of sixty frames have passed, so the tween ended with its target, not by finishing.
    EXPECT_EQ(Tweens::ActiveCount(), 0u);
}
