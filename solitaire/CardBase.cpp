/*
 * Builds a playing card from nested GameObjects and runs its looks, its movement and its pointer
 * input. The card object carries position, depth and touches, while a child style root carries the
 * pictures, so turns and shakes can animate the pictures without disturbing the card's place.
 * Pointer handlers filter input by clickable, state and the controller, then pass the gesture to
 * the card's slot, which decides what it does. The state field links these parts: a tap or a lift
 * starts only from ide, and drag steps are passed on only while it is drag.
 */
#include "solitaire/CardBase.h"

#include <cstdio>

#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/RectTransform.h"
#include "engine/Screen.h"
#include "engine/TimedTasks.h"
#include "engine/Tween.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "solitaire/CardSlot.h"
#include "solitaire/GamePlayControl.h"
#include "solitaire/TableServices.h"
#include "solitaire/TableWidgets.h"

namespace SolitaireReefholm {

using engine::GameObject;
using engine::Image;
using engine::Vec3;

namespace {

// The sheets are searched in this order, so a name present in both is taken from "UI".
const char* kSheets[] = {"UI", "UI2"};

std::string D2(int v) {
    char buf[16];
    std::snprintf(buf, sizeof buf, "%02d", v);
    return buf;
}

// Creation order sets the sibling order under parent, so later pictures come after earlier ones.
// Pass raycast true only for the part that should receive the pointer; in a card that is the touch
// area alone.
Image* MakeImage(GameObject* parent, const char* name, engine::Vec2 pos, engine::Vec2 size, bool raycast) {
    GameObject* go = GameObject::Create(name, parent);
    auto* rt = go->AddComponent<engine::RectTransform>();
    rt->setAnchoredPosition(pos);
    rt->setSizeDelta(size);
    auto* img = go->AddComponent<Image>();
    img->setRaycastTarget(raycast);
    return img;
}

GamePlayControl* Ctrl() {
    return GamePlayControl::instance;
}

// The game takes input now (neither won nor auto-playing).
bool GameTakesInput() {
    // Without a controller the answer is true, so a card can still be used on a table that has
    // none.
    return !Ctrl() || Ctrl()->Clickable();
}

}  // namespace

// Copies the format and replaces each brace pair according to the first character inside it: '0'
// takes a, anything else takes b. A format suffix such as ":D2" is dropped here, so the number
// must already be padded. An opening brace with no closing one is copied as it stands.
std::string FormatName(const std::string& format, const std::string& a, const std::string& b) {
    std::string out;
    for (size_t i = 0; i < format.size(); ++i) {
        if (format[i] == '{') {
            size_t close = format.find('}', i);
            if (close != std::string::npos) {
                const std::string place = format.substr(i + 1, close - i - 1);
                out += place[0] == '0' ? a : b;
                i = close;
                continue;
            }
        }
        out += format[i];
    }
    return out;
}

std::string FormatName(const std::string& format, int a, const std::string& b) {
    // "{0:D2}" and "{0:00}" write two digits; a plain "{0}" the number as it is.
    const bool twoDigits =
        format.find("{0:D2}") != std::string::npos || format.find("{0:00}") != std::string::npos;
    // With rank 7 and variant "0", "Card-Red-Num-{0:D2}-s{1}" becomes "Card-Red-Num-07-s0", while
    // a plain "{0}" would give "7".
    return FormatName(format, twoDigits ? D2(a) : std::to_string(a), b);
}

// --- UICardStyle ---

UICardStyle::Names UICardStyle::SpriteNames(int suitValue, int rankValue, const std::string& suitId,
                                            const std::string& rankId, const std::string& patternId) const {
    // Ranks 1 to 10 use the suit picture as their pattern, and 11, 12 and 13 use the jack, queen
    // and king formats. Any other rank leaves pattern empty, which SetSprite takes as a sign to
    // keep the picture already there.
    Names n;
    const std::string s = KelvaraGame::Define::GetSuitString(suitValue);
    n.suit = FormatName(suitSprite, s, suitId);
    n.number = FormatName(IsRed(suitValue) ? cardRedNum : cardBlackNum, rankValue, rankId);
    if (rankValue >= 1 && rankValue <= 10)
        n.pattern = FormatName(suitSprite, s, patternId);
    else if (rankValue == 11)
        n.pattern = FormatName(cardJack, s, patternId);
    else if (rankValue == 12)
        n.pattern = FormatName(cardQueen, s, patternId);
    else if (rankValue == 13)
        n.pattern = FormatName(cardKing, s, patternId);
    return n;
}

void UICardStyle::SetSprite(const CardBase& data, const std::string& suitId, const std::string& rankId,
                            const std::string& patternId) {
    const Names n = SpriteNames(data.suit, data.rank, suitId, rankId, patternId);
    if (uiCardSuit) uiCardSuit->setSprite(CardBase::GetSprite(n.suit));
    if (uiCardNumber) uiCardNumber->setSprite(CardBase::GetSprite(n.number));
    if (uiCardPattern && !n.pattern.empty()) uiCardPattern->setSprite(CardBase::GetSprite(n.pattern));
    // Pictures of court cards fill the face below the corner; pips sit smaller in the middle.
    if (uiCardPattern) {
        auto* rt = uiCardPattern->gameObject()->GetComponent<engine::RectTransform>();
        const bool court = data.rank > 10;
        if (rt) {
            rt->setSizeDelta(court ? engine::Vec2{132, 150} : engine::Vec2{110, 110});
            rt->setAnchoredPosition(court ? engine::Vec2{0, -52} : engine::Vec2{0, -30});
        }
    }
}

// backName records the back really shown, including the fallback, because Duplicate reads it to
// give its copy the same back.
void UICardStyle::SetCardBack(const std::string& textureName) {
    auto sprite = CardBase::GetSprite(textureName);
    backName = textureName;
    if (!sprite) {
        sprite = CardBase::GetSprite("Card-Back-BG-01");
        backName = "Card-Back-BG-01";
    }
    if (uiCardBack) uiCardBack->setSprite(sprite);
}

// --- CardBase ---

CardBase* CardBase::Create(GameObject* parent, bool fake) {
    GameObject* go = GameObject::Create("CardBase", parent);
    go->SetActive(false);
    go->transform()->setLocalPosition({0, 9999, 0});
    go->transform()->setLocalScale(Vec3::One());

    GameObject* styleRoot = GameObject::Create("Style", go);
    auto* style = styleRoot->AddComponent<UICardStyle>();
    GameObject* shadow = MakeImage(styleRoot, "Shadow", {6, -8}, {186, 266}, false)->gameObject();
    shadow->GetComponent<Image>()->setColor({0, 0, 0, 0.25f});
    style->uiShadow = shadow;
    GameObject* front = GameObject::Create("Front", styleRoot);
    style->uiFront = front;
    style->uiCardFace = MakeImage(front, "Face", {0, 0}, {width, height}, false);
    // A face-up card covered in a column shows its top flipCardSpace: the rank and the whole
    // small suit sit in that strip, and the large picture below it.
    style->uiCardNumber = MakeImage(front, "Number", {-56, 98}, {56, 56}, false);
    style->uiCardSuit = MakeImage(front, "Suit", {-56, 54}, {36, 36}, false);
    style->uiCardPattern = MakeImage(front, "Pattern", {0, -30}, {110, 110}, false);
    style->uiCardBack = MakeImage(styleRoot, "Back", {0, 0}, {width, height}, false);
    // The light is 16 units wider and taller than the card, so 8 units show on each side. Moving
    // it to first sibling puts it behind the shadow, the front and the back.
    GameObject* light = MakeImage(styleRoot, "Light", {0, 0}, {width + 16, height + 16}, false)->gameObject();
    light->GetComponent<Image>()->setColor({1.0f, 0.85f, 0.2f, 0.45f});
    light->SetAsFirstSibling();
    light->SetActive(false);
    style->uiLight = light;
    // The touch area takes the pointer for the whole card; a hint copy has none.
    Image* touch = MakeImage(go, "TouchArea", {0, 0}, {width, height}, true);
    // The touch area is invisible and hangs on the card itself, not on the style root, so it keeps
    // its full size while a turn narrows the pictures.
    touch->setColor({1, 1, 1, 0});
    if (fake) touch->setRaycastTarget(false);

    style->uiCardFace->setSprite(GetSprite("Card-Front-BG-01"));
    if (!style->uiCardFace->sprite()) style->uiCardFace->setColor({0.98f, 0.98f, 0.96f, 1});

    auto* card = go->AddComponent<CardBase>();
    card->styleGo = style;
    card->isFake = fake;
    card->mCanvasGroup = go->AddComponent<engine::CanvasGroup>();
    // flip is still false here, so a new card shows its back until SetCard or Flip says otherwise.
    card->ApplyFace();
    return card;
}

void CardBase::Awake() {
    myPosition = transform()->localPosition();
}

// Runs its body only at the first enable, so hiding and showing a card later keeps its state and
// clickable. A clickable flag set before that first enable is lost. scaleDiff relates the screen
// to a height of 720: a screen 1440 high gives 0.5, and an unknown height gives 1.
void CardBase::OnEnable() {
    if (!mFirstEnable) return;
    mFirstEnable = false;
    state = State::ide;
    clickable = false;
    scaleDiff = engine::Screen::height() > 0 ? 720.0f / static_cast<float>(engine::Screen::height()) : 1.0f;
}

void CardBase::SetCard(int s, int r, bool f) {
    suit = KelvaraGame::Define::ToCardSuit(s);
    rank = r;
    // Turning without animation also ends any turn still running, so the new face is not shown
    // halfway through an old one.
    Flip(f, 0);
    if (styleGo) styleGo->SetSprite(*this, "0", "0", "0");
}

void CardBase::SetCardBack(const std::string& textureName) {
    if (styleGo) styleGo->SetCardBack(textureName);
}

void CardBase::ApplyFace() {
    if (!styleGo) return;
    if (styleGo->uiFront) styleGo->uiFront->SetActive(flip);
    if (styleGo->uiCardBack) styleGo->uiCardBack->gameObject()->SetActive(!flip);
}

void CardBase::SetTrigger(const std::string& trigger) {
    lastTrigger = trigger;
}

void CardBase::Flip(bool f, int ani) {
    // flip must change before the running turn is killed, because that turn's OnKill calls
    // ApplyFace, which picks the side from flip.
    flip = f;
    static const char* kUp[] = {"front", "flip_front", "deck_righthand_front"};
    static const char* kDown[] = {"back", "flip_back", "deck_righthand_back"};
    // Values outside 0 to 2 are clamped to the nearest end, so the trigger tables are never read
    // out of range.
    const int a = ani < 0 ? 0 : ani > 2 ? 2 : ani;
    SetTrigger(f ? kUp[a] : kDown[a]);
    engine::Transform* picture = styleGo ? styleGo->transform() : nullptr;
    if (picture) engine::Tweens::Kill(styleGo);
    if (a == 0 || !picture || !gameObject()->activeInHierarchy()) {
        if (picture) picture->setLocalScale(Vec3::One());
        ApplyFace();
    } else {
        // The turn: the card narrows to its edge, shows its other side and widens again.
        picture->setLocalScale(Vec3::One());
        auto seq = engine::Sequence::Create();
        seq.Append(engine::Tweens::Scale(picture, Vec3{0, 1, 1}, 0.12f).SetEase(engine::Ease::InSine));
        // The side is swapped while the card is at zero width, so the change of picture can't be
        // seen.
        seq.AppendCallback([this] { ApplyFace(); });
        seq.Append(engine::Tweens::Scale(picture, Vec3{1, 1, 1}, 0.12f).SetEase(engine::Ease::OutSine));
        seq.SetTarget(styleGo);
        seq.OnKill([this] { ApplyFace(); });
    }
    // Only an animated turn to the face blocks input. The two halves take 0.24 seconds together,
    // and FlipStop returns the card to ide after 0.3, once the picture is wide again. This also
    // runs when the card was inactive and nothing was tweened.
    if (f && a >= 1) {
        state = State::flip;
        engine::TimedTasks::Delay(
            0.3, [this] { FlipStop(); }, {}, this);
    }
}

Vec3 CardBase::GetPosition() const {
    return transform()->position();
}

void CardBase::SetPosition(Vec3 position) {
    // The flight is ended first, otherwise it would go on pulling the card away from the position
    // set below. The position is in world space and becomes the one StopShaking returns to.
    engine::Tweens::Kill(transform());
    myPosition = position;
    transform()->setLocalScale(Vec3::One());
    transform()->setPosition(position);
    transform()->setLocalEulerAngles({});
    if (mCanvasGroup) mCanvasGroup->alpha = 1;
}

// Depth is the sibling index among the parent's children. A value at or past the child count means
// last and a negative one means first, so callers may pass a large number such as 52 to bring a
// card to the end.
void CardBase::SetDepth(int depth) {
    GameObject* go = gameObject();
    if (!go->parent()) return;
    if (depth >= static_cast<int>(go->parent()->childCount()))
        go->SetAsLastSibling();
    else
        go->SetSiblingIndex(depth < 0 ? 0 : depth);
}

int CardBase::GetDepth() const {
    return gameObject()->siblingIndex();
}

void CardBase::SetHighestDepth() {
    SetDepth(Ctrl() ? Ctrl()->GetDeckCount() : 52);
}

void CardBase::SetHighlight(bool show) {
    if (styleGo && styleGo->uiLight) styleGo->uiLight->SetActive(show);
}

bool CardBase::IsHighlighted() const {
    return styleGo && styleGo->uiLight && styleGo->uiLight->activeSelf();
}

void CardBase::ShowShadows() {
    if (styleGo && styleGo->uiShadow) styleGo->uiShadow->SetActive(true);
}

void CardBase::HideShadows() {
    if (styleGo && styleGo->uiShadow) styleGo->uiShadow->SetActive(false);
}

void CardBase::Show(bool show) {
    gameObject()->SetActive(show);
}

void CardBase::ShakeCard() {
    state = State::shake;
    SetTrigger("shake");
    if (styleGo) {
        engine::Transform* picture = styleGo->transform();
        engine::Tweens::Kill(styleGo);
        // A killed turn or shake can leave the picture narrowed or off centre, so both are reset
        // before the swing. The five steps last 0.25 seconds and end at x 0; only the picture
        // moves, so the card's own place is kept.
        picture->setLocalPosition({});
        picture->setLocalScale(Vec3::One());
        auto seq = engine::Sequence::Create();
        for (float x : {-12.0f, 12.0f, -8.0f, 8.0f, 0.0f})
            seq.Append(engine::Tweens::LocalMove(picture, {x, 0, 0}, 0.05f));
        seq.SetTarget(styleGo);
    }
    state = State::ide;
    SetHighlight(false);
}

void CardBase::ShakeStop() {
    SetIdle();
}
void CardBase::FlipStop() {
    SetIdle();
}

void CardBase::SetIdle() {
    state = State::ide;
    SetHighlight(false);
}

void CardBase::StopShaking() {
    SetIdle();
    SetPosition(myPosition);
}

// The copy keeps the original's slot as its source but is not added to that pile's cardStack. It
// is given the original's side first and then turned face up, so a hint shows its face even for a
// face-down card.
CardBase* CardBase::Duplicate(bool fake) {
    CardBase* copy = Create(gameObject()->parent(), fake);
    copy->gameObject()->setName("HintCard");
    copy->transform()->setPosition(GetPosition());
    copy->SetCard(suit, rank, flip);
    copy->slot = slot;
    copy->style = style;
    copy->SetCardBack(styleGo ? styleGo->backName : "Card-Back-BG-01");
    copy->gameObject()->SetActive(true);
    copy->Flip(true, 0);
    return copy;
}

std::shared_ptr<engine::Sprite> CardBase::GetSprite(const std::string& spriteName) {
    for (const char* sheet : kSheets)
        if (auto s = engine::Sprites::Find(sheet, spriteName)) return s;
    engine::Log::Warning("sprite not found: " + spriteName);
    return nullptr;
}

std::string CardBase::ToString() const {
    // suit indexes this table directly, so its order must follow the values of CardSuit.
    static const char* kNames[] = {"SPADE", "HEART", "CLUB", "DIAMOND", "ALL"};
    return std::string("Card suit = ") + kNames[suit] + ", rank = " + std::to_string(rank) +
           ", flip = " + (flip ? "True" : "False");
}

void CardBase::MoveTo(Vec3 position, float speed, engine::Ease ease, bool refresh) {
    engine::Transform* t = transform();
    engine::Tweens::Kill(t);
    // A speed of 0.65 takes about 0.31 seconds and 0.5 takes 0.4; zero or a negative speed falls
    // back to 0.2 seconds.
    const float seconds = speed > 0 ? 0.2f / speed : 0.2f;
    engine::Tweens::Move(t, position, seconds).SetEase(ease).OnComplete([this, position, refresh] {
        myPosition = position;
        // slot is read on arrival, not at the start, so the pile that owns the card by then is the
        // one laid out.
        if (refresh && slot) slot->SetRefresh();
    });
}

bool CardBase::IsFlying() const {
    // Turns and shakes are targeted at styleGo, so they don't count as flying.
    return engine::Tweens::IsTweening(transform());
}

void CardBase::ShowScore(int num) {
    GameObject* wnd = TableSeam::Call<&TableServices::gameWndNode>();
    // Without a game window the score floats in the table, above the card container.
    if (!wnd)
        wnd = gameObject()->parent() && gameObject()->parent()->parent() ? gameObject()->parent()->parent()
                                                                         : gameObject()->parent();
    if (!wnd) return;
    const engine::Transform* space = wnd->transform();
    // The start point is converted into the window's own space, since the score is made there and
    // not under the card.
    Vec3 start = space->InverseTransformPoint(GetPosition());
    if (Ctrl()) start.y = ScoreStartY(start.y, space->InverseTransformPoint(Ctrl()->TableTop()).y);
    UICardScoreEffect::Float(wnd, start, num);
}

// --- pointer input ---

void CardBase::OnPointerDown(engine::PointerEventData&) {
    if (flip && clickable && state == State::ide && GameTakesInput()) SetHighlight(true);
    if (Ctrl()) Ctrl()->ResetAutoHintCardTimer();
}

void CardBase::OnPointerUp(engine::PointerEventData&) {
    SetHighlight(false);
}

void CardBase::OnPointerClick(engine::PointerEventData& e) {
    // The click that ends a drag is ignored here, so a dropped card isn't also treated as tapped.
    if (e.dragging) return;
    if (!clickable || state != State::ide || !GameTakesInput() || !slot) return;
    state = State::click;
    slot->OnTapCard(this);
    // The slot may have given the card another state meanwhile, such as flip during a turn. Only
    // an untouched click goes back to ide.
    if (state == State::click) state = State::ide;
    SetHighlight(false);
}

void CardBase::OnBeginDrag(engine::PointerEventData&) {
    if (!clickable || state != State::ide || !GameTakesInput() || !slot) return;
    // The slot sets State::drag if the run may be lifted. If it refuses, the state stays as it was
    // and the following OnDrag and OnEndDrag calls do nothing.
    slot->OnDragCard(this);
}

void CardBase::OnDrag(engine::PointerEventData& e) {
    if (state != State::drag || !slot) return;
    // The run follows the pointer's own movement in canvas units, whatever the window size.
    slot->OnDraging(this, e.canvasDelta());
}

void CardBase::OnEndDrag(engine::PointerEventData&) {
    if (state != State::drag || !slot) return;
    slot->OnDropCard(this);
}

}  // namespace SolitaireReefholm
