#pragma once
// The chest and lock information popup (window id 23): what a closed chest or a locked reward
// needs: the level of the next level chest, the stars of the star chest, or the fish or tank
// a coming level unlocks. Shown with {kind, number}: ("levelBox", level), ("starBox", 0),
// ("fishLock", level) or ("sceneLock", level).
#include <string>

#include "engine/Math.h"
#include "framework/WndBase.h"

namespace engine {
class Button;
class GameObject;
class Image;
class Text;
}  // namespace engine

class BoxTipsWnd : public WndBase {
public:
    void OnBtnCloseClick() { Hide(); }

    engine::GameObject* middleTrans = nullptr;
    engine::GameObject* fishGo = nullptr;
    engine::GameObject* sceneGo = nullptr;
    engine::Button* btnAck = nullptr;
    engine::Button* btnClose = nullptr;
    engine::Image* imgBg = nullptr;
    engine::Image* imgSceneIcon = nullptr;
    engine::Text* txtTitle = nullptr;
    engine::Text* txtBtnAckText = nullptr;
    engine::Text* txtTips = nullptr;

    engine::GameObject* mFish = nullptr;
    engine::Vec3 posTxtTips{};

protected:
    void OnInit() override;
    void OnShow(const std::vector<std::any>& wndParams) override;
    void OnAfterHide() override;

private:
    void Create3DFish(int id);
};
