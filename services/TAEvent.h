/*
 * Gives the game a single static entry to its analytics, from building an event's properties to
 * handing them to the service. The settings have to be filled in first, then Init runs once;
 * events sent earlier wait for it. A named sender turns game state into properties and goes
 * through a generic operation, which asks the whitelist by name. The list comes through
 * WhitelistDownloadSeam, and OnVersion or OnKeys puts it in force. The text constants are what the
 * service and the whitelist see, so a changed value counts as a different name.
 */
#pragma once
// The event-analytics gateway: the device's identity, the whitelist fetched from the maker's
// asset server, the generic operations and every named sender of the game's events.
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine/Seam.h"
#include "platform/EventAnalytics.h"

namespace KelvaraGame {

// The operation of a user property, or the kind of a global event.
enum class TAEventType { ONCE = 0, ADD = 1, SET = 2 };

// A property's value, typed as the service takes it; properties keep the order given.
using TAValue = platform::EventValue;
using TAProperties = platform::EventProperties;

// The whitelist record, saved under "thinking_data_save".
struct TAEventConfig {
    // Compared as plain text with the downloaded version file; any difference makes the keys file
    // be fetched again.
    std::string version;
    // Holds event names and user property names together. An empty list is valid and lets nothing
    // through once it is in force.
    std::vector<std::string> keys;
};

// The download of the whitelist's files (the ad SDK's download queue, installed by app/).
struct WhitelistDownload {
    static constexpr const char* seamName = "KelvaraGame::WhitelistDownload";
    // LoadEventConfig asks for no delay and 3 retries, and the handler it passes is OnVersion or
    // OnKeys. If the handler is never called, sIsReady does not change, so a failed first download
    // leaves the filter open.
    std::function<void(const std::string& url, float delay, int retries,
                       std::function<void(const std::string& text)> handler)>
        downloadContent;
};
using WhitelistDownloadSeam = engine::Seam<WhitelistDownload>;

// Has static members only, so there is no instance to create or own. The whitelist state is held
// here, and the queue of early calls in the source file.
class TAEvent {
public:
    // The same text is written out inside the two paths below, so all three have to change
    // together.
    static constexpr const char* PACKAGE_NAME = "com.kelvara.solitaire.Tidemoor.free";
    // OnKeys writes the record under this key and LoadEventConfig reads it back as text, so both
    // must use the same key.
    static constexpr const char* TA_SAVE_KEY = "thinking_data_save";
    // A host saved here wins over defaultDomain, but only if it passes the host name check.
    static constexpr const char* TA_DOMAIN_SAVE = "thinking_domain_save";
    // The "{0}" takes the host and must stay in the text, as the code that fills it relies on
    // finding it. The answer goes to OnVersion.
    static constexpr const char* VERSION_PATH =
        "https://{0}/kelvara/com.kelvara.solitaire.Tidemoor.free/ta_version.txt";
    // Fetched when there is no usable saved list or when the versions differ. The answer goes to
    // OnKeys.
    static constexpr const char* CONFIG_PATH =
        "https://{0}/kelvara/com.kelvara.solitaire.Tidemoor.free/ta_keys.json";

