/*
 * Puts short-lived interface objects on screen and takes them away again by timer. Notices are
 * fresh template copies that end in Destroy, while effect views are borrowed from the view manager
 * and go back through ReleaseLater. Trigger events and reward flights are only handed on, to the
 * engine's trigger and to FlyItem.
 */
#include "engine/GameObject.h"
#include "engine/Localization.h"
#include "engine/Log.h"
#include "engine/Template.h"
#include "engine/TimedTasks.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Text.h"
#include "framework/FlyItem.h"
#include "framework/Helper.h"
#include "framework/UIManager.h"
#include "framework/ViewManager.h"

engine::GameObject* Helper::ShowTipsPopup(const std::string& content, bool isLocal) {
    engine::GameObject* layer = nullptr;
    // Without a message layer the notice goes under the UI canvas; without a window manager its
    // parent stays null.
    if (auto* ui = UIManager::Instance()) layer = ui->MsgLayer ? ui->MsgLayer : ui->uiCanvas();
    engine::GameObject* popup = engine::Template::Instantiate(kTipsPopupPath, layer);
    if (!popup) return nullptr;
    popup->transform()->setLocalScale(engine::Vec3::One());
    popup->transform()->setLocalPosition({});
    engine::GameObject* textGo = popup->FindChild("Bg/Text");
    engine::Text* text = textGo ? textGo->GetComponent<engine::Text>() : nullptr;
    if (!text && textGo) text = textGo->AddComponent<engine::Text>();
    // With isLocal the content is a localization key. A popup without a text object is logged but
    // still shown and removed on time.
    if (text)
        text->setText(isLocal ? engine::Localization::Get(content) : content);
    else
        engine::Log::Error(std::string("tips popup without Bg/Text: ") + kTipsPopupPath);
    engine::TimedTasks::Delay(
        2.5, [popup] { engine::GameObject::Destroy(popup); }, {}, popup);
    return popup;
}

void Helper::ShowFishEffect(const std::string& name, engine::Transform* parent, float desTimer) {
    auto* views = ViewManager::Instance();
    ViewNormal* view = views ? views->CreateView(kEffectPath + name) : nullptr;
    if (!view) return;
    // The scale and position are local values, so they are reset after the view has its new
    // parent.
    view->gameObject()->SetParent(parent ? parent->gameObject() : nullptr, false);
    view->transform()->setLocalScale(engine::Vec3::One());
    view->transform()->setLocalPosition({});
    view->ReleaseLater(desTimer);
}

void Helper::AddTriggerEvent(engine::EventTrigger* trigger, int triggerType,
                             std::function<void(engine::PointerEventData&)> callback) {
    // The number is cast unchecked, so it must be a value of the engine's trigger enum.
    if (trigger) trigger->Add(static_cast<engine::EventTrigger::Type>(triggerType), std::move(callback));
}

void Helper::HideTouchMask(engine::GameObject* touchMask) {
    if (!touchMask) return;
    engine::TimedTasks::Delay(
        0.5, [touchMask] { touchMask->SetActive(false); }, {}, touchMask);
}

void Helper::FlyItemIcon(int itemType, int price, std::function<void()> complete, bool isAD) {
    FlyItem::FlyItemIcon(itemType, price, std::move(complete), isAD);
}
