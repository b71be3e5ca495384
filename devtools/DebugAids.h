#pragma once
// Small aids for developers, placed by hand (nothing in the game opens them): a frame-rate
// label, the ad-test switches the ad start-up reads at the next start, and a check of the
// curve mover.
#ifdef TIDEMOOR_DEV_TOOLS
#include <string>

#include "engine/Component.h"
#include "engine/Math.h"
#include "engine/Object.h"
#include "framework/Singleton.h"

namespace engine {
class Button;
class InputField;
class Text;
class Toggle;
class Transform;
}  // namespace engine
class BezierMove;

// "FPS:" and the frame rate over the last half second, in black at the screen's top left.
class ShowFPS : public engine::Component {
public:
    const char* TypeName() const override { return "ShowFPS"; }
    float f_UpdateInterval = 0.5f;
    double f_LastInterval = 0;
    int i_Frames = 0;
    float f_Fps = 0;
    std::string LabelText() const;

protected:
    void Start() override;
    void Update() override;

private:
    engine::Text* mLabel = nullptr;
};

// The ad-test switches: "testAd", "testAdmobBidding" and "testDeviceHash" in the player
// prefs, read by the ad start-up when it is made (so they count from the next start).
class DevToolkit : public Singleton<DevToolkit> {
public:
    static constexpr const char* kTemplate = "Fish/TestTool/DevToolkit";
    static constexpr const char* kTestAd = "testAd";
    static constexpr const char* kTestAdmobBidding = "testAdmobBidding";
    static constexpr const char* kTestDeviceHash = "testDeviceHash";

    // The panel from its template under parent, with the saved switches shown.
    static DevToolkit* Place(engine::GameObject* parent);
    // Saves the switches (an empty id keeps the saved one) and hides the panel.
    void CommitData();
    // Deletes every saved key, the player's records too, and ends the game.
    void ClearCache();

    engine::Button *btnCommit = nullptr, *btnClear = nullptr;
    engine::Toggle *tgForTest = nullptr, *tgAdmobBidding = nullptr;
    engine::InputField* inputHash = nullptr;

private:
    void Wire();
};

// Runs an object along a quadratic curve and logs when it arrives; nothing calls it.
class testBezier {
public:
    void StartMove(engine::Transform* start, engine::Transform* control, engine::Transform* end,
                   engine::Transform* target, float speed, int segmentNum);
    // One frame's step.
    void Update();
    void ONComplete();
    bool done() const { return mDone; }

private:
    engine::Handle<BezierMove> _bezierMove;
    bool mDone = false;
};
#endif
