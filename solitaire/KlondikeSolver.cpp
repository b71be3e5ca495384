#include "solitaire/KlondikeSolver.h"

#include <algorithm>
#include <cstring>

namespace SolitaireReefholm {

namespace solver {

namespace {

inline bool Red(uint8_t c) {
    return (c & 1) != 0;
}

// c may sit on top: one rank lower and of the other colour.
inline bool Fits(uint8_t c, uint8_t top) {
    return RankOf(top) == RankOf(c) + 1 && Red(top) != Red(c);
}

// No later play can need this card in the tableau once it is on its foundation: nothing
// of the other colour one rank lower is left to sit on it, and nothing that those cards
// could carry is left either.
inline bool SafeAtRank(const Position& p, int suit, int rank) {
    if (rank <= 2) return true;
    int o1 = suit ^ 1, o2 = suit ^ 3, same = suit ^ 2;
    return p.site[o1] >= rank - 1 && p.site[o2] >= rank - 1 && p.site[same] >= rank - 2;
}

inline bool CanGoToSite(const Position& p, uint8_t c) {
    return p.site[SuitOf(c)] == RankOf(c) - 1;
}

// The talon positions whose card can become the waste's top by drawing and recycling,
// cheapest first.
int ReachableTalon(const Position& p, bool draw3, uint8_t* out) {
    bool seen[25] = {};
    int n = 0;
    int step = draw3 ? 3 : 1;
    int cur = p.w;
    while (!seen[cur]) {
        seen[cur] = true;
        if (cur >= 1) out[n++] = static_cast<uint8_t>(cur - 1);
        if (cur < p.tlen) {
            cur = std::min(cur + step, static_cast<int>(p.tlen));
        } else if (p.tlen >= 2) {
            cur = 0;
        } else {
            break;
        }
    }
    return n;
}

inline void FixDown(Position& p, int c) {
    if (p.len[c] > 0 && p.down[c] >= p.len[c]) p.down[c] = static_cast<uint8_t>(p.len[c] - 1);
}

inline uint64_t Mix(uint64_t x) {
    x ^= x >> 30;
    x *= 0xBF58476D1CE4E5B9ull;
    x ^= x >> 27;
    x *= 0x94D049BB133111EBull;
    x ^= x >> 31;
    return x;
}

}  // namespace

bool Position::FromTable(const TableModel& table) {
    *this = Position{};
    for (int c = 0; c < 7; ++c) {
        const auto& cards = table.piles[anchorIndex + c];
        if (cards.size() > 20) return false;
        bool seenUp = false;
        for (size_t i = 0; i < cards.size(); ++i) {
            const CardModel& m = cards[i];
            if (m.suit < 0 || m.suit > 3 || m.rank < 1 || m.rank > 13) return false;
            if (m.flip) {
                seenUp = true;
            } else if (seenUp) {
                return false;
            }
            col[c][i] = MakeCard(m.suit, m.rank);
            if (!m.flip) down[c] = static_cast<uint8_t>(i + 1);
        }
        len[c] = static_cast<uint8_t>(cards.size());
        // A column's top card is always face up in play.
        FixDown(*this, c);
        // Play only ever builds face-up cards down in alternating colours, which the key relies on.
        for (int k = down[c] + 1; k < len[c]; ++k)
            if (!Fits(col[c][k], col[c][k - 1])) return false;
    }
    for (int f = 0; f < 4; ++f) {
        const auto& cards = table.piles[siteIndex + f];
        for (size_t i = 0; i < cards.size(); ++i) {
            const CardModel& m = cards[i];
            if (m.suit < 0 || m.suit > 3 || m.rank != static_cast<int>(i) + 1 || m.suit != cards[0].suit)
                return false;
        }
        if (!cards.empty()) site[cards[0].suit] = static_cast<uint8_t>(cards.size());
    }
    const auto& waste = table.piles[drawIndex];
    const auto& stock = table.piles[deckIndex];
    if (waste.size() + stock.size() > 24) return false;
    for (const CardModel& m : waste) talon[tlen++] = MakeCard(m.suit, m.rank);
    for (const CardModel& m : stock) talon[tlen++] = MakeCard(m.suit, m.rank);
    w = static_cast<uint8_t>(waste.size());
    return true;
}

void MakeMove(Position& p, const Step& s) {
    switch (s.kind) {
        case Step::colToSite: {
            uint8_t c = p.col[s.a][--p.len[s.a]];
            p.site[SuitOf(c)] = static_cast<uint8_t>(RankOf(c));
            FixDown(p, s.a);
            break;
        }
        case Step::colToCol: {
            std::memcpy(&p.col[s.b][p.len[s.b]], &p.col[s.a][p.len[s.a] - s.n], s.n);
            p.len[s.b] = static_cast<uint8_t>(p.len[s.b] + s.n);
            p.len[s.a] = static_cast<uint8_t>(p.len[s.a] - s.n);
            FixDown(p, s.a);
            break;
        }
        case Step::talonToSite:
        case Step::talonToCol: {
            uint8_t c = p.talon[s.a];
            std::memmove(&p.talon[s.a], &p.talon[s.a + 1], p.tlen - s.a - 1);
            p.tlen--;
            p.w = s.a;
            if (s.kind == Step::talonToSite) {
                p.site[SuitOf(c)] = static_cast<uint8_t>(RankOf(c));
            } else {
                p.col[s.b][p.len[s.b]++] = c;
            }
            break;
        }
        case Step::siteToCol: {
            uint8_t c = MakeCard(s.a, p.site[s.a]);
            p.site[s.a]--;
            p.col[s.b][p.len[s.b]++] = c;
            break;
        }
    }
}

void PlaySafeMoves(Position& p, bool draw3, std::vector<Step>* line) {
    bool moved = true;
    while (moved) {
        moved = false;
        for (int c = 0; c < 7; ++c) {
            while (p.len[c] > 0) {
                uint8_t top = p.col[c][p.len[c] - 1];
                if (!CanGoToSite(p, top) || !SafeAtRank(p, SuitOf(top), RankOf(top))) break;
                Step s{Step::colToSite, static_cast<uint8_t>(c), 0, 1};
                MakeMove(p, s);
                if (line) line->push_back(s);
                moved = true;
            }
        }
        // In draw one every talon card stays reachable, so taking one away costs nothing.
        if (!draw3) {
            for (int i = 0; i < p.tlen; ++i) {
                uint8_t c = p.talon[i];
                if (CanGoToSite(p, c) && SafeAtRank(p, SuitOf(c), RankOf(c))) {
                    Step s{Step::talonToSite, static_cast<uint8_t>(i), 0, 1};
                    MakeMove(p, s);
                    if (line) line->push_back(s);
                    moved = true;
                    --i;
                }
            }
        }
    }
}

// The step that brings card onto column to in p (from within the talon's reach, a column or
// a foundation's top), marked as joined to the step before; false when there is none.
bool StepBringing(const Position& p, bool draw3, uint8_t card, int to, Step& out) {
    if (p.len[to] == 0 ? RankOf(card) != 13 : !Fits(card, p.col[to][p.len[to] - 1])) return false;
    uint8_t t = static_cast<uint8_t>(to);
    if (p.site[SuitOf(card)] == RankOf(card)) {
        out = Step{Step::siteToCol, static_cast<uint8_t>(SuitOf(card)), t, 1, 1};
        return true;
    }
    for (int c = 0; c < 7; ++c)
        for (int k = p.down[c]; k < p.len[c]; ++k)
            if (p.col[c][k] == card) {
                // A king already at the bottom of a column gains nothing by moving.
                if (c == to || (k == 0 && RankOf(card) == 13)) return false;
                out = Step{Step::colToCol, static_cast<uint8_t>(c), t, static_cast<uint8_t>(p.len[c] - k), 1};
                return true;
            }
    uint8_t reach[25];
    int nr = ReachableTalon(p, draw3, reach);
    for (int r = 0; r < nr; ++r)
        if (p.talon[reach[r]] == card) {
            out = Step{Step::talonToCol, reach[r], t, 1, 1};
            return true;
        }
    return false;
}

int ListMoves(const Position& p, bool draw3, Step* out, MoveOrder* order) {
    struct Ranked {
        int prio;
        Step step;
        Step then;
    };
    Ranked tmp[maxMoves];
    int n = 0, steps = 0;
    bool full = false;
    auto add2 = [&](int prio, Step s, Step t) {
        int need = t.joined ? 2 : 1;
        if (steps + need <= maxMoves) {
            tmp[n++] = {prio, s, t};
            steps += need;
        } else {
            full = true;
        }
    };
    auto add = [&](int prio, Step s) { add2(prio, s, Step{}); };

    bool talonFirst = order && order->talonFirst;
    int firstEmpty = -1;
    for (int c = 0; c < 7; ++c)
        if (p.len[c] == 0) {
            firstEmpty = c;
            break;
        }

    uint8_t reach[25];
    int nr = ReachableTalon(p, draw3, reach);

    // up: in the talon or face up in a column. ready: can be picked up now or after draws
    // alone (a talon card within reach, a face-up column card, a foundation's top).
    bool up[56] = {};
    bool ready[56] = {};
    for (int i = 0; i < p.tlen; ++i) up[p.talon[i]] = true;
    for (int r = 0; r < nr; ++r) ready[p.talon[reach[r]]] = true;
    for (int c = 0; c < 7; ++c)
        for (int k = p.down[c]; k < p.len[c]; ++k) up[p.col[c][k]] = ready[p.col[c][k]] = true;
    for (int s = 0; s < 4; ++s)
        if (p.site[s] > 0) ready[MakeCard(s, p.site[s])] = true;
    // A card put down only matters once something goes onto it or next to it; a move that
    // only sets that up waits until the card that would follow is ready, so it is never
    // needed before. Something could go onto c: a card of the other colour one rank lower.
    auto holds = [&](uint8_t c) {
        int r = RankOf(c) - 1;
        if (r < 1) return false;
        int s = Red(c) ? 0 : 1;
        return ready[MakeCard(s, r)] || ready[MakeCard(s ^ 2, r)];
    };
    // A king could come to an empty column: a ready one not already at the bottom of a column.
    bool kingWaiting = false;
    for (int s = 0; s < 4 && !kingWaiting; ++s) {
        uint8_t k = MakeCard(s, 13);
        if (!ready[k]) continue;
        bool atBottom = false;
        for (int c = 0; c < 7; ++c) atBottom = atBottom || (p.len[c] > 0 && p.col[c][0] == k);
        kingWaiting = !atBottom;
    }
    // A card brought back from a foundation only ever serves to carry a talon or column card
    // (maybe through more such cards): some card of rank q and one colour in sight, below
    // the card's rank, with a foundation of the other colour at q + 1 or more.
    int minUp[2] = {14, 14};
    for (int c = 4; c < 56; ++c)
        if (up[c]) minUp[Red(c)] = std::min(minUp[Red(c)], RankOf(c));
    int maxSite[2] = {std::max(p.site[0], p.site[2]), std::max(p.site[1], p.site[3])};
    // A column top that may go home while a face-up card stays under it can come back onto
    // that card at any time, so the position is as good as the one with it home. Until it
    // goes home only moves onto it (and cards from the foundations, to carry such moves)
    // are worth making; every other move can wait until it is home.
    unsigned spare = 0;
    for (int c = 0; c < 7; ++c)
        if (p.len[c] >= 2 && p.len[c] - 1 > p.down[c] && CanGoToSite(p, p.col[c][p.len[c] - 1]))
            spare |= 1u << c;
    auto targetOk = [&](int d) { return spare == 0 || (spare >> d & 1) != 0; };

    for (int c = 0; c < 7; ++c) {
        int len = p.len[c];
        if (len == 0) continue;
        uint8_t top = p.col[c][len - 1];
        if (CanGoToSite(p, top) && targetOk(c)) {
            bool turns = len - 1 == p.down[c] && p.down[c] > 0;
            add(turns ? 0 : 200, Step{Step::colToSite, static_cast<uint8_t>(c), 0, 1});
        }
        for (int k = p.down[c]; k < len; ++k) {
            uint8_t card = p.col[c][k];
            bool turns = k == p.down[c] && p.down[c] > 0;
            int prio = 100 + (20 - p.down[c]);  // uncover the deepest pile first
            if (!turns && k == 0) {
                // Emptying a column is for a king, and only when no column is empty yet; a
                // king alone in its column has nowhere better.
                if (RankOf(card) == 13 || !kingWaiting || firstEmpty >= 0) continue;
            }
            // A run that leaves face-up cards under it (or its column empty) only needs to
            // go at the moment the card left on top goes home or the card that could go on
            // it (for an empty column, a king) comes; so the two are one move.
            bool paired = !turns;
            uint8_t below = k > 0 ? p.col[c][k - 1] : 0;
            if (paired && k > 0 && !CanGoToSite(p, below) && !ready[card ^ 2]) continue;
            for (int d = 0; d < 7; ++d) {
                if (d == c || !targetOk(d)) continue;
                if (p.len[d] == 0) {
                    if (RankOf(card) != 13 || d != firstEmpty) continue;
                } else if (!Fits(card, p.col[d][p.len[d] - 1])) {
                    continue;
                }
                Step first{Step::colToCol, static_cast<uint8_t>(c), static_cast<uint8_t>(d),
                           static_cast<uint8_t>(len - k)};
                if (!paired) {
                    add(prio, first);
                    continue;
                }
                Position q = p;
                MakeMove(q, first);
                Step then;
                if (k > 0) {
                    if (CanGoToSite(p, below))
                        add2(250, first, Step{Step::colToSite, static_cast<uint8_t>(c), 0, 1, 1});
                    if (StepBringing(q, draw3, card ^ 2, c, then)) add2(700, first, then);
                } else {
                    for (int s = 0; s < 4; ++s)
                        if (StepBringing(q, draw3, MakeCard(s, 13), c, then)) add2(500, first, then);
                }
            }
        }
    }

    for (int r = 0; r < nr; ++r) {
        uint8_t q = reach[r];
        uint8_t card = p.talon[q];
        if (CanGoToSite(p, card) && spare == 0)
            add((talonFirst ? 50 : 300) + r, Step{Step::talonToSite, q, 0, 1});
        // An ace is better on its foundation. In draw one every talon card stays within
        // reach, so a card only comes down once something could go on it.
        if (RankOf(card) == 1 || (!draw3 && !holds(card))) continue;
        for (int d = 0; d < 7; ++d) {
            if (!targetOk(d)) continue;
            if (p.len[d] == 0) {
                if (RankOf(card) != 13 || d != firstEmpty) continue;
            } else if (!Fits(card, p.col[d][p.len[d] - 1])) {
                continue;
            }
            add((talonFirst ? 60 : 400) + r, Step{Step::talonToCol, q, static_cast<uint8_t>(d), 1});
        }
    }

    for (int s = 0; s < 4; ++s) {
        int r = p.site[s];
        if (r == 0 || SafeAtRank(p, s, r)) continue;
        bool useful = false;
        for (int colour = 0; colour < 2; ++colour)
            useful = useful || (minUp[colour] < r && minUp[colour] + 1 <= maxSite[!colour]);
        if (!useful) continue;
        uint8_t card = MakeCard(s, r);
        for (int d = 0; d < 7; ++d) {
            if (p.len[d] == 0) {
                if (r != 13 || d != firstEmpty) continue;
            } else if (!Fits(card, p.col[d][p.len[d] - 1])) {
                continue;
            }
            add(800, Step{Step::siteToCol, static_cast<uint8_t>(s), static_cast<uint8_t>(d), 1});
        }
    }

    if (order && order->noise > 0)
        for (int i = 0; i < n; ++i) {
            order->state = Mix(order->state + 0x9E3779B97F4A7C15ull);
            tmp[i].prio += static_cast<int>(order->state % static_cast<uint64_t>(order->noise));
        }
    std::stable_sort(tmp, tmp + n, [](const Ranked& x, const Ranked& y) { return x.prio < y.prio; });
    int m = 0;
    for (int i = 0; i < n; ++i) {
        out[m++] = tmp[i].step;
        if (tmp[i].then.joined) out[m++] = tmp[i].then;
    }
    return full ? maxMoves : m;
}

namespace {

// What can ever happen from a position in a relaxed game in which a fact, once true, stays
// true. Each fact holds in real play only after the facts it is made from held, so what the
// relaxed game never reaches the real one never does either. With a frozen card, the facts
// are those that can come true before that card ever leaves its place.
struct Relaxed {
    enum Where : uint8_t { nowhere, inColumn, inTalon };
    Where where[56] = {};
    uint8_t colOf[56] = {}, slotOf[56] = {};
    // leaves: the card can move off the place it has now, maybe carried by the card under it.
    // splits: it can part from the card under it now (put onto another card with what is on
    // it, or home), which is what uncovers that card: a run carried away whole uncovers
    // nothing in it. top: it can be a column's top; away: a column's top somewhere it is not
    // now. home: it can reach its foundation. reached: a talon card can be the waste's top.
    bool leaves[56] = {}, splits[56] = {}, top[56] = {}, away[56] = {}, home[56] = {}, reached[56] = {};
    unsigned empty = 0;  // columns that can be empty

