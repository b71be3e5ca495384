/*
 * Builds the developer panel from a template and turns its button presses into changes of the
 * player's record. Init finds the labels and buttons once, binds the presses and subscribes to the
 * client's change events. A number tool's press goes through RunTool to Apply, which checks the
 * text and either makes the change or answers a refusal for the message label. The two chest
 * buttons bypass Apply: they look up the chest, pay its prizes and move the record on inside one
 * joint save. Labels follow the record through the subscribed events, and through InitData, which
 * reads it afresh when the panel is shown or the data cleared.
 */
#include "devtools/TestToolManager.h"

#ifdef TIDEMOOR_DEV_TOOLS
#include <algorithm>
#include <charconv>
#include <cmath>
#include <optional>
#include <vector>

#include "aquarium/BehaviorManager.h"
#include "aquarium/GameController.h"
#include "aquarium/LoadSceneTexture.h"
#include "data/ClientManager.h"
#include "data/DataManager.h"
#include "data/DataStatistics.h"
#include "data/GuideManager.h"
#include "data/LevelInfo.h"
#include "data/TableLoaders.h"
#include "devtools/DevFont.h"
#include "devtools/TestDailyChallengeWnd.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/PlayerPrefs.h"
#include "engine/Random.h"
#include "engine/Resources.h"
#include "engine/Template.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "framework/GameSaveData.h"
#include "framework/Helper.h"
#include "screens/game/WndChildren.h"
#include "screens/meta/FlatCalendar.h"
#include "solitaire/SolvableData.h"

