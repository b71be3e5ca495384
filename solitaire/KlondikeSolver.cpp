#include "solitaire/KlondikeSolver.h"

#include <algorithm>
#include <cstring>

namespace SolitaireReefholm {

namespace solver {

namespace {

inline bool Red(uint8_t c) { return (c & 1) != 0; }

// c may sit on top: one rank lower and of the other colour.
inline bool Fits(uint8_t c, uint8_t top) { return RankOf(top) == RankOf(c) + 1 && Red(top) != Red(c); }

// No later play can need this card in the tableau once it is on its foundation: nothing
// of the other colour one rank lower is left to sit on it, and nothing that those cards
// could carry is left either.
inline bool SafeAtRank(const Position& p, int suit, int rank) {
    if (rank <= 2) return true;
    int o1 = suit ^ 1, o2 = suit ^ 3, same = suit ^ 2;
    return p.site[o1] >= rank - 1 && p.site[o2] >= rank - 1 && p.site[same] >= rank - 2;
}

inline bool CanGoToSite(const Position& p, uint8_t c) { return p.site[SuitOf(c)] == RankOf(c) - 1; }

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
    }
    for (int f = 0; f < 4; ++f) {
        const auto& cards = table.piles[siteIndex + f];
        for (size_t i = 0; i < cards.size(); ++i) {
            const CardModel& m = cards[i];
            if (m.suit < 0 || m.suit > 3 || m.rank != static_cast<int>(i) + 1 || m.suit != cards[0].suit) return false;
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

int ListMoves(const Position& p, bool draw3, Step* out) {
    struct Ranked {
        int prio;
        Step step;
    };
    Ranked tmp[maxMoves];
    int n = 0;
    auto add = [&](int prio, Step s) {
        if (n < maxMoves) tmp[n++] = {prio, s};
    };

    int firstEmpty = -1;
    for (int c = 0; c < 7; ++c)
        if (p.len[c] == 0) {
            firstEmpty = c;
            break;
        }
    // Emptying a column only helps when some king could use the space.
    bool kingWaiting = false;
    for (int i = 0; i < p.tlen && !kingWaiting; ++i) kingWaiting = RankOf(p.talon[i]) == 13;
    for (int c = 0; c < 7 && !kingWaiting; ++c)
        for (int k = 1; k < p.len[c]; ++k)
            if (RankOf(p.col[c][k]) == 13) {
                kingWaiting = true;
                break;
            }

    // Could some card of rank r and colour red be put somewhere right away (from the talon,
    // a column's face-up run or a foundation)? A card is only worth exposing or bringing
    // back from a foundation when something can go on it.
    bool avail[15][2] = {};
    for (int i = 0; i < p.tlen; ++i) avail[RankOf(p.talon[i])][Red(p.talon[i])] = true;
    for (int c = 0; c < 7; ++c)
        for (int k = p.down[c]; k < p.len[c]; ++k) avail[RankOf(p.col[c][k])][Red(p.col[c][k])] = true;
    for (int s = 0; s < 4; ++s) avail[p.site[s]][s & 1] = true;
    auto anyCardFor = [&](uint8_t base) {
        int r = RankOf(base) - 1;
        return r >= 1 && avail[r][!Red(base)];
    };

    for (int c = 0; c < 7; ++c) {
        int len = p.len[c];
        if (len == 0) continue;
        uint8_t top = p.col[c][len - 1];
        if (CanGoToSite(p, top)) {
            bool turns = len - 1 == p.down[c] && p.down[c] > 0;
            add(turns ? 0 : 200, Step{Step::colToSite, static_cast<uint8_t>(c), 0, 1});
        }
        for (int k = p.down[c]; k < len; ++k) {
            uint8_t card = p.col[c][k];
            bool whole = k == p.down[c];
            bool turns = whole && p.down[c] > 0;
            for (int d = 0; d < 7; ++d) {
                if (d == c) continue;
                if (p.len[d] == 0) {
                    if (RankOf(card) != 13 || d != firstEmpty || k == 0) continue;
                } else if (!Fits(card, p.col[d][p.len[d] - 1])) {
                    continue;
                }
                int prio;
                if (turns) {
                    prio = 100 + (20 - p.down[c]);  // uncover the deepest pile first
                } else if (k == 0) {
                    if (!kingWaiting) continue;
                    prio = 500;
                } else if (CanGoToSite(p, p.col[c][k - 1])) {
                    prio = 250;
                } else if (anyCardFor(p.col[c][k - 1])) {
                    prio = 700;
                } else {
                    continue;
                }
                add(prio, Step{Step::colToCol, static_cast<uint8_t>(c), static_cast<uint8_t>(d),
                               static_cast<uint8_t>(len - k)});
            }
        }
    }

    uint8_t reach[25];
    int nr = ReachableTalon(p, draw3, reach);
    for (int r = 0; r < nr; ++r) {
        uint8_t q = reach[r];
        uint8_t card = p.talon[q];
        if (CanGoToSite(p, card)) add(300 + r, Step{Step::talonToSite, q, 0, 1});
        // In draw one the card stays within reach anyway: it only goes out to carry others.
        if (!draw3 && !anyCardFor(card)) continue;
        for (int d = 0; d < 7; ++d) {
            if (p.len[d] == 0) {
                if (RankOf(card) != 13 || d != firstEmpty) continue;
            } else if (!Fits(card, p.col[d][p.len[d] - 1])) {
                continue;
            }
            add(400 + r, Step{Step::talonToCol, q, static_cast<uint8_t>(d), 1});
        }
    }

    for (int s = 0; s < 4; ++s) {
        int r = p.site[s];
        if (r == 0 || SafeAtRank(p, s, r)) continue;
        uint8_t card = MakeCard(s, r);
        if (!anyCardFor(card)) continue;
        for (int d = 0; d < 7; ++d) {
            if (p.len[d] == 0) {
                if (r != 13 || d != firstEmpty) continue;
            } else if (!Fits(card, p.col[d][p.len[d] - 1])) {
                continue;
            }
            add(800, Step{Step::siteToCol, static_cast<uint8_t>(s), static_cast<uint8_t>(d), 1});
        }
    }

    std::stable_sort(tmp, tmp + n, [](const Ranked& x, const Ranked& y) { return x.prio < y.prio; });
    for (int i = 0; i < n; ++i) out[i] = tmp[i].step;
    return n;
}

// A position's key. Columns are summed so that the same columns in another order are one
// position; the stock's place only counts where it changes which cards can be reached.
uint64_t HashPosition(const Position& p, bool draw3) {
    uint64_t h = 0;
    for (int c = 0; c < 7; ++c) {
        uint64_t x = 0xCBF29CE484222325ull ^ (static_cast<uint64_t>(p.down[c]) << 8 | p.len[c]);
        for (int i = 0; i < p.len[c]; ++i) x = (x ^ p.col[c][i]) * 0x100000001B3ull;
        h += Mix(x);
    }
    int w = 0;
    if (draw3 && p.w % 3 != 0 && p.w != p.tlen) w = p.w;
    uint64_t y = 0x84222325CBF29CE4ull ^ (static_cast<uint64_t>(w) << 8 | p.tlen);
    for (int i = 0; i < p.tlen; ++i) y = (y ^ p.talon[i]) * 0x100000001B3ull;
    h ^= Mix(y + 0x9E3779B97F4A7C15ull);
    return h | 1;
}

}  // namespace solver

using namespace solver;

bool KlondikeSolver::Insert(uint64_t h) {
    if ((mSeenCount + 1) * 2 > mSeen.size()) {
        std::vector<uint64_t> old;
        old.swap(mSeen);
        mSeen.assign(old.empty() ? 1 << 14 : old.size() * 2, 0);
        size_t mask = mSeen.size() - 1;
        for (uint64_t v : old)
            if (v) {
                size_t i = v & mask;
                while (mSeen[i]) i = (i + 1) & mask;
                mSeen[i] = v;
            }
    }
    size_t mask = mSeen.size() - 1;
    size_t i = (h ^ (h >> 29)) & mask;
    while (mSeen[i]) {
        if (mSeen[i] == h) return false;
        i = (i + 1) & mask;
    }
    mSeen[i] = h;
    ++mSeenCount;
    return true;
}

KlondikeSolver::Outcome KlondikeSolver::Solve(const TableModel& table) {
    Position start;
    if (!start.FromTable(table)) return Outcome{};
    return Solve(start);
}

KlondikeSolver::Outcome KlondikeSolver::Solve(const Position& start) {
    struct Frame {
        Position pos;
        uint32_t mark;
        uint8_t count;
        uint8_t next;
        Step moves[maxMoves];
    };
    constexpr size_t maxDepth = 60000;

    Outcome out;
    mSeen.assign(1 << 14, 0);
    mSeenCount = 0;
    std::vector<Step> line;
    std::vector<Frame> stack;
    stack.reserve(256);

    Position root = start;
    PlaySafeMoves(root, mDraw3, &line);
    if (root.IsWon()) {
        out.result = Result::solved;
        out.line = std::move(line);
        return out;
    }
    Insert(HashPosition(root, mDraw3));
    out.states = 1;
    bool complete = true;  // false once a move list overflowed or the depth cap cut a branch
    stack.emplace_back();
    stack.back().pos = root;
    stack.back().mark = static_cast<uint32_t>(line.size());
    int n = ListMoves(root, mDraw3, stack.back().moves);
    complete = complete && n < maxMoves;
    stack.back().count = static_cast<uint8_t>(n);
    stack.back().next = 0;

    while (!stack.empty()) {
        Frame& f = stack.back();
        if (f.next == f.count) {
            stack.pop_back();
            continue;
        }
        const Step step = f.moves[f.next++];
        line.resize(f.mark);
        line.push_back(step);
        Position child = f.pos;
        MakeMove(child, step);
        PlaySafeMoves(child, mDraw3, &line);
        if (child.IsWon()) {
            out.result = Result::solved;
            out.line = std::move(line);
            return out;
        }
        if (!Insert(HashPosition(child, mDraw3))) continue;
        if (++out.states >= mMaxStates) {
            out.result = Result::gaveUp;
            return out;
        }
        if (stack.size() >= maxDepth) {
            complete = false;
            continue;
        }
        uint32_t mark = static_cast<uint32_t>(line.size());
        stack.emplace_back();
        Frame& g = stack.back();
        g.pos = child;
        g.mark = mark;
        int m = ListMoves(child, mDraw3, g.moves);
        complete = complete && m < maxMoves;
        g.count = static_cast<uint8_t>(m);
        g.next = 0;
    }
    out.result = complete ? Result::unsolvable : Result::gaveUp;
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
            if (from < 0 || from >= pileCount || to < 0 || to >= pileCount || count < 1 || count > 13) return false;
            actions.push_back({GameAction::move, static_cast<uint8_t>(from), static_cast<uint8_t>(to),
                               static_cast<uint8_t>(count)});
            i += 3;
        }
    }
    return true;
}

}  // namespace SolitaireReefholm