    Relaxed(const Position& p, bool draw3, int frozen = 0) {
        for (int c = 0; c < 7; ++c)
            for (int k = 0; k < p.len[c]; ++k) {
                uint8_t card = p.col[c][k];
                where[card] = inColumn;
                colOf[card] = static_cast<uint8_t>(c);
                slotOf[card] = static_cast<uint8_t>(k);
            }
        for (int i = 0; i < p.tlen; ++i) where[p.talon[i]] = inTalon;
        for (int s = 0; s < 4; ++s)
            for (int r = 1; r <= p.site[s]; ++r) home[MakeCard(s, r)] = true;
        for (int c = 0; c < 7; ++c) {
            if (p.len[c] == 0)
                empty |= 1u << c;
            else
                top[p.col[c][p.len[c] - 1]] = true;
        }
        // card can be put onto a column (onto a card that can be a top then, or an empty
        // column for a king). Leaving its place, neither a card under it in its own column
        // nor that column can be free yet; carried away first, it can go onto any top.
        auto canLand = [&](uint8_t card, bool fromItsPlace = true) {
            int r = RankOf(card);
            bool here = fromItsPlace && where[card] == inColumn;
            if (r == 13) return (here ? empty & ~(1u << colOf[card]) : empty) != 0;
            int s = Red(card) ? 0 : 1;
            for (uint8_t t : {MakeCard(s, r + 1), MakeCard(s ^ 2, r + 1)}) {
                if (!top[t]) continue;
                if (here && where[t] == inColumn && colOf[t] == colOf[card]) {
                    if (slotOf[t] < slotOf[card]) continue;
                    // Above a face-down card it must be a top somewhere else by then.
                    if (slotOf[card] < p.down[colOf[card]] && !away[t]) continue;
                }
                return true;
            }
            return false;
        };
        bool reachNow[24] = {};
        uint8_t reach[25];
        for (int r = 0, n = ReachableTalon(p, true, reach); r < n; ++r) reachNow[reach[r]] = true;
        auto taken = [&](uint8_t c) { return reached[c] && (top[c] || home[c]); };
        bool changed = true;
        while (changed) {
            changed = false;
            auto set = [&](bool& fact, bool value) {
                if (value && !fact) fact = changed = true;
            };
            // In draw three a talon card the draws never reach becomes the waste's top only
            // when its place in the talon moves (a card before it is taken) or the card after
            // it is taken while on top.
            bool earlierTaken = false;
            for (int i = 0; i < p.tlen; ++i) {
                uint8_t card = p.talon[i];
                set(reached[card],
                    !draw3 || reachNow[i] || earlierTaken || (i + 1 < p.tlen && taken(p.talon[i + 1])));
                earlierTaken = earlierTaken || taken(card);
            }
            for (int card = 4; card < 56; ++card) {
                if (where[card] == nowhere) {  // on its foundation: it can come back onto a column
                    set(top[card], canLand(static_cast<uint8_t>(card)));
                    continue;
                }
                int r = RankOf(card);
                bool before = r == 1 || home[card - 4];
                if (where[card] == inTalon) {
                    if (!reached[card]) continue;
                    set(top[card], canLand(static_cast<uint8_t>(card)));
                    set(home[card], before);
                    continue;
                }
                int c = colOf[card], k = slotOf[card];
                bool uncovered = k == p.len[c] - 1 || splits[p.col[c][k + 1]];
                if (card == frozen) {
                    set(top[card], uncovered);
                    continue;
                }
                bool land = canLand(static_cast<uint8_t>(card));
                if (k > p.down[c]) {
                    // Carried along with the card under it, it can later part from that card
                    // onto any target, even one that was under it here.
                    bool carried = leaves[p.col[c][k - 1]];
                    set(splits[card], land || (uncovered && before) ||
                                          (carried && canLand(static_cast<uint8_t>(card), false)));
                    set(leaves[card], splits[card] || carried);
                } else {
                    // Nothing under it moves with it.
                    bool face = k == p.down[c];
                    set(splits[card], face ? land || (uncovered && before) : uncovered && (land || before));
                    set(leaves[card], splits[card]);
                }
                set(away[card], (leaves[card] && uncovered) || (home[card] && land));
                set(top[card], uncovered || away[card]);
                set(home[card], before && uncovered);
                if (k == 0 && leaves[card] && !(empty >> c & 1)) empty |= 1u << c, changed = true;
            }
        }
    }

