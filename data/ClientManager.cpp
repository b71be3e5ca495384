/*
 * Keeps the player's saved records in memory and in the preference store, one JSON text per
 * record. Init reads each text through a tolerant Reader that fills a record from its defaults and
 * gathers what it could not use in a SaveDamage; CheckAgainstTables later drops what the game's
 * tables cannot give, so it needs Init and loaded tables first. The changing methods then alter a
 * record in memory, turn it to text with saved::ToText, store it and raise an event. Fish and
 * decorations are also handed to ClientManagerSeam hooks, which put them on the screen once they
 * are stored.
 */
#include "data/ClientManager.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <limits>
#include <stdexcept>
#include <unordered_set>

#include "data/DataManager.h"
#include "data/GuideManager.h"
#include "data/LevelInfo.h"
#include "data/SceneInfo.h"
#include "data/StarBoxInfo.h"
#include "engine/PlayerPrefs.h"
#include "engine/Time.h"
#include "framework/GameSaveData.h"
#include "framework/Helper.h"
#include "framework/Utils.h"

namespace {

using Json = nlohmann::ordered_json;  // written in declaration order
using ReadJson = SaveReadJson;        // read through a key-sorted tree

void Store(const char* key, const std::string& text) {
    engine::PlayerPrefs::SetString(key, text);
    // Durable at once: a crash after a reward must not take the reward with it.
    engine::PlayerPrefs::Save();
}

// Several records in one store transaction, for a change that spans them.
void StoreTogether(std::initializer_list<std::pair<const char*, std::string>> records) {
    // The texts are all set before the single Save, so the store is written once with every record
    // in it. A Save between them could leave one record changed on disk and its partner still old.
    for (const auto& [key, text] : records) engine::PlayerPrefs::SetString(key, text);
    engine::PlayerPrefs::Save();
}

// The text form of a list element or a member value.
std::optional<std::string> TextOf(const ReadJson& v) {
    if (v.is_string()) return v.get<std::string>();
    // Unsigned has to be tested before integer, because the JSON library answers true to
    // is_number_integer for unsigned values as well. Read as int64_t, a number above that type's
    // maximum would come out negative.
    if (v.is_number_unsigned()) return std::to_string(v.get<uint64_t>());
    if (v.is_number_integer()) return std::to_string(v.get<int64_t>());
    if (v.is_number_float()) return Helper::FloatText(v.get<double>());
    if (v.is_boolean()) return v.get<bool>() ? "true" : "false";
    return std::nullopt;
}

// Cuts long values so that a note stays short: up to 40 characters pass whole, while a longer text
// keeps its first 37 and gets three dots, 40 again.
std::string Shown(const ReadJson& v) {
    std::string text = v.dump();
    return text.size() > 40 ? text.substr(0, 37) + "..." : text;
}

// The player's records are read tolerantly, as they always were: a number may also be
// saved as the text that spells it. Anything that cannot be read, or lies outside what
// play can reach, is noted; the owner logs the notes and keeps the text aside.
class Reader {
public:
    // The reader keeps references to the JSON value and to the damage list, so both must outlive
    // it. Nested readers are given the same damage list and a longer place, which is how a fault
    // deep inside a record is reported with its full path.
    Reader(const ReadJson& j, SaveDamage& damage, std::string where = {})
        : mJson(j), mDamage(damage), mWhere(std::move(where)) {}

    // A member holding null answers the same as a missing one. Writers rely on this: a decoration
    // without a position is saved with a null pos and is read back as unset, without a note.
    const ReadJson* Member(const char* key) const {
        auto it = mJson.find(key);
        return it == mJson.end() || it->is_null() ? nullptr : &*it;
    }
    // The place of a member, for notes.
    std::string Place(std::string_view key) const {
        // At the top level the place is just the quoted key; inside a nested reader it is joined
        // with a dot, as in "skin"."rank".
        return mWhere.empty() ? "\"" + std::string(key) + "\"" : mWhere + ".\"" + std::string(key) + "\"";
    }
    void Note(const std::string& what) { mDamage.Note(what); }

    // A whole number in [lo, hi]; false (noted at the place place() names) when it is present
    // but not one. The place is only worked out for a note.
    template <class PlaceOf>
    bool IntIn(const ReadJson& v, PlaceOf&& place, int lo, int hi, int& out) {
        std::optional<int> n;
        // The range is tested on the 64-bit value before the cast, so that a number too big for an
        // int is not cut down to a wrong one. Whatever fails this test goes through its text form,
        // which is also how a string such as "12" is read as 12.
        if (v.is_number_integer() && v.get<int64_t>() >= std::numeric_limits<int>::min() &&
            v.get<int64_t>() <= std::numeric_limits<int>::max()) {
            n = static_cast<int>(v.get<int64_t>());
        } else if (auto text = TextOf(v)) {
            n = Helper::ParseInt(*text);
        }
        if (!n) {
            Note(place() + " holds " + Shown(v) + ", not a whole number");
            return false;
        }
        if (*n < lo || *n > hi) {
            Note(place() + " holds " + std::to_string(*n) + ", outside " + std::to_string(lo) + " to " +
                 std::to_string(hi));
            return false;
        }
        // Reached only when the value is accepted. A number saved as text is therefore used and
        // noted at the same time: the record loads with it, and the note still makes LoadSaved
        // keep the original text aside.
        NoteText(v, place);
        // out is written on this path alone, so after a refusal the caller still holds the value
        // it passed in.
        out = *n;
        return true;
    }

    // A member: absent keeps field as it is; unreadable or out of range takes fallback.
    // Answers whether the member was read.
    bool Int(const char* key, int& field, int lo, int hi, int fallback) {
        const ReadJson* m = Member(key);
        if (!m) return false;
        if (IntIn(
                *m, [&] { return Place(key); }, lo, hi, field))
            return true;
        // Completes the note IntIn has just taken with what was done about it, so it has to follow
        // a refusal directly, before another note is made.
        mDamage.Then("it takes " + std::to_string(fallback));
        field = fallback;
        return false;
    }
    // The field's current value serves as the fallback. It is copied into the parameter before the
    // read, so an unreadable member leaves the field at its default.
    bool Int(const char* key, int& field, int lo, int hi) { return Int(key, field, lo, hi, field); }

    // Follows the same contract as Int: an absent member leaves the field alone and answers false,
    // while an unreadable or out-of-range one sets the fallback, notes it and also answers false.
    // InitUserData depends on false covering both cases for the coin balance.
    bool Double(const char* key, double& field, double lo, double hi, double fallback) {
        const ReadJson* m = Member(key);
        if (!m) return false;
        auto text = TextOf(*m);
        auto d = text ? Helper::ParseDouble(*text) : std::nullopt;
        if (!d) {
            Note(Place(key) + " holds " + Shown(*m) + ", not a number; it takes " +
                 Helper::FloatText(fallback));
        } else if (*d < lo || *d > hi) {
            Note(Place(key) + " holds " + Shown(*m) + ", outside " + Helper::FloatText(lo) + " to " +
                 Helper::FloatText(hi) + "; it takes " + Helper::FloatText(fallback));
        } else {
            NoteText(*m, [&] { return Place(key); });
            field = *d;
            return true;
        }
        field = fallback;
        return false;
    }
    bool Double(const char* key, double& field, double lo, double hi) {
        return Double(key, field, lo, hi, field);
    }

