/*
 * Holds three separate aids: a frame counter that draws its own label, a panel that edits ad
 * switches in the player prefs, and a driver for the curve mover. The counter and the mover
 * advance once per Update. The panel is built through Place, which loads the template and wires
 * it, and after that it acts when a button is pressed. The prefs are the panel's only store: Wire
 * reads the switches from them and CommitData writes them back.
 */
#include "devtools/DebugAids.h"

#ifdef TIDEMOOR_DEV_TOOLS
#include <algorithm>
#include <cstdio>

#include "aquarium/BezierMove.h"
#include "devtools/DevFont.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/PlayerPrefs.h"
#include "engine/RectTransform.h"
#include "engine/Template.h"
#include "engine/Time.h"
#include "engine/Transform.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "screens/game/WndChildren.h"

using engine::PlayerPrefs;

std::string ShowFPS::LabelText() const {
    char text[48];
    std::snprintf(text, sizeof text, "FPS:%.2f", f_Fps);
    return text;
}

// Builds the label in code, so no template is needed. It reads FPS:0.00 until the first interval
// has passed.
void ShowFPS::Start() {
    f_LastInterval = engine::Time::unscaledTime();
    i_Frames = 0;
    // Its own canvas over everything; the label at 200, 20 from the top left, 1000 square.
    engine::GameObject* layer = engine::GameObject::Create("FPS", gameObject());
    auto* canvas = layer->AddComponent<engine::Canvas>();
    canvas->overrideSorting = true;
    canvas->sortingOrder = 32000;
    engine::GameObject* label = engine::GameObject::Create("Label", layer);
    auto* rect = label->AddComponent<engine::RectTransform>();
    // Converts screen pixels to canvas units. At a scale factor of 2 the unit is 0.5, so the
    // offset of 200 becomes 100 units, still 200 pixels on screen. The floor of 0.01 prevents a
    // division by zero.
    const float unit = 1 / std::max(engine::Canvas::scaleFactor(), 0.01f);
    rect->setAnchors({0, 1}, {0, 1});
    rect->setPivot({0, 1});
    rect->setAnchoredPosition({200 * unit, -20 * unit});
    rect->setSizeDelta({1000 * unit, 1000 * unit});
    mLabel = label->AddComponent<engine::Text>();
    mLabel->fontSize = static_cast<int>(50 * unit);
    mLabel->setColor(engine::Color::Black());
    mLabel->setText(LabelText());
}

void ShowFPS::Update() {
    ++i_Frames;
    const double now = engine::Time::unscaledTime();
    if (now > f_LastInterval + f_UpdateInterval) {
        // Divides by the time really elapsed, which overshoots the interval by part of a frame: 31
        // frames in 0.52 s give 59.62, where dividing by 0.5 would give 62.
        f_Fps = static_cast<float>(i_Frames / (now - f_LastInterval));
        i_Frames = 0;
        f_LastInterval = now;
    }
    if (mLabel) mLabel->setText(LabelText());
}

DevToolkit* DevToolkit::Place(engine::GameObject* parent) {
    engine::GameObject* go = engine::Template::Instantiate(kTemplate, parent);
    if (!go) {
        engine::Log::Error(std::string("developer toolkit: the template ") + kTemplate + " is missing");
        return nullptr;
    }
    devtools::UseLabelFont(go);
    auto* kit = go->AddComponent<DevToolkit>();
    // Wire is called here directly, so the kit's controls are already looked up when the caller
    // receives it.
    kit->Wire();
    return kit;
}

void DevToolkit::Wire() {
    engine::GameObject* root = gameObject();
    btnCommit = GameScreens::BindButton(root, "Panel/btnCommit", [this] { CommitData(); });
    btnClear = GameScreens::BindButton(root, "Panel/btnClear", [this] { ClearCache(); });
    tgForTest = GameScreens::FindPart<engine::Toggle>(root, "Panel/tgForTest");
    tgAdmobBidding = GameScreens::FindPart<engine::Toggle>(root, "Panel/tgAdmobBidding");
    inputHash = GameScreens::FindPart<engine::InputField>(root, "Panel/inputHash");
    // The saved value is shown without notifying, so opening the panel does not look like a user's
    // toggle.
    if (tgForTest) tgForTest->SetIsOnWithoutNotify(PlayerPrefs::GetInt(kTestAd, 0) == 1);
    if (tgAdmobBidding) tgAdmobBidding->SetIsOnWithoutNotify(PlayerPrefs::GetInt(kTestAdmobBidding, 0) == 1);
    if (inputHash) inputHash->setText(PlayerPrefs::GetString(kTestDeviceHash, ""));
}

void DevToolkit::CommitData() {
    // A toggle the panel lacks is saved as 0, the same as one switched off.
    PlayerPrefs::SetInt(kTestAd, tgForTest && tgForTest->isOn() ? 1 : 0);
    PlayerPrefs::SetInt(kTestAdmobBidding, tgAdmobBidding && tgAdmobBidding->isOn() ? 1 : 0);
    if (inputHash && !inputHash->text().empty()) PlayerPrefs::SetString(kTestDeviceHash, inputHash->text());
    PlayerPrefs::Save();
    gameObject()->SetActive(false);
}

void DevToolkit::ClearCache() {
    PlayerPrefs::DeleteAll();
    // Saved before the quit is requested, so the emptied store is written first.
    PlayerPrefs::Save();
    engine::Log::Info("developer toolkit: every saved key deleted; the game ends");
    engine::Engine::Get().RequestQuit(0);
}

void testBezier::StartMove(engine::Transform* start, engine::Transform* control, engine::Transform* end,
                           engine::Transform* target, float speed, int segmentNum) {
    // With an end or the target missing, nothing changes: an earlier move and its done flag stay
    // as they were.
    if (!start || !control || !end || !target) return;
    _bezierMove = target->gameObject()->AddComponent<BezierMove>();
    _bezierMove->Init(start->position(), control->position(), end->position(), target, speed, segmentNum);
    mDone = false;
}

void testBezier::Update() {
    if (_bezierMove) _bezierMove->Move([this] { ONComplete(); });
}

void testBezier::ONComplete() {
    mDone = true;
    engine::Log::Debug("移动完毕");
}
#endif
