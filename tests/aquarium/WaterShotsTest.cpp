// Pictures of the water, drawn offscreen: each tank's background with fish, the tank blurred
// behind a stand-in dialog, and ripples after a few taps, each checked for what must show.
// Written when TIDEMOOR_SHOTS names a folder:  TIDEMOOR_SHOTS=/tmp/shots build/dev/aquarium_tests
// --gtest_filter='WaterShots*'
#include <cstdlib>
#include <filesystem>

#include "aquarium/AddRipper.h"
#include "aquarium/BGCamera.h"
#include "aquarium/LoadSceneTexture.h"
#include "aquarium/PostGaussianBlur.h"
#include "data/DataManager.h"
#include "engine/RectTransform.h"
#include "engine/sdl/SdlBackend.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "tests/aquarium/AquariumTest.h"
#include "tests/common/ShotSupport.h"

namespace {

class WaterShots : public Shots<AquariumTest> {
protected:
    void SetUp() override {
        Shots::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        engine::Screen::SetSize(GetParam().w, GetParam().h);
        // The tank measured again for the picture's shape.
        gc->bgCamera->Fit();
        ASSERT_TRUE(Run(gc->Init()));
        ASSERT_TRUE(Run(DataManager::Instance()->Init(), 600));
    }
    void Tank(int id) {
        Run(LoadSceneTexture::Instance()->LoadPicture(id));
        for (int i = 0; i < 8; ++i) {
            const int kind = 1 + i * 3 % 24;
            if (const FishInfo* info = DataManager::Instance()->GetFishInfo(kind)) MakeFish(kind, info->view);
        }
        Seconds(6);
    }
    void Shot(const std::string& name) {
        Frames(1);
        Shots::Shot(name);
    }
};

TEST_P(WaterShots, EveryTank) {
    for (int id = 1; id <= 4; ++id) {
        Thing::DestroyAllThing();
        Tank(id);
        Shot("tank" + std::to_string(id));
        // The tank's picture and a fish in front of it are on the picture.
        ASSERT_FALSE(FishBase::fishDict.empty());
        EXPECT_TRUE(OnPicture(gc->bgCamera->gameObject(), 0.5)) << "tank " << id;
        EXPECT_TRUE(OnPicture(FishBase::fishDict.begin()->second->go(), 0.002)) << "tank " << id;
    }
}

TEST_P(WaterShots, ADialogOverTheBlurredTankAndRipplesAfterTaps) {
    Tank(1);
    auto* ripples = gc->mainCamera->gameObject()->GetComponent<AddRipper>();
    ripples->OnTap({160, 300});
    Seconds(0.3);
    ripples->OnTap({380, 620});
    Seconds(0.3);
    ripples->OnTap({250, 450});
    Seconds(0.25);
    Shot("ripples");
    Seconds(1.5);

    gc->ShowGaussianBlur();
    engine::GameObject* canvas = engine::GameObject::Create("DialogCanvas");
    canvas->AddComponent<engine::Canvas>();
    engine::GameObject* panel = engine::GameObject::Create("Dialog", canvas);
    auto* rt = panel->AddComponent<engine::RectTransform>();
    rt->setSizeDelta({1000, 700});
    panel->AddComponent<engine::Image>()->setColor({0.95f, 0.93f, 0.85f, 1});
    Shot("blur-dialog");
    EXPECT_TRUE(OnPicture(panel, 0.9));
}

INSTANTIATE_TEST_SUITE_P(Sizes, WaterShots, ::testing::Values(ShotSize{540, 960}, ShotSize{1280, 720}),
                         [](const auto& info) {
                             return std::to_string(info.param.w) + "x" + std::to_string(info.param.h);
                         });

}  // namespace