    // Numbers and booleans are accepted too and become their text, so a uid saved as the number 17
    // is read as "17" without a note. Lists and objects have no text form; they leave the field as
    // it was and are noted.
    void Text(const char* key, std::string& field) {
        const ReadJson* m = Member(key);
        if (!m) return;
        if (auto text = TextOf(*m)) {
            field = *text;
        } else {
            Note(Place(key) + " holds " + Shown(*m) + ", not a text; it keeps \"" + field + "\"");
        }
    }

    // A member that must be of a kind (an object, a list); absent answers null quietly.
    const ReadJson* Kind(const char* key, bool (ReadJson::*is)() const noexcept, const char* kind) {
        // Null comes back both for an absent member and for one of the wrong kind, so callers need
        // a single test before they walk the value. Only the wrong kind is noted.
        const ReadJson* m = Member(key);
        if (!m || (m->*is)()) return m;
        Note(Place(key) + " holds " + Shown(*m) + ", not " + kind + "; it takes its default");
        return nullptr;
    }

    engine::LocalDateTime Date(const char* key) {
        // Midnight of 1 January of year 1 stands for no date. It lies before any day the clock
        // will show, so a record without a usable date counts as last used long ago: the daily
        // counters start afresh and the star-chest reset is already past.
        const engine::LocalDateTime none{1, 1, 1};
        const ReadJson* m = Member(key);
        if (!m) return none;
        auto date = m->is_string() ? ParseSaveDate(m->get<std::string>()) : std::nullopt;
        if (!date) {
            Note(Place(key) + " holds " + Shown(*m) + ", not a date; it counts as long ago");
            return none;
        }
        return *date;
    }

    const ReadJson& json() const { return mJson; }
    SaveDamage& damage() { return mDamage; }

private:
    // The game writes numbers as numbers: one saved as the text that spells it still loads,
    // so nothing is lost, but it is damage all the same and is logged and kept aside.
    template <class PlaceOf>
    void NoteText(const ReadJson& v, PlaceOf&& place) {
        // Only strings are noted here. A number passed straight through IntIn or Double leaves no
        // trace.
        if (v.is_string())
            Note(place() + " holds the text " + Shown(v) + ", not a number; it is read as a number");
    }

    const ReadJson& mJson;
    SaveDamage& mDamage;
    std::string mWhere;
};

constexpr int kMaxCount = SaveDamage::kMaxCount;
constexpr double kMaxAmount = SaveDamage::kMaxAmount;

// Reads the record saved under key through read. A text that is not a JSON object is kept
// aside under the key plus ".corrupt", and the caller's record keeps its defaults; damage
// the reader noted is logged and the text kept aside the same way, and the rest stays.
// Answers whether a record was read.
template <class Read>
bool LoadSaved(const char* key, Read&& read) {
    // The text is held here for the whole load, because the parsed tree does not keep the original
    // characters and the copies kept aside must be what was really stored.
    const std::string text = engine::PlayerPrefs::GetString(key, "");
    if (text.empty()) {
        // The game never saves an empty record.
        if (engine::PlayerPrefs::HasKey(key)) GameSaveData::KeepCorrupt(key, text, "an empty text");
        return false;
    }
    // The last argument turns exceptions off: a malformed text gives a discarded value, which is
    // tested next, instead of a throw that would stop Init.
    const ReadJson j = ReadJson::parse(text, nullptr, false);
    if (j.is_discarded() || !j.is_object()) {
        GameSaveData::KeepCorrupt(key, text, j.is_discarded() ? "not JSON" : "not a JSON object");
        return false;
    }
    // One damage list collects the notes of the whole record, including those of nested readers,
    // so a record with many faults is kept aside once, after read has finished.
    SaveDamage damage;
    Reader reader(j, damage);
    read(reader);
    if (!damage.empty()) GameSaveData::KeepDamaged(key, text, damage);
    return true;
}

// The fish and decoration maps: one member per record, named by the map key. A member
// that is not a record, or that readOne refuses, is dropped.
template <class R, class Read>
std::map<std::string, R> ReadMembers(Reader& r, const char* what, Read&& readOne) {
    // The parsed object hands out its members in key order, so each record belongs at the end of
    // the map. The hint at end() makes each insertion constant time instead of a search; a wrong
    // hint would cost speed, not correctness.
    std::map<std::string, R> dict;
    for (const auto& [key, v] : r.json().items()) {
        if (!v.is_object()) {
            r.Note(std::string(what) + " \"" + key + "\" is not an object; it is dropped");
            continue;
        }
        Reader one(v, r.damage(), std::string(what) + " \"" + key + "\"");
        if (auto record = readOne(one)) dict.emplace_hint(dict.end(), key, std::move(*record));
    }
    return dict;
}

// Written member by member: the map's keys are unique already, and an ordered object would
// look each new key up by a scan, so a map of n records would cost n squared.
template <class R, class Write>
std::string MembersText(const std::map<std::string, R>& d, Write&& writeOne) {
    // Builds the braces, commas and colons by hand. The size is 1 only before the first member, so
    // the comma goes between members and an empty map gives "{}". The key goes through
    // Json(key).dump() to get its quotes and escapes.
    std::string text = "{";
    for (const auto& [key, r] : d) {
        if (text.size() > 1) text += ',';
        text += Json(key).dump();
        text += ':';
        text += writeOne(r).dump();
    }
    text += '}';
    return text;
}

// A missing counter, or one that is no object, comes back as zeros. A damaged num does not cost
// the frq beside it, since each is read separately with its own fallback.
AdsMethodData::TwAdData ReadCounter(Reader& r, const char* key) {
    AdsMethodData::TwAdData c;
    const ReadJson* m = r.Kind(key, &ReadJson::is_object, "a counter");
    if (!m) return c;
    Reader counter(*m, r.damage(), r.Place(key));
    counter.Int("num", c.num, 0, kMaxCount, 0);
    counter.Int("frq", c.frq, 0, kMaxCount, 0);
    return c;
}

Json CounterJson(const AdsMethodData::TwAdData& c) {
    Json j;
    j["num"] = c.num;
    j["frq"] = c.frq;
    return j;
}

// Seconds of a local calendar date read literally, as Helper::CalendarSeconds counts them.
int64_t MidnightSeconds(int year, int month, int day) {
    return Helper::CalendarSeconds({year, month, day});
}

// The inverse of Helper::CalendarSeconds.
engine::LocalDateTime CivilFromSeconds(int64_t seconds) {
    // Division truncates toward zero, so times before 1970 need the correction below. For -1 it
    // gives 0 days and a rest of -1, which becomes day -1 with 86399 seconds, that is 23:59:59 of
    // the day before.
    int64_t days = seconds / 86400;
    int64_t rest = seconds % 86400;
    if (rest < 0) {
        rest += 86400;
        --days;
    }
    // Counts in years that start in March, which puts the leap day at a year's end and keeps the
    // month sum regular. Day 0 gives z 719468, era 4, doe 135080, yoe 369, doy 306 and mp 10,
    // hence day 1, month 1 and year 369 + 1600 + 1 = 1970.
    const int64_t z = days + 719468;
    const int64_t era = (z >= 0 ? z : z - 146096) / 146097;
    const int64_t doe = z - era * 146097;
    const int64_t yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const int64_t doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const int64_t mp = (5 * doy + 2) / 153;
    engine::LocalDateTime t;
    t.day = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
    t.month = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
    // January and February belong to the March-based year that began before them, so they get one
    // year more. This reads t.month, which must be set first.
    t.year = static_cast<int>(yoe + era * 400 + (t.month <= 2));
    t.hour = static_cast<int>(rest / 3600);
    t.minute = static_cast<int>(rest / 60 % 60);
    t.second = static_cast<int>(rest % 60);
    t.dayOfWeek = static_cast<int>(((days % 7) + 11) % 7);  // 1970-01-01 was a Thursday
    t.dayOfYear = static_cast<int>(days - MidnightSeconds(t.year, 1, 1) / 86400);
    return t;
}

// Packs a month into one number, so March 2024 is 202403. The keys sort by time, also across a new
// year (202312 is below 202401), and SetDayChallengeSuc relies on that to drop old months with one
// comparison.
int MonthKey(int year, int month) {
    return year * 100 + month;
}

}  // namespace

