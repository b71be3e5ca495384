/*
 * Wires the window classes to the window manager and builds most of them ahead of time as inactive
 * children of the canvas. RegisterWindows ties the classes to their ids, while PlaceWindows
 * instantiates the templates in back-to-front order. The two lists must stay in step: a class
 * registered through RegisterWndClass is not made here unless PlaceWindows places it. ResultWnd is
 * the exception, made by its registered function on the first request.
 */
#include "screens/game/GameScreens.h"

#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/RectTransform.h"
#include "engine/Template.h"
#include "framework/UIManager.h"
#include "screens/game/CommentWnd.h"
#include "screens/game/GameWnd.h"
#include "screens/game/LoadingGameWnd.h"
#include "screens/game/LoadingWnd.h"
#include "screens/game/MainWnd.h"
#include "screens/game/MenuWnd.h"
#include "screens/game/NewOldWnd.h"
#include "screens/game/NoMoreMoveWnd.h"
#include "screens/game/PauseWnd.h"
#include "screens/game/PurSucWnd.h"
#include "screens/game/ResultWnd.h"
#include "screens/game/SettingWnd.h"
#include "screens/game/TopInfoWnd.h"
#include "screens/game/TouchFishUIPanel.h"
#include "screens/game/UIUpUpdate.h"

namespace {
// The window fills the canvas: anchors at opposite corners with a zero size delta make the rect
// follow its parent's size. The object is switched off before T is added, so the window component
// does not join an active object.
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
        // The search takes in inactive objects, so a later request gets the window made before
        // instead of a second copy.
        if (T* made = canvas->GetComponentInChildren<T>(true)) return made;
        engine::GameObject* go = engine::Template::Instantiate(path, canvas);
        if (!go) return nullptr;  // the template's loader said why
        go->SetActive(false);
        return go->AddComponent<T>();
    });
}

// A window laid out by its template; a template that cannot be read leaves the window empty.
template <class T>
void PlaceTemplate(engine::GameObject* canvas, const char* name) {
    engine::GameObject* go = engine::Template::Instantiate(T::kTemplate, canvas);
    if (!go) {
        engine::Log::Error(std::string("GameScreens: the template of ") + name + " cannot be read");
        // The empty window still puts a T under the canvas, so a failed template costs the layout
        // but not the component.
        Place<T>(canvas, name);
        return;
    }
    // Gives the object the same name Place would, so both ways leave a child with one known name.
    go->setName(name);
    go->SetActive(false);
    go->AddComponent<T>();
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
    UIManager::RegisterWndClass<SettingWnd>(eUi_settingWnd);
    UIManager::RegisterWndClass<CommentWnd>(eUi_commentWnd);
    UIManager::RegisterWndClass<PurSucWnd>(eUi_purSucWnd);
    UIManager::RegisterWndClass<PayFailWnd>(eUi_payFailWnd);
    UIManager::RegisterWndClass<NoMoreMoveWnd>(eUi_noMoreMoveWnd);
    UIManager::RegisterWndClass<MenuWnd>(eUi_menuWnd);
    UIManager::RegisterWndClass<PauseWnd>(eUi_pauseWnd);
    UIManager::RegisterWndClass<LoadingGameWnd>(eUi_loading);
}

void PlaceWindows(engine::GameObject* canvas) {
    // The order of these calls is the drawing order: a later sibling lies over an earlier one, so
    // moving a line changes what covers what.
    PlaceTemplate<MainWnd>(canvas, "MainWnd");
    PlaceTemplate<TopInfoWnd>(canvas, "TopInfoWnd");
    // The tank's edit panel lies over the home screen and under every window.
    if (engine::GameObject* fishCanvas = engine::Template::Instantiate(FishCanvas::kTemplate, canvas))
        fishCanvas->AddComponent<FishCanvas>();
    PlaceTemplate<GameWnd>(canvas, "GameWnd");
    PlaceTemplate<NewOldWnd>(canvas, "NewOldWnd");
    PlaceTemplate<UIUpUpdate>(canvas, "UIUpUpdate");
    PlaceTemplate<SettingWnd>(canvas, "SettingWnd");
    PlaceTemplate<CommentWnd>(canvas, "CommentWnd");
    PlaceTemplate<PurSucWnd>(canvas, "PurSucWnd");
    PlaceTemplate<PayFailWnd>(canvas, "PayFailWnd");
    // The dialogs over a deal lie above the game window.
    PlaceTemplate<NoMoreMoveWnd>(canvas, "NoMoreMoveWnd");
    PlaceTemplate<MenuWnd>(canvas, "MenuWnd");
    PlaceTemplate<PauseWnd>(canvas, "PauseWnd");
    PlaceTemplate<LoadingGameWnd>(canvas, "LoadingGameWnd");
}

}  // namespace GameScreens