    // User properties.
    static constexpr const char* FIRST_GAME_START_TIME = "first_game_start_time";
    static constexpr const char* LAST_GAME_START_TIME = "last_game_start_time";
    static constexpr const char* GAME_START_TIMES = "game_start_times";
    // Used in two ways: as a user property that goes up by 1 with each win sent, and as a property
    // of the "game_finish" event.
    static constexpr const char* GAME_WIN_TIMES = "game_win_times";
    static constexpr const char* GAME_REPLAY_TIMES = "game_replay_times";
    static constexpr const char* GAME_PROGRESS = "game_progress";
    static constexpr const char* USER_LEVEL = "user_level";
    // One letter apart from USER_COINS_KEY: this is the user property "user_coin", while the other
    // is the event property "user_coins".
    static constexpr const char* USER_COINS = "user_coin";
    static constexpr const char* USER_FISH = "user_fish";
    // A running sum kept by the service: food gained is added and food used is added as a negative
    // number.
    static constexpr const char* USER_FISHFOOD = "user_fishfood";
    static constexpr const char* REWARDAD_TIMES = "rewardad_times";
    static constexpr const char* REMOTECONFIG_MUSIC = "remoteConfig_music";
    static constexpr const char* USER_GROUP = "user_group";
    static constexpr const char* USER_LEVEL_GROUP = "user_level_group";
    static constexpr const char* AUTO_HINT = "auto_hint";
    // Events.
    static constexpr const char* NEW_DEVICE = "new_device";
    static constexpr const char* GAME_START = "game_start";
    static constexpr const char* GAME_WIN = "game_win";
    static constexpr const char* GAME_FAIL = "game_fail";
    static constexpr const char* GAME_DEAD = "game_dead";
    static constexpr const char* GAME_FINISH = "game_finish";
    static constexpr const char* GAME_RATE = "game_rate";
    static constexpr const char* ITEM_HINT_USED = "item_hint_used";
    static constexpr const char* AD_OPENED = "ad_opened";
    static constexpr const char* AD_FINISHED = "ad_finished";
    static constexpr const char* AD_CLICKED = "ad_clicked";
    static constexpr const char* RESOURCE_COIN = "resource_coin";
    static constexpr const char* RESOURCE_FISH = "resource_fish";
    static constexpr const char* RESOURCE_FISHFOOD_GET = "resource_fishfood_get";
    static constexpr const char* RESOURCE_FISHFOOD_SINK = "resource_fishfood_sink";
    static constexpr const char* FUNNEL_NEW_PLAYER = "funnel_new_player";
    static constexpr const char* FISH_TAP = "fish_tap";
    static constexpr const char* AUTO_COMPLETE = "auto_complete";
    static constexpr const char* PURCHASE = "purchase";
    // The whitelist has to name this event "shop", not by the constant's name.
    static constexpr const char* COINSHOP = "shop";
    // Covers both popups and button clicks, so listing or leaving out this one name affects both.
    static constexpr const char* FUNNEL_WINDOW = "funnel_window";
    static constexpr const char* FIREBASE_FAIL = "firebase_fail";
    static constexpr const char* FIRST_SDK_READY = "first_sdk_ready";
    static constexpr const char* GAME_UNFINISHED = "game_unfinished";
    // Ad types.
    static constexpr const char* AD_BANNER = "banner";
    static constexpr const char* AD_FULL = "interstitial";
    static constexpr const char* AD_REWARDED = "rewardedVideo";
    // Coin shop entries.
    static constexpr const char* COINSHOP_SHOP_BTN = "shop_btn";
    static constexpr const char* COINSHOP_COIN_BTN = "coin_btn";
    static constexpr const char* COINSHOP_FISH_SHOP_JUMP = "fish_shop_jump";
    static constexpr const char* COINSHOP_FISH_FOOD_JUMP = "fish_food_jump";
    // Auto-complete keys.
    static constexpr const char* AUTO_COMPLETE_SHOW = "auto_complete_show";
    static constexpr const char* AUTO_COMPLETE_CLICK = "auto_complete_click";
    // New-player funnel steps.
    static constexpr const char* FUNNEL_USERGROUP_CLICK = "usergroup_click";
    static constexpr const char* FUNNEL_LOADING_FINISH = "loading_finish";
    static constexpr const char* FUNNEL_NEWOLDWND_SHOW = "newoldwnd_show";
    static constexpr const char* FUNNEL_LEVEL1_START = "level1_start";
    // Serves as a marker that SendFunnelNewPlayerEvent compares as a whole; the "{0}" is never
    // filled in. The sender builds the real key from its own copy of the prefix, so a change here
    // has to be made there too.
    static constexpr const char* FUNNEL_LEVEL1_CARDFLIP = "level1_cardflip_{0}";
    static constexpr const char* FUNNEL_CELEBRATION_ANIM_PLAY = "celebration_anim_play";
    static constexpr const char* FUNNEL_VICTORY_POPUP = "victory_popup";
    static constexpr const char* FUNNEL_VICTORY_CLOSE = "victory_close";
    static constexpr const char* FUNNEL_FISH_UNLOCK_POPUP = "fish_unlock_popup";
    static constexpr const char* FUNNEL_FISH_UNLOCK_CLOSE = "fish_unlock_close";
    static constexpr const char* FUNNEL_FISH_SHOP_CLICK = "fish_shop_click";
    static constexpr const char* FUNNEL_FIRST_FISH_CLICK = "first_fish_click";
    static constexpr const char* FUNNEL_BUY_FIRST_FISH = "buy_first_fish";
    static constexpr const char* FUNNEL_LEVEL2_START = "level2_start";
    // Property keys.
    static constexpr const char* GAME_ID = "game_id";
    static constexpr const char* START_TYPE = "start_type";
    static constexpr const char* LEVEL_ID = "level_id";
    static constexpr const char* IS_GAME_REPLAY = "is_game_replay";
    static constexpr const char* DRAW_3 = "draw_3";
    static constexpr const char* UNDO_USED = "undo_used";
    static constexpr const char* HINTS_USED = "hints_used";
    static constexpr const char* MOVE = "move";
    static constexpr const char* DURATION = "duration";
    static constexpr const char* DEAD_TIMES = "dead_times";
    // Carries the wand count in "game_win"; "game_fail" sends the same counter as "wand_used".
    static constexpr const char* MAGIC_WAND = "magic_wand";
    static constexpr const char* WAND_USED = "wand_used";
    static constexpr const char* UNSOLVE_CARDS = "unsolve_cards";
    static constexpr const char* IS_DEAD = "is_dead";
    static constexpr const char* UNSOLVE_DATA = "unsolve_data";
    static constexpr const char* FUNNEL_KEY = "funnel_key";
    static constexpr const char* FISH_ID = "fish_id";
    static constexpr const char* FISH_ACTION = "fish_action";
    static constexpr const char* AUTO_COMPLETE_KEY = "auto_Complete_key";
    // Used by SendAutoCompleteEvent for the level text its caller gives, apart from "level_id".
    static constexpr const char* LEVEL = "level";
    static constexpr const char* WINDOW_ACTION = "window_action";
    static constexpr const char* WINDOW_NAME = "window_name";
    static constexpr const char* WINDOW_BUTTON_CLICK = "window_button_click";
    static constexpr const char* CHANGE_TYPE = "change_type";
    // In the fish food sink event this is the amount used, without a minus sign.
    static constexpr const char* CHANGE_NUM = "change_num";
    static constexpr const char* HUNGRY_FISH_NUM = "hungry_fish_num";
    static constexpr const char* RATE_STARS = "rate_stars";
    static constexpr const char* NAME = "name";
    static constexpr const char* PRICE = "price";
    static constexpr const char* STATE = "state";
    static constexpr const char* FISH_NUM = "fish_num";
    static constexpr const char* USER_COINS_KEY = "user_coins";
    static constexpr const char* ENTER_REASON = "enter_reason";
    static constexpr const char* ITEM_CLICK = "item_click";
    static constexpr const char* AD_TYPE = "ad_type";
    static constexpr const char* AD_SOURCE = "ad_source";
    static constexpr const char* AD_SITUATION = "ad_situation";
    static constexpr const char* DEVICE_ID = "device_id";
    static constexpr const char* LANGUAGE = "language";
    static constexpr const char* HINTS_STEP = "hints_step";
    static constexpr const char* PLAY_TIMES = "play_times";
    static constexpr const char* STYLE_ID = "style_id";