// Zero padding makes a date with a year of up to four digits exactly 19 characters long, the only
// length ParseSaveDate accepts. The empty date is written as 01/01/0001 00:00:00 and can be read
// back.
std::string FormatSaveDate(const engine::LocalDateTime& t) {
    char text[40];
    std::snprintf(text, sizeof text, "%02d/%02d/%04d %02d:%02d:%02d", t.month, t.day, t.year, t.hour,
                  t.minute, t.second);
    return text;
}

std::optional<engine::LocalDateTime> ParseSaveDate(const std::string& text) {
    int mo, d, y, h, mi, s;
    char tail;
    // The trailing %c is there to fail: sscanf answers 6 when the text ends after the seconds, and
    // 7 when a further character follows.
    if (text.size() != 19 ||
        std::sscanf(text.c_str(), "%2d/%2d/%4d %2d:%2d:%2d%c", &mo, &d, &y, &h, &mi, &s, &tail) != 6)
        return std::nullopt;
    // The separators are checked at fixed positions because %2d also takes a single digit, so a
    // text of the right length could otherwise have its fields shifted.
    if (text[2] != '/' || text[5] != '/' || text[10] != ' ' || text[13] != ':' || text[16] != ':')
        return std::nullopt;
    if (mo < 1 || mo > 12 || d < 1 || d > 31 || h > 23 || mi > 59 || s > 59 || y < 1) return std::nullopt;
    // A day past the end of its month is counted on into the next one, so converting back shows
    // another month: 02/31 lands early in March. With days limited to 31 the overrun is three days
    // at most, so comparing the month is enough.
    const int64_t midnight = MidnightSeconds(y, mo, d);
    if (CivilFromSeconds(midnight).month != mo) return std::nullopt;  // 02/31
    return CivilFromSeconds(midnight + h * 3600 + mi * 60 + s);
}

engine::LocalDateTime MidnightOf(const engine::LocalDateTime& t) {
    return CivilFromSeconds(MidnightSeconds(t.year, t.month, t.day));
}

engine::LocalDateTime AddDays(const engine::LocalDateTime& t, int days) {
    // The time of day is kept. The cast comes before the product because days * 86400 in int would
    // overflow beyond 24855 days.
    return CivilFromSeconds(Helper::CalendarSeconds(t) + int64_t(days) * 86400);
}

namespace saved {

std::string ToText(const UserData& d) {
    Json j;
    j["Coin"] = d.Coin;
    j["Level"] = d.Level;
    j["Exp"] = d.Exp;
    j["Star"] = d.Star;
    j["CurStar"] = d.CurStar;
    j["FishFoodNum"] = d.FishFoodNum;
    j["RestartItemNum"] = d.RestartItemNum;
    j["SceneIDs"] = d.SceneIDs;
    j["CurSceneID"] = d.CurSceneID;
    j["CurStarBoxID"] = d.CurStarBoxID;
    j["LevelBoxIDs"] = d.LevelBoxIDs;
    j["Cup"] = d.Cup;
    // JSON keys are texts, so month and day numbers are spelled out: a cup on 5 March 2024 becomes
    // {"202403":{"5":1}}. Starting from Json::object() makes an empty map come out as {} and not
    // as null.
    Json cups = Json::object();
    for (const auto& [month, days] : d.CurMonthCups) {
        Json dj = Json::object();
        for (const auto& [day, v] : days) dj[std::to_string(day)] = v;
        cups[std::to_string(month)] = dj;
    }
    j["CurMonthCups"] = cups;
    j["BestScore"] = d.BestScore;
    j["BestTime"] = d.BestTime;
    j["BestMove"] = d.BestMove;
    Json counts = Json::object();
    for (const auto& [id, n] : d.buyFishCount) counts[std::to_string(id)] = n;
    j["buyFishCount"] = counts;
    j["GuideStep"] = d.GuideStep;
    j["versionCode"] = d.versionCode;
    j["isNewPlayer"] = d.isNewPlayer;
    j["PlayerNewOld"] = d.PlayerNewOld;
    j["isShowNewPlayerWnd"] = d.isShowNewPlayerWnd;
    j["isUsedHelpMagic"] = d.isUsedHelpMagic;
    j["isGetLevelUpReward"] = d.isGetLevelUpReward;
    return j.dump();
}

std::string ToText(const SettingData& d) {
    Json j;
    j["sound"] = d.sound;
    j["music"] = d.music;
    j["draw3"] = d.draw3;
    j["leftHand"] = d.leftHand;
    j["autoGuide"] = d.autoGuide;
    Json skin;
    skin["id"] = d.skin.id;
    skin["rank"] = d.skin.rank;
    skin["suit"] = d.skin.suit;
    skin["pattern"] = d.skin.pattern;
    skin["cardBack"] = d.skin.cardBack;
    j["skin"] = skin;
    return j.dump();
}

std::string ToText(const std::map<std::string, FishData>& d) {
    return MembersText(d, [](const FishData& f) {
        Json r;
        r["uid"] = f.uid;
        r["id"] = f.id;
        r["hunger"] = f.hunger;
        r["eatTime"] = f.eatTime;
        r["name"] = f.name;
        r["sceneID"] = f.sceneID;
        return r;
    });
}

std::string ToText(const std::map<std::string, ArchitectureData>& d) {
    return MembersText(d, [](const ArchitectureData& a) {
        Json r;
        r["uid"] = a.uid;
        r["id"] = a.id;
        r["isScene"] = a.isScene;
        r["sceneID"] = a.sceneID;
        r["scale"] = a.scale;
        r["pos"] = a.pos ? Json(*a.pos) : Json(nullptr);
        r["rotate"] = a.rotate;
        r["isInit"] = a.isInit;
        return r;
    });
}

std::string ToText(const AdsMethodData& d) {
    Json j;
    j["HomeFreeCoin"] = CounterJson(d.HomeFreeCoin);
    j["PauseCoin"] = CounterJson(d.PauseCoin);
    j["StarBoxDouble"] = CounterJson(d.StarBoxDouble);
    j["LevelDouble"] = CounterJson(d.LevelDouble);
    j["date"] = FormatSaveDate(d.date);
    j["dayNum"] = d.dayNum;
    return j.dump();
}

std::string ToText(const StarBoxLimitData& d) {
    Json j;
    j["date"] = FormatSaveDate(d.date);
    j["num"] = d.num;
    return j.dump();
}

}  // namespace saved

