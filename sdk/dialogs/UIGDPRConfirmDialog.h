#pragma once
// The consent question: personalised ads or not. Asked at the first start of an install
// before anything goes out to a network, and at every start until the player answers; the
// answer is kept by DataGDPRConfirm. The back key is swallowed: only an answer closes it.
#include <functional>

#include "engine/Object.h"
#include "sdk/dialogs/UIDialog.h"

namespace engine {
class Button;
}

namespace KelvaraSDK {

class UIGDPRConfirmDialog : public UIDialog {
public:
    static constexpr const char* kTemplate = "UIGDPRConfirmDialog";

    // The start-up's consent step: answered at once with the kept answer when the player has
    // given one; otherwise the dialog is shown under canvas (the scene's top level when null)
    // and answered once the player chose. Without its template the answer is "no consent"
    // for this run, and the question comes again at the next start.
    static void Ask(engine::Transform* canvas, std::function<void(bool agree)> answered);

    void ClickAgree();
    void ClickDisagree();

    engine::Handle<engine::Button> mDisagreeBtn;
    engine::Handle<engine::Button> mAgreeBtn;

protected:
    void Awake() override;
    void AfterClose() override;

private:
    void Answer(bool agree);
};

// The game's own subclass, carried by the template.
class UIGdpr : public UIGDPRConfirmDialog {};

}  // namespace KelvaraSDK
