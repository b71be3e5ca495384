#include "data/ClientManager.h"

#include <algorithm>
#include <cstdio>
#include <stdexcept>

#include "data/DataManager.h"
#include "engine/PlayerPrefs.h"
#include "engine/Time.h"
#include "framework/GameSaveData.h"
#include "framework/Helper.h"

namespace {

using Json = nlohmann::ordered_json;

// A saved text that does not hold the record; its owner keeps it aside and starts afresh.
class BadRecord : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

void Store(const char* key, const std::string& text) {
    engine::PlayerPrefs::SetString(key, text);
    // Durable at once: a crash after a reward must not take the reward with it.
    engine::PlayerPrefs::Save();
}

// The text form of a list element or a member value.
std::optional<std::string> TextOf(const Json& v) {
    if (v.is_string()) return v.get<std::string>();
    if (v.is_number_unsigned()) return std::to_string(v.get<uint64_t>());
    if (v.is_number_integer()) return std::to_string(v.get<int64_t>());
    if (v.is_number_float()) return v.dump();
    if (v.is_boolean()) return v.get<bool>() ? "true" : "false";
    return std::nullopt;
}

int IntOf(const Json& v, const std::string& what) {
    auto text = TextOf(v);
    auto parsed = text ? Helper::ParseInt(*text) : std::nullopt;
    if (!parsed) throw BadRecord(what + " holds " + v.dump() + ", not a whole number");
    return *parsed;
}

Json ParseObject(const std::string& text) {
    Json j = Json::parse(text, nullptr, false);
    if (j.is_discarded()) throw BadRecord("not JSON");
    if (!j.is_object()) throw BadRecord("not a JSON object");
    return j;
}

const Json* Member(const Json& j, const char* key) {
    auto it = j.find(key);
    return it == j.end() || it->is_null() ? nullptr : &*it;
}

// Reads the record saved under key through read. A text that does not hold the record is
// kept aside under the key plus ".corrupt", and the caller's record keeps its defaults.
// Answers whether a record was read.
template <class Read>
bool LoadSaved(const char* key, Read&& read) {
    const std::string text = engine::PlayerPrefs::GetString(key, "");
    if (text.empty()) return false;
    try {
        read(ParseObject(text));
        return true;
    } catch (const std::exception& e) {
        GameSaveData::KeepCorrupt(key, text, e.what());
        return false;
    }
}

// The fish and decoration maps: one member per record, named by the map key.
template <class R, class Read>
std::map<std::string, R> ReadMembers(const Json& j, const char* what, Read&& readOne) {
    std::map<std::string, R> dict;
    for (const auto& [key, v] : j.items()) {
        if (!v.is_object()) throw BadRecord(std::string(what) + " \"" + key + "\" is not an object");
        dict[key] = readOne(v, key);
    }
    return dict;
}

template <class R, class Write>
std::string MembersText(const std::map<std::string, R>& d, Write&& writeOne) {
    Json j = Json::object();
    for (const auto& [key, r] : d) j[key] = writeOne(r);
    return j.dump();
}

// Strict members of the daily counters: absent keeps the default, a wrong type is an error.
int StrictInt(const Json& j, const char* key, int fallback) {
    const Json* m = Member(j, key);
    if (!m) return fallback;
    if (!m->is_number_integer()) throw BadRecord(std::string("\"") + key + "\" is not a whole number");
    return static_cast<int>(m->get<int64_t>());
}

AdsMethodData::TwAdData ReadCounter(const Json& j, const char* key) {
    AdsMethodData::TwAdData c;
    const Json* m = Member(j, key);
    if (!m) return c;
    if (!m->is_object()) throw BadRecord(std::string("\"") + key + "\" is not a counter");
    c.num = StrictInt(*m, "num", 0);
    c.frq = StrictInt(*m, "frq", 0);
    return c;
}

engine::LocalDateTime ReadDate(const Json& j, const char* key) {
    const Json* m = Member(j, key);
    if (!m) return engine::LocalDateTime{1, 1, 1};
    auto date = m->is_string() ? ParseSaveDate(m->get<std::string>()) : std::nullopt;
    if (!date) throw BadRecord(std::string("\"") + key + "\" holds " + m->dump() + ", not a date");
    return *date;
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
    int64_t days = seconds / 86400;
    int64_t rest = seconds % 86400;
    if (rest < 0) {
        rest += 86400;
        --days;
    }
    const int64_t z = days + 719468;
    const int64_t era = (z >= 0 ? z : z - 146096) / 146097;
    const int64_t doe = z - era * 146097;
    const int64_t yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const int64_t doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const int64_t mp = (5 * doy + 2) / 153;
    engine::LocalDateTime t;
    t.day = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
    t.month = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
    t.year = static_cast<int>(yoe + era * 400 + (t.month <= 2));
    t.hour = static_cast<int>(rest / 3600);
    t.minute = static_cast<int>(rest / 60 % 60);
    t.second = static_cast<int>(rest % 60);
    t.dayOfWeek = static_cast<int>(((days % 7) + 11) % 7);  // 1970-01-01 was a Thursday
    t.dayOfYear = static_cast<int>(days - MidnightSeconds(t.year, 1, 1) / 86400);
    return t;
}

int MonthKey(int year, int month) {
    return year * 100 + month;
}

}  // namespace

