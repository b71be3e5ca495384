/*
 * Wraps engine calls so that a missing button, animator or object turns into a no-op or a null
 * result, and a window can pass on whatever its part lookup gave it. Nothing is kept between
 * calls. Fill builds on Tr and TabBackButton on TopBar, so both follow the text table and the
 * window manager as they stand at the moment of the call.
 */
#include "screens/meta/ShopUi.h"

#include "data/GuideManager.h"
#include "engine/Animator.h"
#include "engine/Localization.h"
#include "engine/Template.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Selectable.h"
#include "framework/UIManager.h"
#include "screens/game/TopInfoWnd.h"

namespace ShopUi {

void SetShown(engine::GameObject* go, bool shown) {
    if (go && go->activeSelf() != shown) go->SetActive(shown);
}

void Bind(engine::Button* button, std::function<void()> fn) {
    if (!button) return;
    // A window may bind the same button more than once; without this, one press would run the
    // handler of each earlier bind too.
    button->onClick.RemoveAllListeners();
    button->onClick.AddListener(std::move(fn));
}

engine::GameObject* Make(std::string_view path, engine::GameObject* parent, const std::string& name) {
    engine::GameObject* go = engine::Template::Instantiate(path, parent);
    if (!go) return nullptr;
    go->setName(name);
    go->transform()->setLocalScale(engine::Vec3::One());
    return go;
}

std::string Tr(std::string_view key) {
    return engine::Localization::Get(key);
}

std::string Fill(std::string_view key, const std::string& arg) {
    std::string text = Tr(key);
    // Replaces the first "{0}" alone, three characters long: "Buy {0}" with "50" gives "Buy 50". A
    // text without it comes back unchanged.
    if (auto at = text.find("{0}"); at != std::string::npos) text.replace(at, 3, arg);
    return text;
}

void Trigger(engine::Animator* animator, std::string_view trigger) {
    if (animator) animator->SetTrigger(trigger);
}

void ResetTrigger(engine::Animator* animator, std::string_view trigger) {
    if (animator) animator->ResetTrigger(trigger);
}

void PlayState(engine::Animator* animator, std::string_view state) {
    if (animator && animator->HasState(state)) animator->Play(state);
}

TopInfoWnd* TopBar() {
    auto* ui = UIManager::Instance();
    return ui ? ui->GetWnd<TopInfoWnd>(eUi_topInfoWnd) : nullptr;
}

engine::Button* TabBackButton() {
    TopInfoWnd* bar = TopBar();
    if (!bar) return nullptr;
    // activeInHierarchy also looks at the parents, so a close button inside a hidden group does
    // not take the back key.
    if (engine::Button* close = bar->btnCoinStoreClose.get();
        close && close->gameObject()->activeInHierarchy())
        return close;
    auto* guide = GuideManager::Instance();
    if (bar->IsMainWnd || (guide && guide->GetCurStep() == GuideManager::Step::BuyFish)) return nullptr;
    return bar->btnHome.get();
}

std::string FishModelPath(int fishID) {
    return "UIPrefab/FishPrefabs/fish" + std::to_string(fishID);
}

}  // namespace ShopUi