namespace {

using engine::PlayerPrefs;

// The number tools: the button "Panel/<name>" with its field "InputField".
constexpr const char* kTools[] = {"AddFish",        "AddExp",   "AddCoin",  "AddStar",
                                  "AddFishFood",    "AddScene", "SetOrder", "AddDailyChallenge",
                                  "AddArchitecture"};
// Experience arrives as one flying icon a point: a flight of more is no test of anything.
constexpr int kMaxExpFlight = 1000;
// Stars per press: a few chests' worth and more, far below what a saved record may hold.
constexpr int kMaxStarsAdded = 10000;

// Reads the whole text as one number, or answers nullopt. Spaces around it and a leading plus are
// allowed, so " +50 " gives 50, while "5x", an empty text and a value too large for T are refused.
template <class T>
std::optional<T> Parse(std::string_view s) {
    T v{};
    while (!s.empty() && s.front() == ' ') s.remove_prefix(1);
    while (!s.empty() && s.back() == ' ') s.remove_suffix(1);
    // std::from_chars takes a minus sign but no plus, so the plus is dropped first.
    if (!s.empty() && s.front() == '+') s.remove_prefix(1);
    auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
    // from_chars stops at the first character that does not fit and still reports success;
    // comparing p with the end is what refuses "12abc".
    if (ec != std::errc{} || p != s.data() + s.size() || s.empty()) return std::nullopt;
    // from_chars reads "inf" and "nan" as valid doubles. A NaN would slip through the callers'
    // range checks, as every < and > against it is false.
    if constexpr (std::is_floating_point_v<T>)
        if (!std::isfinite(v)) return std::nullopt;
    return v;
}

std::string Missing(int id) {
    return "id: " + std::to_string(id) + "  不存在！";
}

std::string Range(const std::string& tool, double lo, double hi) {
    return tool + ": " + tables::PlainNumber(lo) + " to " + tables::PlainNumber(hi);
}

// A tool's change when the input is good; its refusal otherwise. Nothing is changed before
// the whole input is checked.
std::optional<std::string> Apply(const std::string& tool, const std::string& input) {
    // Both managers are fetched once for all the tools, so the branches below can use them without
    // further checks.
    ClientManager* client = ClientManager::Instance();
    DataManager* data = DataManager::Instance();
    if (!client || !data) return "the player's records are not loaded";
    ::UserData& user = client->UserData();
    if (tool == "AddFish") {
        // An empty field is not refused here: it draws an id from Random::Range. The drawn id is
        // looked up in the table just like a typed one.
        std::optional<int> id = input.empty() ? engine::Random::Range(1, 9) : Parse<int>(input);
        if (!id) return "id error";
        if (!data->GetFishInfo(*id)) return Missing(*id);
        // The task is not awaited, since Apply is a plain function that answers at once. The
        // director is told of the new fish only after the record's call has been made.
        engine::Task<> added = client->AddFish(*id);
        if (auto* director = BehaviorManager::Instance()) director->AddNewFish();
        return std::nullopt;
    }
    if (tool == "AddArchitecture") {
        auto id = Parse<int>(input);
        if (!id) return "id error";
        if (!data->GetArchitectureInfo(*id)) return Missing(*id);
        engine::Task<> added = client->AddArchitecture(*id);
        return std::nullopt;
    }
    if (tool == "AddExp") {
        auto n = Parse<int>(input);
        if (!n) return "id error";
        // Zero and negative input is refused as well, since each point is an icon to fly: "1000"
        // passes, "1001" and "0" are answered with the two bounds.
        if (*n < 1 || *n > kMaxExpFlight) return Range(tool, 1, kMaxExpFlight);
        Helper::FlyItemIcon(eItemType_exp, *n, nullptr, false);
        return std::nullopt;
    }
    if (tool == "AddCoin") {
        auto n = Parse<double>(input);
        if (!n) return "id error";
        // The balance stays within what a saved record may hold, never below nothing.
        if (user.Coin + *n < 0 || user.Coin + *n > SaveDamage::kMaxAmount)
            return Range(tool, -user.Coin, SaveDamage::kMaxAmount - user.Coin);
        // Zero is good input with nothing to do: no refusal, no change to the record and no icons.
        if (*n == 0) return std::nullopt;
        client->AddCoin(*n);
        // Only a gain sends icons flying; a deduction just changes the balance.
        if (*n > 0) Helper::FlyItemIcon(eItemType_coin, static_cast<int>(*n), nullptr, false);
        return std::nullopt;
    }
    if (tool == "AddStar") {
        auto n = Parse<int>(input);
        if (!n) return "id error";
        // The smaller of the two star counts limits a deduction: with Star 40 and CurStar 15 the
        // lowest input taken is -15. Subtracting from 0.0 instead of negating gives a plain 0, not
        // a negative zero, when a count is 0.
        const double lo = 0.0 - std::min(user.Star, user.CurStar);
        // A gain has two limits, the cap per press and the room left under the saved maximum, and
        // the tighter one counts.
        const double hi = std::min<double>(kMaxStarsAdded, SaveDamage::kMaxAmount - user.Star);
        if (*n < lo || *n > hi) return Range(tool, lo, hi);
        client->AddStar(*n);
        return std::nullopt;
    }
    if (tool == "AddFishFood") {
        auto n = Parse<int>(input);
        if (!n) return "id error";
        // Both bounds are distances from the present count, which keeps the new total between 0
        // and kMaxCount. With 30 held, lo is -30.
        const int lo = 0 - user.FishFoodNum, hi = SaveDamage::kMaxCount - user.FishFoodNum;
        if (*n < lo || *n > hi) return Range(tool, lo, hi);
        client->AddFishFood(*n);
        if (*n > 0) Helper::FlyItemIcon(eItemType_fishFood, *n, nullptr, false);
        return std::nullopt;
    }
    if (tool == "AddDailyChallenge") {
        // The input is "month,day", split at the first comma: "3,14" gives month 3 and day 14. In
        // "3,14,1" the second part is "14,1", which Parse refuses.
        const size_t comma = input.find(',');
        if (comma == std::string::npos) return "id error";
        auto month = Parse<int>(std::string_view(input).substr(0, comma));
        auto day = Parse<int>(std::string_view(input).substr(comma + 1));
        if (!month || !day) return "id error";
        if (*month < 1 || *month > 12) return "AddDailyChallenge: month 1 to 12";
        // The month is the calendar's: this month, or last year's when it lies ahead.
        const FlatCalendar::TimeObj today = FlatCalendar::Today();
        // With today in month 3, month 5 counts as last year's and months 1 to 3 as this year's.
        // The year only serves to find the month's length, which matters for February;
        // SetDayChallengeSuc gets just the month and day.
        const int year = *month > today.month ? today.year - 1 : today.year;
        const int days = FlatCalendar::DaysInMonth(year, *month);
        if (*day < 1 || *day > days) return "AddDailyChallenge: day 1 to " + std::to_string(days);
        client->SetDayChallengeSuc(*month, *day);
        return std::nullopt;
    }
    if (tool == "AddScene") {
        auto id = Parse<int>(input);
        if (!id) return "id error";
        if (!data->GetSceneInfo(*id)) return Missing(*id);
        // A tank that is owned already is refused, so its id does not enter SceneIDs a second
        // time.
        if (std::ranges::count(user.SceneIDs, *id) > 0)
            return "AddScene: tank " + input + " is owned already";
        client->AddScene(*id);
        return std::nullopt;
    }
    if (tool == "SetOrder") {
        auto id = Parse<int>(input);
        if (!id) return "id error";
        const auto& order = SolitaireReefholm::SolvableData::Instance().levelOrder;
        auto it = std::ranges::find(order, *id);
        if (it == order.end()) return Missing(*id);
        // The level's place is its index in levelOrder, counted from 0: the third id in the list
        // is passed on with 2.
        if (auto* stats = DataStatistics::Instance())
            stats->TestToolSetOrder(*id, static_cast<int>(it - order.begin()));
        return std::nullopt;
    }
    return "no tool " + tool;
}

}  // namespace

