/*
 * Turns two JSON texts into a catalogue of checked deals and an order of play, then builds rounds
 * from it. Init loads the texts and InitFromTexts parses them into levelList and levelOrder, so
 * one of them must succeed before lookups. A progress index is looked up in the order, or drawn at
 * random past its end, and the id goes to GetNormalRoundById, which parses the stored deal text
 * afresh. Random picks also read and extend last20RoundId, so they depend on earlier calls.
 */
#include "solitaire/SolvableData.h"

#include <algorithm>
#include <charconv>
#include <nlohmann/json.hpp>
#include <set>
#include <unordered_map>
#include <utility>

#include "engine/Log.h"
#include "engine/Random.h"

namespace SolitaireReefholm {

using namespace KelvaraGame::Define;

namespace {
// The whole piece must be used up, so "12x" and "+3" fail while "-3" passes. Callers must ignore
// out after a false, since "12x" has already written 12 there.
bool ParseInt(std::string_view s, int& out) {
    if (s.empty()) return false;
    auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), out);
    return ec == std::errc() && p == s.data() + s.size();
}

std::string_view Trim(std::string_view s) {
    const char* ws = " \t\r\n\f\v";
    size_t b = s.find_first_not_of(ws);
    if (b == std::string_view::npos) return {};
    size_t e = s.find_last_not_of(ws);
    return s.substr(b, e - b + 1);
}

// Reads a JSON object's members in the order their names first appear; a name given twice
// keeps its first place and its last value. An ordered JSON object finds each key by a
// linear search, which made a large catalogue take quadratic time.
class TopLevelEntries : public nlohmann::json_sax<nlohmann::json> {
public:
    std::vector<std::pair<std::string, nlohmann::json>> entries;
    bool isObject() const { return mRootObject; }

    bool null() override { return Put(nullptr); }
    bool boolean(bool v) override { return Put(v); }
    bool number_integer(number_integer_t v) override { return Put(v); }
    bool number_unsigned(number_unsigned_t v) override { return Put(v); }
    bool number_float(number_float_t v, const string_t&) override { return Put(v); }
    bool string(string_t& v) override { return Put(std::move(v)); }
    bool binary(binary_t& v) override { return Put(nlohmann::json::binary(std::move(v))); }
    bool start_object(std::size_t) override {
        // Only the outermost object arrives with nothing open and no root yet. It gets no JSON
        // value of its own, because its members become entries; objects inside it are stored
        // through Open.
        if (mOpen.empty() && !mInRoot) {
            mInRoot = true;
            mRootObject = true;
            return true;
        }
        return Open(nlohmann::json::object());
    }
    bool key(string_t& name) override {
        if (!mOpen.empty()) {
            // One key is enough for all depths: a value follows its key directly, so a nested
            // container is already placed when its own keys overwrite mKey.
            mKey = std::move(name);
            return true;
        }
        auto [at, added] = mIndex.try_emplace(name, entries.size());
        if (added)
            entries.emplace_back(std::move(name), nullptr);
        else
            entries[at->second].second = nullptr;
        // Taken after emplace_back, which may move the entries. No older pointer into them is in
        // use then, because mOpen is empty here and the previous member's slot was cleared.
        mSlot = &entries[at->second].second;
        return true;
    }
    bool end_object() override { return Close(); }
    bool start_array(std::size_t) override {
        if (mOpen.empty() && !mInRoot) return false;  // not an object: nothing to read
        return Open(nlohmann::json::array());
    }
    bool end_array() override { return Close(); }
    bool parse_error(std::size_t, const std::string&, const nlohmann::detail::exception& e) override {
        error = e.what();
        return false;
    }
    std::string error;  // the parser's text, with line and column

private:
    // Where the next value goes: the open container, or the top-level member named last.
    nlohmann::json* Place(nlohmann::json&& value) {
        if (mOpen.empty()) {
            // Returning null stops the parser with error still empty, which InitFromTexts reports
            // as "not a JSON object".
            if (!mSlot) return nullptr;  // a value at the top level: not an object
            *mSlot = std::move(value);
            nlohmann::json* placed = mSlot;
            mSlot = nullptr;
            return placed;
        }
        nlohmann::json& open = *mOpen.back();
        if (open.is_array()) {
            open.push_back(std::move(value));
            // Growing an array may move its elements, but a container grows only while its
            // children are closed, so the pointers held in mOpen stay valid.
            return &open.back();
        }
        nlohmann::json& member = open[mKey];
        member = std::move(value);
        return &member;
    }
    bool Put(nlohmann::json&& value) { return Place(std::move(value)) != nullptr; }
    bool Open(nlohmann::json&& container) {
        nlohmann::json* placed = Place(std::move(container));
        if (!placed) return false;
        mOpen.push_back(placed);
        return true;
    }
    bool Close() {
        if (!mOpen.empty()) mOpen.pop_back();
        return true;
    }

