/*
 * Runs the table's moving extras: the hint frame, the auto-complete prompt, floating scores, the
 * foundation glow and the deal. Score and glow objects come from one shared EffectPool, which
 * hands out an idle object or makes one, times it and takes it back, so each use has to reset what
 * the last one left behind. Delayed tasks look again at the state when they fire. The deal is a
 * coroutine over the members StartDeal fills, and finish tells when it is over.
 */
#include "solitaire/TableWidgets.h"

#include <algorithm>

#include "data/DataStatistics.h"
#include "engine/Fades.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/RectTransform.h"
#include "engine/Resources.h"
#include "engine/Template.h"
#include "engine/Time.h"
#include "engine/TimedTasks.h"
#include "engine/Tween.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Text.h"
#include "framework/UiParts.h"
#include "solitaire/CardBase.h"
#include "solitaire/CardSlot.h"
#include "solitaire/GamePlayControl.h"
#include "solitaire/PileLayout.h"
#include "solitaire/TableServices.h"

namespace SolitaireReefholm {

using engine::GameObject;
using engine::TimedTasks;
using engine::Vec3;

namespace {

engine::Text* MakeScoreText(GameObject* parent, const char* name, engine::Color color) {
    engine::Text* t = MakeCentredText(parent, name, "", 64, {scoreTextWidth, scoreTextHeight});
    t->setColor(color);
    // Read over a card's white as well as over the felt.
    t->bold = true;
    t->outlineWidth = 4;
    t->outlineColor = {0.03f, 0.16f, 0.19f, 1};
    return t;
}

// Pads with zeros on the left, so round 42 is reported as 000042; longer numbers stay whole.
std::string SixDigits(int v) {
    std::string s = std::to_string(v);
    return s.size() < 6 ? std::string(6 - s.size(), '0') + s : s;
}

int RoundOrder() {
    DataStatistics* ds = DataStatistics::Instance();
    return ds ? ds->roundOrder() : 0;
}

}  // namespace

// --- UIHint ---

void UIHint::Show(bool show) {
    gameObject()->SetActive(show);
    if (!show) {
        PlayShiningAni(false);
        mCard = {};
    }
}

bool UIHint::IsShowing() const {
    return gameObject()->activeSelf();
}

void UIHint::SetSize(float w, float h) {
    mSize = {w, h};
    if (auto* rt = gameObject()->GetComponent<engine::RectTransform>())
        rt->setSizeDelta({w + margin, h + margin});
}

void UIHint::SetPosition(Vec3 world) {
    mCard = {};
    mOffset = world;
    Place();
}

void UIHint::FollowCard(const CardBase* card, Vec3 offset) {
    mCard = card ? card->gameObject() : nullptr;
    mOffset = offset;
    Place();
}

// mOffset has two meanings: a distance from the followed card, or a world position when there is
// none, which is also how FollowCard treats a null card.
void UIHint::Place() {
    const GameObject* card = mCard.get();
    transform()->setPosition(card ? card->transform()->position() + mOffset : mOffset);
}

void UIHint::PlayShiningAni(bool on) {
    mShining = on;
    auto* img = gameObject()->GetComponent<engine::Image>();
    if (!img) return;
    // The old fade is ended and the strength put back first; otherwise switching off mid-blink
    // would leave the image faint.
    engine::Tweens::Kill(img);
    img->setAlpha(0.8f);
    if (!on) return;
    mShineStart = engine::Time::unscaledTime();
    engine::Fade(img, 0.2f, 0.5f).SetLoops(6, engine::LoopType::Yoyo);
}

// mShining stays set after the blinking ends, so it is the clock that ends protection. Unscaled
// time keeps the span the same when the game's time scale changes.
bool UIHint::IsProtect() const {
    return mShining && engine::Time::unscaledTime() - mShineStart < protectSeconds;
}

// --- UIAutoComplete ---

void UIAutoComplete::Show(bool show, std::function<void(bool)> cb) {
    callback = std::move(cb);
    if (!show) {
        if (panel) panel->SetActive(false);
        if (guideFingerGo) guideFingerGo->SetActive(false);
        return;
    }
    if (panel) panel->SetActive(true);
    PlayTableSound("SkipBtn");
    TableAnalytics("SendAutoCompleteEvent", "auto_complete_show", SixDigits(RoundOrder()));
    if (!guideFingerGo) return;
    // The finger is for the first round only; a round order of 0 or 1 gets it after a second, if
    // the panel is still up by then.
    if (RoundOrder() > 1) {
        guideFingerGo->SetActive(false);
    } else if (!guideFingerGo->activeSelf()) {
        TimedTasks::Delay(
            1.0,
            [this] {
                if (IsShow() && guideFingerGo) guideFingerGo->SetActive(true);
            },
            {}, this);
    }
}

bool UIAutoComplete::IsShow() const {
    return panel && panel->activeSelf();
}

void UIAutoComplete::OnConfirmBtn() {
    // Taken out before it is called, so a second tap finds nothing to call, and a callback that
    // itself calls Show with a new one does not have it wiped afterwards.
    if (auto cb = std::move(callback)) {
        callback = nullptr;
        cb(true);
    }
    lastTrigger = "Out";
    TimedTasks::Delay(
        1.0,
        [this] {
            if (!IsShow()) return;
            panel->SetActive(false);
            if (guideFingerGo) guideFingerGo->SetActive(false);
        },
        {}, this);
    TableSeam::Call<&TableServices::showTopAndBottom>(false);
    TableAnalytics("SendAutoCompleteEvent", "auto_complete_click", SixDigits(RoundOrder()));
}

// --- effects ---

void UICardScoreEffect::Float(GameObject* parent, Vec3 start, int num) {
    // Scores that start close together under one parent are merged: a +10 beside a floating +5
    // turns it into +15. A change of sign puts the old number away and starts afresh, so -2 beside
    // +5 shows as -2. Zero counts with the losses.
    EffectPool& pool = EffectPool::Instance();
    // Live answers a copy, so PutBack may drop entries from the pool's own map while this loop
    // runs.
    for (GameObject* go : pool.Live(EffectPool::SCORE_IN)) {
        auto* live = go->GetComponent<UICardScoreEffect>();
        if (!live || go->parent() != parent ||
            !WithinHalfACard(live->origin.x - start.x, live->origin.y - start.y))
            continue;
        if ((live->score >= 1) == (num >= 1)) {
            live->Add(num);
            // The timer starts again, or the merged number would vanish when the first one's time
            // ran out.
            pool.Prolong(go, lifetime);
            return;
        }
        pool.PutBack(go);
    }
    GameObject* effect = pool.PopEffect(EffectPool::SCORE_IN, lifetime);
    if (!effect) return;
    effect->SetParent(parent, false);
    effect->transform()->setLocalPosition(start);
    auto* view = effect->GetComponent<UICardScoreEffect>();
    if (!view) return;
    view->origin = start;
    view->Init(num);
}

engine::Text* UICardScoreEffect::Shown() const {
    return score >= 1 ? uiIncreaseScore : uiDecreaseScore;
}

void UICardScoreEffect::Init(int num) {
    score = num;
    const bool gain = score >= 1;
    if (uiIncreaseScore) {
        uiIncreaseScore->setText("+" + std::to_string(score));
        uiIncreaseScore->gameObject()->SetActive(gain);
    }
    if (uiDecreaseScore) {
        uiDecreaseScore->setText(std::to_string(score));
        uiDecreaseScore->gameObject()->SetActive(!gain);
    }
    gameObject()->SetActive(true);
    lastTrigger = "show";
    // The "show" clip: the number rises and fades over its lifetime.
    engine::Text* text = Shown();
    if (!text) return;
    engine::Transform* t = text->transform();
    // A pooled label still sits where its last rise ended, so the old tween is stopped and the
    // label set back to the start.
    engine::Tweens::Kill(t);
    t->setLocalPosition({});
    engine::Tweens::LocalMove(t, {0, scoreRise, 0}, 1.2f).SetEase(engine::Ease::OutQuad);
    StartFade();
}

// more must have the sign of the shown number, as Float makes sure, so the same label stays in
// use. The rise goes on undisturbed; only the fade starts over.
void UICardScoreEffect::Add(int more) {
    score += more;
    if (engine::Text* text = Shown()) text->setText((score >= 1 ? "+" : "") + std::to_string(score));
    StartFade();
}

// The number stays at full strength for 1.2 s, the length of the rise, then fades in 0.6 s: 1.8 s
// in all after the last change.
void UICardScoreEffect::StartFade() {
    engine::Text* text = Shown();
    if (!text) return;
    engine::Tweens::Kill(text);
    text->setAlpha(1);
    engine::Fade(text, 0.0f, 0.6f).SetDelay(1.2f);
}

void UICardSiteEffect::Init(int suit) {
    for (size_t i = 0; i < effectObjs.size(); ++i) effectObjs[i]->SetActive(static_cast<int>(i) == suit);
    if (suit < 0 || suit >= static_cast<int>(effectObjs.size())) return;
    engine::Transform* t = effectObjs[suit]->transform();
    engine::Tweens::Kill(t);
    t->setLocalScale({0.8f, 0.8f, 1});
    engine::Tweens::Scale(t, Vec3{1.7f, 1.7f, 1}, 0.6f).SetEase(engine::Ease::OutQuad);
    if (auto* img = effectObjs[suit]->GetComponent<engine::Image>()) {
        engine::Tweens::Kill(img);
        img->setAlpha(0.85f);
        engine::Fade(img, 0.0f, 0.7f);
    }
}

EffectPool& EffectPool::Instance() {
    static EffectPool pool;
    return pool;
}

// The lists are emptied but their keys stay, because PopEffect answers null for a key it does not
// find.
void EffectPool::Reset() {
    for (auto& [key, list] : effects) list.clear();
    mMade.clear();
    mOut.clear();
}

int EffectPool::Made(const std::string& key) const {
    auto it = mMade.find(key);
    return it == mMade.end() ? 0 : it->second;
}

GameObject* EffectPool::Make(const std::string& key, const std::string& folder) {
    // A designer's template wins; without one the effect is made here.
    const std::string path = "Effects/" + folder + "/" + key;
    if (!engine::Resources::FindFile<engine::JsonAsset>(path).empty())
        if (GameObject* go = engine::Template::Instantiate(path)) return go;
    GameObject* go = GameObject::Create(key);
    if (key == SCORE_IN) {
        auto* view = go->AddComponent<UICardScoreEffect>();
        view->uiIncreaseScore = MakeScoreText(go, "IncreaseScore", {1.0f, 0.9f, 0.3f, 1});
        view->uiDecreaseScore = MakeScoreText(go, "DecreaseScore", {1.0f, 0.45f, 0.4f, 1});
    } else {
        auto* view = go->AddComponent<UICardSiteEffect>();
        // Suits in rising order, since UICardSiteEffect::Init uses the suit as index into this
        // list.
        for (int s = 0; s < 4; ++s) {
            engine::Image* img = MakePlainImage(go, KelvaraGame::Define::GetSuitString(s), {0, 0}, {180, 180},
                                                {1, 1, 1, 0.8f});
            img->setSprite(CardBase::GetSprite("Color-" + KelvaraGame::Define::GetSuitString(s) + "-0"));
            view->effectObjs.push_back(img->gameObject());
        }
    }
    return go;
}

GameObject* EffectPool::PopEffect(const std::string& key, float duration, const std::string& folder) {
    auto it = effects.find(key);
    if (it == effects.end()) return nullptr;
    auto& idle = it->second;
    // Objects that died with their scene are gone for good.
    idle.erase(std::remove_if(idle.begin(), idle.end(), [](const auto& h) { return !h.get(); }), idle.end());
    // mOut is keyed by address, and a new object could get the address of a dead one.
    std::erase_if(mOut, [](const auto& entry) { return !entry.second.handle.get(); });
    GameObject* go = nullptr;
    if (idle.empty()) {
        go = Make(key, folder);
        if (!go) return nullptr;
        mMade[key] += 1;
    } else {
        go = idle.front().get();
        idle.erase(idle.begin());
    }
    if (!go->activeSelf()) go->SetActive(true);
    mOut[go] = Out{key, engine::Handle<GameObject>(go), 0};
    Expire(go, duration);
    return go;
}

std::vector<GameObject*> EffectPool::Live(const std::string& key) const {
    std::vector<GameObject*> out;
    for (const auto& [ptr, entry] : mOut)
        if (GameObject* go = entry.handle.get(); go && entry.key == key) out.push_back(go);
    return out;
}

// Each effect has one timer at most: the old one is stopped before the new one starts, so an
// earlier deadline cannot cut a prolonged effect short.
void EffectPool::Expire(GameObject* go, float seconds) {
    auto it = mOut.find(go);
    if (it == mOut.end()) return;
    if (it->second.expiry != 0) TimedTasks::Stop(it->second.expiry);
    engine::Handle<GameObject> handle(go);
    it->second.expiry = TimedTasks::Delay(
        seconds,
        [this, handle] {
            GameObject* g = handle.get();
            if (!g) return;
            // This task is already running, so its number is cleared to keep PutBack from stopping
            // it.
            if (auto out = mOut.find(g); out != mOut.end()) out->second.expiry = 0;
            PutBack(g);
        },
        "effect_" + it->second.key, go);
}

void EffectPool::Prolong(GameObject* go, float seconds) {
    Expire(go, seconds);
}

// An object not listed as out is ignored, so putting one back twice cannot place it in the idle
// list twice.
void EffectPool::PutBack(GameObject* go) {
    auto it = mOut.find(go);
    if (it == mOut.end()) return;
    const Out out = it->second;
    mOut.erase(it);
    if (out.expiry != 0) TimedTasks::Stop(out.expiry);
    effects[out.key].push_back(out.handle);
    go->SetActive(false);
}

// --- the foundation's arrival ---

void CardSite::PlayOnSiteAnimation(KelvaraGame::Define::CardSuit suit) {
    if (GameObject* effect = EffectPool::Instance().PopEffect(EffectPool::CARD_SITE_IN, 1.0f)) {
        effect->SetParent(gameObject(), false);
        effect->transform()->setPosition(GetPosition());
        if (auto* view = effect->GetComponent<UICardSiteEffect>()) view->Init(suit);
    }
    TimedTasks::Delay(
        0.2,
        [this] {
            GamePlayControl* ctrl = gameCtrl;
            if (!ctrl) return;
            // Auto-play raises the combo itself and falls silent after 14 arrivals, two runs of
            // the seven sounds.
            if (ctrl->autoPlaying) {
                ctrl->cardCombo += 1;
                if (ctrl->cardCombo > 14) return;
            }
            // Wraps to 1 to 7: combo 7 plays sound 7, combo 8 plays sound 1 and combo 14 sound 7
            // again.
            int n = ctrl->cardCombo % 7;
            if (n == 0) n = 7;
            PlayTableSound(FormatName("CardSiteIn{0:00}", n));
        },
        {}, this);
}

// --- the deal ---

void DealCardsAni::StartDeal(std::vector<CardBase*> d, CardDeck* stock, std::vector<CardAnchor*> columns,
                             std::optional<CardSolvableRound> r, const std::string& tag) {
    // Cleared here and not in the coroutine, whose first step waits a frame, so a caller does not
    // read the last deal's true. What DoDeal needs is kept in members, since it runs on long after
    // this returns.
    finish = false;
    deck = std::move(d);
    cardDeck = stock;
    cardAnchorList = std::move(columns);
    round = std::move(r);
    passes = 0;
    TimedTasks::Run(DoDeal(), tag, this);
}

// cb runs at once, not when the card arrives; DoDeal uses it to take the card out of deck, so the
// next choice sees only cards not yet dealt.
void DealCardsAni::MoveCard(CardAnchor* slot, CardBase* card, const std::function<void()>& cb) {
    card->MoveTo(slot->GetDealPosition(), 1, engine::Ease::Linear, false);
    slot->AddCards({card}, -1);
    cb();
}

engine::Task<> DealCardsAni::DoDeal() {
    co_await engine::NextFrame();
    const Vec3 stockAt = cardDeck->GetPosition();
    for (CardBase* c : deck) {
        c->SetPosition(stockAt);
        c->Show(true);
        c->Flip(false, 0);
    }
    bool dealt = true;
    // Each pass gives at most one card to each column, a frame apart, and the deal ends with a
    // pass that gives none. Columns with room for 1 and 2 cards take three passes: two cards, one
    // card, none.
    while (dealt) {
        dealt = false;
        passes += 1;
        if (passes <= 4) PlayTableSound("NewDeal");
        for (size_t i = 0; i < cardAnchorList.size(); ++i) {
            CardAnchor* col = cardAnchorList[i];
            CardBase* card = nullptr;
            // A given round lists each column's cards, used up from the front; without one,
            // columns are filled to capacity from the front of the deck.
            if (round) {
                if (i >= round->cardList.size() || round->cardList[i].empty()) continue;
                const CardSolvableItem item = round->cardList[i].front();
                round->cardList[i].erase(round->cardList[i].begin());
                auto it = std::find_if(deck.begin(), deck.end(), [&](CardBase* c) {
                    return c->suit == item.suit && c->rank == item.rank;
                });
                if (it == deck.end()) {
                    // A round naming a card twice or a card not in the pack: skip it, so the deal ends.
                    engine::Log::Error("deal: no card " + std::to_string(item.suit) + "-" +
                                       std::to_string(item.rank) + " left for column " + std::to_string(i));
                    continue;
                }
                card = *it;
            } else {
                if (col->Count() >= col->capacity || deck.empty()) continue;
                card = deck.front();
            }
            card->SetHighestDepth();
            MoveCard(col, card, [this, card] { deck.erase(std::find(deck.begin(), deck.end(), card)); });
            dealt = true;
            co_await engine::NextFrame();
        }
        co_await engine::NextFrame();
    }
    co_await engine::NextFrame();
    // What the columns did not take becomes the stock, still in deck order.
    cardDeck->AddCards(deck, -1);
    deck.clear();
    cardDeck->SetRefresh();
    for (size_t i = 0; i < cardAnchorList.size(); ++i) {
        if (i > 0) co_await engine::NextFrame();
        cardAnchorList[i]->FlipTopCard(true);
    }
    co_await engine::NextFrame();
    // Set last, so finish also covers the turning of the top cards.
    finish = true;
}

}  // namespace SolitaireReefholm