    // The service's app id and server address; settings (none: the game runs offline).
    static inline std::string appId;
    // Both are read once, when Init starts the service, so a later change has no effect on it. In
    // the senders a parameter named appId hides the static one.
    static inline std::string serverUrl;
    // The host of the maker's asset server when none is saved; a setting (none: no fetch).
    static inline std::string defaultDomain;
    // The public time server the service's clock is calibrated against; a setting.
    static inline std::string ntpHost = "pool.ntp.org";

    // --- start-up and whitelist ---
    static void Init();
    // Needs the service instance to be started, which Init does just before. It also sends the
    // "new_device" event ahead of the queued ones.
    static void SetUserId();
    // True skips the version check and asks for the keys file even if a saved list exists.
    static void LoadEventConfig(bool isUpdate);
    // True for any key until a list has been confirmed or downloaded in this run; after that, true
    // only for the keys in the list.
    static bool IsEventEnabled(const std::string& key);
    // False does not mean that events are held back: it means that the filter is still open.
    static bool isReady() { return sIsReady; }
    // May hold the saved list while isReady() is still false; in that state the list is not
    // applied.
    static const std::optional<TAEventConfig>& eventConfig() { return sEventConfig; }
    // Whether the player allowed personalised data: the event analytics, the attribution and the
    // game analytics hear it alike.
    static void SetConsent(bool given);