// Both are defined here because the header only declares TestDailyChallengeWnd, and the unique_ptr
// needs the complete type to destroy it.
TestToolManager::TestToolManager() = default;
TestToolManager::~TestToolManager() = default;

// The order matters: the lookups and bindings need mGo, and the closing InitData writes into the
// labels found before it. It throws when no panel object could be made, so a finished Init answers
// true.
engine::Task<bool> TestToolManager::Init() {
    auto asset = co_await engine::Resources::LoadAsync<engine::JsonAsset>(kTemplate);
    auto* gc = GameController::Peek();
    // Without a game controller the parent is null, and the template is instantiated with that.
    engine::GameObject* parent = gc ? gc->TestToolPart : nullptr;
    mGo = engine::Handle<engine::GameObject>(asset ? engine::Template::Instantiate(*asset, parent) : nullptr);
    if (!mGo) throw std::runtime_error(std::string("the panel template ") + kTemplate + " is missing");
    mGo->transform()->setLocalScale({1, 1, 1});
    mGo->transform()->setLocalPosition({0, 0, 0});
    mGo->SetActive(false);
    devtools::UseLabelFont(mGo.get());

    // The parts are found once and kept as plain pointers into the panel, so they are of use only
    // while mGo lives. Code that writes a label checks it for null first.
    mTxtCoin = Label("Panel/txtCoin");
    mTxtLevel = Label("Panel/txtLevel");
    mTxtExp = Label("Panel/txtExp");
    mTxtStar = Label("Panel/txtStar");
    mTxtFishFood = Label("Panel/txtFishFood");
    mTxtSceneIDs = Label("Panel/txtSceneIDs");
    mTxtRestartItem = Label("Panel/txtRestartItem");
    mTxtMessage = Label("Panel/txtMessage");
    mTxtStarBox = Label("Panel/btnStarBox/Text");
    mTxtLevelBox = Label("Panel/btnLevelBox/Text");
    mBtnStarBox = GameScreens::FindPart<engine::Button>(mGo.get(), "Panel/btnStarBox");
    mBtnLevelBox = GameScreens::FindPart<engine::Button>(mGo.get(), "Panel/btnLevelBox");
    mBtnScene = GameScreens::FindPart<engine::Button>(mGo.get(), "Panel/btnScene");
    mConfirm = GameScreens::FindPart(mGo.get(), "Confirm");

    Bind("Panel/btnClose", &TestToolManager::hide);
    // The shoal's director is looked up at the press, not captured here, so the button follows
    // whichever one exists then and does nothing without one.
    GameScreens::BindButton(mGo.get(), "Panel/btnFeed", [] {
        if (auto* d = BehaviorManager::Instance()) d->SetState(BehaviorManager::State::eatFood, 0);
    });
    GameScreens::BindButton(mGo.get(), "Panel/btnOut", [] {
        if (auto* d = BehaviorManager::Instance()) d->SetState(BehaviorManager::State::exitCenter, 0);
    });
    GameScreens::BindButton(mGo.get(), "Panel/btnIn", [] {
        if (auto* d = BehaviorManager::Instance()) d->SetState(BehaviorManager::State::enterCenter, 0);
    });
    Bind("Panel/btnClear", &TestToolManager::OnBtnClear);
    Bind("Confirm/Center/btnYes", &TestToolManager::ConfirmClear);
    GameScreens::BindButton(mGo.get(), "Confirm/Center/btnNo", [this] { mConfirm->SetActive(false); });
    Bind("Panel/btnDailyChallenge", &TestToolManager::OnBtnDailyChallenge);
    Bind("Panel/btnStarBox", &TestToolManager::OnBtnStarBox);
    Bind("Panel/btnLevelBox", &TestToolManager::OnBtnLevelBox);
    GameScreens::BindButton(mGo.get(), "Panel/btnSkipGuide", [] {
        if (auto* guide = GuideManager::Instance()) guide->SetGuideStep(GuideManager::Step::End);
    });
    for (const char* tool : kTools) {
        const std::string path = std::string("Panel/") + tool;
        auto* field = GameScreens::FindPart<engine::InputField>(mGo.get(), path + "/InputField");
        // The field is held by a handle that is tested at the press. Without a field the tool gets
        // an empty text, which AddFish takes as a random draw and the other tools refuse.
        engine::Handle<engine::InputField> handle(field);
        GameScreens::BindButton(mGo.get(), path, [this, name = std::string(tool), handle] {
            RunTool(name, handle ? handle->text() : std::string());
        });
    }

    // The returned tokens are kept as members because the handlers capture this; OnDestroy resets
    // them. With no client at this point nothing is subscribed, and the record's figures change
    // only through InitData and the chest buttons.
    if (ClientManager* client = ClientManager::Instance()) {
        mLevel = client->levelChangeEvent.Add([this] {
            if (mTxtLevel)
                mTxtLevel->setText("等级：" + std::to_string(ClientManager::Instance()->UserData().Level));
        });
        mExp = client->expChangeEvent.Add([this] {
            if (mTxtExp)
                mTxtExp->setText("经验值：" + Helper::FloatText(ClientManager::Instance()->UserData().Exp));
        });
        // The star event also refreshes the chest button, whose state depends on the star count.
        mStar = client->starChangeEvent.Add([this] {
            if (mTxtStar)
                mTxtStar->setText("总星星数: " +
                                  Helper::FloatText(ClientManager::Instance()->UserData().Star));
            RefreshStarBox();
        });
        mRestartItem = client->restartItemChangeEvent.Add([this] {
            if (mTxtRestartItem)
                mTxtRestartItem->setText(
                    "复活道具数量： " + std::to_string(ClientManager::Instance()->UserData().RestartItemNum));
        });
        mAddScene = client->addSceneEvent.Add([this] { RefreshSceneIds(); });
        // The tank loader reloads only a tank it has not loaded yet, so whichever listener of
        // the switch comes second does nothing.
        mSceneChange = client->sceneChangeEvent.Add([] {
            if (auto* loader = LoadSceneTexture::Instance()) engine::Task<> loading = loader->LoadScene();
        });
    }
    InitData();
    co_return true;
}

