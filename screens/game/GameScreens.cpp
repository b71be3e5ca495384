#include "screens/game/GameScreens.h"

#include "engine/GameObject.h"
#include "engine/RectTransform.h"
#include "engine/Template.h"
#include "framework/UIManager.h"
#include "screens/game/GameWnd.h"
#include "screens/game/LoadingWnd.h"
#include "screens/game/MainWnd.h"
#include "screens/game/NewOldWnd.h"
#include "screens/game/ResultWnd.h"
#include "screens/game/TopInfoWnd.h"
#include "screens/game/UIUpUpdate.h"

namespace {
template <class T>
void Place(engine::GameObject* canvas, const char* name) {
    engine::GameObject* go = engine::GameObject::Create(name, canvas);
    auto* rect = go->AddComponent<engine::RectTransform>();
    rect->setAnchors({0, 0}, {1, 1});
    rect->setSizeDelta({0, 0});
    go->SetActive(false);
    go->AddComponent<T>();
}

// A window whose layout and clips lie in its template, made under the canvas when first asked for.
template <class T>
void RegisterTemplateWnd(eUi ui, const char* path) {
    UIManager::RegisterWnd(ui, [path](engine::GameObject* canvas) -> WndBase* {
        if (!canvas) return nullptr;
        if (T* made = canvas->GetComponentInChildren<T>(true)) return made;
        engine::GameObject* go = engine::Template::Instantiate(path, canvas);
        if (!go) return nullptr;  // the template's loader said why
        go->SetActive(false);
        return go->AddComponent<T>();
    });
}
}  // namespace

namespace GameScreens {

void RegisterWindows() {
    UIManager::RegisterWndClass<MainWnd>(eUi_mainWnd);
    UIManager::RegisterWndClass<TopInfoWnd>(eUi_topInfoWnd);
    UIManager::RegisterWndClass<GameWnd>(eUi_gameWnd);
    UIManager::RegisterWndClass<NewOldWnd>(eUi_newOldWnd);
    UIManager::RegisterWndClass<UIUpUpdate>(eUi_upUpdateWnd);
    RegisterTemplateWnd<ResultWnd>(eUi_resultWnd, ResultWnd::kTemplatePath);
}

void PlaceWindows(engine::GameObject* canvas) {
    Place<MainWnd>(canvas, "MainWnd");
    Place<TopInfoWnd>(canvas, "TopInfoWnd");
    Place<GameWnd>(canvas, "GameWnd");
    Place<NewOldWnd>(canvas, "NewOldWnd");
    Place<UIUpUpdate>(canvas, "UIUpUpdate");
    engine::GameObject* loading = engine::GameObject::Create("LoadingWnd", canvas);
    loading->AddComponent<LoadingWnd>();
}

}  // namespace GameScreens