    static std::string FormatLevelId(int level);
    static int GetUnsolveCards();

    // --- generic operations ---
    static void SendEvent(const std::string& key, const TAProperties& prop, const std::string& appId = "");
    // Sets one property per call, and the whitelist is asked for the property's own name.
    static void SendUserProps(TAEventType type, const std::string& key, const TAValue& value,
                              const std::string& appId = "");
    static void SendGlobalEvent(TAEventType type, const std::string& key, const TAProperties& prop,
                                const std::string& appId = "");
    // Goes through SendGlobalEvent as ONCE, so the queue and the whitelist apply to it as well.
    static void SendDevdiceOnceEvent(const std::string& key, const TAProperties& prop,
                                     const std::string& appId = "");
    static void SendSimpleEvent(const std::string& key, const std::string& appId = "");
    static void SendNewPlayerFunnelEvent(TAEventType type, const std::string& key, const TAValue& value);

    // --- named senders ---
    static void SendGameStartEvent(const std::string& rid, bool replay);
    static void SendGameWinEvent(const std::string& rid);
    static void SendGameFinishEvent(const std::string& rid, const std::string& reason);
    static void SendFailEvent(const std::string& rid);
    static void SendDeadGameEvent();
    // Pass one of the FUNNEL_ steps; the card flip step is replaced by a key with the number of
    // turned cards.
    static void SendFunnelNewPlayerEvent(const std::string& flow);
    static void SendFishTapEvent(const std::string& id, const std::string& level,
                                 const std::string& actionIndex);
    static void SendAutoCompleteEvent(const std::string& key, const std::string& level);
    static void SendHintEvent();
    static void SendWindowPopupEvent(const std::string& windowName);
    static void SendButtonClickEvent(const std::string& windowName, const std::string& buttonName);
    static void SendUserLevelEvent();
    // Call it after the balance has changed, since the balance is read during the call.
    static void SendCoinsUpdateEvent(const std::string& reason, int num);
    static void SendFishUpdateEvent(const std::string& reason, int num, int fishId);
    static void SendFishfoodGetEvent(const std::string& reason, int num);
    // Pass the amount used as a positive number; the sign is turned inside.
    static void SendFishfoodSinkEvent(int fish, int num);
    static void SendRateEvent(int star);
    static void SendPurchaseEvent(const std::string& platformID, const std::string& state);
    static void SendPurchaseShopEvent(const std::string& enter_reason, const std::string& item_click);
    // The key is the event's name, for example AD_OPENED, and adType one of the ad types above.
    static void SendAdEvent(const std::string& key, const std::string& adType, const std::string& adName,
                            const std::string& situation);
    static void SendUserCoinsEvent(int) {}
    static void SendFishCountEvent(int) {}

    // The card table's analytics, named by operation with text arguments (its seam).
    static void FromTable(const std::string& operation, const std::string& a, const std::string& b);

    // Forgets the run's state (tests).
    static void ResetForTest();

private:
    // On a match the saved list goes into force; on a difference the keys file is requested.
    static void OnVersion(const std::string& ver);
    // Text that is not a usable whitelist is ignored, and both the list in memory and the saved
    // one stay as they were.
    static void OnKeys(const std::string& content);
    // Must be the last step of Init, because from then on calls go straight to the service.
    static void Flush();
    // Empty when nothing usable is saved or downloaded. LoadEventConfig replaces it with the saved
    // copy, so it can change while events are being sent.
    static inline std::optional<TAEventConfig> sEventConfig;
    // Set once the list is known to be current, and put back to false only by ResetForTest.
    static inline bool sIsReady = false;
};

}  // namespace KelvaraGame