// Subscriptions go first, since their handlers write to labels inside the panel. The
// daily-challenge view goes before the panel too, as it was built over one of the panel's own
// children. The base class comes last.
void TestToolManager::OnDestroy() {
    mLevel.Reset();
    mExp.Reset();
    mStar.Reset();
    mRestartItem.Reset();
    mAddScene.Reset();
    mSceneChange.Reset();
    mDailyChallengeWnd.reset();
    if (mGo) engine::GameObject::Destroy(mGo.get());
    mGo = {};
    Singleton<TestToolManager>::OnDestroy();
}

engine::Text* TestToolManager::Label(const char* path) {
    return GameScreens::FindPart<engine::Text>(mGo.get(), path);
}

// Wraps a member function in a closure over this, so a press on the part at path calls it on this
// manager.
void TestToolManager::Bind(const char* path, void (TestToolManager::*press)()) {
    GameScreens::BindButton(mGo.get(), path, [this, press] { (this->*press)(); });
}

// Reads the record again at every show, because a change that raises none of the subscribed events
// would otherwise leave old figures on the labels.
void TestToolManager::show() {
    if (!mGo) return;
    mGo->SetActive(true);
    InitData();
}

// The confirmation is closed as well; it keeps its own active flag, so it would otherwise still be
// asking when the panel is shown next.
void TestToolManager::hide() {
    if (mConfirm) mConfirm->SetActive(false);
    if (mGo) mGo->SetActive(false);
}

