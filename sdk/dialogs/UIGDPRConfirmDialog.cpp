/*
 * Asks for consent once and reports the stored choice to the caller. Ask answers at once when a
 * choice exists or the dialog cannot be made; otherwise the callback runs after the close. A
 * button click goes through Answer, which saves the choice and closes.
 */
#include "sdk/dialogs/UIGDPRConfirmDialog.h"

#include "engine/ui/Graphic.h"
#include "engine/ui/Selectable.h"
#include "sdk/core/KelvaraUtils.h"
#include "sdk/dialogs/DataGDPRConfirm.h"

namespace KelvaraSDK {

void UIGDPRConfirmDialog::Ask(engine::Transform* canvas, std::function<void(bool agree)> answered) {
    DataGDPRConfirm* data = DataGDPRConfirm::Instance();
    if (data && !data->GetGDPRFirstShow()) {
        if (answered) answered(data->GetGDPRAgreeState());
        return;
    }
    auto* dialog = Create<UIGDPRConfirmDialog>(canvas, kTemplate);
    if (!dialog) {
        KelvaraUtils::Log("the consent dialog could not be made; ads stay non-personalised");
        if (answered) answered(false);
        return;
    }
    // The result is read from the record, not from the button, so a close without an answer
    // reports no consent while the question is open.
    dialog->afterCloseCallback = [answered = std::move(answered)] {
        const DataGDPRConfirm* data = DataGDPRConfirm::Instance();
        if (answered) answered(data && data->GetGDPRAgreeState());
    };
    dialog->Show();
}

void UIGDPRConfirmDialog::Awake() {
    takesBackKey = true;
    if (engine::Button* b = mDisagreeBtn.get()) b->onClick.AddListener([this] { ClickDisagree(); });
    if (engine::Button* b = mAgreeBtn.get()) b->onClick.AddListener([this] { ClickAgree(); });
}

void UIGDPRConfirmDialog::ClickAgree() {
    Answer(true);
}

void UIGDPRConfirmDialog::ClickDisagree() {
    Answer(false);
}

// Saving in the reverse order could leave the question marked as answered with the player's
// agreement lost.
void UIGDPRConfirmDialog::Answer(bool agree) {
    if (state != IDLE || !GetDialogActiveSelf()) return;  // answered once
    if (DataGDPRConfirm* data = DataGDPRConfirm::Instance()) {
        // The choice first: a kill between the two saves leaves the question open.
        data->SetGDPRAgreeState(agree);
        data->SetGDPRFirstShow(false);
    }
    Close();
}

void UIGDPRConfirmDialog::AfterClose() {
    engine::GameObject::Destroy(gameObject());
}

}  // namespace KelvaraSDK
