#pragma once
// The rating window (window id 26): one to five stars. Every way out thanks the player and
// marks the game rated; four or five stars also open the game's store page. Each showing
// starts with no star chosen.
#include <vector>

#include "engine/Object.h"
#include "framework/WndBase.h"

namespace engine {
class Button;
class GameObject;
}  // namespace engine

class CommentWnd : public WndBase {
public:
    static constexpr const char* kTemplate = "UIPrefab/Prefab/CommentWnd/CommentWnd";
    static constexpr int kStars = 5;

    void OnBtnStarClick(int index);
    void OnBtnCloseClick();
    int selectStarNum() const { return mSelectStarNum; }

    std::vector<engine::Button*> buttons;  // index 0 is one star
    std::vector<engine::GameObject*> starGo;

protected:
    void OnInit() override;
    void OnShow() override;

private:
    void ShowStars(int count);
    int mSelectStarNum = 0;
    bool mAnswered = false;
};