bool TestToolManager::isShown() const {
    return mGo && mGo->activeSelf();
}

// The text is kept in mMessage even when the panel has no message label, so message() can still
// answer it.
void TestToolManager::Say(std::string text) {
    mMessage = std::move(text);
    if (mTxtMessage) mTxtMessage->setText(mMessage);
}

// Apply answers nullopt on success, which becomes an empty message and so wipes the last refusal.
// A refusal such as "id error" goes both to the log, with the tool and its input, and to the
// panel.
void TestToolManager::RunTool(const std::string& tool, const std::string& input) {
    std::optional<std::string> refused = Apply(tool, input);
    if (refused) engine::Log::Warning("developer panel: " + tool + " \"" + input + "\": " + *refused);
    Say(refused.value_or(""));
}

// Does nothing before Init has made the panel or while no client exists. The chest buttons are
// refreshed from here too, so show() also updates what they offer.
void TestToolManager::InitData() {
    ClientManager* client = ClientManager::Instance();
    if (!client || !mGo) return;
    const ::UserData& user = client->UserData();
    if (mTxtCoin) mTxtCoin->setText("金币数：" + Helper::FloatText(user.Coin));
    if (mTxtLevel) mTxtLevel->setText("等级：" + std::to_string(user.Level));
    if (mTxtExp) mTxtExp->setText("经验值：" + Helper::FloatText(user.Exp));
    if (mTxtStar) mTxtStar->setText("星星数： " + Helper::FloatText(user.Star));
    if (mTxtFishFood) mTxtFishFood->setText("鱼食： " + std::to_string(user.FishFoodNum));
    RefreshSceneIds();
    RefreshStarBox();
    RefreshLevelBox();
}

void TestToolManager::RefreshSceneIds() {
    ClientManager* client = ClientManager::Instance();
    if (!client || !mTxtSceneIDs) return;
    // Each id adds its own comma after the heading, so tanks 1 and 2 read "场景,1,2", and no tank
    // leaves the bare heading.
    std::string ids = "场景";
    for (int id : client->UserData().SceneIDs) ids += "," + std::to_string(id);
    mTxtSceneIDs->setText(ids);
}

// Looks up the current chest, keeps it in mStarBoxInfo for OnBtnStarBox and sets the button to
// match. With 12 stars against a need of 20 the button is off and its label shows both figures;
// from 20 on it is on and offers to open.
void TestToolManager::RefreshStarBox() {
    ClientManager* client = ClientManager::Instance();
    DataManager* data = DataManager::Instance();
    if (!client || !data || !mBtnStarBox) return;
    const ::UserData& user = client->UserData();
    mStarBoxInfo = data->GetStarBoxInfo(user.CurStarBoxID);
    // A chest id past the table's rows has nothing to open: the button says so.
    const bool canOpen = mStarBoxInfo && user.CurStar >= mStarBoxInfo->needStar;
    mBtnStarBox->setInteractable(canOpen);
    if (!mTxtStarBox) return;
    if (canOpen)
        mTxtStarBox->setText("开启星星宝箱");
    else
        mTxtStarBox->setText("星星数：" + Helper::FloatText(user.CurStar) + "/" +
                             (mStarBoxInfo ? std::to_string(mStarBoxInfo->needStar) : std::string("-")));
}

// The chest at the front of the queue is the one on offer. With an empty queue the button is
// hidden, not just disabled, so its label needs no text then.
void TestToolManager::RefreshLevelBox() {
    ClientManager* client = ClientManager::Instance();
    DataManager* data = DataManager::Instance();
    if (!client || !data || !mBtnLevelBox) return;
    const auto& queue = client->UserData().LevelBoxIDs;
    mBtnLevelBox->gameObject()->SetActive(!queue.empty());
    mLevelBoxInfo = queue.empty() ? nullptr : data->GetLevelBoxInfo(queue.front());
    if (mTxtLevelBox && !queue.empty()) mTxtLevelBox->setText("开启等级宝箱");
}