std::string FormatSaveDate(const engine::LocalDateTime& t) {
    char text[40];
    std::snprintf(text, sizeof text, "%02d/%02d/%04d %02d:%02d:%02d", t.month, t.day, t.year, t.hour,
                  t.minute, t.second);
    return text;
}

std::optional<engine::LocalDateTime> ParseSaveDate(const std::string& text) {
    int mo, d, y, h, mi, s;
    char tail;
    if (text.size() != 19 ||
        std::sscanf(text.c_str(), "%2d/%2d/%4d %2d:%2d:%2d%c", &mo, &d, &y, &h, &mi, &s, &tail) != 6)
        return std::nullopt;
    if (text[2] != '/' || text[5] != '/' || text[10] != ' ' || text[13] != ':' || text[16] != ':')
        return std::nullopt;
    if (mo < 1 || mo > 12 || d < 1 || d > 31 || h > 23 || mi > 59 || s > 59 || y < 1) return std::nullopt;
    const int64_t midnight = MidnightSeconds(y, mo, d);
    if (CivilFromSeconds(midnight).month != mo) return std::nullopt;  // 02/31
    return CivilFromSeconds(midnight + h * 3600 + mi * 60 + s);
}

engine::LocalDateTime MidnightOf(const engine::LocalDateTime& t) {
    return CivilFromSeconds(MidnightSeconds(t.year, t.month, t.day));
}

