#pragma once
// The edit panel of one tank object, a fish or a decoration: for a fish rename, take out of
// the tank and sell; for a decoration take out, sell, flip, and two hold buttons that grow
// and shrink it. It acts on the object only through its touch interface, and forgets an
// object that left the tank meanwhile. The fish canvas builds it and opens it on a tapped
// fish on the home screen.
#include <memory>
#include <string>

#include "engine/Component.h"
#include "engine/Event.h"
#include "engine/Math.h"

class ITouch;

namespace engine {
class Button;
class EventTrigger;
class GameObject;
class RectTransform;
}  // namespace engine

class TouchFishUIPanel {
public:
    // Finds the panel's parts under the canvas child "ItemPart" and binds them.
    explicit TouchFishUIPanel(engine::GameObject* itemPart);

    void ShowPanel(ITouch& touch);
    void SetTouch(ITouch& touch);
    void HidePanel();
    // One step of the hold buttons: the held one grows or shrinks the decoration a little.
    void Update(float deltaTime);
    bool IsOpen() const;
    // The object the panel acts on; null when none, or when it has left the tank.
    ITouch* touch() const;

    engine::GameObject* mItemPart = nullptr;
    engine::Button* mBtnChangeName = nullptr;
    engine::Button* mBtnOutScene = nullptr;
    engine::Button* mBtnSell = nullptr;
    engine::Button* mBtnItemPartClose = nullptr;
    engine::Button* mBtnInversion = nullptr;
    engine::EventTrigger* mBtnBig = nullptr;
    engine::EventTrigger* mBtnSmall = nullptr;
    bool mBigBtnDown = false;
    bool mSmallBtnDown = false;

private:
    void InitPanel();
    void Place(ITouch& touch);
    void OnSell();
    int mThingUid = 0;  // the touched object, found again by its uid at each use
};

// The scene component that builds the panel on its child "ItemPart", opens it on a tapped
// fish while the home screen is up, and steps its hold buttons while it is open.
class FishCanvas : public engine::Component {
public:
    static constexpr const char* kTemplate = "UIPrefab/Prefab/FishCanvas/FishCanvas";
    TouchFishUIPanel* touchFishUIPanel() const { return mPanel.get(); }

protected:
    void Start() override;
    void Update() override;
    void OnDestroy() override;

private:
    std::unique_ptr<TouchFishUIPanel> mPanel;
    engine::ListenerToken mTapped;
};
