/*
 * Ties the meta windows to their ids and builds their objects. RegisterWindows gives UIManager a
 * class for each window id, and PlaceWindows puts an inactive object for each of the same classes
 * under the canvas through Place. A missing template is logged and replaced by an empty object, so
 * one bad asset does not stop the remaining windows from being placed.
 */
#include "screens/meta/MetaScreens.h"

#include <string>

#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/RectTransform.h"
#include "engine/Template.h"
#include "framework/UIManager.h"
#include "screens/meta/BoxTipsWnd.h"
#include "screens/meta/CoinShopWnd.h"
#include "screens/meta/FishDisplayWnd.h"
#include "screens/meta/FishShopWnd.h"
#include "screens/meta/GiftBoxWnd.h"
#include "screens/meta/LevelBoxWnd.h"
#include "screens/meta/LevelComingSoonWnd.h"
#include "screens/meta/LevelUpTipsWnd.h"
#include "screens/meta/SceneCollectWnd.h"
#include "screens/meta/SceneWnd.h"
#include "screens/meta/SellFishWnd.h"
#include "screens/meta/StarBoxWnd.h"
#include "screens/meta/StoreConfirmWnd.h"

namespace {

// A window from its template "UIPrefab/Prefab/<name>/<name>", inactive under the canvas; an
// empty full-screen object when the template will not load, so the window still opens.
template <class T>
void Place(engine::GameObject* canvas, const std::string& name) {
    // The name fills both the folder and the file: "SceneWnd" loads
    // "UIPrefab/Prefab/SceneWnd/SceneWnd".
    engine::GameObject* go = engine::Template::Instantiate("UIPrefab/Prefab/" + name + "/" + name, canvas);
    if (!go) {
        engine::Log::Error("window " + name + ": its template is missing; it opens empty");
        go = engine::GameObject::Create(name, canvas);
        auto* rect = go->AddComponent<engine::RectTransform>();
        rect->setAnchors({0, 0}, {1, 1});
        rect->setSizeDelta({0, 0});
    }
    // Set on both routes, so the object bears the window's name whatever the template called it.
    go->setName(name);
    // The shade behind a window covers the bars beside the canvas too.
    for (const char* shade : {"Shade", "Dim"})
        if (engine::GameObject* s = go->FindChild(shade))
            if (auto* rect = s->GetComponent<engine::RectTransform>()) rect->setFillsWindow(true);
    // Switched off before the component is added, so T always joins an inactive object.
    go->SetActive(false);
    go->AddComponent<T>();
}

}  // namespace

namespace MetaScreens {

// The ids here and the names in PlaceWindows are separate lists over the same window classes. A
// new window needs a line in both: this one links id and class, the other creates the object.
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
    UIManager::RegisterWndClass<StarBoxWnd>(eUi_starBoxWnd);
    UIManager::RegisterWndClass<LevelBoxWnd>(eUi_levelBoxWnd);
    UIManager::RegisterWndClass<SceneCollectWnd>(eUi_sceneCollectWnd);
    UIManager::RegisterWndClass<GiftBoxWnd>(eUi_giftBoxWnd);
    UIManager::RegisterWndClass<BoxTipsWnd>(eUi_boxTipsWnd);
    UIManager::RegisterWndClass<LevelComingSoonWnd>(eUi_levelComingSoonWnd);
    UIManager::RegisterWndClass<StoreConfirmWnd>(eUi_storeConfirmWnd);
}

// Each call pairs a class with a template name as plain text, which the compiler cannot check. A
// misspelt name still builds, but ends in Place's logged error and an empty window.
void PlaceWindows(engine::GameObject* canvas) {
    Place<SceneWnd>(canvas, "SceneWnd");
    Place<FishShopWnd>(canvas, "FishShopWnd");
    Place<FishDisplayWnd>(canvas, "FishDisplayWnd");
    Place<SellFishWnd>(canvas, "SellFishWnd");
    Place<CoinShopWnd>(canvas, "CoinShopWnd");
    Place<FishFullWnd>(canvas, "FishFullWnd");
    Place<SellConfirmWnd>(canvas, "SellConfirmWnd");
    Place<GetCoinsWnd>(canvas, "GetCoinsWnd");
    Place<CommonGetCoinWnd>(canvas, "CommonGetCoinWnd");
    Place<LevelUpTipsWnd>(canvas, "LevelUpTipsWnd");
    Place<StarBoxWnd>(canvas, "StarBoxWnd");
    Place<LevelBoxWnd>(canvas, "LevelBoxWnd");
    Place<SceneCollectWnd>(canvas, "SceneCollectWnd");
    Place<GiftBoxWnd>(canvas, "GiftBoxWnd");
    Place<BoxTipsWnd>(canvas, "BoxTipsWnd");
    Place<LevelComingSoonWnd>(canvas, "LevelComingSoonWnd");
    Place<StoreConfirmWnd>(canvas, "StoreConfirmWnd");
}

}  // namespace MetaScreens
