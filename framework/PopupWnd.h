#pragma once
// Two windows without an id that the window manager never opens: a message with an
// acknowledge button, and an empty one.
#include "engine/Object.h"
#include "framework/WndBase.h"

namespace engine {
class Button;
class Text;
}  // namespace engine

class PopupWnd : public WndBase {
public:
    engine::Handle<engine::Text> txtContent;
    engine::Handle<engine::Button> btnAck;
    eUi mUIType = eUi_empty;

protected:
    void OnInit() override;
    // The first parameter is the message; a second, when present, is a window id kept in mUIType.
    void OnShow(const std::vector<std::any>& wndParams) override;
};

class WatchADWnd : public WndBase {};
