/*
 * Sends the game's analytics to the event service, holding calls back until start-up has run and
 * then filtering them by a whitelist of names. A named sender reads the game's state at the moment
 * it is called and hands the properties to SendEvent or SendUserProps. These queue the call while
 * the service is not started; otherwise they ask IsEventEnabled and pass the data on. Init logs
 * the device in, asks for the whitelist and ends with Flush, which replays the queue in order. The
 * whitelist may arrive later through OnVersion or OnKeys, and until then every name passes.
 */
#include "services/TAEvent.h"

#include <algorithm>
#include <cstdio>
#include <deque>

#include "data/ClientManager.h"
#include "data/DataManager.h"
#include "data/DataStatistics.h"
#include "engine/Log.h"
#include "engine/PlayerPrefs.h"
#include "framework/GameSaveData.h"
#include "framework/Helper.h"
#include "framework/Utils.h"
#include "platform/Attribution.h"
#include "platform/GameAnalytics.h"
#include "platform/Later.h"
#include "services/AttributionEvents.h"
#include "solitaire/GamePlayControl.h"
#include "solitaire/Stats.h"

namespace KelvaraGame {

// OnKeys saves the record through these fields, and ReadConfig looks for "version" and "keys" in
// the saved text, so a renamed field has to change in both places.
SAVE_RECORD_FIELDS(TAEventConfig, version, keys)

namespace {

using platform::EventAnalytics;

// Calls made before the start-up are kept, in order, and sent once it has run.
struct Early {
    // While this is false, Defer queues calls. Flush sets it at the end of Init, and SetUserId
    // sets it for the length of one event.
    bool started = false;
    std::deque<std::function<void()>> calls;
    engine::ListenerToken levelChange;
};
// Creates the state on first use and never frees it, so a call made while statics are destroyed at
// exit still finds it. The reset is registered in the same step, and so only once.
Early& E() {
    // Tests start each case from a new run (with the stand-ins' reset).
    static Early* e = [] {
        platform::RegisterStandInReset(&TAEvent::ResetForTest);
        return new Early();
    }();
    return *e;
}
// Bounds the queue: of 600 calls made before start-up the last 512 are kept, and the first 88 are
// dropped with a warning for each.
constexpr size_t kMaxEarly = 512;

// Runs now once the service has started, else keeps the call for then.
bool Defer(std::function<void()> call) {
    // False tells the caller to go on by itself; true tells it to stop, as the queued copy will
    // make the call again.
    if (E().started) return false;
    if (E().calls.size() >= kMaxEarly) {
        engine::Log::Warning("TAEvent: too many events before start-up; the oldest is dropped");
        E().calls.pop_front();
    }
    E().calls.push_back(std::move(call));
    return true;
}

// Serves the log lines only; the service is given the typed values.
std::string Text(const TAValue& v) {
    // std::visit picks the overload by the stored type, so float and double keep their own number
    // formats. A new type in TAValue needs its own overload here, or it may slip into another one
    // by conversion.
    struct {
        std::string operator()(const std::string& s) const { return s; }
        std::string operator()(int i) const { return std::to_string(i); }
        std::string operator()(double d) const { return Helper::FloatText(d); }
        std::string operator()(float f) const { return Helper::ShortFloatText(f); }
        std::string operator()(bool b) const { return b ? "True" : "False"; }
        std::string operator()(const engine::LocalDateTime& t) const {
            char buf[40];
            std::snprintf(buf, sizeof buf, "%04d-%02d-%02d %02d:%02d:%02d", t.year, t.month, t.day, t.hour,
                          t.minute, t.second);
            return buf;
        }
    } visit;
    return std::visit(visit, v);
}

const char* TypeName(TAEventType type) {
    // There is no default case, so a compiler can point out an enum value that is not listed.
    switch (type) {
        case TAEventType::ONCE:
            return "ONCE";
        case TAEventType::ADD:
            return "ADD";
        case TAEventType::SET:
            return "SET";
    }
    return "?";
}

// Fills the first "{0}" only. The pattern must hold one: without it find gives npos and replace
// throws std::out_of_range.
std::string Format(const char* pattern, const std::string& host) {
    std::string out = pattern;
    out.replace(out.find("{0}"), 3, host);
    return out;
}

// A host name only: letters, digits, dots, dashes and a port; nothing that moves the address.
bool PlainHost(const std::string& host) {
    // The cast matters: std::isalnum is undefined for a negative char, which a non-ASCII byte can
    // be. An empty host fails, and so does one with a slash, a space or an @.
    return !host.empty() && std::all_of(host.begin(), host.end(), [](char c) {
        return std::isalnum(static_cast<unsigned char>(c)) || c == '.' || c == '-' || c == ':';
    });
}

// A saved or downloaded whitelist counts only with its "keys" list of texts.
std::optional<TAEventConfig> ReadConfig(const std::string& text, const std::string& from) {
    // With exceptions off, broken text gives a discarded value, which is not an object and so
    // fails the next test.
    const auto json = nlohmann::json::parse(text, nullptr, false);
    // The tests depend on their order: json is const, so operator[] on a missing key is undefined
    // and contains has to come first. An empty list passes, and once in force it blocks every
    // name.
    if (!json.is_object() || !json.contains("keys") || !json["keys"].is_array() ||
        !std::all_of(json["keys"].begin(), json["keys"].end(), [](const auto& k) { return k.is_string(); })) {
        engine::Log::Warning("TAEvent: " + from + " is not a whitelist with a \"keys\" list; it is not used");
        return std::nullopt;
    }
    TAEventConfig config;
    config.keys = json["keys"].get<std::vector<std::string>>();
    // The version is optional: if it is missing or not text, the keys are still used.
    if (json.contains("version") && json["version"].is_string()) config.version = json["version"];
    return config;
}

// Gives 0 without statistics, which LevelId turns into "000000" and SendFunnelNewPlayerEvent lets
// through.
int RoundOrder() {
    auto* ds = DataStatistics::Instance();
    return ds ? ds->roundOrder() : 0;
}

std::string LevelId() {
    return TAEvent::FormatLevelId(RoundOrder());
}

// Only the setting value 1 counts as true; without a client the answer is false.
bool Draw3() {
    auto* client = ClientManager::Instance();
    return client && client->SettingData().draw3 == 1;
}

int FishCount() {
    auto* client = ClientManager::Instance();
    return client ? static_cast<int>(client->FishDataDict().size()) : 0;
}

double Coins() {
    auto* client = ClientManager::Instance();
    return client ? client->UserData().Coin : 0.0;
}

// Empty both when there is no table and when the table has no current round.
std::string CurrentRoundId() {
    auto* ctrl = SolitaireReefholm::GamePlayControl::instance;
    if (!ctrl) return {};
    const auto round = ctrl->GetCurrentRound();
    return round ? round->roundId : std::string();
}

}  // namespace

// --- start-up and whitelist ---

void TAEvent::Init() {
    // The flag turns true in Flush, at the very end, so an Init after a completed one does
    // nothing.
    if (E().started) return;
    EventAnalytics::StartInstance(appId, serverUrl);
    // The login comes before the flush, so the queued events go out after the device is
    // identified.
    SetUserId();
    LoadEventConfig(false);
    EventAnalytics::EnableAutoTrack(platform::APP_START | platform::APP_END | platform::APP_CRASH |
                                    platform::APP_INSTALL);
    // The client has to exist by now: without it the level listener is not added, and a later Init
    // returns before reaching this step.
    if (auto* client = ClientManager::Instance())
        E().levelChange = client->levelChangeEvent.Add([] { SendUserLevelEvent(); });
    Flush();
}

// Replays the early calls in the order they were made. The whitelist is asked now, not when the
// call was made.
void TAEvent::Flush() {
    // Set before the loop, or each replayed call would find the service not started and queue
    // itself again.
    E().started = true;
    auto calls = std::move(E().calls);
    // A moved-from deque has no promised content, so it is emptied explicitly.
    E().calls.clear();
    for (auto& call : calls) call();
}

void TAEvent::SetUserId() {
    EventAnalytics::CalibrateTimeWithNtp(ntpHost);
    const std::string deviceId = EventAnalytics::GetDeviceId();
    EventAnalytics::Login(deviceId);
    // The distinct id is read after Login, so the attribution gets the one in force once the
    // device is logged in.
    AttributionEvents::SetCustomUser(EventAnalytics::GetDistinctId(), deviceId);
    // Sent before the whitelist can be ready, so it always passes; the service keeps the first.
    const bool wasStarted = E().started;
    // Lets this one event past Defer, ahead of the queue. The old value is put back so that other
    // calls made during Init still wait for Flush.
    E().started = true;
    SendDevdiceOnceEvent(NEW_DEVICE, {{DEVICE_ID, deviceId}});
    E().started = wasStarted;
    engine::Log::Info("TAEvent uuid = " + deviceId);
}

// Picks one of two downloads. With a usable saved list and no update asked for, it fetches only
// the version text and OnVersion decides; otherwise it fetches the keys file. A return before the
// download leaves sIsReady as it was.
void TAEvent::LoadEventConfig(bool isUpdate) {
    const std::string saved = engine::PlayerPrefs::GetString(TA_SAVE_KEY, "");
    sEventConfig =
        saved.empty() ? std::nullopt : ReadConfig(saved, std::string("saved '") + TA_SAVE_KEY + "'");
    std::string host = engine::PlayerPrefs::GetString(TA_DOMAIN_SAVE, "");
    if (!host.empty() && !PlainHost(host)) {
        engine::Log::Warning(std::string("TAEvent: '") + TA_DOMAIN_SAVE +
                             "' is not a host name; the default is used");
        host.clear();
    }
    if (host.empty()) host = defaultDomain;
    // Checked again because the default is a setting and may be unset or badly formed too.
    if (!PlainHost(host)) {
        engine::Log::Info("TAEvent: no analytics server is set; every event is sent");
        return;
    }
    if (!WhitelistDownloadSeam::Has<&WhitelistDownload::downloadContent>()) {
        engine::Log::Info("TAEvent: no downloader; every event is sent");
        return;
    }
    const bool keys = isUpdate || !sEventConfig;
    WhitelistDownloadSeam::Call<&WhitelistDownload::downloadContent>(
        Format(keys ? CONFIG_PATH : VERSION_PATH, host), 0.0f, 3,
        keys ? std::function<void(const std::string&)>(&TAEvent::OnKeys)
             : std::function<void(const std::string&)>(&TAEvent::OnVersion));
}

// Compares the texts for equality, not order, so a lower version on the server also starts a new
// download. LoadEventConfig(true) leads to OnKeys, which never comes back here, so the two cannot
// loop.
void TAEvent::OnVersion(const std::string& ver) {
    engine::Log::Info("TAEvent CDN version = " + ver);
    if (!sEventConfig || ver != sEventConfig->version) {
        LoadEventConfig(true);
        return;
    }
    sIsReady = true;
}

void TAEvent::OnKeys(const std::string& content) {
    engine::Log::Info("TAEvent CDN config = " + content);
    auto config = ReadConfig(content, "the downloaded keys file");
    if (!config) return;  // the filter stays open rather than dropping everything
    sEventConfig = std::move(config);
    // Saved so that the next start can begin with the short version check.
    GameSaveData::Save(TA_SAVE_KEY, *sEventConfig);
    sIsReady = true;
}

// The match is exact and case-sensitive. Events and user properties share one list, so
// SendGameWinEvent needs both "game_win" and "game_win_times" in it to send everything.
bool TAEvent::IsEventEnabled(const std::string& key) {
    if (!sIsReady || !sEventConfig) return true;
    const auto& keys = sEventConfig->keys;
    return std::find(keys.begin(), keys.end(), key) != keys.end();
}

// Not queued by Defer: the choice is passed to the three services at once, even before Init.
void TAEvent::SetConsent(bool given) {
    EventAnalytics::SetConsent(given);
    platform::Attribution::SetConsent(given);
    platform::GameAnalytics::SetConsent(given);
}

// Pads with zeros to six digits: 12 gives "000012". A longer number is not cut, and the buffer
// holds any 32-bit int.
std::string TAEvent::FormatLevelId(int level) {
    char buf[24];
    std::snprintf(buf, sizeof buf, "%06d", level);
    return buf;
}

// Counts the cards with flip false in the piles from anchorIndex up to, but not including,
// pileCount. Without a table it gives 0, the same as when no such card is left.
int TAEvent::GetUnsolveCards() {
    auto* ctrl = SolitaireReefholm::GamePlayControl::instance;
    if (!ctrl) return 0;
    int down = 0;
    for (int pile = SolitaireReefholm::anchorIndex; pile < SolitaireReefholm::pileCount; ++pile)
        for (const auto& card : ctrl->model.piles[pile])
            if (!card.flip) ++down;
    return down;
}

// --- generic operations ---

void TAEvent::SendEvent(const std::string& key, const TAProperties& prop, const std::string& appId) {
    // The [=] copies the arguments, which came in by reference and may be gone later. When the
    // copy runs from Flush, Defer returns false and the call goes on below.
    if (Defer([=] { SendEvent(key, prop, appId); })) return;
    if (!IsEventEnabled(key)) return;
    engine::Log::Debug("TAEvent SendEvent eventName = " + key + ";");
    for (const auto& [k, v] : prop)
        engine::Log::Debug("TAEvent SendEvent eventName = " + key + "; key = " + k + "; value = " + Text(v));
    EventAnalytics::Track(key, prop, appId);
}

void TAEvent::SendUserProps(TAEventType type, const std::string& key, const TAValue& value,
                            const std::string& appId) {
    if (Defer([=] { SendUserProps(type, key, value, appId); })) return;
    if (!IsEventEnabled(key)) return;
    engine::Log::Debug(std::string("TAEvent SendUserProps type = ") + TypeName(type) + "; key = " + key +
                       "; value = " + Text(value));
    const TAProperties one = {{key, value}};
    switch (type) {
        case TAEventType::ONCE:
            EventAnalytics::UserSetOnce(one, appId);
            break;
        case TAEventType::ADD:
            EventAnalytics::UserAdd(one, appId);
            break;
        case TAEventType::SET:
            EventAnalytics::UserSet(one, appId);
            break;
    }
}

void TAEvent::SendGlobalEvent(TAEventType type, const std::string& key, const TAProperties& prop,
                              const std::string& appId) {
    if (Defer([=] { SendGlobalEvent(type, key, prop, appId); })) return;
    if (!IsEventEnabled(key)) return;
    engine::Log::Debug("TAEvent SendGlobalEvent eventName = " + key + "; type = " + TypeName(type));
    for (const auto& [k, v] : prop)
        engine::Log::Debug("TAEvent SendGlobalEvent eventName = " + key + "; key = " + k +
                           "; value = " + Text(v));
    // The key is the event's name and also the second argument of the update and overwrite calls.
    switch (type) {
        case TAEventType::ONCE:
            EventAnalytics::TrackFirst(key, prop, appId);
            break;
        case TAEventType::ADD:
            EventAnalytics::TrackUpdate(key, key, prop, appId);
            break;
        case TAEventType::SET:
            EventAnalytics::TrackOverwrite(key, key, prop, appId);
            break;
    }
}

void TAEvent::SendDevdiceOnceEvent(const std::string& key, const TAProperties& prop,
                                   const std::string& appId) {
    SendGlobalEvent(TAEventType::ONCE, key, prop, appId);
}

void TAEvent::SendSimpleEvent(const std::string& key, const std::string& appId) {
    if (Defer([=] { SendSimpleEvent(key, appId); })) return;
    if (!IsEventEnabled(key)) return;
    engine::Log::Debug("TAEvent SendSimpleEvent eventName = " + key + ";");
    EventAnalytics::Track(key, {}, appId);
}

void TAEvent::SendNewPlayerFunnelEvent(TAEventType, const std::string& key, const TAValue&) {
    (void)IsEventEnabled(key);
}

// --- named senders ---

void TAEvent::SendGameStartEvent(const std::string& rid, bool replay) {
    // This line is logged at once, even when the events below are queued.
    Utils::DebugLog(EventDefine::GAMEPLAY_INFO, "关卡-" + std::to_string(RoundOrder()) + "，编号-" + rid);
    const Stats& stats = Stats::Instance();
    SendEvent(GAME_START, {{GAME_ID, rid},
                           {START_TYPE, stats.reason},
                           {LEVEL_ID, LevelId()},
                           {IS_GAME_REPLAY, replay},
                           {DRAW_3, Draw3()}});
    // A replay raises both counters: three starts, one of them a replay, add 3 and 1.
    SendUserProps(TAEventType::ADD, GAME_START_TIMES, 1);
    if (replay) SendUserProps(TAEventType::ADD, GAME_REPLAY_TIMES, 1);
}

void TAEvent::SendGameWinEvent(const std::string& rid) {
    const Stats& stats = Stats::Instance();
    // The counters are read at the call, so it has to come before they are cleared for another
    // round. The cast drops any fraction of the duration: 93.8 becomes 93.
    SendEvent(GAME_WIN, {{START_TYPE, stats.reason},
                         {GAME_ID, rid},
                         {DRAW_3, Draw3()},
                         {UNDO_USED, stats.undo},
                         {HINTS_USED, stats.hints},
                         {MOVE, stats.moves},
                         {DURATION, static_cast<int>(stats.GetDuration())},
                         {DEAD_TIMES, stats.deadTimes},
                         {MAGIC_WAND, stats.wands},
                         {LEVEL_ID, LevelId()}});
    SendUserProps(TAEventType::ADD, GAME_WIN_TIMES, 1);
}

void TAEvent::SendGameFinishEvent(const std::string& rid, const std::string& reason) {
    // Sends one more than the stored wins, so 4 in the totals goes out as 5. The start type is the
    // caller's reason, not the one in Stats.
    SendEvent(GAME_FINISH, {{START_TYPE, reason},
                            {GAME_ID, rid},
                            {LEVEL_ID, LevelId()},
                            {GAME_WIN_TIMES, TotalStats::Instance().GetTotalStats().gameWon + 1}});
}

void TAEvent::SendFailEvent(const std::string& rid) {
    const Stats& stats = Stats::Instance();
    // The hint search in test mode answers whether a move is left (it sends its own hint event).
    auto* ctrl = SolitaireReefholm::GamePlayControl::instance;
    // Without a table this is false; with one, it is true when the search answers false.
    const bool isDead = ctrl && !ctrl->ShowSmartMoveHint(false, true);
    SendEvent(GAME_FAIL, {{START_TYPE, stats.reason},
                          {GAME_ID, rid},
                          {DRAW_3, Draw3()},
                          {WAND_USED, stats.wands},
                          {UNDO_USED, stats.undo},
                          {HINTS_USED, stats.hints},
                          {MOVE, stats.moves},
                          {DURATION, static_cast<int>(stats.GetDuration())},
                          {UNSOLVE_CARDS, GetUnsolveCards()},
                          {LEVEL_ID, LevelId()},
                          {DEAD_TIMES, stats.deadTimes},
                          {IS_DEAD, isDead}});
}

void TAEvent::SendDeadGameEvent() {
    auto* ctrl = SolitaireReefholm::GamePlayControl::instance;
    // Without a table the event still goes out, with an empty id and an empty layout.
    SendEvent(GAME_DEAD,
              {{GAME_ID, CurrentRoundId()}, {UNSOLVE_DATA, ctrl ? ctrl->GetGameLayoutData() : ""}});
}

void TAEvent::SendFunnelNewPlayerEvent(const std::string& flow) {
    // Rounds 0 and 1 pass; from round 2 on nothing is sent. A step queued before start-up is not
    // tested again when it is flushed.
    if (RoundOrder() > 1) return;
    std::string key = flow;
    // Turns the marker into a count of turned cards: with 18 still face down, 21 - 18 gives
    // "level1_cardflip_3".
    if (flow == FUNNEL_LEVEL1_CARDFLIP) key = "level1_cardflip_" + std::to_string(21 - GetUnsolveCards());
    SendEvent(FUNNEL_NEW_PLAYER, {{FUNNEL_KEY, key}});
}

void TAEvent::SendFishTapEvent(const std::string& id, const std::string& level,
                               const std::string& actionIndex) {
    SendEvent(FISH_TAP, {{FISH_ID, id}, {LEVEL_ID, level}, {FISH_ACTION, actionIndex}});
}

void TAEvent::SendAutoCompleteEvent(const std::string& key, const std::string& level) {
    SendEvent(AUTO_COMPLETE, {{AUTO_COMPLETE_KEY, key}, {LEVEL, level}});
}

void TAEvent::SendHintEvent() {
    SendEvent(ITEM_HINT_USED, {{GAME_ID, CurrentRoundId()}});
}

void TAEvent::SendWindowPopupEvent(const std::string& windowName) {
    SendEvent(FUNNEL_WINDOW, {{WINDOW_ACTION, "popup"}, {WINDOW_NAME, windowName}, {LEVEL_ID, LevelId()}});
}

// Shares its event name with the popups; "window_action" tells the two apart, and only a click
// carries a button's name.
void TAEvent::SendButtonClickEvent(const std::string& windowName, const std::string& buttonName) {
    SendEvent(FUNNEL_WINDOW, {{WINDOW_ACTION, "click"},
                              {WINDOW_NAME, windowName},
                              {WINDOW_BUTTON_CLICK, buttonName},
                              {LEVEL_ID, LevelId()}});
}

// Also runs from the listener that Init adds. It sends the level itself, not the step, and 1 when
// there is no client.
void TAEvent::SendUserLevelEvent() {
    auto* client = ClientManager::Instance();
    SendUserProps(TAEventType::SET, USER_LEVEL, client ? client->UserData().Level : 1);
}

// The event carries the change and the user property the balance, so the balance has to be updated
// before the call: a gain of 50 that leaves 350 sends 50 and 350.
void TAEvent::SendCoinsUpdateEvent(const std::string& reason, int num) {
    SendEvent(RESOURCE_COIN, {{CHANGE_TYPE, reason}, {LEVEL_ID, LevelId()}, {CHANGE_NUM, num}});
    SendUserProps(TAEventType::SET, USER_COINS, Coins());
}

void TAEvent::SendFishUpdateEvent(const std::string& reason, int num, int fishId) {
    SendEvent(RESOURCE_FISH,
              {{CHANGE_TYPE, reason}, {FISH_ID, fishId}, {LEVEL_ID, LevelId()}, {CHANGE_NUM, num}});
    // The number is added to the service's count, so a loss has to come in as a negative number.
    SendUserProps(TAEventType::ADD, USER_FISH, num);
}

void TAEvent::SendFishfoodGetEvent(const std::string& reason, int num) {
    SendEvent(RESOURCE_FISHFOOD_GET, {{CHANGE_TYPE, reason}, {LEVEL_ID, LevelId()}, {CHANGE_NUM, num}});
    SendUserProps(TAEventType::ADD, USER_FISHFOOD, num);
}

// The event gives the amount as passed in, while the user property goes down by it: getting 10 and
// then using 4 adds 10 and -4, a net 6.
void TAEvent::SendFishfoodSinkEvent(int fish, int num) {
    SendEvent(RESOURCE_FISHFOOD_SINK, {{LEVEL_ID, LevelId()}, {HUNGRY_FISH_NUM, fish}, {CHANGE_NUM, num}});
    SendUserProps(TAEventType::ADD, USER_FISHFOOD, -num);
}

void TAEvent::SendRateEvent(int star) {
    SendEvent(GAME_RATE, {{RATE_STARS, star}});
}

void TAEvent::SendPurchaseEvent(const std::string& platformID, const std::string& state) {
    TAProperties prop = {{NAME, platformID}};
    // A product without a shop record (a failed restore's empty id) has no price to send.
    auto* data = DataManager::Instance();
    // The cast selects the float form of TAValue. The price, when there is one, comes second in
    // the list.
    if (const CoinShopInfo* info = data ? data->GetCoinShopInfo(platformID) : nullptr)
        prop.emplace_back(PRICE, static_cast<float>(info->cashPrice));
    else
        engine::Log::Info("TAEvent: no coin-shop price for '" + platformID +
                          "'; \"purchase\" goes without one");
    prop.emplace_back(STATE, state);
    prop.emplace_back(LEVEL_ID, LevelId());
    prop.emplace_back(FISH_NUM, FishCount());
    prop.emplace_back(USER_COINS_KEY, Coins());
    SendEvent(PURCHASE, prop);
}

void TAEvent::SendPurchaseShopEvent(const std::string& enter_reason, const std::string& item_click) {
    SendEvent(COINSHOP, {{ENTER_REASON, enter_reason},
                         {ITEM_CLICK, item_click},
                         {LEVEL_ID, LevelId()},
                         {FISH_NUM, FishCount()},
                         {USER_COINS_KEY, Coins()}});
}

void TAEvent::SendAdEvent(const std::string& key, const std::string& adType, const std::string& adName,
                          const std::string& situation) {
    TAProperties prop = {{AD_TYPE, adType}, {AD_SOURCE, adName}};
    // An empty situation is left out instead of being sent as empty text.
    if (!situation.empty()) prop.emplace_back(AD_SITUATION, situation);
    SendEvent(key, prop);
}

// Chooses the sender by exact text, so these strings must keep matching the table's even if a
// method is renamed. Arguments a sender does not need are ignored. Only the text "true" gives
// true; "True" or "1" gives false.
void TAEvent::FromTable(const std::string& operation, const std::string& a, const std::string& b) {
    if (operation == "SendGameStartEvent")
        SendGameStartEvent(a, b == "true");
    else if (operation == "SendGameWinEvent")
        SendGameWinEvent(a);
    else if (operation == "SendGameFinishEvent")
        SendGameFinishEvent(a, b);
    else if (operation == "SendFailEvent")
        SendFailEvent(a);
    else if (operation == "SendFunnelNewPlayerEvent")
        SendFunnelNewPlayerEvent(a);
    else if (operation == "SendAutoCompleteEvent")
        SendAutoCompleteEvent(a, b);
    else if (operation == "SendHintEvent")
        SendHintEvent();
    else if (operation == "SendDeadGameEvent")
        SendDeadGameEvent();
    else if (operation == "SendUserProps")
        SendUserProps(TAEventType::SET, a, b == "true");
    else
        engine::Log::Warning("TAEvent: the table sent the unknown operation '" + operation + "'");
}

// Queued calls are dropped unsent. Settings such as appId and ntpHost keep their values, so a test
// that changes them has to put them back.
void TAEvent::ResetForTest() {
    E().started = false;
    E().calls.clear();
    E().levelChange = {};
    sEventConfig.reset();
    sIsReady = false;
}

}  // namespace KelvaraGame