// The loads do not depend on each other, but the uid scan has to come after the fish and
// decoration maps are filled. A uid that is not a number is skipped there and does not hold back
// the rest.
engine::Task<bool> ClientManager::Init() {
    InitUserData();
    InitFishData();
    InitArchitectureData();
    InitSettingData();
    InitAdsMethodData();
    InitStarBoxLimitData();
    // Uids must keep growing across runs too, even when the game restarts within a second.
    for (const auto& [key, f] : mFishDataDict)
        if (auto v = Helper::ParseInt64(f.uid)) mLastUid = std::max(mLastUid, *v);
    for (const auto& [key, a] : mArchitectureDataDict)
        if (auto v = Helper::ParseInt64(a.uid)) mLastUid = std::max(mLastUid, *v);
    co_return true;
}

void ClientManager::InitUserData() {
    // A new player (nothing saved, or nothing readable) keeps the defaults: isNewPlayer and
    // isShowNewPlayerWnd are 1 there.
    mUserData = ::UserData();
    mCoinIsNewPlayers = false;
    // The lambda runs only for a readable JSON object and fills a separate record that replaces
    // mUserData at its end. Without one, the defaults set above stay, which is what marks the
    // player as new.
    LoadSaved(SaveDataDefine::UserData, [this](Reader& r) {
        ::UserData d;
        const ::UserData fresh;
        d.isNewPlayer = 0;
        d.isShowNewPlayerWnd = 0;
        // A record without a readable balance gets the new player's, which comes with
        // the misc table.
        mCoinIsNewPlayers = !r.Double("Coin", d.Coin, 0, kMaxAmount, fresh.Coin);
        r.Int("Level", d.Level, 1, kMaxCount, fresh.Level);
        r.Double("Exp", d.Exp, 0, kMaxAmount, fresh.Exp);
        r.Double("Star", d.Star, 0, kMaxAmount, fresh.Star);
        r.Double("CurStar", d.CurStar, 0, kMaxAmount, fresh.CurStar);
        r.Int("FishFoodNum", d.FishFoodNum, 0, kMaxCount, fresh.FishFoodNum);
        r.Int("RestartItemNum", d.RestartItemNum, 0, kMaxCount, fresh.RestartItemNum);
        r.Int("CurStarBoxID", d.CurStarBoxID, 1, kMaxCount, fresh.CurStarBoxID);
        r.Int("CurSceneID", d.CurSceneID, 1, kMaxCount, fresh.CurSceneID);
        r.Int("Cup", d.Cup, 0, kMaxCount, fresh.Cup);
        r.Double("BestScore", d.BestScore, 0, kMaxAmount, fresh.BestScore);
        r.Double("BestTime", d.BestTime, 0, kMaxAmount, fresh.BestTime);
        r.Double("BestMove", d.BestMove, 0, kMaxAmount, fresh.BestMove);
        r.Int("GuideStep", d.GuideStep, 0, GuideManager::Step::End, fresh.GuideStep);
        r.Int("PlayerNewOld", d.PlayerNewOld, 0, kMaxCount, fresh.PlayerNewOld);
        r.Int("isUsedHelpMagic", d.isUsedHelpMagic, 0, 1, fresh.isUsedHelpMagic);
        r.Int("isGetLevelUpReward", d.isGetLevelUpReward, 0, 1, fresh.isGetLevelUpReward);

        // Tank 1 is always owned, and a tank is owned once.
        if (const ReadJson* m = r.Kind("SceneIDs", &ReadJson::is_array, "a list")) {
            // Starts from the tanks a fresh record owns, so a saved id that is already there is
            // not added again. A repeated id is skipped without a note; only an unreadable or
            // out-of-range one counts as damage.
            std::unordered_set<int> owned(d.SceneIDs.begin(), d.SceneIDs.end());
            for (size_t i = 0; i < m->size(); ++i) {
                int id = 0;
                if (!r.IntIn((*m)[i], [&] { return r.Place("SceneIDs") + "[" + std::to_string(i) + "]"; }, 1,
                             kMaxCount, id)) {
                    r.damage().Then("the entry is dropped");
                } else if (owned.insert(id).second) {
                    d.SceneIDs.push_back(id);
                }
            }
        }
        // The tank shown is one the player owns.
        if (std::find(d.SceneIDs.begin(), d.SceneIDs.end(), d.CurSceneID) == d.SceneIDs.end()) {
            r.Note(r.Place("CurSceneID") + " holds " + std::to_string(d.CurSceneID) +
                   ", a tank the player does not own; it takes " + std::to_string(fresh.CurSceneID));
            d.CurSceneID = fresh.CurSceneID;
        }
        // A chest granted twice is two chests to open.
        if (const ReadJson* m = r.Kind("LevelBoxIDs", &ReadJson::is_array, "a list")) {
            d.LevelBoxIDs.reserve(m->size());
            for (size_t i = 0; i < m->size(); ++i) {
                int id = 0;
                if (r.IntIn((*m)[i], [&] { return r.Place("LevelBoxIDs") + "[" + std::to_string(i) + "]"; },
                            1, kMaxCount, id))
                    d.LevelBoxIDs.push_back(id);
                else
                    r.damage().Then("the entry is dropped");
            }
        }
        if (const ReadJson* m = r.Kind("CurMonthCups", &ReadJson::is_object, "an object")) {
            for (const auto& [name, days] : m->items()) {
                const std::string month = r.Place("CurMonthCups") + ".\"" + name + "\"";
                auto k = Helper::ParseInt(name);
                int key = 0;
                if (k && *k >= 1 && *k <= 12) {
                    // Example: in May 2024 the name "3" becomes 202403, and in January 2024 the
                    // name "12" becomes 202312, since December has not yet come that year.
                    key = MonthKey(YearOfShownMonth(*k), *k);  // saved before cups knew their year
                } else if (k && *k >= 100 && *k % 100 >= 1 && *k % 100 <= 12) {
                    key = *k;
                } else {
                    r.Note(month + " is not a month; it is dropped");
                    continue;
                }
                if (!days.is_object()) {
                    r.Note(month + " is not an object of days; it is dropped");
                    continue;
                }
                // Two names can lead to the same key, for instance "3" and "202403". Their days
                // are then merged into one map, and for a day in both the one read later wins.
                auto& dayMap = d.CurMonthCups[key];
                for (const auto& [dayName, v] : days.items()) {
                    const std::string place = month + ".\"" + dayName + "\"";
                    auto day = Helper::ParseInt(dayName);
                    int cup = 0;
                    if (!day || *day < 1 || *day > 31) {
                        r.Note(place + " is not a day of a month; it is dropped");
                    } else if (!r.IntIn(
                                   v, [&] { return place; }, 0, 1, cup)) {
                        r.damage().Then("the entry is dropped");
                    } else {
                        dayMap[*day] = cup;
                    }
                }
            }
        }
        if (const ReadJson* m = r.Kind("buyFishCount", &ReadJson::is_object, "an object")) {
            for (const auto& [name, v] : m->items()) {
                const std::string place = r.Place("buyFishCount") + ".\"" + name + "\"";
                auto id = Helper::ParseInt(name);
                int count = 0;
                if (!id) {
                    r.Note(place + " is not a fish id; it is dropped");
                } else if (!r.IntIn(
                               v, [&] { return place; }, 0, kMaxCount, count)) {
                    r.damage().Then("the entry is dropped");
                } else {
                    d.buyFishCount[*id] = count;
                }
            }
        }
        mUserData = std::move(d);
    });
}

