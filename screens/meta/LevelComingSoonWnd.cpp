/*
 * Finds the notice's close and acknowledge buttons and gives both the same action, hiding the
 * window; the back button is tied to the close one.
 */
#include "screens/meta/LevelComingSoonWnd.h"

#include "engine/ui/Graphic.h"
#include "engine/ui/Selectable.h"
#include "screens/meta/ChestUi.h"

void LevelComingSoonWnd::OnInit() {
    btnClose = GameScreens::FindPart<engine::Button>(gameObject(), "Panel/btnClose");
    if (btnClose) btnClose->onClick.AddListener([this] { OnBtnCloseClick(); });
    SetBackButton(btnClose);
    if (auto* ok = GameScreens::FindPart<engine::Button>(gameObject(), "Panel/btnAck"))
        ok->onClick.AddListener([this] { OnBtnCloseClick(); });
}
