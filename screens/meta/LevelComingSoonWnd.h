#pragma once
// The notice that more levels are coming (window id 30), shown when no coming level holds a
// chest or an unlock any more.
#include "framework/WndBase.h"

namespace engine {
class Button;
}

class LevelComingSoonWnd : public WndBase {
public:
    void OnBtnCloseClick() { Hide(); }
    engine::Button* btnClose = nullptr;

protected:
    void OnInit() override;
};