    bool AllHome() const {
        for (int card = 4; card < 56; ++card)
            if (!home[card]) return false;
        return true;
    }
};

// The card must leave its place by being put onto another (it is the lowest face-up card
// of its column or face down, not a king) before it can go home: a lower card of its suit
// is under it.
bool MustLandFirst(const Position& p, const Relaxed& all, uint8_t card) {
    if (all.where[card] != Relaxed::inColumn || RankOf(card) == 13) return false;
    int c = all.colOf[card], k = all.slotOf[card];
    if (k > p.down[c]) return false;
    for (int j = 0; j < k; ++j)
        if (SuitOf(p.col[c][j]) == SuitOf(card) && RankOf(p.col[c][j]) < RankOf(card)) return true;
    return false;
}

// Two cards x and y of one rank and colour that must each be put onto one of the same two
// cards, one of which (locked) can be a top neither before x has left its place nor before
// y has. Whichever goes first takes the other target and holds it until it moves on to the
// locked one or goes home; the second can leave only after that. So if neither can go home
// before the other has left, no order works.
bool SharedTargetDeadlock(const Position& p, bool draw3, uint8_t x, uint8_t y) {
    int r = RankOf(x) + 1, s = Red(x) ? 0 : 1;
    const uint8_t targets[2] = {MakeCard(s, r), MakeCard(s ^ 2, r)};
    Relaxed xStays(p, draw3, x);  // what can happen before x leaves its place
    if (xStays.home[y] || (xStays.top[targets[0]] && xStays.top[targets[1]])) return false;
    Relaxed yStays(p, draw3, y);
    if (yStays.home[x]) return false;
    for (uint8_t locked : targets)
        if (!xStays.top[locked] && !yStays.top[locked]) return true;
    return false;
}

}  // namespace

// True when some card can never reach its foundation, whatever is played, or two cards
// must each take the one target neither of them gives back.
bool CannotWin(const Position& p, bool draw3) {
    Relaxed all(p, draw3);
    if (!all.AllHome()) return true;
    for (int rank = 2; rank <= 12; ++rank)
        for (int colour = 0; colour < 2; ++colour) {
            uint8_t a = MakeCard(colour, rank), b = MakeCard(colour ^ 2, rank);
            if (!MustLandFirst(p, all, a) || !MustLandFirst(p, all, b)) continue;
            if (SharedTargetDeadlock(p, draw3, a, b)) return true;
        }
    return false;
}

// A position's exact key, 190 bits. Face-down cards never leave their column, so a column
// with some is named by its place; columns without any are interchangeable and sorted. Each
// column is its face-down count, its lowest face-up card and one bit per card above it (the
// colour alternates, so a bit picks the suit). The talon holds exactly the cards found
// nowhere else, in their first order, so only the waste's place is kept, and only where it
// changes which cards can be reached.
Key MakeKey(const Position& p, bool draw3) {
    uint32_t code[7];
    uint32_t loose[7];
    int nLoose = 0;
    for (int c = 0; c < 7; ++c) {
        uint32_t x = 0;
        int n = p.len[c] - p.down[c];
        if (n > 0) {
            const uint8_t* run = &p.col[c][p.down[c]];
            uint32_t bits = 1;
            for (int j = 1; j < n; ++j) bits = bits << 1 | static_cast<uint32_t>(SuitOf(run[j]) >> 1);
            x = static_cast<uint32_t>(p.down[c]) << 19 | static_cast<uint32_t>(run[0]) << 13 | bits;
        }
        code[c] = x;
        if (p.down[c] == 0) loose[nLoose++] = x;
    }
    for (int i = 1; i < nLoose; ++i)
        for (int j = i; j > 0 && loose[j - 1] > loose[j]; --j) std::swap(loose[j - 1], loose[j]);
    for (int c = 0, i = 0; c < 7; ++c)
        if (p.down[c] == 0) code[c] = loose[i++];
    int w = 0;
    if (draw3 && p.w % 3 != 0 && p.w != p.tlen) w = p.w;
    Key k;
    k.v[0] = static_cast<uint64_t>(code[0]) | static_cast<uint64_t>(code[1]) << 24 |
             static_cast<uint64_t>(code[2] & 0xFFFF) << 48;
    k.v[1] = static_cast<uint64_t>(code[2] >> 16) | static_cast<uint64_t>(code[3]) << 8 |
             static_cast<uint64_t>(code[4]) << 32 | static_cast<uint64_t>(code[5] & 0xFF) << 56;
    k.v[2] = static_cast<uint64_t>(code[5] >> 8) | static_cast<uint64_t>(code[6]) << 16 |
             static_cast<uint64_t>(p.site[0]) << 40 | static_cast<uint64_t>(p.site[1]) << 44 |
             static_cast<uint64_t>(p.site[2]) << 48 | static_cast<uint64_t>(p.site[3]) << 52 |
             static_cast<uint64_t>(w) << 56 | 1ull << 63;
    return k;
}

}  // namespace solver

using namespace solver;

namespace {

using Result = KlondikeSolver::Result;

// The positions one search has seen, by exact key.
class SeenSet {
public:
    SeenSet() : mSlots(1 << 14) {}

