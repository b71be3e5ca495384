// The play controller's helps: the hint search and its display, the idle-hint timer, the
// auto-complete offer and its auto-play, and the magic wand.
#include <algorithm>

#include "data/ClientManager.h"
#include "data/DataStatistics.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Time.h"
#include "engine/TimedTasks.h"
#include "solitaire/CardBase.h"
#include "solitaire/CardSlot.h"
#include "solitaire/GamePlayControl.h"
#include "solitaire/MoveCardCtrl.h"
#include "solitaire/Stats.h"
#include "solitaire/TableServices.h"
#include "solitaire/TableWidgets.h"

namespace SolitaireReefholm {

using engine::GameObject;
using engine::TimedTasks;
using engine::Vec3;

namespace {

int64_t NowSeconds() {
    return engine::WallClock::NowUnixSeconds();
}

int RoundOrder() {
    DataStatistics* ds = DataStatistics::Instance();
    return ds ? ds->roundOrder() : 0;
}

bool OtherColour(const CardBase* a, const CardBase* b) {
    return (a->suit + b->suit) % 2 != 0;
}

}  // namespace

// --- the hint search ---

GamePlayControl::HintFound GamePlayControl::FindHint() const {
    const MoveRule& rule = MoveRule::Instance();
    HintFound found;
    auto hint = [&](int step, std::vector<CardBase*> cards, CardSlot* target) {
        found.step = step;
        found.cards = std::move(cards);
        found.target = target;
    };
    CardSlot* target = nullptr;

    // 1. Runs over face-down cards.
    std::vector<CardAnchor*> singles, others;
    for (CardAnchor* col : cardAnchorList) {
        if (col->HaveUnflipCard()) {
            std::vector<CardBase*> run = col->GetFlippedCards();
            if (!run.empty() && rule.TestSmartMove(run, col, target)) {
                hint(1, run, target);
                return found;
            }
        } else if (col->Count() == 1) {
            singles.push_back(col);
        } else {
            others.push_back(col);
        }
    }
    // 2. Whole columns, never onto an empty pile.
    for (auto* group : {&singles, &others}) {
        for (CardAnchor* col : *group) {
            if (col->Count() == 0) continue;
            if (rule.TestSmartMove(col->cardStack, col, target) && target->Count() > 0) {
                hint(2, col->cardStack, target);
                return found;
            }
        }
    }
    // 3. Column tops to foundations.
    for (CardAnchor* col : cardAnchorList) {
        CardBase* top = col->GetTopCard();
        if (top && rule.TestSmartMoveSite(top, col, target)) {
            hint(3, {top}, target);
            return found;
        }
    }
    // 4. Waste and stock.
    if (CardBase* top = cardDraw->GetTopCard()) {
        if (rule.TestSmartMove({top}, cardDraw, target)) {
            hint(4, {top}, target);
            return found;
        }
        for (CardBase* c : cardDraw->cardStack) {
            if (rule.TestSmartMove({c}, cardDeck, target)) {
                found.step = 4;
                found.shineStock = true;
                return found;
            }
        }
    }
    for (CardBase* c : cardDeck->cardStack) {
        if (rule.TestSmartMove({c}, cardDeck, target)) {
            found.step = 4;
            found.shineStock = true;
            return found;
        }
    }
    // 5. A foundation card back to a column, when it lets a column's run follow it.
    for (CardSite* site : cardSiteList) {
        CardBase* f = site->GetTopCard();
        if (!f) continue;
        CardAnchor* to = nullptr;
        for (CardAnchor* col : cardAnchorList) {
            CardBase* top = col->GetTopCard();
            if (top && OtherColour(top, f) && top->rank == f->rank + 1) to = col;
        }
        if (!to) continue;
        const bool follows = std::any_of(cardAnchorList.begin(), cardAnchorList.end(), [&](CardAnchor* col) {
            auto up = col->GetFlippedCards();
            return !up.empty() && OtherColour(up.front(), f) && up.front()->rank == f->rank - 1;
        });
        if (follows) {
            hint(5, {f}, to);
            return found;
        }
    }
    // 6. Freeing a foundation's next card.
    for (CardSite* site : cardSiteList) {
        CardBase* f = site->GetTopCard();
        if (!f) continue;
        std::vector<CardBase*> run;
        for (CardAnchor* col : cardAnchorList) {
            const auto& cards = col->cardStack;
            auto it = std::find_if(cards.begin(), cards.end(), [&](CardBase* c) {
                return c->flip && c->suit == f->suit && c->rank == f->rank + 1;
            });
            if (it != cards.end()) {
                run.assign(it + 1, cards.end());
                break;
            }
        }
        CardAnchor* to = nullptr;
        for (CardAnchor* col : cardAnchorList) {
            CardBase* top = col->GetTopCard();
            if (top && top->IsSameColor(*f) && top->rank == f->rank + 1) {
                to = col;
                break;
            }
        }
        if (!run.empty() && to) {
            hint(6, run, to);
            return found;
        }
    }
    return found;
}

bool GamePlayControl::ShowSmartMoveHint(bool isAuto, bool onlyForTest) {
    const auto round = GetCurrentRound();
    TableAnalytics("SendHintEvent", round ? round->roundId : "");
    mLastHint = FindHint();
    if (mLastHint.step != 0) {
        if (onlyForTest) return true;
        if (mLastHint.shineStock) {
            const auto places = cardDeck->GetEmptyPosition(1);
            PlayShiningHintAni(180, 260, places.front());
        } else {
            PlayShowHintAni(mLastHint.cards, mLastHint.target, isAuto);
        }
        return true;
    }
    if (onlyForTest) return false;
    Stats::Instance().deadTimes += 1;
    TableAnalytics("SendDeadGameEvent", GetGameLayoutData());
    if (!isAuto) TableSeam::Call<&TableServices::showNoMoreMoveWnd>();
    return false;
}

void GamePlayControl::ShowHint() {
    DoShowHint(false);
}

void GamePlayControl::DoShowHint(bool isAuto) {
    if ((uiHint && uiHint->IsShowing()) || autoPlaying || isWin || !IsSettled()) return;
    ShowSmartMoveHint(isAuto, false);
}

void GamePlayControl::PlayShowHintAni(const std::vector<CardBase*>& cards, CardSlot* target, bool isAuto) {
    if (cards.empty() || !uiHint) return;
    const int n = static_cast<int>(cards.size());
    CardBase* first = cards.front();
    Vec3 local = first->transform()->localPosition();
    if (n >= 2) local.y -= static_cast<float>((100 * (n - 1)) / 2);
    const engine::Transform* parent = first->transform()->parent();
    const Vec3 world = parent ? parent->TransformPoint(local) : local;
    uiHint->Show(true);
    uiHint->SetSize(180, 260.0f + 100.0f * static_cast<float>(n - 1));
    uiHint->SetPosition(world);
    if (isAuto) {
        uiHint->PlayShiningAni(true);
        return;
    }
    hintCards.clear();
    for (CardBase* c : cards) hintCards.push_back(c->Duplicate(true));
    hintCtrl->sourceSlot = target;
    hintCtrl->HintMove(hintCards, uiHint->gameObject(), [this](HintMoveCtrl::State) { ResetHintCards(); });
}

void GamePlayControl::PlayShiningHintAni(int width, int height, Vec3 position) {
    if (!uiHint) return;
    uiHint->Show(true);
    uiHint->SetSize(static_cast<float>(width), static_cast<float>(height));
    uiHint->SetPosition(position);
    uiHint->PlayShiningAni(true);
}

void GamePlayControl::ResetHintCards() {
    if (!hintCtrl || hintCtrl->IsProtect()) return;
    for (CardBase* copy : hintCards) {
        copy->SetTrigger("hide");
        GameObject* go = copy->gameObject();
        go->SetActive(false);
        TimedTasks::Delay(
            0.3, [go] { GameObject::Destroy(go); }, {}, go);
    }
    hintCards.clear();
    hintCtrl->Clear();
    if (uiHint && !uiHint->IsProtect()) uiHint->Show(false);
}

void GamePlayControl::ResetAutoHintCardTimer() {
    lastInputTimeStamp = NowSeconds();
    if (!autoPlaying) ResetHintCards();
}

engine::Task<> GamePlayControl::CheckHintTimer() {
    if (!AutoGuide()) co_return;
    const int64_t delay = std::clamp(RoundOrder() * 6, 6, 30);
    lastInputTimeStamp = NowSeconds();
    bool firstTick = true;
    for (;;) {
        const bool active = !Stats::Instance().pause && !autoPlaying;
        if (active) firstTick = false;
        if ((active || firstTick) && NowSeconds() - lastInputTimeStamp > delay) {
            lastInputTimeStamp = NowSeconds();
            DoShowHint(true);
        }
        co_await engine::WaitSeconds(1.0);
    }
}

void GamePlayControl::StartHintTimer() {
    TimedTasks::Run(CheckHintTimer(), hintTag, this);
}
void GamePlayControl::StopHintTimer() {
    TimedTasks::Stop(hintTag);
}

void GamePlayControl::SettingAutoHintSwitch(bool isOn) {
    StopHintTimer();
    if (isOn)
        StartHintTimer();
    else
        ResetAutoHintCardTimer();
    TableAnalytics("SendUserProps", "auto_hint", isOn ? "true" : "false");
}

std::string GamePlayControl::GetGameLayoutData() const {
    auto cardText = [](const CardBase* c) {
        return std::to_string(c->suit) + (c->flip ? "-" : "_") + std::to_string(c->rank);
    };
    std::string out;
    for (size_t i = 0; i < cardSiteList.size(); ++i) {
        if (i) out += ",";
        const CardBase* top = cardSiteList[i]->GetTopCard();
        out += top ? cardText(top) : " ";
    }
    for (CardAnchor* col : cardAnchorList) {
        out += "|";
        if (col->cardStack.empty()) out += " ";
        for (size_t i = 0; i < col->cardStack.size(); ++i) {
            if (i) out += ",";
            out += cardText(col->cardStack[i]);
        }
    }
    engine::Log::Debug(out);
    return out;
}

// --- auto-complete ---

bool GamePlayControl::CheckGamePoint() {
    if (isWin || autoPlaying) return false;
    bool allows = IsSettled();
    for (CardAnchor* col : cardAnchorList)
        if (col->HaveUnflipCard()) allows = false;
    if (Draw3() && (cardDeck->Count() > 0 || cardDraw->Count() > 1)) allows = false;
    if (!allows) {
        // An undo or a draw-mode change can take back what made the offer right.
        if (uiAutoComplete && uiAutoComplete->IsShow()) {
            uiAutoComplete->Show(false, nullptr);
            TableSeam::Call<&TableServices::showMenuPart>(true);
        }
        return false;
    }
    if (!uiAutoComplete) return false;
    if (uiAutoComplete->IsShow()) return true;
    uiAutoComplete->Show(true, [this](bool yes) {
        if (!yes) return;
        if (!autoPlaying) cardCombo = 0;
        autoPlaying = true;
        TimedTasks::Run(DoAutoPlaying(), flowTag, this);
    });
    TableSeam::Call<&TableServices::showMenuPart>(false);
    StopHintTimer();
    ResetAutoHintCardTimer();
    return true;
}

void GamePlayControl::PutAway(CardSlot* from, CardSite* to, CardBase* card, int& effectIndex) {
    MoveHistory::Instance().Add(
        Move::CreateMove(from->anchorIndex, to->anchorIndex, 1, false, 0, false, -1, true));
    const int score = MoveHistory::Instance().moveList.back().score;
    auto ctrl = std::make_unique<MoveCardCtrl>(to);
    ctrl->speedRate = 2;
    to->AddCards({card}, -1);
    int* index = &effectIndex;
    ctrl->PutawayMove(
        {card},
        [this, to, card, score, index](MoveCardCtrl::State) {
            to->SetRefresh();
            if (score != 0) card->ShowScore(score);
            PlayAutoPlayEffect(to, card->suit, *index);
            *index += 1;
        },
        0.6f, engine::Ease::OutCirc);
    movingList.push_back(ctrl.get());
    mAutoMoves.push_back(std::move(ctrl));
    from->PopCards(1);
    if (from == cardDraw) cardDraw->SetRefresh();
}

engine::Task<> GamePlayControl::DoAutoPlaying() {
    int effectIndex = 0;
    // Draws and recycles since the last card went home: a whole pass through stock and waste
    // without one means auto-play cannot finish, and the player gets the table back.
    int idleSteps = 0;
    while (!isWin) {
        if (movingList.empty()) {
            if (CheckGameWin()) break;
            CardSite* site = nullptr;
            CardSlot* target = nullptr;
            const MoveRule& rule = MoveRule::Instance();
            bool moved = false;
            if (CardBase* top = cardDraw->GetTopCard();
                top && rule.TestSmartMoveSite(top, cardDraw, target)) {
                site = static_cast<CardSite*>(target);
                PutAway(cardDraw, site, top, effectIndex);
                moved = true;
            }
            for (size_t i = 0; !moved && i < cardAnchorList.size(); ++i) {
                CardBase* top = cardAnchorList[i]->GetTopCard();
                if (top && rule.TestSmartMoveSite(top, cardAnchorList[i], target)) {
                    PutAway(cardAnchorList[i], static_cast<CardSite*>(target), top, effectIndex);
                    moved = true;
                }
            }
            if (moved) {
                idleSteps = 0;
            } else {
                const int limit = 2 * (cardDeck->Count() + cardDraw->Count()) + 2;
                if (++idleSteps > limit || (cardDeck->Count() == 0 && cardDraw->Count() < 2)) {
                    engine::Log::Warning("auto-play found no card to put away; play goes back to the player");
                    autoPlaying = false;
                    TableSeam::Call<&TableServices::showTopAndBottom>(true);
                    TableSeam::Call<&TableServices::showMenuPart>(true);
                    co_return;
                }
                if (CardBase* top = cardDeck->GetTopCard()) {
                    cardDeck->OnTapCard(top);
                } else {
                    cardDeck->OnPress();
                }
            }
        } else {
            MoveCardCtrl* first = movingList.front();
            first->OnUpdate();
            if (first->state == MoveCardCtrl::State::none) movingList.erase(movingList.begin());
        }
        co_await engine::NextFrame();
    }
    mAutoMoves.clear();
    movingList.clear();
}

void GamePlayControl::PlayAutoPlayEffect(CardSite* site, KelvaraGame::Define::CardSuit suit, int index) {
    if (index % 3 == 0) site->PlayOnSiteAnimation(suit);
}

// --- magic wand ---

bool GamePlayControl::CanUseMagicWand() const {
    return std::any_of(cardAnchorList.begin(), cardAnchorList.end(),
                       [](CardAnchor* a) { return a->HaveUnflipCard(); });
}

std::vector<CardBase*> GamePlayControl::GetStreakCard(const CardBase* sourceCard,
                                                      const std::vector<CardBase*>& cardList, bool isUp,
                                                      bool sameSuit) {
    std::vector<CardBase*> out;
    for (CardBase* c : cardList) {
        const bool suitOk = sameSuit ? c->suit == sourceCard->suit : (c->suit + sourceCard->suit) % 2 != 0;
        const bool rankOk = c->rank == sourceCard->rank + (isUp ? 1 : -1);
        if (suitOk && rankOk) out.push_back(c);
    }
    return out;
}

CardBase* GamePlayControl::GetMagicCard() const {
    std::vector<CardBase*> hidden, pool;
    for (CardAnchor* col : cardAnchorList)
        for (CardBase* c : col->cardStack)
            if (!c->flip) hidden.push_back(c);
    if (hidden.empty()) return nullptr;
    pool = cardDeck->cardStack;
    pool.insert(pool.end(), cardDraw->cardStack.begin(), cardDraw->cardStack.end());

    std::vector<CardBase*> chainEnds;
    for (CardAnchor* col : cardAnchorList) {
        auto up = col->GetFlippedCards();
        if (up.empty()) continue;
        CardBase* end = up.front();
        // Each step goes one rank up, so the chain ends within thirteen steps.
        for (int guard = 0; guard < 13; ++guard) {
            auto next = GetStreakCard(end, pool, true, false);
            if (next.empty()) break;
            end = next.front();
        }
        chainEnds.push_back(end);
    }

    CardBase* candidate = nullptr;
    for (CardAnchor* col : cardAnchorList) {
        CardBase* top = col->GetTopCard();
        if (!top) continue;
        auto below = GetStreakCard(top, hidden, false, false);
        if (below.empty()) continue;
        CardBase* x = below.front();
        const bool chained = std::any_of(chainEnds.begin(), chainEnds.end(), [&](CardBase* e) {
            return e->rank == x->rank - 1 && (e->suit + x->suit) % 2 != 0;
        });
        if (chained) return x;
        if (GetStreakCard(x, hidden, false, false).size() <= 1) candidate = x;
    }
    for (CardSite* site : cardSiteList) {
        CardBase* f = site->GetTopCard();
        if (!f) continue;
        auto next = GetStreakCard(f, hidden, true, true);
        if (next.empty()) continue;
        CardBase* h = next.front();
        for (CardAnchor* col : cardAnchorList) {
            CardBase* top = col->GetTopCard();
            if (top && top->suit == h->suit && top->rank == h->rank + 1) return h;
        }
    }
    return candidate ? candidate : hidden.front();
}

void GamePlayControl::ShowMagicWandEffect() {
    CardBase* card = IsSettled() && !isWin && !autoPlaying ? GetMagicCard() : nullptr;
    if (!card) {
        engine::Log::Info("magic wand: no face-down card to free");
        return;
    }
    const Vec3 local = card->transform()->localPosition() + Vec3{0, 60, 0};
    const engine::Transform* parent = card->transform()->parent();
    const Vec3 world = parent ? parent->TransformPoint(local) : local;
    TableSeam::Call<&TableServices::playHelpMagic>(world, [] {});
    TimedTasks::Run(PlayMagiceCardMove(card), flowTag, this);
}

engine::Task<> GamePlayControl::PlayMagiceCardMove(CardBase* magicCard) {
    co_await engine::WaitSeconds(1.0);
    CardSlot* source = magicCard->GetSourceSlot();
    auto& stack = source ? source->cardStack : cardDeck->cardStack;
    auto it = std::find(stack.begin(), stack.end(), magicCard);
    // The player may have played on meanwhile (an undo can bury the card deeper, never free it).
    if (!source || !IsAnchor(source->anchorIndex) || it == stack.end() || magicCard->flip || isWin ||
        autoPlaying) {
        engine::Log::Info("magic wand: its card is no longer face down in a column");
        co_return;
    }
    const int index = static_cast<int>(it - stack.begin());
    const bool face = magicCard->flip;
    stack.erase(it);
    MoveHistory::Instance().Add(
        Move::CreateMove(source->anchorIndex, drawIndex, 1, false, 0, false, index, face));
    cardDraw->SmartMove({magicCard}, source, [this] {
        cardDraw->SetRefresh();
        DoShowHint(true);
    });
    co_await engine::WaitSeconds(0.4);
    source->SetRefresh();
    CheckGamePoint();
}

}  // namespace SolitaireReefholm
