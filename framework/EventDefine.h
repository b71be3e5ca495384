/*
 * Holds string constants and an enumeration, with no state of its own, so that senders and
 * listeners name a message through one constant instead of each spelling the text.
 */
#pragma once
// Names of the messages on the game's bus (Messenger), and the framework's log categories.
namespace KelvaraGame {

// Used without an object, as in EventDefine::QUIT_GAME. Static constexpr members are implicitly
// inline, so many source files can include them without clashing definitions.
struct EventDefine {
    // Each text is the constant's name in lower case, and no two are alike. A new one must differ
    // from the rest as well, or two messages would go by the same name.
    static constexpr const char* CARD_FRONT_CHANGED = "card_front_changed";
    static constexpr const char* CARD_BACK_CHANGED = "card_back_changed";
    static constexpr const char* LANGUAGE_CHANGED = "language_changed";
    static constexpr const char* ON_DAILY_ITEM_CLICK = "on_daily_item_click";
    static constexpr const char* FLOAT_DIALOG_SHOW = "float_dialog_show";
    static constexpr const char* FLOAT_DIALOG_HIDE = "float_dialog_hide";
    static constexpr const char* QUIT_GAME = "quit_game";
    static constexpr const char* LAYOUT_READY = "layout_ready";
    static constexpr const char* START_GAME = "start_game";  // (int level id, LevelType)
    static constexpr const char* FINISH_GAME = "finish_game";
    static constexpr const char* CONTINUE_GAME = "continue_game";
    static constexpr const char* PAUSE_GAME = "pause_game";
    static constexpr const char* START_GAME_ANIM_FINISHED = "start_game_anim_finished";
    // Carries the order id, while the request and the failure carry the product id, so the strings
    // of these messages cannot be matched with each other directly.
    static constexpr const char* PURCHASE_SUCCESS = "purchase_success";  // (string order id)
    static constexpr const char* PURCHASE_REQUEST = "purchase_request";  // (string product id)
    static constexpr const char* PURCHASE_FAIL = "purchase_fail";        // (string product id)
    static constexpr const char* CARD_DRAWED = "card_drawed";
    static constexpr const char* CARD_MOVE_FROM_SITE = "card_move_from_site";
    static constexpr const char* CARD_MOVE_TO_SITE = "card_move_to_site";
    static constexpr const char* GAME_WINDOW_SHOWED = "game_window_showed";
    static constexpr const char* CARD_REVERSED = "card_reversed";
    static constexpr const char* GA_READY = "ga_ready";

    // Categories of Utils::DebugLog.
    enum DebugType : int { DATA_ACCESS = 0, DATA_INFO = 1, DATA_ERROR = 2, GAMEPLAY_INFO = 3, STAT_INFO = 4 };
};

}  // namespace KelvaraGame