// A fish or decoration without a readable id is no item the game knows; it is dropped.
// Other members missing take the fallbacks the game always gave them.
void ClientManager::InitFishData() {
    mFishDataDict.clear();
    LoadSaved(SaveDataDefine::FishData, [this](Reader& r) {
        mFishDataDict = ReadMembers<FishData>(r, "fish", [](Reader& v) -> std::optional<FishData> {
            FishData f("", 0, "");
            if (!v.Member("id")) {
                v.Note(v.Place("id") + " is missing; the fish is dropped");
                return std::nullopt;
            }
            if (!v.Int("id", f.id, 1, kMaxCount, 0)) {
                v.damage().Then("the fish is dropped");
                return std::nullopt;
            }
            v.Text("uid", f.uid);
            v.Text("name", f.name);
            // These zeros replace whatever the constructor set, so that a record lacking the
            // members is read as hunger 0 in tank 0 and not with a new fish's values.
            f.hunger = 0;
            f.sceneID = 0;
            v.Int("hunger", f.hunger, 0, CommonDefine::maxHungerValue, 0);
            v.Int("sceneID", f.sceneID, -1, kMaxCount, 0);
            // Must follow the reading of uid. NewUid builds uids from the time stamp, so a fish
            // with no recorded meal counts as fed at about the time it was bought.
            f.eatTime = f.uid;
            v.Text("eatTime", f.eatTime);
            return f;
        });
    });
}

void ClientManager::InitArchitectureData() {
    mArchitectureDataDict.clear();
    LoadSaved(SaveDataDefine::ArchitectureData, [this](Reader& r) {
        auto readOne = [](Reader& v) -> std::optional<ArchitectureData> {
            ArchitectureData a("", 0);
            if (!v.Member("id")) {
                v.Note(v.Place("id") + " is missing; the decoration is dropped");
                return std::nullopt;
            }
            if (!v.Int("id", a.id, 1, kMaxCount, 0)) {
                v.damage().Then("the decoration is dropped");
                return std::nullopt;
            }
            v.Text("uid", a.uid);
            a.scale = 0;
            v.Double("scale", a.scale, 0, 1000, 0);
            // A position that cannot be read is no position: the decoration goes back to
            // its place from the table.
            if (const ReadJson* pos = v.Member("pos")) {
                // Filled aside and copied to a.pos only when all three numbers pass, so a
                // half-read position is never used. The type is tested before get<double>, which
                // throws on a value that is not a number. Elements after the third are ignored.
                std::array<double, 3> p{};
                bool ok = pos->is_array() && pos->size() >= 3;
                for (size_t i = 0; ok && i < 3; ++i) {
                    ok = (*pos)[i].is_number() && std::isfinite((*pos)[i].get<double>()) &&
                         std::fabs((*pos)[i].get<double>()) < 1e6;
                    if (ok) p[i] = (*pos)[i].get<double>();
                }
                if (ok)
                    a.pos = p;
                else
                    v.Note(v.Place("pos") + " holds " + Shown(*pos) + ", not three numbers; it is unset");
            }
            a.isScene = 0;
            v.Int("isScene", a.isScene, -1, 1, 0);
            v.Int("rotate", a.rotate, 0, 359, 0);
            v.Int("sceneID", a.sceneID, 0, kMaxCount, 0);
            return a;
        };
        mArchitectureDataDict = ReadMembers<ArchitectureData>(r, "decoration", readOne);
    });
}

void ClientManager::InitSettingData() {
    mSettingData = ::SettingData();
    LoadSaved(SaveDataDefine::SettingData, [this](Reader& r) {
        ::SettingData d;
        r.Int("sound", d.sound, 0, 1);
        r.Int("draw3", d.draw3, 0, 1);
        r.Int("leftHand", d.leftHand, 0, 1);
        r.Int("music", d.music, 0, 1);
        r.Int("autoGuide", d.autoGuide, 0, 1);
        if (const ReadJson* skin = r.Kind("skin", &ReadJson::is_object, "an object")) {
            // The nested reader adds its notes to the same damage list, so a bad skin member keeps
            // the whole settings text aside while the other settings stay as read.
            Reader s(*skin, r.damage(), r.Place("skin"));
            s.Text("rank", d.skin.rank);
            s.Text("suit", d.skin.suit);
            s.Text("pattern", d.skin.pattern);
            s.Text("cardBack", d.skin.cardBack);
        }
        mSettingData = std::move(d);
    });
}

// The days of play count calendar days on which the game started; a new day starts every
// offer's counters afresh.
void ClientManager::InitAdsMethodData() {
    mAdsMethodsData = AdsMethodData();
    const engine::LocalDateTime today = MidnightOf(engine::WallClock::NowLocal());
    const bool loaded = LoadSaved(SaveDataDefine::AdsMethodsData, [this](Reader& r) {
        AdsMethodData d;
        d.HomeFreeCoin = ReadCounter(r, "HomeFreeCoin");
        d.PauseCoin = ReadCounter(r, "PauseCoin");
        d.StarBoxDouble = ReadCounter(r, "StarBoxDouble");
        d.LevelDouble = ReadCounter(r, "LevelDouble");
        d.date = r.Date("date");
        r.Int("dayNum", d.dayNum, 0, kMaxCount, 1);
        mAdsMethodsData = d;
    });
    if (loaded) {
        // Any other day counts, also an earlier one after the clock was set back. The count goes
        // up by one however long the pause was: with a last start on 1 May and 7 days of play, a
        // start on 4 May gives 8.
        if (!Helper::IsOneDay(today, mAdsMethodsData.date)) {
            mAdsMethodsData.dayNum = AddToCount(mAdsMethodsData.dayNum, 1);
            mAdsMethodsData.HomeFreeCoin = {};
            mAdsMethodsData.PauseCoin = {};
            mAdsMethodsData.StarBoxDouble = {};
            mAdsMethodsData.LevelDouble = {};
        }
    } else {
        mAdsMethodsData = AdsMethodData();
        mAdsMethodsData.dayNum = 1;
    }
    // Moved and saved at every start, so that a second start on the same day finds today's date
    // and neither counts the day again nor clears the counters.
    mAdsMethodsData.date = today;
    SaveAdsMethodsData();
}