    // False when k was already there.
    bool Insert(const Key& k) {
        if ((mCount + 1) * 4 > mSlots.size() * 3) Grow();
        size_t mask = mSlots.size() - 1;
        size_t i = Slot(k, mask);
        while (!mSlots[i].Empty()) {
            if (mSlots[i] == k) return false;
            i = (i + 1) & mask;
        }
        mSlots[i] = k;
        ++mCount;
        return true;
    }

    bool Contains(const Key& k) const {
        size_t mask = mSlots.size() - 1;
        for (size_t i = Slot(k, mask); !mSlots[i].Empty(); i = (i + 1) & mask)
            if (mSlots[i] == k) return true;
        return false;
    }

private:
    static size_t Slot(const Key& key, size_t mask) {
        return static_cast<size_t>(Mix(key.v[0] ^ Mix(key.v[1] ^ Mix(key.v[2])))) & mask;
    }
    void Grow() {
        std::vector<Key> old(mSlots.size() * 2);
        old.swap(mSlots);
        size_t mask = mSlots.size() - 1;
        for (const Key& v : old)
            if (!v.Empty()) {
                size_t i = Slot(v, mask);
                while (!mSlots[i].Empty()) i = (i + 1) & mask;
                mSlots[i] = v;
            }
    }

    std::vector<Key> mSlots;
    size_t mCount = 0;
};

// Plays a listed move and the step joined to it; answers where the next move starts.
int PlayListed(Position& p, const Step* moves, int i, int count, std::vector<Step>* line) {
    MakeMove(p, moves[i]);
    if (line) line->push_back(moves[i]);
    ++i;
    while (i < count && moves[i].joined) {
        Step then = moves[i++];
        then.joined = 0;
        MakeMove(p, then);
        if (line) line->push_back(then);
    }
    return i;
}

// The exhaustive search: depth first over every position that matters, so when it runs out
// of positions the deal is lost. It pauses when the shared count of positions reaches a
// limit and goes on from there when run again.
class DepthFirst {
public:
    DepthFirst(const Position& root, const std::vector<Step>& rootLine, bool draw3, SeenSet& seen,
               const MoveOrder& order = {})
        : mDraw3(draw3), mSeen(seen), mLine(rootLine), mOrder(order) {
        mStack.reserve(256);
        Push(root);
    }

