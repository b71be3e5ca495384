#include "engine/Template.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Selectable.h"
#include "sdk/dialogs/UIDialog.h"
#include "sdk/dialogs/UIGDPRConfirmDialog.h"
#include "sdk/dialogs/UIQuitWindow.h"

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
}  // namespace

void UIDialog::RegisterTypes() {
    if (engine::ComponentRegistry::IsRegistered("KelvaraSDK.UIDialog")) return;
    engine::ComponentRegistry::Register<UIDialog>("KelvaraSDK.UIDialog");
    engine::ComponentRegistry::Register<UIQuitWindow>("KelvaraSDK.UIQuitWindow");
    RegisterConsent<UIGDPRConfirmDialog>("KelvaraSDK.UIGDPRConfirmDialog");
    RegisterConsent<UIGdpr>("KelvaraSDK.UIGdpr");
}

}  // namespace KelvaraSDK
