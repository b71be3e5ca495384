/*
 * Closes the message window from its button and fills in its text from loosely typed parameters.
 */
#include "framework/PopupWnd.h"

#include <string>

#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"

void PopupWnd::OnInit() {
    if (engine::Button* ack = btnAck.get()) {
        // The listener holds a handle, not this, so a click after the window is gone does nothing.
        engine::Handle<PopupWnd> self(this);
        ack->onClick.AddListener([self] {
            if (PopupWnd* wnd = self.get()) wnd->Hide();
        });
    }
}

void PopupWnd::OnShow(const std::vector<std::any>& wndParams) {
    if (!wndParams.empty())
        if (engine::Text* text = txtContent.get()) {
            // any_cast needs the exact type, so both string forms are tried; others leave the text
            // unchanged.
            if (const auto* s = std::any_cast<std::string>(&wndParams[0]))
                text->setText(*s);
            else if (const auto* c = std::any_cast<const char*>(&wndParams[0]))
                text->setText(*c);
        }
    if (wndParams.size() > 1)
        if (const auto* ui = std::any_cast<eUi>(&wndParams[1])) mUIType = *ui;
}