    // solved (line written), unsolvable, or gaveUp when paused at the limit.
    Result Run(int64_t& states, int64_t limit, std::vector<Step>& winLine) {
        while (!mStack.empty()) {
            if (states >= limit) return Result::gaveUp;
            Frame& f = mStack.back();
            if (f.next == f.count) {
                mStack.pop_back();
                continue;
            }
            mLine.resize(f.mark);
            Position child = f.pos;
            f.next = static_cast<uint8_t>(PlayListed(child, f.moves, f.next, f.count, &mLine));
            PlaySafeMoves(child, mDraw3, &mLine);
            if (child.IsWon()) {
                winLine = mLine;
                return Result::solved;
            }
            Key key = MakeKey(child, mDraw3);
            if (mPruneDominated && Dominated(key, child.tlen)) continue;
            if (!mSeen.Insert(key)) continue;
            ++states;
            if (CannotWin(child, mDraw3)) continue;
            if (mStack.size() >= maxDepth) {
                mComplete = false;
                continue;
            }
            Push(child);
        }
        return mComplete ? Result::unsolvable : Result::gaveUp;
    }

    // From here on, leave out draw-three positions that a seen one reaches by draws alone.
    void PruneDominated() { mPruneDominated = mDraw3; }

private:
    struct Frame {
        Position pos;
        uint32_t mark;
        uint8_t count;
        uint8_t next;
        Step moves[maxMoves];
    };
    static constexpr size_t maxDepth = 60000;

