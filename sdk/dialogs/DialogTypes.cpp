/*
 * Registers the SDK's dialog classes with the engine's component registry, so that templates can
 * name them. Each class goes in under a fixed string, most with a reader that copies template
 * properties into the dialog's fields. Classes with the same fields share a function template,
 * which compiles only for a type that has those members. The quoted names and keys must match the
 * templates exactly.
 */
#include "engine/Template.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Selectable.h"
#include "sdk/dialogs/UIDialog.h"
#include "sdk/dialogs/UIGDPRConfirmDialog.h"
#include "sdk/dialogs/UIQuitWindow.h"
#include "sdk/dialogs/UITipRate.h"
#include "sdk/xpromo/SelfAdDialogs.h"

namespace KelvaraSDK {

namespace {
template <class T>
void RegisterConsent(const char* name) {
    engine::ComponentRegistry::Register<T>(name, [](T& d, engine::TemplateProps& p) {
        p.ReadReference("mDisagreeBtn", [&d](engine::GameObject* go) {
            d.mDisagreeBtn = go->GetComponent<engine::Button>();
        });
        p.ReadReference("mAgreeBtn",
                        [&d](engine::GameObject* go) { d.mAgreeBtn = go->GetComponent<engine::Button>(); });
    });
}

// C is deduced from the field passed as out, so the field's declared type decides which component
// is looked up on the referenced object.
template <class C>
void ReadComponent(engine::TemplateProps& p, const char* key, engine::Handle<C>& out) {
    p.ReadReference(key, [&out](engine::GameObject* go) { out = engine::Handle<C>(go->GetComponent<C>()); });
}

template <class T>
void RegisterPromoWindow(const char* name) {
    engine::ComponentRegistry::Register<T>(name, [](T& d, engine::TemplateProps& p) {
        ReadComponent(p, "uiAdImage", d.uiAdImage);
        ReadComponent(p, "uiAdTag", d.uiAdTag);
        ReadComponent(p, "uiCloseBtn", d.uiCloseBtn);
    });
}

// The key "mStars" fills starPaths: the stars are read as a plain value, not resolved to
// components like the close button.
template <class T>
void RegisterRate(const char* name) {
    engine::ComponentRegistry::Register<T>(name, [](T& d, engine::TemplateProps& p) {
        ReadComponent(p, "uiCloseBtn", d.uiCloseBtn);
        p.Read("mStars", d.starPaths);
    });
}
}  // namespace

void UIDialog::RegisterTypes() {
    // One name stands for the whole set, because it is registered first and the rest follow in the
    // same call. UIDialog::Create comes through here every time, so repeats must stop at this
    // line.
    if (engine::ComponentRegistry::IsRegistered("KelvaraSDK.UIDialog")) return;
    engine::ComponentRegistry::Register<UIDialog>("KelvaraSDK.UIDialog");
    engine::ComponentRegistry::Register<UIQuitWindow>("KelvaraSDK.UIQuitWindow");
    RegisterConsent<UIGDPRConfirmDialog>("KelvaraSDK.UIGDPRConfirmDialog");
    RegisterConsent<UIGdpr>("KelvaraSDK.UIGdpr");
    RegisterPromoWindow<SelfAdInterstitial>("KelvaraSDK.SelfAdInterstitial");
    RegisterPromoWindow<AdOwn>("KelvaraSDK.AdOwn");
    engine::ComponentRegistry::Register<SelfAdQuitDialog>(
        "KelvaraSDK.SelfAdQuitDialog", [](SelfAdQuitDialog& d, engine::TemplateProps& p) {
            ReadComponent(p, "uiAdImage", d.uiAdImage);
            ReadComponent(p, "uiCloseBtn", d.uiCloseBtn);
            ReadComponent(p, "uiMoreBtn", d.uiMoreBtn);
            ReadComponent(p, "uiExitBtn", d.uiExitBtn);
            p.ReadReference("uiChild", [&d](engine::GameObject* go) {
                d.uiChild = engine::Handle<engine::GameObject>(go);
            });
        });
    RegisterRate<UITipRate>("KelvaraSDK.UITipRate");
    RegisterRate<UIRate>("KelvaraSDK.UIRate");
}

}  // namespace KelvaraSDK
