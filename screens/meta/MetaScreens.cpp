#include "screens/meta/MetaScreens.h"

#include <string>

#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/RectTransform.h"
#include "engine/Template.h"
#include "framework/UIManager.h"
#include "screens/meta/CoinShopWnd.h"
#include "screens/meta/FishDisplayWnd.h"
#include "screens/meta/FishShopWnd.h"
#include "screens/meta/LevelUpTipsWnd.h"
#include "screens/meta/SceneWnd.h"
#include "screens/meta/SellFishWnd.h"

namespace {

// A window from its template "UIPrefab/Prefab/<name>/<name>", inactive under the canvas; an
// empty full-screen object when the template will not load, so the window still opens.
template <class T>
void Place(engine::GameObject* canvas, const std::string& name) {
    engine::GameObject* go = engine::Template::Instantiate("UIPrefab/Prefab/" + name + "/" + name, canvas);
    if (!go) {
        engine::Log::Error("window " + name + ": its template is missing; it opens empty");
        go = engine::GameObject::Create(name, canvas);
        auto* rect = go->AddComponent<engine::RectTransform>();
        rect->setAnchors({0, 0}, {1, 1});
        rect->setSizeDelta({0, 0});
    }
    go->setName(name);
    go->SetActive(false);
    go->AddComponent<T>();
}

}  // namespace

namespace MetaScreens {

void RegisterWindows() {
    UIManager::RegisterWndClass<LevelUpTipsWnd>(eUi_levelUpTipsWnd);
    UIManager::RegisterWndClass<SceneWnd>(eUi_sceneWnd);
    UIManager::RegisterWndClass<FishShopWnd>(eUi_fishShopWnd);
    UIManager::RegisterWndClass<FishDisplayWnd>(eUi_fishDisplayWnd);
    UIManager::RegisterWndClass<FishFullWnd>(eUi_fishFullWnd);
    UIManager::RegisterWndClass<SellFishWnd>(eUi_sellFishWnd);
    UIManager::RegisterWndClass<SellConfirmWnd>(eUi_sellConfirmWnd);
    UIManager::RegisterWndClass<CoinShopWnd>(eUi_coinShopWnd);
    UIManager::RegisterWndClass<GetCoinsWnd>(eUi_getCoinsWnd);
    UIManager::RegisterWndClass<CommonGetCoinWnd>(eUi_commonGetCoinWnd);
}

void PlaceWindows(engine::GameObject* canvas) {
    engine::GameObject* go = engine::GameObject::Create("LevelUpTipsWnd", canvas);
    auto* rect = go->AddComponent<engine::RectTransform>();
    rect->setAnchors({0, 0}, {1, 1});
    rect->setSizeDelta({0, 0});
    go->SetActive(false);
    go->AddComponent<LevelUpTipsWnd>();
    Place<SceneWnd>(canvas, "SceneWnd");
    Place<FishShopWnd>(canvas, "FishShopWnd");
    Place<FishDisplayWnd>(canvas, "FishDisplayWnd");
    Place<SellFishWnd>(canvas, "SellFishWnd");
    Place<CoinShopWnd>(canvas, "CoinShopWnd");
    Place<FishFullWnd>(canvas, "FishFullWnd");
    Place<SellConfirmWnd>(canvas, "SellConfirmWnd");
    Place<GetCoinsWnd>(canvas, "GetCoinsWnd");
    Place<CommonGetCoinWnd>(canvas, "CommonGetCoinWnd");
}

}  // namespace MetaScreens