    void Push(const Position& p) {
        mStack.emplace_back();
        Frame& g = mStack.back();
        g.pos = p;
        g.mark = static_cast<uint32_t>(mLine.size());
        int m = ListMoves(p, mDraw3, g.moves, &mOrder);
        mComplete = mComplete && m < maxMoves;  // an overflowing list may have lost a move
        g.count = static_cast<uint8_t>(m);
        g.next = 0;
    }

    // In draw three, the same position with a waste that gets to this one's by drawing (three,
    // six... cards shorter, or any waste at all when this one's is kept as none: a multiple of
    // three, whole, or empty, which drawing through a recycle reaches) has its every move here
    // too or better: its talon moves make the very same positions (a talon move sets the
    // waste's place), its other moves the same positions with that waste again, and it lists
    // every move this one lists, having every talon card this one reaches and more. So this
    // one wins only if that one does, and once the search ends every seen position has been
    // gone on from: a win would be found.
    bool Dominated(const Key& key, int tlen) const {
        int w = static_cast<int>(key.v[2] >> 56 & 0x1F);
        auto seenWith = [&](int waste) {
            Key k = key;
            k.v[2] = (k.v[2] & ~(0x1Full << 56)) | static_cast<uint64_t>(waste) << 56;
            return mSeen.Contains(k);
        };
        if (w == 0) {
            for (int s = 1; s < tlen; ++s)
                if (s % 3 != 0 && seenWith(s)) return true;
            return false;
        }
        for (int s = w - 3; s >= 1; s -= 3)
            if (seenWith(s)) return true;
        return false;
    }

    bool mDraw3;
    SeenSet& mSeen;
    std::vector<Step> mLine;
    std::vector<Frame> mStack;
    MoveOrder mOrder;
    bool mComplete = true;
    bool mPruneDominated = false;
};

// A search for wins only: it always goes on from the most promising position it has not
// gone on from yet (more cards home, fewer face down, empty columns), the newest first among
// equals. Its wins are as good as any, being lines of legal moves; its failures prove nothing.
class BestFirst {
public:
    BestFirst(const Position& root, const std::vector<Step>& rootLine, bool draw3)
        : mDraw3(draw3), mRootLine(rootLine), mBuckets(maxScore + 1) {
        mSeen.Insert(MakeKey(root, draw3));
        Add(root, -1, Step{}, Step{});
    }

