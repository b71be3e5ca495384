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
#include "solitaire/PileLayout.h"
#include "solitaire/Stats.h"
#include "solitaire/TableServices.h"
#include "solitaire/TableWidgets.h"

namespace SolitaireReefholm {

using engine::GameObject;
using engine::TimedTasks;
using engine::Vec3;

namespace {

// Whole seconds of wall-clock time, so the idle test in CheckHintTimer compares second counts, not
// fractions.
int64_t NowSeconds() {
    return engine::WallClock::NowUnixSeconds();
}

// Without a DataStatistics instance the order counts as 0, which CheckHintTimer clamps to its
// shortest delay.
int RoundOrder() {
    DataStatistics* ds = DataStatistics::Instance();
    return ds ? ds->roundOrder() : 0;
}

}  // namespace

// --- the hint search ---

GamePlayControl::HintFound GamePlayControl::FindHint() const {
    // The six steps run in order of preference and the first one that finds something returns, so
    // a later step may assume that the earlier ones failed. The search reads only the model and
    // changes nothing, which lets it run without showing a hint.
    const MoveRule& rule = MoveRule::Instance();
    HintFound found;
    // Turns the model's cards from one index up to the top of the pile into card objects, in pile
    // order, so the front of the result is the card that leads the run.
    auto cardsOf = [&](int pile, size_t from) {
        std::vector<CardBase*> out;
        for (size_t i = from; i < model.piles[pile].size(); ++i) out.push_back(CardOf(model.piles[pile][i]));
        return out;
    };
    auto hint = [&](int step, std::vector<CardBase*> cards, int target) {
        found.step = step;
        found.cards = std::move(cards);
        found.target = rule.Get(target);
    };
    // The first face-up card of a column (its size when there is none).
    auto firstUp = [&](int col) {
        const auto& cards = model.piles[col];
        size_t i = 0;
        while (i < cards.size() && !cards[i].flip) ++i;
        return i;
    };
    // Whether a single card could go anywhere on the table.
    auto fits = [&](const CardModel& c) {
        // The source is given as -1 because the card is asked about on its own, wherever it lies
        // now. Step 4 uses this for cards still buried in the stock or waste.
        int t = -1;
        if (model.TestSmartMoveSite(c, -1, t)) return true;
        for (int col = anchorIndex; col < pileCount; ++col)
            if (model.CanDropCard(col, c)) return true;
        return false;
    };
    // Shared by the steps below as an output: the table's tests write the pile they found into it,
    // so it means something only right after a test that answered true.
    int target = -1;

    // 1. Runs over face-down cards.
    std::vector<int> singles, others;
    // This pass also sorts the columns for step 2. With three face-down and two face-up cards, up
    // is 3 and the run tried is cards 3 and 4. A column with no face-down card goes to singles or
    // others, and an empty one lands in others too.
    for (int col = anchorIndex; col < pileCount; ++col) {
        const size_t up = firstUp(col);
        if (up > 0) {
            if (up < model.piles[col].size() && model.TestSmartMove(col, static_cast<int>(up), target)) {
                hint(1, cardsOf(col, up), target);
                return found;
            }
        } else if (model.Count(col) == 1) {
            singles.push_back(col);
        } else {
            others.push_back(col);
        }
    }
    // 2. Whole columns, never onto an empty pile.
    for (auto* group : {&singles, &others}) {
        for (int col : *group) {
            // Empty columns were sorted into others above, and they have no card 0 to test.
            if (model.Count(col) == 0) continue;
            // Moving a whole column onto an empty pile would only shift the gap. The count test
            // also turns down an empty foundation as a target, but step 3 asks the foundations
            // again for each column's top.
            if (model.TestSmartMove(col, 0, target) && model.Count(target) > 0) {
                hint(2, cardsOf(col, 0), target);
                return found;
            }
        }
    }
    // 3. Column tops to foundations.
    for (int col = anchorIndex; col < pileCount; ++col) {
        const CardModel* top = model.GetTopCard(col);
        if (top && model.TestSmartMoveSite(*top, col, target)) {
            hint(3, {CardOf(*top)}, target);
            return found;
        }
    }
    // 4. Waste and stock.
    if (model.GetTopCard(drawIndex)) {
        if (model.TestSmartMove(drawIndex, model.Count(drawIndex) - 1, target)) {
            hint(4, {CardOf(*model.GetTopCard(drawIndex))}, target);
            return found;
        }
        // The waste's top has no direct move here, but some card of the waste may fit once it is
        // drawn again. Such a hint points at the stock and leaves cards and target empty, so
        // whoever shows it has to look at shineStock first.
        for (const CardModel& c : model.piles[drawIndex]) {
            if (fits(c)) {
                found.step = 4;
                found.shineStock = true;
                return found;
            }
        }
    }
    // The order of the stock does not matter here: one card that fits anywhere is reason enough to
    // suggest drawing.
    for (const CardModel& c : model.piles[deckIndex]) {
        if (fits(c)) {
            found.step = 4;
            found.shineStock = true;
            return found;
        }
    }
    // 5. A foundation card back to a column, when it lets a column's run follow it.
    for (int site = siteIndex; site < siteIndex + 4; ++site) {
        const CardModel* f = model.GetTopCard(site);
        if (!f) continue;
        // The loop does not stop at the first match, so the last column that takes the card is
        // used. Asking for a top card first keeps empty columns out.
        int to = -1;
        for (int col = anchorIndex; col < pileCount; ++col)
            if (model.GetTopCard(col) && model.CanDropCard(col, *f)) to = col;
        if (to < 0) continue;
        // The move is worth hinting only if a run can use it. For example, a red 6 comes back onto
        // a black 7 when a black 5 is the first face-up card of some column.
        bool follows = false;
        for (int col = anchorIndex; col < pileCount && !follows; ++col) {
            const size_t up = firstUp(col);
            follows = up < model.piles[col].size() && TableModel::CanStack(*f, model.piles[col][up]);
        }
        if (follows) {
            hint(5, {CardOf(*f)}, to);
            return found;
        }
    }
    // 6. Freeing a foundation's next card: the run above it goes to a column that takes it.
    for (int site = siteIndex; site < siteIndex + 4; ++site) {
        const CardModel* f = model.GetTopCard(site);
        // An empty foundation can be passed over: it waits for an ace, and in a column no card is
        // ever built on a face-up ace.
        if (!f) continue;
        int from = -1;
        // Index of the first card lying on the wanted one. If the wanted 5 is card 3 of a column
        // of six, above is 4 and cards 4 and 5 have to move away.
        size_t above = 0;
        for (int col = anchorIndex; col < pileCount && from < 0; ++col) {
            const auto& cards = model.piles[col];
            for (size_t i = 0; i < cards.size(); ++i) {
                if (cards[i].flip && model.CanDropCard(site, cards[i])) {
                    from = col;
                    above = i + 1;
                    break;
                }
            }
        }
        // Nothing to free when no column shows the wanted card, or when that card is already the
        // column's top.
        if (from < 0 || above >= model.piles[from].size()) continue;
        const CardModel& lowest = model.piles[from][above];
        // The source column needs no exclusion: its own top is either lowest itself or ranks below
        // it, so lowest cannot go onto it.
        for (int col = anchorIndex; col < pileCount; ++col) {
            const CardModel* top = model.GetTopCard(col);
            if (top && TableModel::CanStack(*top, lowest)) {
                hint(6, cardsOf(from, above), col);
                return found;
            }
        }
    }
    // Still step 0 here, which callers read as no useful move left.
    return found;
}

// Runs the search, keeps its result for LastHint and answers whether there was a hint. With
// onlyForTest nothing is shown and no dead game is counted, but the hint event is still sent and
// LastHint still changes.
bool GamePlayControl::ShowSmartMoveHint(bool isAuto, bool onlyForTest) {
    const auto round = GetCurrentRound();
    TableAnalytics("SendHintEvent", round ? round->roundId : "");
    mLastHint = FindHint();
    if (mLastHint.step != 0) {
        if (onlyForTest) return true;
        // Must be asked before the cards are used, because a stock hint carries neither cards nor
        // a target. The frame then shines at the deck's place instead of following a card.
        if (mLastHint.shineStock) {
            const auto places = cardDeck->GetEmptyPosition(1);
            PlayShiningHintAni(static_cast<int>(CardBase::width), static_cast<int>(CardBase::height),
                               places.front());
        } else {
            PlayShowHintAni(mLastHint.cards, mLastHint.target, isAuto);
        }
        return true;
    }
    if (onlyForTest) return false;
    // Counted for automatic hints as well as for the player's own, while the window about having
    // no more moves opens only when the player asked.
    Stats::Instance().deadTimes += 1;
    TableAnalytics("SendDeadGameEvent", GetGameLayoutData());
    if (!isAuto) TableSeam::Call<&TableServices::showNoMoreMoveWnd>();
    return false;
}

void GamePlayControl::ShowHint() {
    DoShowHint(false);
}

void GamePlayControl::DoShowHint(bool isAuto) {
    // A hint already on show, auto-play, a won game or a half-finished deal or load each block a
    // new one. The idle timer relies on this, as it calls here without checking most of these
    // itself.
    if ((uiHint && uiHint->IsShowing()) || autoPlaying || isWin || !IsSettled()) return;
    ShowSmartMoveHint(isAuto, false);
}

void GamePlayControl::PlayShowHintAni(const std::vector<CardBase*>& cards, CardSlot* target, bool isAuto) {
    if (cards.empty() || !uiHint) return;
    const int n = static_cast<int>(cards.size());
    CardBase* first = cards.front();
    // The frame covers the run as a column fans it, centred half the fan below the first card.
    const float runHeight = flipCardSpace * static_cast<float>(n - 1);
    // For a run of four cards the fan adds three card spaces, so the frame's centre lies one and a
    // half spaces below the first card's.
    const Vec3 offset{0, -runHeight / 2, 0};
    uiHint->Show(true);
    uiHint->SetSize(CardBase::width, CardBase::height + runHeight);
    uiHint->FollowCard(first, offset);
    // An automatic hint only shines around the run where it lies. Flying copies are kept for a
    // hint the player asked for.
    if (isAuto) {
        uiHint->PlayShiningAni(true);
        return;
    }
    hintCards.clear();
    // Copies fly, so the real cards stay in their piles and the table is untouched.
    for (CardBase* c : cards) hintCards.push_back(c->Duplicate(true));
    // The frame rides on the lead copy as it flies to the target.
    uiHint->FollowCard(hintCards.front(), offset);
    // The pile the copies are to fly to is handed over in sourceSlot, so it has to be set before
    // HintMove starts.
    hintCtrl->sourceSlot = target;
    hintCtrl->HintMove(hintCards, nullptr, [this](HintMoveCtrl::State) { ResetHintCards(); });
}

void GamePlayControl::PlayShiningHintAni(int width, int height, Vec3 position) {
    if (!uiHint) return;
    uiHint->Show(true);
    uiHint->SetSize(static_cast<float>(width), static_cast<float>(height));
    uiHint->SetPosition(position);
    uiHint->PlayShiningAni(true);
}

void GamePlayControl::ResetHintCards() {
    // While the hint controller is protected nothing is cleared, neither the copies nor the frame.
    if (!hintCtrl || hintCtrl->IsProtect()) return;
    for (CardBase* copy : hintCards) {
        copy->SetTrigger("hide");
        // The object itself is held for the delayed call, since hintCards is emptied right after
        // this loop. Emptying it also means a second reset cannot schedule the same copy for
        // destruction again.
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
    // Restarts the idle count, so the next automatic hint is a full delay away, and then takes
    // down the hint on show unless auto-play is running.
    lastInputTimeStamp = NowSeconds();
    if (!autoPlaying) ResetHintCards();
}

engine::Task<> GamePlayControl::CheckHintTimer() {
    // The setting is read once, when the timer starts. A later change takes effect through
    // SettingAutoHintSwitch, which stops this loop and may start a new one.
    if (!AutoGuide()) co_return;
    // The wait grows by six seconds a round within its limits: order 0 or 1 gives 6 seconds, order
    // 3 gives 18, and order 5 or more gives 30.
    const int64_t delay = std::clamp(RoundOrder() * 6, 6, 30);
    lastInputTimeStamp = NowSeconds();
    // Stays true until the first active tick, so a game that is still paused from its start can
    // get an idle hint too. After that tick, a pause or auto-play silences the timer.
    bool firstTick = true;
    for (;;) {
        const bool active = !Stats::Instance().pause && !autoPlaying;
        if (active) firstTick = false;
        // Strictly more than the delay in whole seconds, so a delay of 6 fires once the count
        // reaches 7.
        if ((active || firstTick) && NowSeconds() - lastInputTimeStamp > delay) {
            // Without this new stamp the condition would hold on every following tick and ask for
            // a hint each second.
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
    // Stopped in both cases, so switching on twice cannot leave two timer loops running. The
    // stored setting must already be on when the timer starts, or CheckHintTimer ends at once.
    StopHintTimer();
    if (isOn)
        StartHintTimer();
    else
        ResetAutoHintCardTimer();
    TableAnalytics("SendUserProps", "auto_hint", isOn ? "true" : "false");
}

std::string GamePlayControl::GetGameLayoutData() const {
    // Suit, then "-" for face up or "_" for face down, then rank: suit 2, rank 11, face up gives
    // "2-11".
    auto cardText = [](const CardModel& c) {
        return std::to_string(c.suit) + (c.flip ? "-" : "_") + std::to_string(c.rank);
    };
    // The four foundation tops come first, separated by commas, then every column after a "|" with
    // all its cards from the bottom up. An empty pile is written as one space. Stock and waste are
    // left out.
    std::string out;
    for (int site = siteIndex; site < siteIndex + 4; ++site) {
        if (site > siteIndex) out += ",";
        const CardModel* top = model.GetTopCard(site);
        out += top ? cardText(*top) : " ";
    }
    for (int col = anchorIndex; col < pileCount; ++col) {
        const auto& cards = model.piles[col];
        out += "|";
        if (cards.empty()) out += " ";
        for (size_t i = 0; i < cards.size(); ++i) {
            if (i) out += ",";
            out += cardText(cards[i]);
        }
    }
    engine::Log::Debug(out);
    return out;
}

// --- auto-complete ---

bool GamePlayControl::CheckGamePoint() {
    // Decides whether auto-complete is on offer and brings the offer in line with that, so it can
    // be called after any change of the table. An offer already showing is left as it is.
    if (isWin || autoPlaying) return false;
    // With no face-down card in a column the wand has nothing to free, and that same condition is
    // what makes auto-complete possible.
    bool allows = IsSettled() && !CanUseMagicWand();
    // Draw three can keep talon cards out of reach, so there the stock must be empty and the waste
    // hold at most one card. In draw one each talon card gets its turn on top, so the talon may
    // still be full.
    if (Draw3() && (model.Count(deckIndex) > 0 || model.Count(drawIndex) > 1)) allows = false;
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
    // A yes raises autoPlaying before the coroutine starts, so taps and further offers are already
    // refused when it runs. It runs under flowTag so that a new deal stops it along with the rest
    // of the old one.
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
    // The table changes and the move is recorded first, then both piles take the new cards, and
    // only then does the card fly. The caller must already have asked the table whether the move
    // is allowed, since PlayRun does not.
    const int score = PlayRun(from->anchorIndex, 1, to->anchorIndex).score;
    from->ShowPile();
    to->ShowPile();
    auto ctrl = std::make_unique<MoveCardCtrl>(to);
    ctrl->speedRate = 2;
    // Points at a local of DoAutoPlaying, so the callback may run only while that coroutine is
    // alive.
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
    // movingList holds a bare pointer for the frame loop to drive, while mAutoMoves owns the
    // controller. It therefore outlives its removal from movingList.
    movingList.push_back(ctrl.get());
    mAutoMoves.push_back(std::move(ctrl));
    if (from == cardDraw) cardDraw->SetRefresh();
}

engine::Task<> GamePlayControl::DoAutoPlaying() {
    int effectIndex = 0;
    // Draws and recycles since the last card went home: a whole pass through stock and waste
    // without one means auto-play cannot finish, and the player gets the table back.
    int idleSteps = 0;
    while (!isWin) {
        // A new step is chosen only when no flight is left, so cards go home one after another and
        // every choice sees the table after the last move.
        if (movingList.empty()) {
            if (CheckGameWin()) break;
            const MoveRule& rule = MoveRule::Instance();
            int target = -1;
            bool moved = false;
            // The waste's top first, then each column's, in order.
            for (int pile : {drawIndex, 7, 8, 9, 10, 11, 12, 13}) {
                const CardModel* top = model.GetTopCard(pile);
                if (top && model.TestSmartMoveSite(*top, pile, target)) {
                    // The table answers with a pile index, while cardSiteList counts from zero,
                    // hence the subtraction.
                    PutAway(rule.Get(pile), cardSiteList[target - siteIndex], CardOf(*top), effectIndex);
                    moved = true;
                    break;
                }
            }
            if (moved) {
                idleSteps = 0;
            } else {
                // With eight cards in the stock and two in the waste the limit is 22 idle steps:
                // twice the ten talon cards, plus two for recycling. An empty stock with fewer
                // than two waste cards gives up at once, because turning the waste over would show
                // nothing new.
                const int limit = 2 * (model.Count(deckIndex) + model.Count(drawIndex)) + 2;
                if (++idleSteps > limit || (model.Count(deckIndex) == 0 && model.Count(drawIndex) < 2)) {
                    engine::Log::Warning("auto-play found no card to put away; play goes back to the player");
                    autoPlaying = false;
                    TableSeam::Call<&TableServices::showTopAndBottom>(true);
                    TableSeam::Call<&TableServices::showMenuPart>(true);
                    co_return;
                }
                // Uses the same deck handlers as a player's tap: a card on the stock is tapped to
                // draw, and an empty stock is pressed instead.
                if (CardBase* top = cardDeck->GetTopCard()) {
                    cardDeck->OnTapCard(top);
                } else {
                    cardDeck->OnPress();
                }
            }
        } else {
            MoveCardCtrl* first = movingList.front();
            first->OnUpdate();
            // A controller back in state none has finished its flight. Removing it lets the next
            // frame choose another card.
            if (first->state == MoveCardCtrl::State::none) movingList.erase(movingList.begin());
        }
        co_await engine::NextFrame();
    }
    // Reached only when the game is won, as giving up returns earlier. The finished controllers
    // are let go together here.
    mAutoMoves.clear();
    movingList.clear();
}

void GamePlayControl::PlayAutoPlayEffect(CardSite* site, KelvaraGame::Define::CardSuit suit, int index) {
    // Plays for cards 0, 3, 6 and so on, so quick put-aways do not each start an animation.
    if (index % 3 == 0) site->PlayOnSiteAnimation(suit);
}

// --- magic wand ---

bool GamePlayControl::CanUseMagicWand() const {
    for (int col = anchorIndex; col < pileCount; ++col)
        for (const CardModel& c : model.piles[col])
            if (!c.flip) return true;
    return false;
}

std::vector<CardBase*> GamePlayControl::GetStreakCard(const CardBase* sourceCard,
                                                      const std::vector<CardBase*>& cardList, bool isUp,
                                                      bool sameSuit) {
    // Collects the cards one rank above or below the source, in the order of the list. For a red 7
    // with isUp and sameSuit both false these are the black 6s. Opposite colours give at most two
    // cards and the same suit at most one.
    std::vector<CardBase*> out;
    for (CardBase* c : cardList) {
        const bool suitOk =
            sameSuit ? c->suit == sourceCard->suit : IsOppositeColour(c->suit, sourceCard->suit);
        const bool rankOk = c->rank == sourceCard->rank + (isUp ? 1 : -1);
        if (suitOk && rankOk) out.push_back(c);
    }
    return out;
}

CardBase* GamePlayControl::GetMagicCard() const {
    // hidden gathers the face-down cards the wand may choose from, pool the stock and waste cards
    // that could help build on one. An answer of null means only that nothing is face down.
    std::vector<CardBase*> hidden, pool;
    for (int col = anchorIndex; col < pileCount; ++col)
        for (const CardModel& c : model.piles[col])
            if (!c.flip) hidden.push_back(CardOf(c));
    if (hidden.empty()) return nullptr;
    for (int pile : {deckIndex, drawIndex})
        for (const CardModel& c : model.piles[pile]) pool.push_back(CardOf(c));

    // For each column, the highest card its first face-up card can climb to using the pool. From a
    // black 5, with a red 6 and then a black 7 in the pool, the end is the black 7, so a freed red
    // 8 could carry the whole chain.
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
        // x is face down and would fit on this column's top. It wins at once if it can also carry
        // a chain end: with a black 9 on top, a hidden red 8 links it to a chain ending in a black
        // 7.
        CardBase* x = below.front();
        const bool chained = std::any_of(chainEnds.begin(), chainEnds.end(), [&](CardBase* e) {
            return TableModel::CanStack(x->ToCardData(), e->ToCardData());
        });
        if (chained) return x;
        // A fallback, kept only when at most one other hidden card could go onto x. Later columns
        // overwrite it, so the last match stands.
        if (GetStreakCard(x, hidden, false, false).size() <= 1) candidate = x;
    }
    for (CardSite* site : cardSiteList) {
        CardBase* f = site->GetTopCard();
        if (!f) continue;
        auto next = GetStreakCard(f, hidden, true, true);
        if (next.empty()) continue;
        // The hidden card this foundation wants next. It is chosen when the card after it is
        // already a column's top: with the foundation at 4, freeing the 5 lets the 6 follow.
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
    // The lift of 60 is in the parent's space, so it is added before the point is turned into a
    // world position.
    const Vec3 local = card->transform()->localPosition() + Vec3{0, 60, 0};
    const engine::Transform* parent = card->transform()->parent();
    const Vec3 world = parent ? parent->TransformPoint(local) : local;
    TableSeam::Call<&TableServices::playHelpMagic>(world, [] {});
    TimedTasks::Run(PlayMagiceCardMove(card), flowTag, this);
}

engine::Task<> GamePlayControl::PlayMagiceCardMove(CardBase* magicCard) {
    // Remembers which table the wand was used on. A different number after the wait means that
    // table was left or replaced.
    const int ticket = mWandTicket;
    co_await engine::WaitSeconds(1.0);
    // Away from the table it would change a table that was already saved.
    if (ticket != mWandTicket) {
        engine::Log::Info("magic wand: the table was left before it struck");
        co_return;
    }
    // Looked up after the wait and not before, since the player can move cards while the effect
    // plays.
    CardSlot* source = magicCard->GetSourceSlot();
    const int pile = source ? source->anchorIndex : -1;
    // Stays -1 when the card is in no column, and the test below checks that before it indexes the
    // pile.
    int index = -1;
    if (IsAnchor(pile)) {
        const auto& cards = model.piles[pile];
        for (size_t i = 0; i < cards.size(); ++i)
            if (CardOf(cards[i]) == magicCard) index = static_cast<int>(i);
    }
    // The player may have played on meanwhile (an undo can bury the card deeper, never free it).
    if (index < 0 || model.piles[pile][index].flip || isWin || autoPlaying) {
        engine::Log::Info("magic wand: its card is no longer face down in a column");
        co_return;
    }
    // The card leaves the middle of its column for the waste, and the move goes into the undo
    // history like any other. The table changes before the view, so ShowPile already sees the
    // column without the card.
    MoveHistory::Instance().Add(model.MoveCardToWaste(pile, index));
    source->ShowPile();
    cardDraw->SmartMove({magicCard}, source, [this] {
        cardDraw->SetRefresh();
        DoShowHint(true);
    });
    co_await engine::WaitSeconds(0.4);
    source->SetRefresh();
    // The wand may have freed the last face-down card, which can make auto-complete available.
    CheckGamePoint();
}

}  // namespace SolitaireReefholm