// The star-chest count resets at the first start at or after 04:00 of the day after the
// previous start's day. The date moves to today at every start, so a start between
// midnight and 04:00 pushes the next reset a day further: that is the rule, kept as is.
void ClientManager::InitStarBoxLimitData() {
    mStarBoxLimitData = ::StarBoxLimitData();
    const engine::LocalDateTime now = engine::WallClock::NowLocal();
    LoadSaved(SaveDataDefine::StarBoxLimitData, [this, &now](Reader& r) {
        ::StarBoxLimitData d;
        d.date = r.Date("date");
        r.Int("num", d.num, 0, kMaxCount, 0);
        // Example: after a start on 1 May the reset falls on 2 May at 04:00. A start on 2 May at
        // 02:00 keeps the count and moves the date, so the reset is then 3 May at 04:00.
        engine::LocalDateTime reset = AddDays(MidnightOf(d.date), 1);
        reset.hour = 4;
        if (Helper::CalendarSeconds(now) >= Helper::CalendarSeconds(reset)) d.num = 0;
        mStarBoxLimitData = d;
    });
    // The date may move only after the load has compared the old one with the clock. Set earlier,
    // the reset would always lie in the future.
    mStarBoxLimitData.date = MidnightOf(now);
    SaveStarLimitData();
}

void ClientManager::ApplyStartCoins(double startCoins) {
    // Applies to a new player, or to one whose balance could not be read; for everyone else the
    // saved coins stand. The new balance is only in memory until the next SaveUserData.
    if (mUserData.isNewPlayer != 1 && !mCoinIsNewPlayers) return;
    mUserData.Coin = startCoins;
    mCoinIsNewPlayers = false;
}

namespace {

// Drops the elements keep refuses, noting them in one line with the first few: a hostile
// list of a million entries makes one log line, not a million.
template <class C, class Keep>
void DropRefused(C& list, Keep&& keep, SaveDamage& damage, const std::string& what) {
    size_t dropped = 0;
    std::string shown;
    // keep writes the entry's description into why before it answers and is asked once for each
    // entry, so it may count as it goes; the callers below use that for their limits. Five refused
    // tanks give a note like: "SceneIDs": 5 entries (tank 7, tank 8, tank 9, ...).
    std::erase_if(list, [&](const auto& entry) {
        std::string why;
        if (keep(entry, why)) return false;
        if (++dropped <= 3) shown += (shown.empty() ? "" : ", ") + why;
        return true;
    });
    if (dropped == 0) return;
    damage.Note(what + ": " + std::to_string(dropped) + " entr" + (dropped == 1 ? "y" : "ies") + " (" +
                shown + (dropped > 3 ? ", ..." : "") + ") the tables cannot give; dropped");
}

// The whole text is kept aside first; the record is then saved without what was dropped, so
// the next start does not read it again.
bool KeepIfDamaged(const char* key, const SaveDamage& damage) {
    if (damage.empty()) return false;
    // Reads the text back from the store, since the record in memory has already lost the dropped
    // entries. The caller must therefore save only after this, or the copy kept aside would be the
    // trimmed one.
    GameSaveData::KeepDamaged(key, engine::PlayerPrefs::GetString(key, ""), damage);
    return true;
}

}  // namespace

void ClientManager::CheckAgainstTables(const DataManager& data) {
    SaveDamage user;
    ::UserData& u = mUserData;
    DropRefused(
        u.SceneIDs,
        [&](int id, std::string& why) {
            why = "tank " + std::to_string(id);
            return id == 1 || data.GetSceneInfo(id);
        },
        user, "\"SceneIDs\"");
    // Repeats the check made at load, because the shown tank may just have been dropped. Tank 1 is
    // a sound fallback here: the test above keeps it whether or not the table lists it.
    if (std::find(u.SceneIDs.begin(), u.SceneIDs.end(), u.CurSceneID) == u.SceneIDs.end()) {
        user.Note("\"CurSceneID\" holds " + std::to_string(u.CurSceneID) +
                  ", a tank the player does not own; it takes 1");
        u.CurSceneID = 1;
    }
    // A level chest is queued when a level that grants it is reached, so no more wait than the
    // level table grants (one chest may wait twice: the tables may have changed meanwhile).
    std::map<int, int> grants;
    int granted = 0;
    for (const LevelInfo* level : data.GetLevelAllInfo())
        for (size_t k = 0; k < level->prizeTypes.size() && k < level->prizeIDs.size(); ++k)
            if (level->prizeTypes[k] == eItemType_levelBox && data.GetLevelBoxInfo(level->prizeIDs[k])) {
                ++grants[level->prizeIDs[k]];
                ++granted;
            }
    int queued = 0;
    DropRefused(
        u.LevelBoxIDs,
        [&](int id, std::string& why) {
            why = "chest " + std::to_string(id);
            // The limit is on all waiting chests together, not on each id. An id missing from the
            // table is refused before queued goes up, so it takes no place: with 12 granted, the
            // first 12 known chests stay and the rest are dropped.
            return data.GetLevelBoxInfo(id) && ++queued <= granted;
        },
        user, "\"LevelBoxIDs\"");
    DropRefused(
        u.buyFishCount,
        [&](const std::pair<const int, int>& entry, std::string& why) {
            why = "fish " + std::to_string(entry.first);
            return data.GetFishInfo(entry.first) != nullptr;
        },
        user, "\"buyFishCount\"");
    if (KeepIfDamaged(SaveDataDefine::UserData, user)) SaveUserData();

    SaveDamage fish;
    std::map<int, int> inTank;
    DropRefused(
        mFishDataDict,
        [&](const std::pair<const std::string, FishData>& entry, std::string& why) {
            const FishData& f = entry.second;
            why = "fish \"" + entry.first + "\" of id " + std::to_string(f.id);
            if (!data.GetFishInfo(f.id)) return false;
            const SceneInfo* tank = data.GetSceneInfo(f.sceneID);
            why += " in tank " + std::to_string(f.sceneID);
            // Counts fish tank by tank in the order of the map's keys. With a fishCount of 10 the
            // tenth fish stays and the eleventh is dropped. A fish whose sceneID has no table row
            // is kept and not counted.
            return !tank || ++inTank[f.sceneID] <= tank->fishCount;
        },
        fish, "fish");
    if (KeepIfDamaged(SaveDataDefine::FishData, fish)) SaveFishData();

    // A decoration is won from a level chest, so no more are owned than the chests the levels
    // grant hold, unless a star chest holds one: those can be won without end.
    int won = 0;
    bool endless = false;
    // Each box contributes its decoration prizes times the number of levels that grant it: 2
    // grants of a box with 3 such prizes make 6. The row can be used without a null test because
    // grants holds only boxes that were found above.
    for (const auto& [box, times] : grants)
        for (int type : data.GetLevelBoxInfo(box)->prizeTypes) won += type == eItemType_building ? times : 0;
    for (const StarBoxInfo* chest : data.GetStarBoxAllInfo())
        for (int type : chest->prizeTypes) endless = endless || type == eItemType_building;
    int owned = 0;
    SaveDamage decorations;
    DropRefused(
        mArchitectureDataDict,
        [&](const std::pair<const std::string, ArchitectureData>& entry, std::string& why) {
            const int id = entry.second.id;
            why = "decoration \"" + entry.first + "\" of id " + std::to_string(id);
            // An id missing from the table is refused before it is counted. When endless is set,
            // the counter is not touched and every known decoration stays.
            return data.GetArchitectureInfo(id) && (endless || ++owned <= won);
        },
        decorations, "decorations");
    if (KeepIfDamaged(SaveDataDefine::ArchitectureData, decorations)) SaveArchitectureData();
}