    // solved (line written) or gaveUp when paused at the limit or out of positions.
    Result Run(int64_t& states, int64_t limit, std::vector<Step>& winLine) {
        Step moves[maxMoves];
        while (mBest >= 0) {
            if (states >= limit) return Result::gaveUp;
            auto& bucket = mBuckets[mBest];
            int32_t at = bucket.back();
            bucket.pop_back();
            while (mBest >= 0 && mBuckets[mBest].empty()) --mBest;
            const Position p = mNodes[at].pos;
            int count = ListMoves(p, mDraw3, moves);
            for (int i = 0; i < count;) {
                Position child = p;
                int from = i;
                i = PlayListed(child, moves, i, count, nullptr);
                PlaySafeMoves(child, mDraw3, nullptr);
                Step step = moves[from];
                Step then = i - from > 1 ? moves[from + 1] : Step{};
                if (child.IsWon()) {
                    winLine = LineTo(at, step, then);
                    return Result::solved;
                }
                if (!mSeen.Insert(MakeKey(child, mDraw3))) continue;
                ++states;
                Add(child, at, step, then);
            }
        }
        return Result::gaveUp;
    }

private:
    struct Node {
        Position pos;
        int32_t parent;
        Step step;
        Step then;  // joined to step when then.joined
    };
    static constexpr int maxScore = 511;

    static int Score(const Position& p) {
        int home = p.site[0] + p.site[1] + p.site[2] + p.site[3];
        int down = 0, empty = 0;
        for (int c = 0; c < 7; ++c) {
            down += p.down[c];
            empty += p.len[c] == 0;
        }
        int s = 200 + 4 * home - 6 * down + 2 * empty;
        return std::clamp(s, 0, maxScore);
    }

    void Add(const Position& p, int32_t parent, const Step& step, const Step& then) {
        int s = Score(p);
        mNodes.push_back(Node{p, parent, step, then});
        mBuckets[s].push_back(static_cast<int32_t>(mNodes.size() - 1));
        mBest = std::max(mBest, s);
    }

    // The whole line from the start to node at and then the last move, replayed so the safe
    // moves in between are written too.
    std::vector<Step> LineTo(int32_t at, const Step& step, const Step& then) {
        std::vector<std::pair<Step, Step>> moves{{step, then}};
        for (int32_t i = at; mNodes[i].parent >= 0; i = mNodes[i].parent)
            moves.push_back({mNodes[i].step, mNodes[i].then});
        std::reverse(moves.begin(), moves.end());
        std::vector<Step> line = mRootLine;
        Position p = mNodes[0].pos;
        for (const auto& [s, t] : moves) {
            Step pair[2] = {s, t};
            PlayListed(p, pair, 0, t.joined ? 2 : 1, &line);
            PlaySafeMoves(p, mDraw3, &line);
        }
        return line;
    }

