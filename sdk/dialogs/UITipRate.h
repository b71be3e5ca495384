#pragma once
// The SDK's five-star rating dialog. A star waits a moment (the toggle shows it lit), then
// rates: 4 or 5 stars open the store page, and any answer, or closing without one, marks the
// game rated. The template gives exactly five star toggles, left to right; with any other
// count the stars do nothing and closing still marks it rated.
#include <string>
#include <vector>

#include "engine/Object.h"
#include "sdk/dialogs/UIDialog.h"

namespace engine {
class Button;
class Toggle;
}  // namespace engine

namespace KelvaraSDK {

class UITipRate : public UIDialog {
public:
    static constexpr const char* kTemplate = "UIRate";
    static constexpr float kStarWaitSeconds = 0.05f;

    void Init();
    // Binds the stars again.
    void Star();
    void StarOne(bool on) { StarIf(on, 1); }
    void StarTow(bool on) { StarIf(on, 2); }
    void StarThree(bool on) { StarIf(on, 3); }
    void StarFour(bool on) { StarIf(on, 4); }
    void StarFive(bool on) { StarIf(on, 5); }
    void StarMark(int num);
    void OnCloseClick() { Close(); }

    std::vector<engine::Handle<engine::Toggle>> mStars;
    engine::Handle<engine::Button> uiCloseBtn;
    bool init = false;
    // The star toggles' paths below the root, as the template names them.
    std::vector<std::string> starPaths;

protected:
    void Awake() override;
    void BeforeShow() override;
    void BeforeClose() override;

private:
    void StarIf(bool on, int num) {
        if (on) StarMark(num);
    }
};

// The game's own subclass, carried by the template.
class UIRate : public UITipRate {};

}  // namespace KelvaraSDK
