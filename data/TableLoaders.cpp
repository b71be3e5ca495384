/*
 * Turns the CSV text of the game's tables into typed records, and refuses text that would break
 * the game's rules with a CsvError that names the place. Tables whose columns map one to one to
 * fields go through LoadCsvRecordsDetailed, mostly by way of ParseById or FirstRow; tables with
 * numbered column groups go through SimpleParseCsv and are read cell by cell. The helpers in the
 * unnamed namespace then check keys, pair up prize groups and split combined cells before a record
 * is moved into the result. No state outlives a call: each parser builds its own key trackers and
 * returns its records by value.
 */
#include "data/TableLoaders.h"

#include <algorithm>
#include <charconv>
#include <functional>
#include <unordered_map>

#include "engine/Log.h"
#include "framework/Helper.h"

namespace tables {
namespace {

// A key already seen fails at the line that repeats it.
template <class K>
class UniqueKeys {
public:
    // Only a reference to the source name is kept, so that string must outlive the tracker; the
    // parsers pass their own source parameter, which does.
    UniqueKeys(const std::string& source, std::string what) : mSource(source), mWhat(std::move(what)) {}
    void Add(const K& key, int line, int column) {
        // emplace leaves an existing entry alone, so the stored line stays that of the first use
        // and the message can point at both places.
        auto [it, added] = mLines.emplace(key, line);
        if (!added)
            throw CsvError(
                mSource, line, column,
                mWhat + " " + Text(key) + " was already used on line " + std::to_string(it->second));
    }

private:
    // One overload for each key type in use: text keys are quoted in the message, numbers are not.
    static std::string Text(const std::string& k) { return "\"" + k + "\""; }
    static std::string Text(int k) { return std::to_string(k); }
    const std::string& mSource;
    std::string mWhat;
    std::unordered_map<K, int> mLines;
};

// The 1-based column of a reader-A field, for messages; 0 when no column names it.
template <class T>
int ColumnOf(const CsvRecords<T>& records, std::string_view field) {
    // Header positions count from 0 while messages count from 1, hence the + 1. Names match
    // without regard to case, and the first match wins.
    for (const auto& h : records.header)
        if (csv::EqualsIgnoreCase(h.name, field)) return h.index + 1;
    return 0;
}

// Builds the name of one column in a numbered group: "prizeType" and 3 give "prizeType3".
std::string Numbered(std::string_view name, int i) {
    return std::string(name) + std::to_string(i);
}

// An "atlas,sprite" cell: the screens take the sprite from entry 1, so two pieces are needed.
template <class T>
std::vector<std::string> SpriteRef(const CsvRecords<T>& records, int line, std::string_view field,
                                   const std::string& text) {
    // "UI5" gives one piece and "UI5," gives an empty second one, so both are refused. Pieces
    // after the second are kept and not checked.
    auto parts = SplitText(text);
    if (parts.size() < 2 || parts[0].empty() || parts[1].empty())
        throw CsvError(records.source, line, ColumnOf(records, field),
                       "\"" + std::string(field) + "\" holds '" + text + "', expected \"atlas,sprite\"");
    return parts;
}

// The numbered prize cells of a reader-B row. A group is all three cells or none: the game
// pairs the lists by position, so a half-filled group would hand out the wrong prizes.
struct Prizes {
    // All four lists grow together, so index k means the same prize in each. The group number has
    // to be stored because k alone does not give it once a group has been skipped.
    std::vector<int> types, ids;
    std::vector<double> nums;
    std::vector<int> groups;  // the group number of each prize, for the error's column
};

Prizes ReadPrizes(const CsvTable& table, const CsvRow& row) {
    Prizes p;
    // Empty groups are skipped rather than ending the search. With groups 1 and 3 filled, the
    // lists hold two prizes and groups holds 1 and 3, so an error about the second prize still
    // points at column 3.
    for (int i = 1; i <= kMaxGroups; ++i) {
        const std::string t = Numbered("prizeType", i), id = Numbered("prizeID", i),
                          n = Numbered("prizeNum", i);
        auto type = table.OptionalInt(row, t);
        auto pid = table.OptionalInt(row, id);
        auto num = table.OptionalDouble(row, n);
        // Counts the cells present: 0 means the group is unused, 3 means it is complete, and 1 or
        // 2 is a fault.
        const int filled = int(type.has_value()) + int(pid.has_value()) + int(num.has_value());
        if (filled == 0) continue;
        if (filled < 3) {
            // Picks the first gap in the order type, id, number. With only the number given, the
            // type column is the one reported.
            const std::string& missing = !type ? t : !pid ? id : n;
            table.Fail(row, missing,
                       "prize " + std::to_string(i) + " is partly filled: \"" + missing +
                           "\" is empty or absent while the rest of its group is given");
        }
        // All three values must be present here, because the optionals are dereferenced unchecked;
        // the two tests above leave only complete groups.
        p.types.push_back(*type);
        p.ids.push_back(*pid);
        p.nums.push_back(*num);
        p.groups.push_back(i);
    }
    return p;
}

// A chest window lays out one to three tiles of one kind: rows it could not show are
// refused here rather than half shown or half paid.
void CheckChestPrizes(const CsvTable& table, const CsvRow& row, const Prizes& p, const char* what,
                      std::initializer_list<int> kinds, bool oneKind) {
    // The empty check comes first because later steps read the first prize. Rows are checked
    // before their lists are stored, so a refused chest never reaches the result.
    const std::string chest = std::string(what) + " " + std::to_string(row.key());
    if (p.types.empty()) table.Fail(row, "prizeType1", chest + " has no prize; a chest holds one to three");
    // Index 3 is the fourth prize, the first one too many. If groups 1, 2, 4 and 5 are filled, the
    // error points at "prizeType5".
    if (p.types.size() > static_cast<size_t>(kMaxChestPrizes))
        table.Fail(row, Numbered("prizeType", p.groups[kMaxChestPrizes]),
                   chest + " has " + std::to_string(p.types.size()) + " prizes; a chest holds one to three");
    for (size_t k = 0; k < p.types.size(); ++k) {
        const std::string column = Numbered("prizeType", p.groups[k]);
        if (std::find(kinds.begin(), kinds.end(), p.types[k]) == kinds.end())
            table.Fail(row, column,
                       chest + " holds prize type " + std::to_string(p.types[k]) + ", which it cannot pay");
        // Comparing with the first prize is enough to prove that all are of one kind.
        if (oneKind && p.types[k] != p.types[0])
            table.Fail(row, column,
                       chest + " mixes prize types " + std::to_string(p.types[0]) + " and " +
                           std::to_string(p.types[k]) + "; a chest pays one kind");
        // Written as a negated "greater than" so that a NaN is refused along with zero and
        // negative amounts.
        if (!(p.nums[k] > 0))
            table.Fail(row, Numbered("prizeNum", p.groups[k]),
                       chest + " pays nothing in prize " + std::to_string(p.groups[k]));
    }
    // A coin chest pays one amount: a second coin prize would show and never pay.
    if (oneKind && p.types[0] == eItemType_coin && p.types.size() > 1)
        table.Fail(row, Numbered("prizeType", p.groups[1]), chest + " holds more than one coin prize");
}

// Builds one record per row for any of the bundle types, in table order. The optional check sees
// each row with its prizes and refuses it by throwing.
template <class Box>
std::vector<Box> ParseBoxes(const CsvTable& table, bool withStars,
                            const std::function<void(const CsvRow&, const Prizes&)>& check = nullptr) {
    std::vector<Box> boxes;
    boxes.reserve(table.size());
    for (const auto& row : table.rows()) {
        Box box;
        box.id = row.key();
        // Only a type with a needStar member compiles this branch, which lets the other bundle
        // types share the function. withStars then decides at run time whether the column is read.
        if constexpr (requires { box.needStar; }) {
            if (withStars) box.needStar = table.RequiredInt(row, "needStar");
        }
        auto prizes = ReadPrizes(table, row);
        // The check must run before the moves below, which empty the prize lists it looks at.
        if (check) check(row, prizes);
        box.prizeTypes = std::move(prizes.types);
        box.prizeIDs = std::move(prizes.ids);
        box.prizeNums = std::move(prizes.nums);
        boxes.push_back(std::move(box));
    }
    return boxes;
}

// A header-named table keyed by id: "id" and the named columns required, each id once, and
// each record's own derivations done in line order, so the first fault in the file is the
// one reported.
template <class T, class Derive>
std::vector<T> ParseById(std::string_view text, const std::string& source, const char* what,
                         std::initializer_list<const char*> required, Derive&& derive) {
    // The records object stays alive through the loop because its header is needed to find columns
    // for messages. Its earlier rows have already been moved from, so derive should work only on
    // the row it is given.
    auto records = LoadCsvRecordsDetailed<T>(text, source);
    records.Require("id");
    for (const char* field : required) records.Require(field);
    UniqueKeys<int> keys(source, what);
    std::vector<T> out;
    out.reserve(records.rows.size());
    for (auto& r : records.rows) {
        // The key is checked before derive runs, so a row with both a repeated id and a bad cell
        // is reported for the id.
        keys.Add(r.value.id, r.line, ColumnOf(records, "id"));
        derive(records, r);
        out.push_back(std::move(r.value));
    }
    return out;
}

// Keys the game walks one by one from 1 (the player's level, the next star chest): a gap
// would end the walk early, so the keys must run from 1 without one. Fails at the first
// row past a gap, or, for a table of only a header, where its first row belongs.
void RequireRunFromOne(const CsvTable& table, const char* what) {
    if (table.rows().empty())
        throw CsvError(table.source(), 2, 1,
                       std::string("the table has no ") + what + " row; it needs rows from 1 up");
    // Pointers are sorted instead of rows, so the table keeps its file order. Rows may therefore
    // stand in any order: keys 3, 1, 2 pass.
    std::vector<const CsvRow*> rows;
    rows.reserve(table.size());
    for (const auto& row : table.rows()) rows.push_back(&row);
    std::sort(rows.begin(), rows.end(), [](const CsvRow* a, const CsvRow* b) { return a->key() < b->key(); });
    int expected = 1;
    for (const CsvRow* row : rows) {
        // Keys 1, 2, 4 raise expected to 3, then 4 fails with "4 follows 2" and 3 named as
        // missing. If expected is still 1 at the failure, the lowest key is wrong and the other
        // message is used.
        if (row->key() == expected) {
            ++expected;
            continue;
        }
        const std::string key = std::to_string(row->key());
        throw CsvError(table.source(), row->line(), 1,
                       expected == 1
                           ? std::string(what) + " " + key + " is the lowest; they start at 1"
                           : std::string(what) + " " + key + " follows " + std::to_string(expected - 1) +
                                 ": " + what + " " + std::to_string(expected) + " is missing");
    }
}

// The line after a table's last one, where a missing row belongs.
int EndLine(std::string_view text) {
    return static_cast<int>(csv::SplitLines(text).size()) + 1;
}

// The derive step for tables whose records need nothing beyond the cells read into them.
template <class T>
void NothingToDerive(const CsvRecords<T>&, typename CsvRecords<T>::Record&) {}

// Reads a table of settings that has a single meaningful row. Every column in the type's field
// list is required, and rows after the first are ignored.
template <class T>
T FirstRow(std::string_view text, const std::string& source) {
    auto records = LoadCsvRecordsDetailed<T>(text, source);
    for (const auto& field : T::CsvFields()) records.Require(field.name);
    if (records.rows.empty()) throw CsvError(source, 2, 0, "the table has no data row");
    return records.rows.front().value;
}

}  // namespace

// The result has at least one piece: empty text gives one empty piece, and "a," gives "a" and an
// empty one. Callers for whom an empty cell means "none" must test for that before splitting.
std::vector<std::string> SplitText(std::string_view text) {
    std::vector<std::string> parts;
    size_t start = 0;
    while (true) {
        size_t comma = text.find(',', start);
        parts.emplace_back(text.substr(start, comma == std::string_view::npos ? text.npos : comma - start));
        if (comma == std::string_view::npos) break;
        start = comma + 1;
    }
    return parts;
}

std::string PlainNumber(double value) {
    char buf[64];
    auto [end, ec] = std::to_chars(buf, buf + sizeof buf, value, std::chars_format::fixed);
    // Conversion fails when the digits do not fit the buffer, as fixed notation writes out every
    // digit of a huge value; the result is then "0".
    if (ec != std::errc()) return "0";
    std::string s(buf, end);
    // Zeros are stripped only behind a point; without this test 100 would become 1.
    if (s.find('.') != std::string::npos) {
        while (s.back() == '0') s.pop_back();
        if (s.back() == '.') s.pop_back();
    }
    // Negative zero is written with its sign, which should not reach the reader.
    return s == "-0" ? "0" : s;
}

std::vector<int> GuideStepsOf(const BehaviorInfo& info) {
    std::vector<int> steps;
    // Fewer than two values give no range and so no steps. Only the first and last values count:
    // 1,3 gives steps 1 and 2, while equal or descending ends give none.
    if (info.presentGuide.size() < 2) return steps;
    for (int s = info.presentGuide.front(); s < info.presentGuide.back(); ++s) steps.push_back(s);
    return steps;
}

MiscInfo ParseMiscConfig(std::string_view text, const std::string& source) {
    return FirstRow<MiscInfo>(text, source);
}

FishPropertyInfo ParseFishPropertyConfig(std::string_view text, const std::string& source) {
    return FirstRow<FishPropertyInfo>(text, source);
}

// Only the id column is required, and each id may occur once.
std::vector<FishInfo> ParseFishConfig(std::string_view text, const std::string& source) {
    return ParseById<FishInfo>(text, source, "fish id", {}, NothingToDerive<FishInfo>);
}

std::vector<ArchitectureInfo> ParseArchitectureConfig(std::string_view text, const std::string& source) {
    using Records = CsvRecords<ArchitectureInfo>;
    // Fills the two derived fields, targetPos and uiViewPath, from their text cells; ParseById
    // calls it once per row, after the id check.
    auto derive = [&](const Records& records, Records::Record& r) {
        auto& a = r.value;
        // A decoration is placed by this position; fewer than three numbers would put it at
        // the origin of the tank, so the table is refused instead.
        const auto pieces = SplitText(a.initPos);
        std::vector<double> xyz;
        for (const auto& piece : pieces) {
            auto v = csv::ParseDouble(piece);
            if (!v) {
                // An emptied list marks an unreadable piece, so "1,x,3" ends below three numbers
                // and is refused by the size test.
                xyz.clear();
                break;
            }
            xyz.push_back(*v);
        }
        if (xyz.size() < 3 || xyz.size() != pieces.size())
            throw CsvError(source, r.line, ColumnOf(records, "initPos"),
                           "\"initPos\" holds '" + a.initPos + "', expected three numbers \"x,y,z\"");
        a.targetPos = engine::Vec3(float(xyz[0]), float(xyz[1]), float(xyz[2]));
        a.uiViewPath = SpriteRef(records, r.line, "uiView", a.uiView);
    };
    return ParseById<ArchitectureInfo>(text, source, "decoration id", {"initPos", "uiView"}, derive);
}

// Faults in the required cells or in a position stop the load, but a lack of texts only marks the
// one behaviour as not playable.
std::vector<BehaviorInfo> ParseBehaviorConfig(std::string_view text, const std::string& source) {
    const CsvTable table = SimpleParseCsv(text, source);
    std::vector<BehaviorInfo> out;
    for (const auto& row : table.rows()) {
        BehaviorInfo b;
        b.id = row.key();
        b.type = table.RequiredInt(row, "type");
        b.startTime = static_cast<float>(table.RequiredDouble(row, "startTime"));
        const std::string& guide = table.RequiredText(row, "presentGuide");
        for (const auto& piece : SplitText(guide)) {
            auto v = csv::ParseInt(piece);
            if (!v)
                table.Fail(
                    row, "presentGuide",
                    "\"presentGuide\" holds '" + guide + "', expected whole numbers separated by commas");
            b.presentGuide.push_back(*v);
        }
        b.priority = table.RequiredInt(row, "priority");
        b.isOnce = table.RequiredInt(row, "isOnce");
        b.fishCount = table.RequiredInt(row, "fishCount");
        // Empty cells are kept as empty texts so that later texts hold their index; only columns
        // the row lacks are left out.
        for (int n = 1; n <= kMaxGroups; ++n)
            if (const auto* cell = row.Find(Numbered("content", n))) b.contents.push_back(cell->text);
        // The type decides how many places are read; position columns beyond that number are not
        // looked at.
        const int places = BehaviorInfo::PlacesNeeded(b.type);
        for (int n = 1; n <= places; ++n) {
            const std::string column = Numbered("pos", n);
            const auto* cell = row.Find(column);
            if (!cell || cell->text.empty()) continue;
            engine::Vec3 p;
            if (!Helper::TryParseVector3(cell->text, p, ','))
                table.Fail(row, column, "\"" + column + "\" holds '" + cell->text + "', expected \"x,y,z\"");
            b.pos.push_back(p);
        }
        // Given and default places are not mixed. If the type needs two and the row gives one,
        // that one is dropped and the whole default list is used.
        if (places > 0 && b.pos.size() < static_cast<size_t>(places))
            b.pos = BehaviorInfo::DefaultPlaces(b.type);
        const int texts = BehaviorInfo::ContentsNeeded(b.type);
        // Empty texts were kept above, so the list's size would overstate what can be shown; only
        // filled ones are counted.
        const auto said =
            std::count_if(b.contents.begin(), b.contents.end(), [](const auto& t) { return !t.empty(); });
        if (said < texts) {
            // The record is still returned, so its id stays in the table, and the flag carries the
            // result of this check.
            b.playable = false;
            engine::Log::Error(source + ": behaviour " + std::to_string(b.id) + " shows " +
                               std::to_string(texts) + " texts but has " + std::to_string(said) +
                               "; it never starts");
        }
        out.push_back(std::move(b));
    }
    return out;
}

std::vector<ResultAnimationInfo> ParseResultAnimationConfig(std::string_view text,
                                                            const std::string& source) {
    return ParseById<ResultAnimationInfo>(text, source, "celebration id", {"view"},
                                          NothingToDerive<ResultAnimationInfo>);
}

std::vector<CoinShopInfo> ParseCoinShopConfig(std::string_view text, const std::string& source) {
    auto records = LoadCsvRecordsDetailed<CoinShopInfo>(text, source);
    for (const char* f : {"platformID", "coinNum", "cashPrice", "tag", "tagValue", "iconName"})
        records.Require(f);
    if (records.rows.empty()) throw CsvError(source, 2, 1, "the coin shop has no pack to sell");
    // Packs are told apart by store product id, so two rows selling the same product are refused.
    UniqueKeys<std::string> keys(source, "store product id");
    std::vector<CoinShopInfo> out;
    for (auto& r : records.rows) {
        auto& c = r.value;
        keys.Add(c.platformID, r.line, ColumnOf(records, "platformID"));
        c.tagArr = SpriteRef(records, r.line, "tag", c.tag);
        c.tagValueArr = SpriteRef(records, r.line, "tagValue", c.tagValue);
        c.iconNameArr = SpriteRef(records, r.line, "iconName", c.iconName);
        out.push_back(std::move(c));
    }
    return out;
}

std::vector<FishShopInfo> ParseFishShopConfig(std::string_view text, const std::string& source) {
    const CsvTable table = SimpleParseCsv(text, source);
    UniqueKeys<int> keys(source, "fish-shop id");
    std::vector<FishShopInfo> out;
    for (const auto& row : table.rows()) {
        FishShopInfo f;
        f.id = table.RequiredInt(row, "id");
        // Find can be dereferenced here because RequiredInt has just read this same column.
        keys.Add(f.id, row.line(), row.Find("id")->index + 1);
        f.fishID = table.RequiredInt(row, "fishID");
        // Missing prices are skipped and later ones move up, so the list has no holes: coinPrice1,
        // 2, 4, 5 and 6 become entries 0 to 4 and meet the minimum of five.
        for (int n = 1; n <= kMaxFishPrices; ++n)
            if (auto price = table.OptionalInt(row, Numbered("coinPrice", n))) f.coinPrices.push_back(*price);
        // Column 0 is used because the shortage belongs to the row and not to one cell.
        if (static_cast<int>(f.coinPrices.size()) < kMinFishPrices)
            throw CsvError(source, row.line(), 0,
                           "fish-shop entry " + std::to_string(f.id) + " has " +
                               std::to_string(f.coinPrices.size()) + " prices; the shop needs at least " +
                               std::to_string(kMinFishPrices));
        out.push_back(std::move(f));
    }
    if (out.empty()) throw CsvError(source, 2, 1, "the fish shop has no fish to sell");
    return out;
}

std::vector<LevelRow> ParseLevelConfig(std::string_view text, const std::string& source) {
    const CsvTable table = SimpleParseCsv(text, source);
    // This checks the row keys, the first cell of each row, not the "level" column read below.
    RequireRunFromOne(table, "level");
    // Both trackers span the whole table, so a fish or a tank can be unlocked once across all
    // levels. They are separate because a fish and a tank may share a number.
    UniqueKeys<int> fishKeys(source, "fish");
    UniqueKeys<int> sceneKeys(source, "tank");
    std::vector<LevelRow> out;
    for (const auto& row : table.rows()) {
        LevelInfo info;
        info.level = table.RequiredInt(row, "level");
        info.needExp = table.RequiredInt(row, "needExp");
        auto prizes = ReadPrizes(table, row);
        info.prizeTypes = std::move(prizes.types);
        info.prizeIDs = std::move(prizes.ids);
        info.prizeNums = std::move(prizes.nums);
        for (int i = 1; i <= kMaxGroups; ++i) {
            const std::string t = Numbered("unlockType", i), id = Numbered("unlockID", i);
            auto type = table.OptionalInt(row, t);
            auto uid = table.OptionalInt(row, id);
            // The same rule as for prizes: an unlock is a type with an id or nothing at all, which
            // keeps the two unlock lists in step.
            if (!type && !uid) continue;
            if (!type || !uid) {
                const std::string& missing = !type ? t : id;
                table.Fail(row, missing,
                           "unlock " + std::to_string(i) + " is partly filled: \"" + missing +
                               "\" is empty or absent while the rest of its group is given");
            }
            info.unlockTypes.push_back(*type);
            info.unlockIDs.push_back(*uid);
            const int column = row.Find(id)->index + 1;
            // Only fish and tanks are tracked; other kinds of unlock may repeat.
            if (*type == eItemType_fish) fishKeys.Add(*uid, row.line(), column);
            if (*type == eItemType_scene) sceneKeys.Add(*uid, row.line(), column);
        }
        out.push_back({row.key(), std::move(info)});
    }
    return out;
}

std::vector<GiftBagInfo> ParseGiftBagConfig(std::string_view text, const std::string& source) {
    // A gift bag pays what a star chest pays, kinds mixed.
    const CsvTable table = SimpleParseCsv(text, source);
    // With the one-kind rule off, a bag may hold coins beside items, and even more than one coin
    // prize.
    return ParseBoxes<GiftBagInfo>(table, false, [&](const CsvRow& row, const Prizes& p) {
        CheckChestPrizes(table, row, p, "gift bag",
                         {eItemType_coin, eItemType_fishFood, eItemType_restartItem}, false);
    });
}

// References are appended to refs, which is not cleared first, and each carries the line and
// column of its cell so that a later check can still report the exact place.
std::vector<LevelBoxInfo> ParseLevelBoxConfigWithRefs(std::string_view text, const std::string& source,
                                                      std::vector<PrizeRef>& refs) {
    const CsvTable table = SimpleParseCsv(text, source);
    return ParseBoxes<LevelBoxInfo>(table, false, [&](const CsvRow& row, const Prizes& p) {
        CheckChestPrizes(table, row, p, "level chest", {eItemType_coin, eItemType_building, eItemType_scene},
                         true);
        // Runs after the chest check, so whatever is not coins is a decoration or a tank. Coins
        // are skipped because they name no record elsewhere. Chest 3 granting decorations 101 and
        // 102 adds two references.
        for (size_t k = 0; k < p.types.size(); ++k)
            if (p.types[k] != eItemType_coin)
                refs.push_back({row.key(), p.types[k], p.ids[k], row.line(),
                                row.Find(Numbered("prizeID", p.groups[k]))->index + 1});
    });
}

// Applies the same checks for callers that do not need the references, and discards them.
std::vector<LevelBoxInfo> ParseLevelBoxConfig(std::string_view text, const std::string& source) {
    std::vector<PrizeRef> refs;
    return ParseLevelBoxConfigWithRefs(text, source, refs);
}

std::vector<StarBoxInfo> ParseStarBoxConfig(std::string_view text, const std::string& source) {
    // The next chest is the one after the current; after the last row it is drawn from 11
    // to 20. A gap would skip the chests after it, a table shorter than 20 leaves the
    // draw without a chest.
    const CsvTable table = SimpleParseCsv(text, source);
    // Must come before the size test below, which relies on the ids having no gap.
    RequireRunFromOne(table, "star chest");
    auto boxes = ParseBoxes<StarBoxInfo>(table, true, [&](const CsvRow& row, const Prizes& p) {
        CheckChestPrizes(table, row, p, "star chest",
                         {eItemType_coin, eItemType_fishFood, eItemType_restartItem}, false);
    });
    // With ids running from 1, the row count is also the highest id. A table of 15 rows passes the
    // run check but fails here, reported as ending at star chest 15.
    if (static_cast<int>(boxes.size()) < kLastRandomStarBox)
        throw CsvError(source, EndLine(text), 1,
                       "the table ends at star chest " + std::to_string(boxes.size()) +
                           "; every id from 1 to " + std::to_string(kLastRandomStarBox) + " needs a row");
    return boxes;
}

std::vector<SceneInfo> ParseSceneConfig(std::string_view text, const std::string& source) {
    using Records = CsvRecords<SceneInfo>;
    return ParseById<SceneInfo>(text, source, "tank id", {}, [&](const Records& records, Records::Record& r) {
        auto& s = r.value;
        // An empty cell means a tank without starting decorations. The test is needed because
        // splitting empty text still gives one piece, which would then be parsed as an id.
        if (!s.initResIDs.empty()) {
            for (const auto& piece : SplitText(s.initResIDs)) {
                auto v = csv::ParseInt(piece);
                if (!v)
                    throw CsvError(source, r.line, ColumnOf(records, "initResIDs"),
                                   "\"initResIDs\" holds '" + s.initResIDs +
                                       "', expected decoration ids separated by commas");
                s.initArchitectureIDs.push_back(*v);
            }
        }
        // Every tank shares the one tank icon, whatever the table says.
        s.uiRes = "UI5,s01_fishtank";
        s.uiResPath = SplitText(s.uiRes);
    });
}

// Rows are returned in file order, and a table without rows is refused, so the result holds at
// least one day.
std::vector<FreeCoinInfo> ParseFreeCoinConfig(std::string_view text, const std::string& source) {
    auto records = LoadCsvRecordsDetailed<FreeCoinInfo>(text, source);
    records.Require("day");
    records.Require("coinNum");
    if (records.rows.empty()) throw CsvError(source, 2, 0, "the table has no row");
    std::vector<FreeCoinInfo> out;
    for (auto& r : records.rows) out.push_back(r.value);
    return out;
}

}  // namespace tables