engine::LocalDateTime AddDays(const engine::LocalDateTime& t, int days) {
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
    LoadSaved(SaveDataDefine::UserData, [this](const Json& j) {
        ::UserData d;
        d.isNewPlayer = 0;
        d.isShowNewPlayerWnd = 0;
        Helper::TryParseDouble(j, "Coin", d.Coin, d.Coin);
        Helper::TryParseInt(j, "Level", d.Level, d.Level);
        Helper::TryParseDouble(j, "Exp", d.Exp, d.Exp);
        Helper::TryParseDouble(j, "Star", d.Star, d.Star);
        Helper::TryParseDouble(j, "CurStar", d.CurStar, d.CurStar);
        Helper::TryParseInt(j, "FishFoodNum", d.FishFoodNum, d.FishFoodNum);
        Helper::TryParseInt(j, "RestartItemNum", d.RestartItemNum, d.RestartItemNum);
        Helper::TryParseInt(j, "CurStarBoxID", d.CurStarBoxID, d.CurStarBoxID);
        Helper::TryParseInt(j, "CurSceneID", d.CurSceneID, d.CurSceneID);
        Helper::TryParseInt(j, "Cup", d.Cup, d.Cup);
        Helper::TryParseDouble(j, "BestScore", d.BestScore, d.BestScore);
        Helper::TryParseDouble(j, "BestTime", d.BestTime, d.BestTime);
        Helper::TryParseDouble(j, "BestMove", d.BestMove, d.BestMove);
        Helper::TryParseInt(j, "GuideStep", d.GuideStep, d.GuideStep);
        Helper::TryParseInt(j, "PlayerNewOld", d.PlayerNewOld, d.PlayerNewOld);
        Helper::TryParseInt(j, "isUsedHelpMagic", d.isUsedHelpMagic, d.isUsedHelpMagic);
        Helper::TryParseInt(j, "isGetLevelUpReward", d.isGetLevelUpReward, d.isGetLevelUpReward);

        // Tank 1 is always owned, and a tank is owned once.
        if (const Json* m = Member(j, "SceneIDs")) {
            if (!m->is_array()) throw BadRecord("\"SceneIDs\" is not a list");
            for (const auto& v : *m) {
                const int id = IntOf(v, "\"SceneIDs\"");
                if (std::find(d.SceneIDs.begin(), d.SceneIDs.end(), id) == d.SceneIDs.end())
                    d.SceneIDs.push_back(id);
            }
        }
        // A chest granted twice is two chests to open.
        if (const Json* m = Member(j, "LevelBoxIDs")) {
            if (!m->is_array()) throw BadRecord("\"LevelBoxIDs\" is not a list");
            for (const auto& v : *m) d.LevelBoxIDs.push_back(IntOf(v, "\"LevelBoxIDs\""));
        }
        if (const Json* m = Member(j, "CurMonthCups")) {
            if (!m->is_object()) throw BadRecord("\"CurMonthCups\" is not an object");
            for (const auto& [name, days] : m->items()) {
                auto k = Helper::ParseInt(name);
                if (!k) continue;
                int key;
                if (*k >= 1 && *k <= 12) {
                    key = MonthKey(YearOfShownMonth(*k), *k);  // saved before cups knew their year
                } else if (*k >= 100 && *k % 100 >= 1 && *k % 100 <= 12) {
                    key = *k;
                } else {
                    continue;
                }
                if (!days.is_object()) throw BadRecord("a month of \"CurMonthCups\" is not an object");
                auto& dayMap = d.CurMonthCups[key];
                for (const auto& [dayName, v] : days.items()) {
                    auto day = Helper::ParseInt(dayName);
                    if (!day || *day < 1 || *day > 31) continue;
                    dayMap[*day] = IntOf(v, "\"CurMonthCups\"");
                }
            }
        }
        if (const Json* m = Member(j, "buyFishCount")) {
            if (!m->is_object()) throw BadRecord("\"buyFishCount\" is not an object");
            for (const auto& [name, v] : m->items()) {
                auto id = Helper::ParseInt(name);
                if (id) d.buyFishCount[*id] = IntOf(v, "\"buyFishCount\"");
            }
        }
        mUserData = std::move(d);
    });
}

void ClientManager::InitFishData() {
    mFishDataDict.clear();
    LoadSaved(SaveDataDefine::FishData, [this](const Json& j) {
        mFishDataDict = ReadMembers<FishData>(j, "fish", [](const Json& v, const std::string&) {
            FishData f("", 0, "");
            Helper::TryParseToString(v, "uid", f.uid, "");
            Helper::TryParseInt(v, "id", f.id, 0);
            Helper::TryParseToString(v, "name", f.name, "");
            Helper::TryParseInt(v, "hunger", f.hunger, 0);
            Helper::TryParseInt(v, "sceneID", f.sceneID, 0);
            Helper::TryParseToString(v, "eatTime", f.eatTime, f.uid);
            return f;
        });
    });
}