    bool mDraw3;
    std::vector<Step> mRootLine;
    SeenSet mSeen;
    std::vector<Node> mNodes;
    std::vector<std::vector<int32_t>> mBuckets;
    int mBest = -1;
};

}  // namespace

KlondikeSolver::Outcome KlondikeSolver::Solve(const TableModel& table) {
    Position start;
    if (!start.FromTable(table)) return Outcome{};
    return Solve(start);
}

namespace {
// 1 1 2 1 1 2 4 1 1 2 1 1 2 4 8...: restart lengths that waste at most a log factor on any
// deal whatever length its lucky run needs.
int64_t Luby(int64_t i) {
    for (int64_t k = 1;; ++k) {
        int64_t full = (int64_t{1} << k) - 1;
        if (i == full) return int64_t{1} << (k - 1);
        if (i < full) return Luby(i - (int64_t{1} << (k - 1)) + 1);
    }
}
}  // namespace

KlondikeSolver::Outcome KlondikeSolver::Solve(const Position& start) {
    // Most deals fall to the depth-first search at once. One it has not decided after this
    // many positions gets a best-first search for a win, then other depth-first searches
    // take turns with it: one with talon moves first, and short ones in nudged orders. A
    // search that starts out wrong can spend millions of positions under one early move,
    // while another order often wins at once.
    constexpr int64_t depthFirstAlone = 100000;
    constexpr int64_t bestFirstTurn = 100000;
    constexpr int64_t restartBase = 1000;

    Outcome out;
    std::vector<Step> line;
    Position root = start;
    PlaySafeMoves(root, mDraw3, &line);
    if (root.IsWon()) {
        out.result = Result::solved;
        out.line = std::move(line);
        return out;
    }
    SeenSet seen;
    seen.Insert(MakeKey(root, mDraw3));
    out.states = 1;
    if (CannotWin(root, mDraw3)) {
        out.result = Result::unsolvable;
        return out;
    }
    DepthFirst exhaustive(root, line, mDraw3, seen);
    out.result = exhaustive.Run(out.states, std::min(mMaxStates, depthFirstAlone), out.line);
    if (out.result != Result::gaveUp || out.states < depthFirstAlone) return out;
    BestFirst guided(root, line, mDraw3);
    if (guided.Run(out.states, std::min(mMaxStates, out.states + bestFirstTurn), out.line) ==
        Result::solved) {
        out.result = Result::solved;
        return out;
    }
    // Only this late, so the catalogue's deals, all decided far sooner, are searched as before.
    exhaustive.PruneDominated();
    // Each turn a short search (its ranks nudged a little, within a kind of move, or a lot,
    // and every third one with talon moves first), then twice as many positions for the first
    // search and for a talon-first one. Those two share what they have seen: a position one
    // has seen the other leaves to it, so between them they go through every position once,
    // and the deal is lost when both have run out. A short search that runs out proves it
    // lost on its own.
    DepthFirst talonFirst(root, line, mDraw3, seen, MoveOrder{0, 0, true});
    talonFirst.PruneDominated();
    DepthFirst* sharing[2] = {&exhaustive, &talonFirst};
    bool done[2] = {false, false};
    for (int64_t turn = 1; out.states < mMaxStates; ++turn) {
        int64_t slice = restartBase * Luby(turn);
        MoveOrder order{Mix(static_cast<uint64_t>(turn)), turn % 2 ? 60 : 300, turn % 3 == 0};
        SeenSet own;
        DepthFirst other(root, line, mDraw3, own, order);
        other.PruneDominated();
        out.result = other.Run(out.states, std::min(mMaxStates, out.states + slice), out.line);
        if (out.result != Result::gaveUp) return out;
        for (int i = 0; i < 2; ++i) {
            if (done[i]) continue;
            out.result = sharing[i]->Run(out.states, std::min(mMaxStates, out.states + 2 * slice), out.line);
            if (out.result == Result::solved) return out;
            done[i] = out.result == Result::unsolvable;
        }
        if (done[0] && done[1]) {
            out.result = Result::unsolvable;
            return out;
        }
        out.result = Result::gaveUp;
    }
    return out;
}

// ---- lines as game actions ----

namespace {
// Draws and recycles until card is the waste's top; false when it cannot get there.
bool BringToWaste(TableModel& t, bool draw3, const CardModel& card, std::vector<GameAction>& actions) {
    for (int guard = 0; guard < 200; ++guard) {
        const CardModel* top = t.GetTopCard(drawIndex);
        if (top && top->SameCard(card)) return true;
        Move m;
        if (t.Draw(draw3, m)) {
            actions.push_back({GameAction::draw, deckIndex, drawIndex, 0});
        } else if (t.Recycle(m)) {
            actions.push_back({GameAction::recycle, drawIndex, deckIndex, 0});
        } else {
            return false;
        }
    }
    return false;
}

int SitePileOfSuit(const TableModel& t, int suit) {
    for (int f = siteIndex; f < siteIndex + 4; ++f) {
        const CardModel* top = t.GetTopCard(f);
        if (top && top->suit == suit) return f;
    }
    return -1;
}
}  // namespace

bool LineToActions(const TableModel& start, bool draw3, const std::vector<Step>& line,
                   std::vector<GameAction>& actions) {
    TableModel t = start;
    Position p;
    if (!p.FromTable(t)) return false;
    actions.clear();
    for (const Step& s : line) {
        int from = 0, to = 0, count = 1;
        switch (s.kind) {
            case Step::colToSite:
            case Step::colToCol:
                from = anchorIndex + s.a;
                count = s.kind == Step::colToCol ? s.n : 1;
                break;
            case Step::talonToSite:
            case Step::talonToCol: {
                uint8_t c = p.talon[s.a];
                if (!BringToWaste(t, draw3, CardModel{SuitOf(c), RankOf(c), true}, actions)) return false;
                from = drawIndex;
                break;
            }
            case Step::siteToCol:
                from = SitePileOfSuit(t, s.a);
                if (from < 0) return false;
                break;
        }
        if (s.kind == Step::colToSite || s.kind == Step::talonToSite) {
            const CardModel* card = t.GetTopCard(from);
            if (!card || !t.TestSmartMoveSite(*card, from, to)) return false;
        } else {
            to = anchorIndex + s.b;
        }
        if (!t.CanMoveRun(from, count, to)) return false;
        t.MoveRun(from, count, to);
        actions.push_back({GameAction::move, static_cast<uint8_t>(from), static_cast<uint8_t>(to),
                           static_cast<uint8_t>(count)});
        MakeMove(p, s);
    }
    return true;
}

bool PlayActions(TableModel& table, bool draw3, const std::vector<GameAction>& actions) {
    for (const GameAction& a : actions) {
        Move m;
        switch (a.type) {
            case GameAction::draw:
                if (!table.Draw(draw3, m)) return false;
                break;
            case GameAction::recycle:
                if (!table.Recycle(m)) return false;
                break;
            case GameAction::move:
                if (!table.CanMoveRun(a.from, a.count, a.to)) return false;
                table.MoveRun(a.from, a.count, a.to);
                break;
        }
    }
    return true;
}

std::string ActionsToText(const std::vector<GameAction>& actions) {
    std::string out;
    size_t i = 0;
    while (i < actions.size()) {
        const GameAction& a = actions[i];
        if (a.type == GameAction::draw) {
            int n = 0;
            while (i < actions.size() && actions[i].type == GameAction::draw) {
                ++n;
                ++i;
            }
            out += std::to_string(n);
            continue;
        }
        if (a.type == GameAction::recycle) {
            out += 'R';
        } else {
            out += static_cast<char>('a' + a.from);
            out += static_cast<char>('a' + a.to);
            out += static_cast<char>('a' + a.count - 1);
        }
        ++i;
    }
    return out;
}

bool ActionsFromText(const std::string& text, std::vector<GameAction>& actions) {
    actions.clear();
    size_t i = 0;
    while (i < text.size()) {
        char ch = text[i];
        if (ch >= '0' && ch <= '9') {
            int n = 0;
            while (i < text.size() && text[i] >= '0' && text[i] <= '9') {
                n = n * 10 + (text[i] - '0');
                if (n > 10000) return false;
                ++i;
            }
            for (int k = 0; k < n; ++k) actions.push_back({GameAction::draw, deckIndex, drawIndex, 0});
        } else if (ch == 'R') {
            actions.push_back({GameAction::recycle, drawIndex, deckIndex, 0});
            ++i;
        } else {
            if (i + 3 > text.size()) return false;
            int from = text[i] - 'a', to = text[i + 1] - 'a', count = text[i + 2] - 'a' + 1;
            if (from < 0 || from >= pileCount || to < 0 || to >= pileCount || count < 1 || count > 13)
                return false;
            actions.push_back({GameAction::move, static_cast<uint8_t>(from), static_cast<uint8_t>(to),
                               static_cast<uint8_t>(count)});
            i += 3;
        }
    }
    return true;
}

}  // namespace SolitaireReefholm
