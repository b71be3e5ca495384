// The scene mover: both flights land on their end point and call back once; the curved one
// walks the curve mover's 30 points.
#include <gtest/gtest.h>

#include "aquarium/BMove.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Scene.h"
#include "engine/Transform.h"
#include "solitaire/PMove.h"

namespace {

TEST(PMoveTest, BothFlightsLandOnTheEndAndCallBackOnce) {
    ASSERT_TRUE(engine::Engine::Get().Init(engine::EngineConfig{.headless = true}));
    for (const bool curve : {false, true}) {
        engine::GameObject* go = engine::GameObject::Create("Coin");
        go->transform()->setLocalPosition({-100, 50, 0});
        auto* move = go->AddComponent<SolitaireReefholm::PMove>();
        move->EndPos = {200, -300, 0};
        move->useCurve = curve;
        move->curveOffsetX = 80;
        int arrived = 0;
        move->onArrive = [&] { ++arrived; };
        // A frame is stepped before Begin to show that adding the component and setting its end
        // point do not start the flight.
        engine::Engine::Get().StepFrame(1.0 / 60);
        EXPECT_EQ(go->transform()->localPosition().x, -100) << "stopped until started";
        move->Begin();
        // Two seconds of frames at 60 a second. The flight must be over by then, and the frames
        // left after landing would expose a second callback.
        for (int i = 0; i < 120; ++i) engine::Engine::Get().StepFrame(1.0 / 60);
        EXPECT_EQ(arrived, 1) << curve;
        EXPECT_FALSE(move->flying());
        const engine::Vec3 at = go->transform()->localPosition();
        EXPECT_NEAR(at.x, 200, 1e-3f) << curve;
        EXPECT_NEAR(at.y, -300, 1e-3f) << curve;
        if (curve) {
            // The test adds only PMove, so the curve mover found here was put on the object by
            // PMove itself.
            ASSERT_NE(go->GetComponent<BMove>(), nullptr);
            EXPECT_EQ(go->GetComponent<BMove>()->linepointList().size(), 30u);
        }
    }
    // Both coins stay in the scene until here; clearing it keeps them out of later tests in the
    // same process.
    engine::Scene::Current().Clear();
}

}  // namespace