void ClientManager::InitArchitectureData() {
    mArchitectureDataDict.clear();
    LoadSaved(SaveDataDefine::ArchitectureData, [this](const Json& j) {
        auto readOne = [](const Json& v, const std::string& key) {
            ArchitectureData a("", 0);
            Helper::TryParseToString(v, "uid", a.uid, "");
            Helper::TryParseInt(v, "id", a.id, 0);
            Helper::TryParseDouble(v, "scale", a.scale, 0);
            if (auto it = v.find("pos"); it != v.end() && it->is_array()) {
                if (it->size() < 3)
                    throw BadRecord("decoration \"" + key + "\" has a position of fewer than 3 numbers");
                std::array<double, 3> p{};
                for (size_t i = 0; i < 3; ++i) {
                    if (!(*it)[i].is_number())
                        throw BadRecord("decoration \"" + key + "\" has a bad position");
                    p[i] = (*it)[i].get<double>();
                }
                a.pos = p;
            }
            Helper::TryParseInt(v, "isScene", a.isScene, 0);
            Helper::TryParseInt(v, "rotate", a.rotate, 0);
            Helper::TryParseInt(v, "sceneID", a.sceneID, 0);
            return a;
        };
        mArchitectureDataDict = ReadMembers<ArchitectureData>(j, "decoration", readOne);
    });
}

void ClientManager::InitSettingData() {
    mSettingData = ::SettingData();
    LoadSaved(SaveDataDefine::SettingData, [this](const Json& j) {
        ::SettingData d;
        Helper::TryParseInt(j, "sound", d.sound, d.sound);
        Helper::TryParseInt(j, "draw3", d.draw3, d.draw3);
        Helper::TryParseInt(j, "leftHand", d.leftHand, d.leftHand);
        Helper::TryParseInt(j, "music", d.music, d.music);
        Helper::TryParseInt(j, "autoGuide", d.autoGuide, d.autoGuide);
        const Json* skin = Member(j, "skin");
        if (!skin || !skin->is_object()) throw BadRecord("the settings have no \"skin\"");
        Helper::TryParseToString(*skin, "rank", d.skin.rank, d.skin.rank);
        Helper::TryParseToString(*skin, "suit", d.skin.suit, d.skin.suit);
        Helper::TryParseToString(*skin, "pattern", d.skin.pattern, d.skin.pattern);
        Helper::TryParseToString(*skin, "cardBack", d.skin.cardBack, d.skin.cardBack);
        mSettingData = std::move(d);
    });
}

// The days of play count calendar days on which the game started; a new day starts every
// offer's counters afresh.
void ClientManager::InitAdsMethodData() {
    mAdsMethodsData = AdsMethodData();
    const engine::LocalDateTime today = MidnightOf(engine::WallClock::NowLocal());
    const bool loaded = LoadSaved(SaveDataDefine::AdsMethodsData, [this](const Json& j) {
        AdsMethodData d;
        d.HomeFreeCoin = ReadCounter(j, "HomeFreeCoin");
        d.PauseCoin = ReadCounter(j, "PauseCoin");
        d.StarBoxDouble = ReadCounter(j, "StarBoxDouble");
        d.LevelDouble = ReadCounter(j, "LevelDouble");
        d.date = ReadDate(j, "date");
        d.dayNum = StrictInt(j, "dayNum", 0);
        mAdsMethodsData = d;
    });
    if (loaded) {
        if (!Helper::IsOneDay(today, mAdsMethodsData.date)) {
            mAdsMethodsData.dayNum += 1;
            mAdsMethodsData.HomeFreeCoin = {};
            mAdsMethodsData.PauseCoin = {};
            mAdsMethodsData.StarBoxDouble = {};
            mAdsMethodsData.LevelDouble = {};
        }
    } else {
        mAdsMethodsData = AdsMethodData();
        mAdsMethodsData.dayNum = 1;
    }
    mAdsMethodsData.date = today;
    SaveAdsMethodsData();
}