void ClientManager::AddCoin(double num) {
    mUserData.Coin = AddToAmount(mUserData.Coin, num);
    // Listeners get the change, not the new balance, and as a whole number: 2.5 is reported as 2
    // while the balance gets the full amount. They run before the save, so anything they alter in
    // mUserData goes into the same write.
    coinChangeEvent.Raise(static_cast<int>(num));
    SaveUserData();
}

void ClientManager::AddExp(double num) {
    mUserData.Exp = AddToAmount(mUserData.Exp, num);
    // The level is worked out from the new Exp before listeners hear of it and before the save, so
    // both see its outcome. Without a DataManager the points are still added and stored.
    if (auto* data = DataManager::Instance()) data->GetLevelWhenAddExp();
    expChangeEvent.Raise();
    SaveUserData();
}

void ClientManager::LevelUp() {
    mUserData.Level = AddToCount(mUserData.Level, 1);
    levelChangeEvent.Raise();
    SaveUserData();
}

void ClientManager::AddStar(int num) {
    mUserData.Star = AddToAmount(mUserData.Star, num);
    mUserData.CurStar = AddToAmount(mUserData.CurStar, num);
    starChangeEvent.Raise();
    SaveUserData();
}

void ClientManager::AddFishFood(int num) {
    mUserData.FishFoodNum = AddToCount(mUserData.FishFoodNum, num);
    fishFoodChangeEvent.Raise(num);
    SaveUserData();
}

void ClientManager::AddRestarItem(int num) {
    mUserData.RestartItemNum = AddToCount(mUserData.RestartItemNum, num);
    restartItemChangeEvent.Raise();
    SaveUserData();
}

void ClientManager::AddScene(int id) {
    // Nothing is checked here; callers pass a tank not yet owned.
    mUserData.SceneIDs.push_back(id);
    addSceneEvent.Raise();
    SaveUserData();
}

void ClientManager::SetScene(int id) {
    // id should be one of SceneIDs. At the next start InitUserData replaces a tank that is not
    // owned with the default one.
    mUserData.CurSceneID = id;
    sceneChangeEvent.Raise();
    SaveUserData();
}

int ClientManager::YearOfShownMonth(int month) const {
    const auto now = engine::WallClock::NowLocal();
    // A month later in the year than the current one can only belong to last year: in January
    // 2024, month 12 means December 2023 and month 1 means January 2024.
    return month > now.month ? now.year - 1 : now.year;
}

void ClientManager::SetDayChallengeSuc(int month, int day) {
    SetDayChallengeSuc(YearOfShownMonth(month), month, day);
}

bool ClientManager::CheckDailyChallenge(int month, int day) const {
    return CheckDailyChallenge(YearOfShownMonth(month), month, day);
}

// The calendar shows this month and the one before, so those two always survive a new cup.
void ClientManager::SetDayChallengeSuc(int year, int month, int day) {
    const int key = MonthKey(year, month);
    mUserData.CurMonthCups[key][day] = 1;
    const auto now = engine::WallClock::NowLocal();
    const int previous = now.month == 1 ? MonthKey(now.year - 1, 12) : MonthKey(now.year, now.month - 1);
    // In March 2024 previous is 202402, so a cup for March drops 202401 and older. Taking the
    // smaller of the two keys matters when the cup is for a month before previous, which would
    // otherwise be erased right after it was set.
    const int oldest = std::min(previous, key);
    std::erase_if(mUserData.CurMonthCups, [oldest](const auto& entry) { return entry.first < oldest; });
    SaveUserData();
}

bool ClientManager::CheckDailyChallenge(int year, int month, int day) const {
    auto it = mUserData.CurMonthCups.find(MonthKey(year, month));
    return it != mUserData.CurMonthCups.end() && it->second.count(day) > 0;
}

void ClientManager::AddBuyFishCount(int id) {
    // operator[] creates the entry at 0 for a first purchase, so the count then becomes 1.
    int& count = mUserData.buyFishCount[id];
    count = AddToCount(count, 1);
    SaveUserData();
}

int ClientManager::GetBuyFishCount(int fishID) const {
    auto it = mUserData.buyFishCount.find(fishID);
    // The stored count keeps growing, but callers never see more than 4: 3 bought answers 3, and 7
    // bought answers 4.
    return it == mUserData.buyFishCount.end() ? 0 : std::min(it->second, 4);
}

void ClientManager::SetNewOld(int type) {
    mUserData.PlayerNewOld = type;
    SaveUserData();
}

std::string ClientManager::NewUid() {
    // Stays above every uid given or loaded before, even if two are asked for at the same stamp or
    // the clock goes back. With a last uid of 1700000000, the same stamp gives 1700000001, and a
    // stamp of 1700000050 gives that.
    mLastUid = std::max(Helper::GetTimeStamp(), mLastUid + 1);
    return std::to_string(mLastUid);
}

engine::Task<void> ClientManager::AddFish(int id) {
    const std::string uid = NewUid();
    FishData record(uid, id, uid);
    record.sceneID = mUserData.CurSceneID;
    // Refers to the record inside the map, not to the local one, which has been moved from.
    // std::map keeps its elements in place, so the reference holds while other fish are added,
    // until this one is erased.
    FishData& stored = mFishDataDict[uid] = std::move(record);
    SaveFishData();
    fishBuyEvent.Raise(id);
    if (auto shown = ClientManagerSeam::Call<&ClientManagerHooks::CreateFishByID>(id, stored, true);
        shown.valid())
        co_await shown;
}

void ClientManager::RemoveFish(const std::string& uid) {
    auto it = mFishDataDict.find(uid);
    if (it == mFishDataDict.end()) return;
    // Raised while the record still exists, because its id is needed. Listeners must not remove
    // this same fish, since the iterator is used again for the erase.
    fishSellEvent.Raise(it->second.id);
    mFishDataDict.erase(it);
    SaveFishData();
    ClientManagerSeam::Call<&ClientManagerHooks::OnFishFeed>();
}

