#include "screens/meta/LevelComingSoonWnd.h"

#include "engine/ui/Graphic.h"
#include "engine/ui/Selectable.h"
#include "screens/meta/ChestUi.h"

void LevelComingSoonWnd::OnInit() {
    ChestUi::DimWholeWindow(gameObject());
    btnClose = ChestUi::PartOf<engine::Button>(gameObject(), "Panel/btnClose");
    if (btnClose) btnClose->onClick.AddListener([this] { OnBtnCloseClick(); });
    SetBackButton(btnClose);
    if (auto* ok = ChestUi::PartOf<engine::Button>(gameObject(), "Panel/btnAck"))
        ok->onClick.AddListener([this] { OnBtnCloseClick(); });
}