// The star-chest count resets at the first start at or after 04:00 of the day after the
// previous start's day. The date moves to today at every start, so a start between
// midnight and 04:00 pushes the next reset a day further: that is the rule, kept as is.
void ClientManager::InitStarBoxLimitData() {
    mStarBoxLimitData = ::StarBoxLimitData();
    const engine::LocalDateTime now = engine::WallClock::NowLocal();
    LoadSaved(SaveDataDefine::StarBoxLimitData, [this, &now](const Json& j) {
        ::StarBoxLimitData d;
        d.date = ReadDate(j, "date");
        d.num = StrictInt(j, "num", 0);
        engine::LocalDateTime reset = AddDays(MidnightOf(d.date), 1);
        reset.hour = 4;
        if (Helper::CalendarSeconds(now) >= Helper::CalendarSeconds(reset)) d.num = 0;
        mStarBoxLimitData = d;
    });
    mStarBoxLimitData.date = MidnightOf(now);
    SaveStarLimitData();
}

void ClientManager::AddCoin(double num) {
    mUserData.Coin += num;
    coinChangeEvent.Raise(static_cast<int>(num));
    SaveUserData();
}

void ClientManager::AddExp(double num) {
    mUserData.Exp += num;
    if (auto* data = DataManager::Instance()) data->GetLevelWhenAddExp();
    expChangeEvent.Raise();
    SaveUserData();
}

void ClientManager::LevelUp() {
    mUserData.Level += 1;
    levelChangeEvent.Raise();
    SaveUserData();
}

void ClientManager::AddStar(int num) {
    mUserData.Star += num;
    mUserData.CurStar += num;
    starChangeEvent.Raise();
    SaveUserData();
}

void ClientManager::AddFishFood(int num) {
    mUserData.FishFoodNum += num;
    fishFoodChangeEvent.Raise(num);
    SaveUserData();
}

void ClientManager::AddRestarItem(int num) {
    mUserData.RestartItemNum += num;
    restartItemChangeEvent.Raise();
    SaveUserData();
}

void ClientManager::AddScene(int id) {
    mUserData.SceneIDs.push_back(id);
    addSceneEvent.Raise();
    SaveUserData();
}

void ClientManager::SetScene(int id) {
    mUserData.CurSceneID = id;
    sceneChangeEvent.Raise();
    SaveUserData();
}

int ClientManager::YearOfShownMonth(int month) const {
    const auto now = engine::WallClock::NowLocal();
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
    const int oldest = std::min(previous, key);
    std::erase_if(mUserData.CurMonthCups, [oldest](const auto& entry) { return entry.first < oldest; });
    SaveUserData();
}

bool ClientManager::CheckDailyChallenge(int year, int month, int day) const {
    auto it = mUserData.CurMonthCups.find(MonthKey(year, month));
    return it != mUserData.CurMonthCups.end() && it->second.count(day) > 0;
}

void ClientManager::AddBuyFishCount(int id) {
    mUserData.buyFishCount[id] += 1;
    SaveUserData();
}

int ClientManager::GetBuyFishCount(int fishID) const {
    auto it = mUserData.buyFishCount.find(fishID);
    return it == mUserData.buyFishCount.end() ? 0 : std::min(it->second, 4);
}

void ClientManager::SetNewOld(int type) {
    mUserData.PlayerNewOld = type;
    SaveUserData();
}

std::string ClientManager::NewUid() {
    mLastUid = std::max(Helper::GetTimeStamp(), mLastUid + 1);
    return std::to_string(mLastUid);
}

engine::Task<void> ClientManager::AddFish(int id) {
    const std::string uid = NewUid();
    FishData record(uid, id, uid);
    record.sceneID = mUserData.CurSceneID;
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
    fishSellEvent.Raise(it->second.id);
    mFishDataDict.erase(it);
    SaveFishData();
    ClientManagerSeam::Call<&ClientManagerHooks::OnFishFeed>();
}

engine::Task<void> ClientManager::FishBackScene(const std::string& uid, int sceneID) {
    auto it = mFishDataDict.find(uid);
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
    Store(SaveDataDefine::FishData, saved::ToText(mFishDataDict));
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
    engine::PlayerPrefs::DeleteAll();
    engine::PlayerPrefs::Save();
}

void ClientManager::SaveInt(const std::string& key, int value) {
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