engine::Task<void> ClientManager::BuyFish(int fishID, int price, std::optional<int> guideStep) {
    const std::string uid = NewUid();
    FishData record(uid, fishID, uid);
    record.sceneID = mUserData.CurSceneID;
    FishData& stored = mFishDataDict[uid] = std::move(record);
    // Price, purchase count, guide step and fish are all changed before anything is written, and
    // StoreTogether saves them as one. A crash can then not take the coins without leaving the
    // fish. The price is not compared with the balance here.
    mUserData.Coin = AddToAmount(mUserData.Coin, -price);
    int& bought = mUserData.buyFishCount[fishID];
    bought = AddToCount(bought, 1);
    if (guideStep) mUserData.GuideStep = *guideStep;
    StoreTogether({{SaveDataDefine::UserData, saved::ToText(mUserData)},
                   {SaveDataDefine::FishData, saved::ToText(mFishDataDict)}});
    // Events follow the write, so listeners react to a purchase that is already stored.
    coinChangeEvent.Raise(-price);
    fishBuyEvent.Raise(fishID);
    if (auto shown = ClientManagerSeam::Call<&ClientManagerHooks::CreateFishByID>(fishID, stored, true);
        shown.valid())
        co_await shown;
}

void ClientManager::SellFish(const std::vector<std::string>& uids, int coins) {
    // The ids are collected because the records are gone by the time the sale events are raised.
    // An unknown uid is skipped, and so is one listed twice, since its record was erased the first
    // time.
    std::vector<int> sold;
    for (const std::string& uid : uids) {
        auto it = mFishDataDict.find(uid);
        if (it == mFishDataDict.end()) continue;
        sold.push_back(it->second.id);
        mFishDataDict.erase(it);
    }
    // coins is the total for the whole sale, credited once however many fish were found, so the
    // caller works it out from fish that exist.
    mUserData.Coin = AddToAmount(mUserData.Coin, coins);
    StoreTogether({{SaveDataDefine::UserData, saved::ToText(mUserData)},
                   {SaveDataDefine::FishData, saved::ToText(mFishDataDict)}});
    for (int id : sold) fishSellEvent.Raise(id);
    coinChangeEvent.Raise(coins);
    ClientManagerSeam::Call<&ClientManagerHooks::OnFishFeed>();
}

engine::Task<void> ClientManager::FishBackScene(const std::string& uid, int sceneID) {
    auto it = mFishDataDict.find(uid);
    // Thrown before anything has changed, so the record and the store stay as they were.
    if (it == mFishDataDict.end()) throw std::out_of_range("FishBackScene: no fish with uid " + uid);
    it->second.sceneID = sceneID;
    SaveFishData();
    if (auto shown = ClientManagerSeam::Call<&ClientManagerHooks::CreateFishByID>(it->second.id, it->second,
                                                                                  std::nullopt);
        shown.valid())
        co_await shown;
}

engine::Task<void> ClientManager::AddArchitecture(int id) {
    auto* data = DataManager::Instance();
    const ArchitectureInfo* info = data ? data->GetArchitectureInfo(id) : nullptr;
    if (!info) throw std::out_of_range("AddArchitecture: no decoration " + std::to_string(id));
    const std::string uid = NewUid();
    ArchitectureData record(uid, id);
    // The tank comes from the decoration's table row and not from the tank on show, which is why
    // the shown tank has to be compared below before anything is placed.
    record.sceneID = info->sceneID;
    ArchitectureData& stored = mArchitectureDataDict[uid] = std::move(record);
    SaveArchitectureData();
    if (stored.sceneID == mUserData.CurSceneID) {
        if (auto shown = ClientManagerSeam::Call<&ClientManagerHooks::CreateArchitectureByID>(id, stored);
            shown.valid())
            co_await shown;
    } else {
        // Shown in place, without the drop-in, when its tank is shown later in this run.
        stored.isInit = true;
    }
}

void ClientManager::SetLeftHandData(int value) {
    mSettingData.leftHand = value;
    SaveSettingData();
    leftHandChangeEvent.Raise();
}

void ClientManager::SetDraw3Data(int value) {
    mSettingData.draw3 = value;
    SaveSettingData();
    draw3ChangeEvent.Raise();
}

void ClientManager::SetSkinData(int) {}

void ClientManager::SaveUserData() {
    Store(SaveDataDefine::UserData, saved::ToText(mUserData));
}
void ClientManager::SaveFishData() {
    // While a hold is open the request is only remembered, so many changes in a row cost one
    // write. BuyFish and SellFish go through StoreTogether and write at once, hold or not.
    if (mFishSaveHolds > 0) {
        mFishSaveAsked = true;
        return;
    }
    Store(SaveDataDefine::FishData, saved::ToText(mFishDataDict));
}

ClientManager::FishSaveHold::FishSaveHold(ClientManager& client) : mClient(client) {
    // Holds are counted, so they may be nested, and only the end of the outermost one writes. The
    // hold keeps a reference, so the client must outlive it.
    ++mClient.mFishSaveHolds;
}

ClientManager::FishSaveHold::~FishSaveHold() {
    // Writes only if a save was asked for meanwhile: ten calls of SaveFishData under a hold end in
    // one write, and none in no write. The flag is cleared first so that the next hold starts
    // without a pending request.
    if (--mClient.mFishSaveHolds > 0 || !mClient.mFishSaveAsked) return;
    mClient.mFishSaveAsked = false;
    mClient.SaveFishData();
}
void ClientManager::SaveArchitectureData() {
    Store(SaveDataDefine::ArchitectureData, saved::ToText(mArchitectureDataDict));
}
void ClientManager::SaveSettingData() {
    Store(SaveDataDefine::SettingData, saved::ToText(mSettingData));
}
void ClientManager::SaveAdsMethodsData() {
    Store(SaveDataDefine::AdsMethodsData, saved::ToText(mAdsMethodsData));
}
void ClientManager::SaveStarLimitData() {
    Store(SaveDataDefine::StarBoxLimitData, saved::ToText(mStarBoxLimitData));
}

void ClientManager::ClearAllData() {
    mArchitectureDataDict.clear();
    SaveArchitectureData();
    mFishDataDict.clear();
    SaveFishData();
    mUserData = ::UserData();
    SaveUserData();
    mSettingData = ::SettingData();
    SaveSettingData();
    // Comes after the saves above, since a save made later would put a record back. It clears the
    // whole store, including values written through SaveInt and its siblings. mLastUid is left
    // alone, so uids go on growing after a clear.
    engine::PlayerPrefs::DeleteAll();
    engine::PlayerPrefs::Save();
}

void ClientManager::SaveInt(const std::string& key, int value) {
    // Unlike the record saves, this and the other setters below only set the value and do not call
    // PlayerPrefs::Save. It is made durable by the next Save, for example the one that comes with
    // any record.
    engine::PlayerPrefs::SetInt(key, value);
}
int ClientManager::GetInt(const std::string& key, int defaultValue) {
    return engine::PlayerPrefs::GetInt(key, defaultValue);
}
void ClientManager::SaveFloat(const std::string& key, float value) {
    engine::PlayerPrefs::SetFloat(key, value);
}
float ClientManager::GetFloat(const std::string& key, float defaultValue) {
    return engine::PlayerPrefs::GetFloat(key, defaultValue);
}
void ClientManager::SaveString(const std::string& key, const std::string& value) {
    engine::PlayerPrefs::SetString(key, value);
}
std::string ClientManager::GetString(const std::string& key, const std::string& defaultValue) {
    return engine::PlayerPrefs::GetString(key, defaultValue);
}
void ClientManager::DeleteString(const std::string& key) {
    engine::PlayerPrefs::DeleteKey(key);
}
