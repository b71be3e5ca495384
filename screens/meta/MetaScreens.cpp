#include "screens/meta/MetaScreens.h"

#include "engine/GameObject.h"
#include "engine/RectTransform.h"
#include "framework/UIManager.h"
#include "screens/meta/LevelUpTipsWnd.h"

namespace MetaScreens {

void RegisterWindows() {
    UIManager::RegisterWndClass<LevelUpTipsWnd>(eUi_levelUpTipsWnd);
}

void PlaceWindows(engine::GameObject* canvas) {
    engine::GameObject* go = engine::GameObject::Create("LevelUpTipsWnd", canvas);
    auto* rect = go->AddComponent<engine::RectTransform>();
    rect->setAnchors({0, 0}, {1, 1});
    rect->setSizeDelta({0, 0});
    go->SetActive(false);
    go->AddComponent<LevelUpTipsWnd>();
}

}  // namespace MetaScreens