    std::unordered_map<std::string, size_t> mIndex;
    std::vector<nlohmann::json*> mOpen;  // containers inside a top-level member, innermost last
    nlohmann::json* mSlot = nullptr;
    std::string mKey;
    bool mInRoot = false, mRootObject = false;
};
}  // namespace

std::string MakeRoundId(int levelId, LevelType type) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%06d", levelId);
    return GetLevelPrefix(type) + buf;
}

// Cuts the text at each bar and then at spaces: "0-1|1-2 2-3" gives columns of one and two cards,
// and an empty text gives one empty column. Column sizes and card ranges are left to IsWellFormed,
// so an unchecked text needs that call before it is dealt.
std::optional<CardSolvableRound> CardSolvableRound::Create(const std::string& data, int id, LevelType type) {
    CardSolvableRound round;
    round.levelType = type;
    round.levelId = id;
    round.roundId = MakeRoundId(id, type);
    std::string_view rest = data;
    while (true) {
        size_t bar = rest.find('|');
        std::string_view columnText = Trim(rest.substr(0, bar));
        std::vector<CardSolvableItem> column;
        while (!columnText.empty()) {
            size_t sp = columnText.find(' ');
            std::string_view piece = columnText.substr(0, sp);
            columnText = sp == std::string_view::npos ? std::string_view{} : columnText.substr(sp + 1);
            if (piece.empty()) continue;
            // The first dash splits suit from rank, so "-1-5" fails on its empty suit, while
            // "1--5" reads as rank -5 and is left for IsWellFormed to refuse.
            size_t dash = piece.find('-');
            int suit = 0, rank = 0;
            if (dash == std::string_view::npos || !ParseInt(piece.substr(0, dash), suit) ||
                !ParseInt(piece.substr(dash + 1), rank)) {
                engine::Log::Error("bad card \"" + std::string(piece) + "\" in level " + std::to_string(id));
                return std::nullopt;
            }
            column.push_back({ToCardSuit(suit), rank});
        }
        round.cardList.push_back(std::move(column));
        if (bar == std::string_view::npos) break;
        rest = rest.substr(bar + 1);
    }
    return round;
}

bool CardSolvableRound::IsWellFormed() const {
    if (cardList.size() != 7) return false;
    bool seen[52] = {};
    for (size_t col = 0; col < 7; ++col) {
        if (cardList[col].size() != col + 1) return false;
        for (const CardSolvableItem& item : cardList[col]) {
            if (item.suit < SPADE || item.suit > DIAMOND || item.rank < 1 || item.rank > 13) return false;
            // Gives each card its own place, 13 to a suit: suit value 1 with rank 5 is 1 * 13 + 5
            // - 1 = 17. The range check must come first to keep index within seen, which needs
            // suit values 0 to 3. The column sizes add up to 28, so with no place used twice the
            // cards are 28 different ones.
            int index = item.suit * 13 + item.rank - 1;
            if (seen[index]) return false;
            seen[index] = true;
        }
    }
    return true;
}

std::string CardSolvableRound::ToDealText() const {
    std::string out;
    for (size_t col = 0; col < cardList.size(); ++col) {
        // Bars go between columns only; a trailing one would read back in Create as an extra empty
        // column.
        if (col) out += '|';
        for (size_t k = 0; k < cardList[col].size(); ++k) {
            if (k) out += ' ';
            out += std::to_string(static_cast<int>(cardList[col][k].suit)) + "-" +
                   std::to_string(cardList[col][k].rank);
        }
    }
    return out;
}

SolvableData& SolvableData::Instance() {
    static SolvableData data;
    return data;
}

bool SolvableData::Init(const TextLoader& load, int levelOrderIndex) {
    // Set before loading because InitFromTexts also builds its log file names from it; the new
    // path stays even when loading fails.
    levelOrderPath = levelOrderIndex == 1 ? "Data/levelOrder" : "Data/levelOrderA";
    std::optional<std::string> levels = load(levelFilePath);
    std::optional<std::string> order = load(levelOrderPath);
    if (!levels || !order) {
        engine::Log::Error("level catalogue missing: " + (levels ? levelOrderPath : levelFilePath) + ".json");
        return false;
    }
    return InitFromTexts(*levels, *order);
}

namespace {
// The library's parse error without its code: "parse error at line 3, column 7: ...".
std::string ParseErrorText(std::string what) {
    if (what.starts_with("[json.exception.")) what.erase(0, what.find("] ") + 2);
    return what;
}
}  // namespace

