// tidemoor-levelgen: makes the level catalogue from deals the solver has won in both draw
// modes, and prints or solves single deals.
//
//   tidemoor-levelgen generate [--count N] [--seed S] [--threads T] [--budget B]
//                              [--order-length M] [--out DIR] [--solutions FILE]
//   tidemoor-levelgen print ID [--levels FILE]      the deal of a catalogue level as played
//   tidemoor-levelgen solve [--draw3] [--budget B] < deal.txt
//   tidemoor-levelgen random [--count N] [--first I] [--budget B] [--threads T] [--verbose]
//                            [--deals I,J,...] [--only-draw 1|3]
//                                                  solver figures on bench_solver's random deals
//                                                  (--deals: just those, each one listed)
//
// The defaults are the settings the shipped catalogue was made with, so "generate" alone
// writes the same files again.
#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iostream>
#include <map>
#include <mutex>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "engine/Random.h"
#include "solitaire/DealShuffle.h"
#include "solitaire/DealText.h"
#include "solitaire/KlondikeSolver.h"
#include "solitaire/SolvableData.h"

using namespace SolitaireReefholm;

namespace {

// One set of options serves the commands: main overwrites fields while it parses, Generate reads
// them all, and the other commands borrow only a few. Count, seed, budget, order length and
// candidate limit all shape what gets written, so a new default changes what a bare "generate"
// produces.
struct Settings {
    int count = 3000;
    int seed = 20240611;
    // Zero lets Generate start one worker per hardware thread, while Random raises it to a single
    // worker.
    int threads = 0;
    // Deals the solver cannot win quickly are dropped, so the generator can afford a small budget.
    int64_t budget = 20000;
    int orderLength = 1200;
    // Tries per level id. No option sets it, and one id that uses up its tries makes the whole run
    // fail.
    int maxCandidates = 400;
    std::string outDir = TIDEMOOR_SOURCE_ASSETS "/Data";
    std::string solutions = TIDEMOOR_SOURCE_ASSETS "/../tools/levelgen/solutions.txt";
};

// The result slot of one level id. While ok is false the other fields except id still hold their
// defaults and mean nothing.
struct Level {
    int id = 0;
    std::string data;
    int lv = 0;
    double work = 0;
    std::string line1, line3;
    bool ok = false;
};

// Mixes three numbers into one repeatable 32-bit seed. Unsigned arithmetic wraps the same way on
// every platform, so equal inputs give equal seeds anywhere. Any change here changes the
// reshuffled candidates and the noise in both level orders.
uint32_t HashInts(uint32_t a, uint32_t b, uint32_t c) {
    uint64_t x = (static_cast<uint64_t>(a) << 32 | b) ^ (static_cast<uint64_t>(c) * 0x9E3779B97F4A7C15ull);
    x ^= x >> 33;
    x *= 0xFF51AFD7ED558CCDull;
    x ^= x >> 33;
    x *= 0xC4CEB9FE1A85EC53ull;
    x ^= x >> 33;
    return static_cast<uint32_t>(x);
}

// Cuts the columns from the front of the deck: column 0 takes card 0, column 1 cards 1 and 2, and
// column 6 cards 21 to 27. It needs at least 28 cards and ignores the rest, as the stock is
// derived separately.
CardSolvableRound RoundFromCards(const std::vector<CardModel>& cards, int id) {
    CardSolvableRound round;
    round.levelId = id;
    round.roundId = MakeRoundId(id, KelvaraGame::Define::NORMAL);
    size_t next = 0;
    for (int col = 0; col < 7; ++col) {
        round.cardList.emplace_back();
        for (int k = 0; k <= col; ++k, ++next)
            round.cardList.back().push_back(
                {KelvaraGame::Define::ToCardSuit(cards[next].suit), cards[next].rank});
    }
    return round;
}

// MakeLevel weighs recycles into a level's difficulty, so this count feeds both lv and the place
// in the level orders.
int Recycles(const std::vector<GameAction>& actions) {
    int n = 0;
    for (const GameAction& a : actions) n += a.type == GameAction::recycle;
    return n;
}

// One level: candidate column sets until one is won in both modes. The stock always comes
// from the game's own shuffle of the level id, so the catalogue holds only the columns.
Level MakeLevel(int id, const Settings& s, engine::RandomGenerator& rng) {
    Level level;
    level.id = id;
    // This order must stay untouched through the loop, since DeriveStock reads it for every
    // candidate; only the copies in pick are reshuffled.
    std::vector<CardModel> shuffled = ShuffledDeckForLevel(id, rng);
    for (int k = 0; k < s.maxCandidates; ++k) {
        std::vector<CardModel> pick = shuffled;
        // Candidate 0 keeps the columns of the level's own shuffle. Later ones take a seed from
        // the run's seed, the id and k, so it does not matter which worker handles the id.
        if (k > 0) ShuffleWith(rng, static_cast<int>(HashInts(static_cast<uint32_t>(s.seed), id, k)), pick);
        CardSolvableRound round = RoundFromCards(pick, id);
        // The stock comes from shuffled, not from pick. Taking it from pick would have the solver
        // win a table that differs from the one rebuilt from the stored columns.
        TableModel table = DealTable(round, DeriveStock(shuffled, round));
        KlondikeSolver one(false, s.budget), three(true, s.budget);
        KlondikeSolver::Outcome o1 = one.Solve(table);
        // Anything but a win rejects the candidate, running out of budget included, and skipping
        // here saves the draw-three search.
        if (o1.result != KlondikeSolver::Result::solved) continue;
        KlondikeSolver::Outcome o3 = three.Solve(table);
        if (o3.result != KlondikeSolver::Result::solved) continue;
        std::vector<GameAction> a1, a3;
        if (!LineToActions(table, false, o1.line, a1) || !LineToActions(table, true, o3.line, a3)) continue;
        level.data = round.ToDealText();
        // Work is the positions searched in both modes plus 200 per recycle, and lv is its
        // logarithm in tenths. With 3000 and 5000 positions and three recycles, work is 8600 and
        // lv is 39. The added 1 keeps the logarithm finite at zero work.
        level.work = static_cast<double>(o1.states + o3.states) + 200.0 * (Recycles(a1) + Recycles(a3));
        level.lv = static_cast<int>(std::lround(10.0 * std::log10(1.0 + level.work)));
        level.line1 = ActionsToText(a1);
        level.line3 = ActionsToText(a3);
        level.ok = true;
        return level;
    }
    // No candidate won in both modes; ok is still false, which Generate counts as a failure.
    return level;
}

// A gentle ramp: position i takes the unused level nearest to a target difficulty rank that
// rises with i, with a little noise so neighbours vary.
std::vector<int> MakeOrder(const std::vector<Level>& levels, int length, double start, double end,
                           double power, double noise, uint32_t seed) {
    // Holds indices into levels, not level ids. Its positions are the difficulty ranks that target
    // and used refer to below.
    std::vector<int> byWork;
    for (size_t i = 0; i < levels.size(); ++i) byWork.push_back(static_cast<int>(i));
    // A stable sort keeps levels of equal work in id order, so the same input gives the same
    // order.
    std::stable_sort(byWork.begin(), byWork.end(),
                     [&](int a, int b) { return levels[a].work < levels[b].work; });
    std::vector<bool> used(byWork.size(), false);
    engine::RandomGenerator rng(static_cast<int32_t>(seed));
    std::vector<int> order;
    int n = static_cast<int>(byWork.size());
    // Stopping at n guarantees that each pass still has an unused level to find.
    for (int i = 0; i < length && i < n; ++i) {
        double t = length > 1 ? static_cast<double>(i) / (length - 1) : 0;
        // A power above 1 climbs slowly at first, one below 1 quickly. With start 0, end 0.75,
        // power 1.3 and length 1200, position 600 has t near 0.5 and q near 0.305 before noise,
        // which is rank 914 of 3000 levels.
        double q = start + (end - start) * std::pow(t, power) + noise * (rng.Value() * 2 - 1);
        q = std::clamp(q, 0.0, 1.0);
        int target = static_cast<int>(q * (n - 1));
        // Searches outward from the target, trying the harder side first at each distance: if rank
        // 10 is taken and 9 and 11 are free, 11 wins.
        for (int d = 0; d < n; ++d) {
            if (target + d < n && !used[target + d]) {
                target += d;
                break;
            }
            if (target - d >= 0 && !used[target - d]) {
                target -= d;
                break;
            }
        }
        used[target] = true;
        order.push_back(levels[byWork[target]].id);
    }
    return order;
}

// Replaces the whole file. Binary mode keeps line ends as written, so the bytes do not depend on
// the platform.
bool WriteFile(const std::string& path, const std::string& text) {
    std::ofstream out(path, std::ios::binary);
    out << text;
    if (!out) std::fprintf(stderr, "cannot write %s\n", path.c_str());
    return static_cast<bool>(out);
}

std::string OrderJson(const std::vector<int>& order) {
    std::string out = "[";
    for (size_t i = 0; i < order.size(); ++i) out += (i ? "," : "") + std::to_string(order[i]);
    return out + "]\n";
}

int Generate(const Settings& s) {
    // The standard allows hardware_concurrency to return 0, hence the floor of one worker.
    int threads =
        s.threads > 0 ? s.threads : static_cast<int>(std::max(1u, std::thread::hardware_concurrency()));
    auto t0 = std::chrono::steady_clock::now();
    std::vector<Level> levels(s.count);
    // The shared counter hands each index to one worker, so each slot of levels has a single
    // writer and needs no lock.
    std::atomic<int> next{0}, done{0}, failed{0};
    std::vector<std::thread> pool;
    for (int t = 0; t < threads; ++t) {
        pool.emplace_back([&] {
            // Each worker owns its generator, because shuffling through a shared one would mix the
            // workers' sequences.
            engine::RandomGenerator rng(0);
            for (int i = next++; i < s.count; i = next++) {
                levels[i] = MakeLevel(i + 1, s, rng);
                if (!levels[i].ok) failed++;
                int d = ++done;
                if (d % 500 == 0) std::fprintf(stderr, "%d levels\n", d);
            }
        });
    }
    for (auto& th : pool) th.join();
    double secs = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    // A single failed id ends the run before anything is written, so the existing catalogue files
    // stay as they were.
    if (failed > 0) {
        std::fprintf(stderr, "%d level ids found no winnable deal\n", failed.load());
        return 1;
    }

    std::string json = "{\n";
    for (const Level& l : levels) {
        // Ids run from 1 to count in slot order, so the last id marks the entry that takes no
        // comma.
        json += "\"" + std::to_string(l.id) + "\":{\"id\":" + std::to_string(l.id) + ",\"data\":\"" + l.data +
                "\",\"lv\":" + std::to_string(l.lv) + "}" + (l.id == s.count ? "\n" : ",\n");
    }
    json += "}\n";
    // The two orders hash different numbers with the seed, so their noise differs. This one climbs
    // to rank 0.75 with a slow start, the next to 0.85 with a quicker one.
    std::vector<int> orderA = MakeOrder(levels, s.orderLength, 0.0, 0.75, 1.3, 0.04, HashInts(s.seed, 1, 0));
    std::vector<int> orderB = MakeOrder(levels, s.orderLength, 0.0, 0.85, 0.9, 0.06, HashInts(s.seed, 2, 0));
    std::string lines =
        "# winning lines per level: id, draw one, draw three (digits: draws, R: recycle,\n"
        "# three letters: from pile, to pile, cards); generate --count " +
        std::to_string(s.count) + " --seed " + std::to_string(s.seed) + " --budget " +
        std::to_string(s.budget) + " --order-length " + std::to_string(s.orderLength) + "\n";
    for (const Level& l : levels) lines += std::to_string(l.id) + " " + l.line1 + " " + l.line3 + "\n";

    // The chain stops at the first write that fails, leaving the later files untouched. An empty
    // solutions path skips that file and still counts as success.
    bool ok = WriteFile(s.outDir + "/levels.json", json) &&
              WriteFile(s.outDir + "/levelOrderA.json", OrderJson(orderA)) &&
              WriteFile(s.outDir + "/levelOrder.json", OrderJson(orderB)) &&
              (s.solutions.empty() || WriteFile(s.solutions, lines));
    std::fprintf(stderr, "%d levels in %.1f s on %d threads (%.1f levels/s)\n", s.count, secs, threads,
                 s.count / secs);
    return ok ? 0 : 1;
}

int Print(int id, const std::string& levelsPath) {
    std::ifstream in(levelsPath);
    std::stringstream text;
    text << in.rdbuf();
    SolvableData data;
    // The lookup goes by id alone, so an empty list stands in for the level order.
    if (!data.InitFromTexts(text.str(), "[]")) return 1;
    std::optional<CardSolvableRound> round = data.GetNormalRoundById(id);
    if (!round) {
        std::fprintf(stderr, "level %d is not in %s\n", id, levelsPath.c_str());
        return 1;
    }
    engine::RandomGenerator rng(0);
    std::cout << DealToText(DealLevel(*round, rng), id);
    return 0;
}

const char* ResultName(KlondikeSolver::Result r) {
    return r == KlondikeSolver::Result::solved       ? "won"
           : r == KlondikeSolver::Result::unsolvable ? "lost"
                                                     : "gave up";
}

// Exit codes: 0 for a win, 1 for lost or given up, 2 for a deal that cannot be read, 3 when the
// winning line does not convert to actions.
int Solve(bool draw3, int64_t budget) {
    std::stringstream text;
    text << std::cin.rdbuf();
    std::string error;
    std::optional<TableModel> table = DealFromText(text.str(), error);
    if (!table) {
        std::fprintf(stderr, "%s\n", error.c_str());
        return 2;
    }
    KlondikeSolver solver(draw3, budget);
    KlondikeSolver::Outcome o = solver.Solve(*table);
    std::printf("%s after %lld positions\n", ResultName(o.result), static_cast<long long>(o.states));
    if (o.result == KlondikeSolver::Result::solved) {
        std::vector<GameAction> actions;
        if (!LineToActions(*table, draw3, o.line, actions)) return 3;
        std::printf("%s\n", ActionsToText(actions).c_str());
    }
    return o.result == KlondikeSolver::Result::solved ? 0 : 1;
}

// Solver figures on random deals, several deals at once when threads > 1; verbose lists
// every deal that was not won, listAll every deal.
int Random(const std::vector<int>& deals, int64_t budget, int threads, bool verbose, int onlyDraw,
           bool listAll) {
    threads = std::max(1, threads);
    int count = static_cast<int>(deals.size());
    for (int draw3 = 0; draw3 < 2; ++draw3) {
        if (onlyDraw != 0 && onlyDraw != (draw3 ? 3 : 1)) continue;
        // Both vectors get their full size before the workers start, so each worker can write its
        // own slots without a lock.
        std::vector<double> ms(count);
        std::vector<KlondikeSolver::Outcome> outs(count);
        std::atomic<int> next{0};
        std::vector<std::thread> pool;
        for (int t = 0; t < threads; ++t)
            pool.emplace_back([&] {
                for (int i = next++; i < count; i = next++) {
                    TableModel table = RandomDeal(deals[i]);
                    // The clock starts after the deal is built, so the time covers only the
                    // solver's setup and search.
                    auto t0 = std::chrono::steady_clock::now();
                    KlondikeSolver solver(draw3 != 0, budget);
                    outs[i] = solver.Solve(table);
                    ms[i] = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0)
                                .count();
                    if (outs[i].result == KlondikeSolver::Result::solved) {
                        std::vector<GameAction> actions;
                        // The win is replayed on a copy, as an independent check of the solver. A
                        // line that fails is reported, but the deal still counts as won below.
                        TableModel played = table;
                        if (!LineToActions(table, draw3 != 0, outs[i].line, actions) ||
                            !PlayActions(played, draw3 != 0, actions) || !played.IsWon())
                            std::printf("deal %d draw %d: the line does not win on the table\n", deals[i],
                                        draw3 ? 3 : 1);
                    }
                }
            });
        for (auto& th : pool) th.join();
        int won = 0, lost = 0, gaveUp = 0;
        // Listing waits until the workers have joined, so deals print in the order given,
        // whichever finished first.
        for (int i = 0; i < count; ++i) {
            const KlondikeSolver::Outcome& o = outs[i];
            won += o.result == KlondikeSolver::Result::solved;
            lost += o.result == KlondikeSolver::Result::unsolvable;
            gaveUp += o.result == KlondikeSolver::Result::gaveUp;
            if (listAll || (verbose && o.result != KlondikeSolver::Result::solved))
                std::printf("  deal %d draw %d: %s after %lld positions, %.0f ms\n", deals[i], draw3 ? 3 : 1,
                            ResultName(o.result), static_cast<long long>(o.states), ms[i]);
        }
        // Sorting breaks the match between ms and deals, so it has to follow the listing. For 200
        // deals the median is then ms[100] and p95 is ms[190].
        std::sort(ms.begin(), ms.end());
        std::printf(
            "draw %d: %d deals, won %d, lost %d, gave up %d, decided %.1f %%, median %.2f ms, p95 %.2f ms, "
            "max %.1f ms\n",
            draw3 ? 3 : 1, count, won, lost, gaveUp, 100.0 * (won + lost) / count, ms[ms.size() / 2],
            ms[ms.size() * 95 / 100], ms.back());
        // Shows the draw-one figures before the draw-three pass begins, even when output goes to a
        // pipe.
        std::fflush(stdout);
    }
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: tidemoor-levelgen generate|print|solve|random [options]\n");
        return 2;
    }
    std::string cmd = argv[1];
    Settings s;
    bool draw3 = false;
    bool verbose = false;
    int first = 0;
    int id = 0;
    int onlyDraw = 0;
    bool countGiven = false, budgetGiven = false;  // random's own defaults are the benchmark's
    std::vector<int> deals;
    // Fixed before the options are parsed, so --out does not move where print looks; only --levels
    // does.
    std::string levelsPath = s.outDir + "/levels.json";
    for (int i = 2; i < argc; ++i) {
        std::string a = argv[i];
        // Steps i past the value so that the loop does not take it for an option; at the end of
        // the arguments it gives an empty text.
        auto value = [&]() -> std::string { return i + 1 < argc ? argv[++i] : ""; };
        if (a == "--count")
            s.count = std::stoi(value()), countGiven = true;
        else if (a == "--seed")
            s.seed = std::stoi(value());
        else if (a == "--threads")
            s.threads = std::stoi(value());
        else if (a == "--budget")
            s.budget = std::stoll(value()), budgetGiven = true;
        else if (a == "--order-length")
            s.orderLength = std::stoi(value());
        else if (a == "--out")
            s.outDir = value();
        else if (a == "--solutions")
            s.solutions = value();
        else if (a == "--levels")
            levelsPath = value();
        else if (a == "--draw3")
            draw3 = true;
        else if (a == "--first")
            first = std::stoi(value());
        else if (a == "--verbose")
            verbose = true;
        else if (a == "--only-draw")
            onlyDraw = std::stoi(value());
        else if (a == "--deals") {
            std::stringstream list(value());
            for (std::string item; std::getline(list, item, ',');) deals.push_back(std::stoi(item));
        } else if (cmd == "print" && id == 0)
            id = std::stoi(a);
        else {
            // A second bare word after print also lands here, because id is no longer 0.
            std::fprintf(stderr, "unknown option %s\n", a.c_str());
            return 2;
        }
    }
    if (cmd == "generate") return Generate(s);
    if (cmd == "print") return Print(id, levelsPath);
    if (cmd == "solve") return Solve(draw3, s.budget);
    if (cmd == "random") {
        bool listed = !deals.empty();
        // With --first 500 --count 3 this fills in 500, 501 and 502. A --deals list takes the
        // place of both options.
        for (int i = 0; !listed && i < (countGiven ? s.count : 200); ++i) deals.push_back(first + i);
        // Without --budget the search gets 2000000, not the generator's small default, so fewer
        // deals end undecided.
        return Random(deals, budgetGiven ? s.budget : 2000000, s.threads, verbose, onlyDraw, listed);
    }
    std::fprintf(stderr, "unknown command %s\n", cmd.c_str());
    return 2;
}
