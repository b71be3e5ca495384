// Pictures of every shop window, drawn offscreen as a player would see them, each with the
// parts that must be on it. They are written when TIDEMOOR_SHOTS names a folder:
// TIDEMOOR_SHOTS=/tmp/shots build/dev/screens_tests --gtest_filter='ShopShots*'  (540x960 and 1280x720).
#include "data/DataManager.h"
#include "screens/game/TopInfoWnd.h"
#include "screens/meta/FishShopWnd.h"
#include "screens/meta/SceneWnd.h"
#include "screens/meta/SellFishWnd.h"
#include "tests/screens/ShopSupport.h"

namespace {

TEST_P(ShopShots, EveryShopWindow) {
    std::map<std::string, FishData> fish;
    const int ids[] = {1, 2, 3, 5, 8, 11, 13};
    for (int k = 0; k < 7; ++k) {
        FishData f(std::to_string(1000 + k), ids[k], std::to_string(1000 + k));
        f.sceneID = 1;
        fish[f.uid] = f;
    }
    std::map<std::string, ArchitectureData> decorations;
    for (int id : {151, 152, 101, 102, 201}) {
        ArchitectureData a(std::to_string(5000 + id), id);
        a.sceneID = id / 100;
        decorations[a.uid] = a;
    }
    Player(
        R"({"GuideStep":999,"isGetLevelUpReward":1,"isShowNewPlayerWnd":0,"Coin":1250,"Level":9,"SceneIDs":[1,2],"buyFishCount":{"1":2}})",
        saved::ToText(fish), saved::ToText(decorations));
    Boot();
    // The tabs open through the bar, which keeps their windows under it as a player sees them.
    auto* bar = Wnd<TopInfoWnd>(eUi_topInfoWnd);
    bar->OnBtnFishTankClick();
    Shot("tank-list", eUi_sceneWnd, {"Content/Center/Title", "Content/Center/ScrollView"});
    bar->OnBtnFishClick();
    Shot("fish-shop", eUi_fishShopWnd, {"Content/Center/ScrollView/FishList/FishItem0"});
    auto rows = DataManager::Instance()->GetFishShopAllInfo();
    Open(eUi_fishDisplayWnd, {rows[2]});
    Shot("fish-preview", eUi_fishDisplayWnd, {"Content/Center/Box"});
    Open(eUi_fishFullWnd);
    Shot("tank-full", eUi_fishFullWnd, {"Content/Center/BtnGroup"});
    Ui().HideWnd(eUi_fishFullWnd);
    Ui().HideWnd(eUi_fishDisplayWnd);
    bar->OnBtnFishTankClick();
    Frames(1);
    Open(eUi_sellFishWnd, {1});
    auto* sell = Wnd<SellFishWnd>(eUi_sellFishWnd);
    Frames(3);
    sell->cells()[0]->OnBtnClick();
    sell->cells()[2]->OnBtnClick();
    Shot("sell-fish", eUi_sellFishWnd, {"Content/Center/View", "Content/Center/BtnGroup"});
    Ui().ShowWnd(eUi_sellConfirmWnd, std::vector<WndBase::Action>{[] {}});
    Shot("sell-confirm", eUi_sellConfirmWnd, {"Content/Center/Text"});
    Ui().HideWnd(eUi_sellConfirmWnd);
    Ui().HideWnd(eUi_sellFishWnd);
    Frames(1);
    bar->OnBtnStoreClick();
    Shot("coin-shop", eUi_coinShopWnd, {"Content/Center/ScrollView"});
    Open(eUi_storeConfirmWnd, {std::string("tidemoor_coin_0003"), std::function<void(bool)>([](bool) {})});
    Shot("store-confirm");
    Ui().HideWnd(eUi_storeConfirmWnd);
    Frames(30);
    bar->OnBtnHomeClick();
    Open(eUi_getCoinsWnd, {std::string("HomeFreeCoinAD")});
    Shot("free-coins", eUi_getCoinsWnd, {"Content/Center/btnAck"});
    Ui().HideWnd(eUi_getCoinsWnd);
    Open(eUi_commonGetCoinWnd, {std::string("250")});
    Shot("coin-grant", eUi_commonGetCoinWnd, {"Content/Center/Coin"});
    // Left by its cancel, the preview gives the home screen back whole once the shop closes.
    Ui().HideWnd(eUi_commonGetCoinWnd);
    bar->OnBtnFishClick();
    Open(eUi_fishDisplayWnd, {rows[2]});
    Press(eUi_fishDisplayWnd, "Content/Center/Box/OtherGroup/BtnGroup/BtnCancel");
    Frames(30);
    bar->OnBtnHomeClick();
    Shot("home-after-preview", eUi_mainWnd, {"Content/StarBox", "Content/LevelBox", "Content/btnFeed/Num"});
}

INSTANTIATE_TEST_SUITE_P(Sizes, ShopShots, ::testing::Values(ShotSize{540, 960}, ShotSize{1280, 720}),
                         [](const auto& info) {
                             return std::to_string(info.param.w) + "x" + std::to_string(info.param.h);
                         });

}  // namespace