bool SolvableData::InitFromTexts(const std::string& levelsText, const std::string& orderText) {
    const std::string levelsFile = levelFilePath + ".json", orderFile = levelOrderPath + ".json";
    TopLevelEntries levels;
    if (!nlohmann::json::sax_parse(levelsText, &levels) || !levels.isObject()) {
        engine::Log::Error("level catalogue " + levelsFile + ": " +
                           (levels.error.empty() ? "not a JSON object" : ParseErrorText(levels.error)));
        return false;
    }
    nlohmann::json order;
    try {
        order = nlohmann::json::parse(orderText);
    } catch (const nlohmann::json::parse_error& e) {
        engine::Log::Error("level order " + orderFile + ": " + ParseErrorText(e.what()));
        return false;
    }
    if (!order.is_array()) {
        engine::Log::Error("level order " + orderFile + ": not a JSON list");
        return false;
    }
    // Cleared only once both texts have parsed, so a false return leaves an earlier catalogue and
    // order in place. last20RoundId is not cleared and carries over a reload.
    levelList.clear();
    levelOrder.clear();
    for (const auto& [name, entry] : levels.entries) {
        // contains comes before each [] read because entry is const, and looking up an absent key
        // that way is undefined behaviour.
        if (!entry.is_object() || !entry.contains("id") || !entry["id"].is_number_integer()) {
            engine::Log::Error(levelsFile + ": level entry \"" + name + "\" has no id; skipped");
            continue;
        }
        RoundData round;
        round.id = entry["id"].get<int>();
        if (!entry.contains("data") || !entry["data"].is_string()) {
            engine::Log::Error(levelsFile + ": level " + std::to_string(round.id) +
                               " has no \"data\" deal text; skipped");
            continue;
        }
        round.data = entry["data"].get<std::string>();
        if (entry.contains("lv")) {
            if (entry["lv"].is_number_integer())
                round.lv = entry["lv"].get<int>();
            else
                engine::Log::Error(levelsFile + ": level " + std::to_string(round.id) +
                                   ": \"lv\" is not a whole number; " + std::to_string(round.lv) + " kept");
        }
        // A record that cannot deal 28 distinct real cards must never reach the table.
        std::optional<CardSolvableRound> built = CardSolvableRound::Create(round.data, round.id, NORMAL);
        if (!built || !built->IsWellFormed()) {
            engine::Log::Error(levelsFile + ": level " + std::to_string(round.id) +
                               " is not a valid deal; skipped");
            // Entries under different names may share an id, so an invalid deal also takes out an
            // earlier valid one stored under that id.
            levelList.erase(round.id);
            continue;
        }
        levelList[round.id] = std::move(round);
    }
    // A skipped entry closes up the list: [5, "x", 9] becomes 5, 9, so progress index 1 plays
    // level 9. Ids are not checked against levelList here; an unknown one makes
    // GetNormalRoundByOrder return nothing.
    for (size_t i = 0; i < order.size(); ++i) {
        if (order[i].is_number_integer())
            levelOrder.push_back(order[i].get<int>());
        else
            engine::Log::Error(orderFile + ": entry " + std::to_string(i) + " is not a level id; skipped");
    }
    return true;
}

std::optional<CardSolvableRound> SolvableData::GetNormalRoundById(int roundId) const {
    auto it = levelList.find(roundId);
    if (it == levelList.end()) return std::nullopt;
    return CardSolvableRound::Create(it->second.data, it->second.id, NORMAL);
}

// Lists the ids that qualify and then draws one of them, so a single draw is enough however few
// are left.
int SolvableData::PickRandomLevelId() {
    std::set<int> inOrder(levelOrder.begin(), levelOrder.end());
    int count = static_cast<int>(levelList.size());
    auto eligible = [&](bool skipRecent) {
        std::vector<int> ids;
        for (const auto& [id, entry] : levelList) {
            (void)entry;
            if (id < 1 || id >= count || inOrder.count(id)) continue;
            if (skipRecent &&
                std::find(last20RoundId.begin(), last20RoundId.end(), id) != last20RoundId.end())
                continue;
            ids.push_back(id);
        }
        return ids;
    };
    std::vector<int> ids = eligible(true);
    // A catalogue too small for the rule falls back step by step instead of drawing forever.
    if (ids.empty()) ids = eligible(false);
    // The last resort takes in the whole catalogue, order levels included. Only an empty catalogue
    // gets past it to the 0 below, and looking that up finds nothing.
    if (ids.empty())
        for (const auto& [id, entry] : levelList) {
            (void)entry;
            ids.push_back(id);
        }
    if (ids.empty()) return 0;
    int id = ids[engine::Random::Range(0, static_cast<int>(ids.size()))];
    if (last20RoundId.size() >= 20) last20RoundId.erase(last20RoundId.begin());
    last20RoundId.push_back(id);
    return id;
}

std::optional<CardSolvableRound> SolvableData::GetNormalRoundByOrder(int roundOrder) {
    int id = 0;
    // An index outside the list, negative ones too, draws a random level. Each such call draws
    // again, so asking twice for one index may give two different levels.
    if (roundOrder >= 0 && roundOrder < static_cast<int>(levelOrder.size())) {
        id = levelOrder[roundOrder];
    } else {
        id = PickRandomLevelId();
    }
    return GetNormalRoundById(id);
}

}  // namespace SolitaireReefholm
