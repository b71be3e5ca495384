/*
 * Builds the card table's object tree in code and hands the finished parts to the play controller.
 * BuildCardTable asks CardTableLayout::Load for fourteen places, makes one object at each, then
 * adds the card container, the hint frame and the auto-complete prompt. Index i means the same
 * place in the layout, in the slot list and in the controller's allCardSlot, so the order of these
 * lists matters. The root stays inactive until the controller's fields are set.
 */
#include "solitaire/CardTable.h"

#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/RectTransform.h"
#include "engine/Resources.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Text.h"
#include "framework/UiParts.h"
#include "solitaire/CardBase.h"
#include "solitaire/GamePlayControl.h"
#include "solitaire/TableWidgets.h"

namespace SolitaireReefholm {

using engine::GameObject;

CardTableLayout CardTableLayout::Default() {
    CardTableLayout l;
    // Top row: seven places in column steps; the columns below them.
    for (int i = 0; i < 7; ++i) {
        // The step of 200 centres the seven places on x = 0: i = 0 gives -600, i = 3 gives 0 and i
        // = 6 gives 600. Top place i and column place 7 + i share an x.
        const float x = -600.0f + 200.0f * static_cast<float>(i);
        l.anchors[i] = {x, 860};
        l.anchors[7 + i] = {x, 540};
    }
    return l;
}

CardTableLayout CardTableLayout::Load() {
    CardTableLayout l = Default();
    auto asset = engine::Resources::Load<engine::JsonAsset>(path);
    if (!asset) return l;
    const auto& j = asset->json();
    if (!j.contains("anchors") || !j["anchors"].is_array() || j["anchors"].size() != 14) {
        engine::Log::Error(std::string(path) +
                           ": \"anchors\" must list 14 [x, y] places; the built-in table is used");
        return l;
    }
    for (size_t i = 0; i < 14; ++i) {
        const auto& a = j["anchors"][i];
        if (!a.is_array() || a.size() != 2 || !a[0].is_number() || !a[1].is_number()) {
            engine::Log::Error(std::string(path) + ": \"anchors\" entry " + std::to_string(i) +
                               " is not [x, y]");
            // Entries before the bad one have already overwritten l, so a fresh built-in table
            // goes back instead of a mix: with entry 5 bad, places 0 to 4 would come from the
            // resource and the rest from the defaults.
            return Default();
        }
        l.anchors[i] = {a[0].get<float>(), a[1].get<float>()};
    }
    return l;
}

GamePlayControl* BuildCardTable(GameObject* parent, bool devKeys) {
    if (!parent) {
        parent = GameObject::Create("GameCanvas");
        parent->AddComponent<engine::Canvas>();
    }
    GameObject* root = GameObject::Create("CardTable", parent);
    root->SetActive(false);
    const CardTableLayout layout = CardTableLayout::Load();

    GameObject* anchors = GameObject::Create("CardSlots", root);
    std::vector<GameObject*> slots;
    for (int i = 0; i < 14; ++i) {
        GameObject* a = GameObject::Create("Slot" + std::to_string(i), anchors);
        a->transform()->setLocalPosition({layout.anchors[i].x, layout.anchors[i].y, 0});
        slots.push_back(a);
    }
    GameObject* cards = GameObject::Create("Cards", root);

    GameObject* hintGo = GameObject::Create("UIHint", root);
    hintGo->AddComponent<engine::RectTransform>()->setSizeDelta({200, 280});
    auto* frame = hintGo->AddComponent<engine::Image>();
    frame->setSprite(CardBase::GetSprite("Card-Hint-Frame"));
    if (!frame->sprite()) frame->setColor({1.0f, 0.95f, 0.4f, 0.8f});
    // The frame is raised above the cards further down, so it must let touches pass through to the
    // card under it.
    frame->setRaycastTarget(false);
    auto* hint = hintGo->AddComponent<UIHint>();
    hintGo->SetActive(false);

    GameObject* promptGo = GameObject::Create("UIAutoComplete", root);
    auto* prompt = promptGo->AddComponent<UIAutoComplete>();
    // The panel is a child of its own so that it can be hidden while the object carrying the
    // prompt component stays active.
    GameObject* panel = GameObject::Create("Panel", promptGo);
    panel->transform()->setLocalPosition({0, -900, 0});
    engine::Image* confirm =
        MakePlainImage(panel, "BtnConfirm", {0, 0}, {560, 150}, {0.16f, 0.55f, 0.35f, 0.95f});
    confirm->setRaycastTarget(true);
    MakeCentredText(confirm->gameObject(), "Text", "Auto Complete", 56, {600, 120});
    auto* trigger = confirm->gameObject()->AddComponent<engine::EventTrigger>();
    trigger->Add(engine::EventTrigger::Type::PointerClick,
                 [prompt](engine::PointerEventData&) { prompt->OnConfirmBtn(); });
    GameObject* finger =
        MakePlainImage(panel, "GuideFinger", {224, -92}, {104, 100}, {1, 1, 1, 1})->gameObject();
    finger->GetComponent<engine::Image>()->setSprite(CardBase::GetSprite("Guide-Finger"));
    finger->SetActive(false);
    prompt->panel = panel;
    prompt->uiConfirm = confirm->gameObject();
    prompt->guideFingerGo = finger;
    panel->SetActive(false);

    auto* deal = root->AddComponent<DealCardsAni>();
    auto* ctrl = root->AddComponent<GamePlayControl>();
    ctrl->uiRoot = anchors;
    ctrl->allCardSlot = slots;
    ctrl->uiCardsContainerGo = cards;
    ctrl->uiHint = hint;
    ctrl->uiAutoComplete = prompt;
    ctrl->dealCardAni = deal;
    ctrl->devKeys = devKeys;
    // The hint frame and the prompt draw above the cards.
    hintGo->SetAsLastSibling();
    // Raised after the hint frame, so the prompt ends as the last child and draws over the frame
    // too.
    promptGo->SetAsLastSibling();
    root->SetActive(true);
    return ctrl;
}

}  // namespace SolitaireReefholm