void TestToolManager::OnBtnStarBox() {
    ClientManager* client = ClientManager::Instance();
    // Refreshes first so that mStarBoxInfo matches the present CurStarBoxID. The check below
    // repeats the button's own condition because this method is public and can be called without a
    // press.
    RefreshStarBox();
    if (!client || !mStarBoxInfo || client->UserData().CurStar < mStarBoxInfo->needStar) return;
    // A copy, because adding prizes can raise change events, and a refresh in the middle may set
    // mStarBoxInfo anew.
    const StarBoxInfo box = *mStarBoxInfo;
    {
        // The prizes and the next chest in one save: a kill keeps all or none.
        PlayerPrefs::SaveTogether together;
        // Types and amounts are parallel lists; the loop ends with the shorter one, so an entry
        // without its partner pays nothing.
        for (size_t i = 0; i < box.prizeTypes.size() && i < box.prizeNums.size(); ++i) {
            const int n = static_cast<int>(box.prizeNums[i]);
            switch (box.prizeTypes[i]) {
                case eItemType_coin:
                    client->AddCoin(box.prizeNums[i]);
                    break;
                case eItemType_fishFood:
                    client->AddFishFood(n);
                    break;
                case eItemType_restartItem:
                    client->AddRestarItem(n);
                    break;
                // A prize of another type is passed over, and the chest still counts as opened.
                default:
                    break;
            }
        }
        // Counting starts again from zero: with 25 stars against a need of 20, the extra 5 are not
        // carried to the next chest.
        client->UserData().CurStar = 0;
        client->UserData().CurStarBoxID += 1;
        client->SaveUserData();
    }
    RefreshStarBox();
}

void TestToolManager::OnBtnLevelBox() {
    ClientManager* client = ClientManager::Instance();
    DataManager* data = DataManager::Instance();
    if (!client || !data) return;
    // A reference into the live record, so the erase below changes the player's queue itself.
    auto& queue = client->UserData().LevelBoxIDs;
    if (queue.empty()) return RefreshLevelBox();
    // The id and its row are read before the erase, which takes the entry away from the front.
    const int id = queue.front();
    const LevelBoxInfo* info = data->GetLevelBoxInfo(id);
    {
        // The chest leaves the queue in the same save as its prizes.
        PlayerPrefs::SaveTogether together;
        // The entry leaves the queue even when its id has no row. Otherwise an unknown chest would
        // stay at the front and block those behind it.
        queue.erase(queue.begin());
        if (info)
            for (size_t i = 0; i < info->prizeTypes.size() && i < info->prizeIDs.size(); ++i) {
                const int prize = info->prizeIDs[i];
                // Buildings are added without an ownership check here, while a tank is added only
                // if SceneIDs does not hold it yet.
                if (info->prizeTypes[i] == eItemType_building) {
                    engine::Task<> added = client->AddArchitecture(prize);
                } else if (info->prizeTypes[i] == eItemType_scene &&
                           std::ranges::count(client->UserData().SceneIDs, prize) == 0) {
                    client->AddScene(prize);
                }
            }
        client->SaveUserData();
    }
    Say(info ? "" : "level chest " + std::to_string(id) + " has no row; dropped");
    RefreshLevelBox();
}

void TestToolManager::OnBtnClear() {
    if (mConfirm) mConfirm->SetActive(true);
}

// The joint save covers only the clearing; it closes with the if block, before InitData fills the
// labels from the cleared record.
void TestToolManager::ConfirmClear() {
    if (mConfirm) mConfirm->SetActive(false);
    if (ClientManager* client = ClientManager::Instance()) {
        PlayerPrefs::SaveTogether together;
        client->ClearAllData();
    }
    Say("all data cleared");
    InitData();
}

// The view is made once and kept. Its constructor already shows it, so only later presses call
// Show. If the root is not found the pointer stays null and the next press looks again.
void TestToolManager::OnBtnDailyChallenge() {
    if (mDailyChallengeWnd) return mDailyChallengeWnd->Show();
    engine::GameObject* root = GameScreens::FindPart(mGo.get(), "TestChallengePanel");
    if (root) mDailyChallengeWnd = std::make_unique<TestDailyChallengeWnd>(root);
}

#endif
