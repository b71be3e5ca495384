/*
 * Runs the coin shop's list of packs and two small windows that give coins. The shop builds its
 * rows once from the table; each showing sets the list's lower edge by the reason it was opened,
 * then brings the rows in one by one. Leaving runs the other way: HideAnimator sends the rows out
 * and hides the window, and OnAfterHide decides which screen follows. The counter mShowing ties
 * the delayed row animations to the showing that started them. The video window hands its reward
 * to RewardedOffer, while the plain grant adds its coins itself.
 */
#include "screens/meta/CoinShopWnd.h"

#include <charconv>

#include "aquarium/GameController.h"
#include "data/ClientManager.h"
#include "data/DataManager.h"
#include "data/LevelInfo.h"
#include "engine/Animator.h"
#include "engine/Log.h"
#include "engine/RectTransform.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "framework/BundleManager.h"
#include "framework/Helper.h"
#include "framework/UIManager.h"
#include "screens/game/TopInfoWnd.h"
#include "screens/meta/ShopUi.h"
#include "services/IAPManager.h"
#include "services/TAEvent.h"
#include "services/TEAEventType.h"
#include "services/ads/RewardedOffer.h"

namespace {

// The lower edge's offset from the anchors (the upper edge stays where it is).
float OffsetMinY(const engine::RectTransform& r) {
    // Position is measured at the pivot, so the part of the height below the pivot is taken off: y
    // 100, height 200 and pivot 0.5 give 0.
    return r.anchoredPosition().y - r.sizeDelta().y * r.pivot().y;
}
void SetOffsetMinY(engine::RectTransform& r, float y) {
    // The top must be read before the size and position change. With y 100, height 200 and pivot
    // 0.5 the top is 200; a new lower edge of 40 gives height 160 and y 120, and the top is still
    // 200.
    const float top = r.anchoredPosition().y + r.sizeDelta().y * (1 - r.pivot().y);
    const float height = top - y;
    r.setSizeDelta({r.sizeDelta().x, height});
    r.setAnchoredPosition({r.anchoredPosition().x, y + height * r.pivot().y});
}

std::shared_ptr<engine::Sprite> SpriteOf(const std::vector<std::string>& ref) {
    // The first entry is the sheet and the second the sprite in it; a shorter list gives no
    // sprite.
    return ref.size() >= 2 ? BundleManager::LoadSprite("UI/" + ref[0], ref[1]) : nullptr;
}

}  // namespace

// Keeps plain pointers to the table row and the shop, so both must outlive the item.
ShopCoinItem::ShopCoinItem(engine::GameObject* row, const CoinShopInfo* info, CoinShopWnd* shop)
    : mTrans(row), mInfo(info), mShop(shop) {
    Init();
}

void ShopCoinItem::Init() {
    engine::GameObject* box = GameScreens::FindPart(mTrans.get(), "Box");
    mBtn = GameScreens::FindPart<engine::Button>(box, "btnBuy");
    txtPrice = GameScreens::FindPart<engine::Text>(box, "btnBuy/Text");
    txtNum = GameScreens::FindPart<engine::Text>(box, "coinPart/Container/txtNum");
    imgCoinIcon = GameScreens::FindPart<engine::Image>(box, "coinPart/Container/imgCoinIcon");
    imgTagBg = GameScreens::FindPart<engine::Image>(box, "imgTagBg");
    imgTag = GameScreens::FindPart<engine::Image>(box, "imgTagBg/imgTag");
    // The handler holds this item's address, so the item must stay where it was built; the shop
    // therefore keeps its items behind unique_ptr, and the vector can grow without moving them.
    ShopUi::Bind(mBtn, [this] { OnBtnClick(); });
    if (txtPrice) {
        // The shortest text that reads back as the table's float: 0.99, not 0.99000000953.
        char digits[32];
        // to_chars writes no closing zero, so the text is built from the start and end pointers.
        const auto end = std::to_chars(digits, digits + sizeof digits, mInfo->cashPrice).ptr;
        txtPrice->setText("$" + std::string(digits, end));
    }
    if (txtNum) txtNum->setText(std::to_string(mInfo->coinNum));
    if (imgCoinIcon) imgCoinIcon->setSprite(SpriteOf(mInfo->iconNameArr));
    const bool tagged = !mInfo->tag.empty();
    if (imgTagBg) {
        ShopUi::SetShown(imgTagBg->gameObject(), tagged);
        if (tagged) imgTagBg->setSprite(SpriteOf(mInfo->tagArr));
    }
    if (imgTag && tagged) imgTag->setSprite(SpriteOf(mInfo->tagValueArr));
    mAnimator = mTrans->GetComponent<engine::Animator>();
    mTrans->SetActive(false);
}

void ShopCoinItem::Show() {
    mTrans->SetActive(true);
    // Clears the opposite trigger first, since one left set by an earlier Hide could send the row
    // out again right after it came in. Hide does the same the other way round.
    ShopUi::ResetTrigger(mAnimator, "Out");
    ShopUi::Trigger(mAnimator, "In");
}

void ShopCoinItem::Hide() {
    ShopUi::ResetTrigger(mAnimator, "In");
    ShopUi::Trigger(mAnimator, "Out");
}

void ShopCoinItem::OnBtnClick() {
    engine::Log::Debug("购买内购");
    KelvaraGame::IAPManager::Instance()->BuyProductID(mInfo->platformID);
    // Marks that a purchase was asked for, not that it went through. OnAfterHide reads it to
    // decide whether to report a visit without a purchase.
    mShop->isBuyItem = true;
    KelvaraGame::TAEvent::SendPurchaseShopEvent(mShop->type(), mInfo->platformID);
}

engine::Button* CoinShopWnd::BackButton() const {
    return ShopUi::TabBackButton();
}

void CoinShopWnd::OnInit() {
    scrollRect = GameScreens::FindPart<engine::ScrollRect>(gameObject(), "Content/Center/ScrollView");
    rectContent = scrollRect ? scrollRect->gameObject()->GetComponent<engine::RectTransform>() : nullptr;
    mContent = GameScreens::FindPart(gameObject(), "Content/Center/ScrollView/PackList");
    InitPanel();
}

void CoinShopWnd::InitPanel() {
    auto* data = DataManager::Instance();
    if (!data || !mContent) return;
    const auto rows = data->GetCoinShopAllInfo();
    for (size_t i = 0; i < rows.size(); ++i) {
        engine::GameObject* row = ShopUi::Make(kRowTemplate, mContent, "CoinItem" + std::to_string(i));
        // A row whose template fails to load is skipped, so shopCoinItems can be shorter than the
        // table and its indexes need not match the table's.
        if (!row) continue;
        shopCoinItems.push_back(std::make_unique<ShopCoinItem>(row, rows[i], this));
    }
}

float CoinShopWnd::bottomOffset() const {
    return rectContent ? OffsetMinY(*rectContent) : 0;
}

void CoinShopWnd::OnShow(const std::vector<std::any>& wndParams) {
    // A new number makes row animations still waiting from an earlier showing stop at their next
    // check.
    ++mShowing;
    mType.clear();
    if (!wndParams.empty())
        if (auto* reason = std::any_cast<std::string>(&wndParams[0])) mType = *reason;
    isBuyItem = false;
    auto setBottom = [this](float y) {
        if (rectContent) SetOffsetMinY(*rectContent, y);
    };
    if (mType == "shop_btn" || mType == "coin_btn") {
        setBottom(228);
    } else if (mType == "fish_shop_jump") {
        setBottom(160);
        // Cleared before the parameter is read, so a jump that brings no fish row does not return
        // to the fish of an earlier showing.
        mFishInfo = nullptr;
        if (wndParams.size() > 1)
            if (auto* row = std::any_cast<const FishShopInfo*>(&wndParams[1])) mFishInfo = *row;
    } else if (mType == "fish_food_jump") {
        setBottom(160);
        mFishInfo = nullptr;
    }
    if (auto* top = ShopUi::TopBar()) top->ShowCoinStoreTop();
    if (auto* gc = GameController::Peek()) gc->ShowGaussianBlur();
    ShowAnimator();
}

engine::Task<void> CoinShopWnd::ShowAnimator() {
    // Both are taken before the first wait. After each wait the window may be gone or shown again,
    // and self must be tested first, because reading mShowing needs a living window.
    const int showing = mShowing;
    engine::Handle<engine::GameObject> self(gameObject());
    // The rows are all switched off first, so that each appears only at its own turn; at 0.1
    // seconds a row, the fifth starts after 0.4 seconds.
    for (auto& item : shopCoinItems) item->row()->SetActive(false);
    for (auto& item : shopCoinItems) {
        item->Show();
        co_await engine::WaitSeconds(timerAnimIn);
        if (!self || showing != mShowing) co_return;
    }
}

// With five rows and the default timers, Hide comes after 5 x 0.1 + 0.3 = 0.8 seconds. If the
// window is shown again or finishes hiding during a wait, the number changes and this task ends
// without calling Hide.
engine::Task<void> CoinShopWnd::HideAnimator() {
    const int showing = mShowing;
    engine::Handle<engine::GameObject> self(gameObject());
    for (auto& item : shopCoinItems) {
        item->Hide();
        co_await engine::WaitSeconds(timerAnimOut);
        if (!self || showing != mShowing) co_return;
    }
    co_await engine::WaitSeconds(timerAnimOutWait);
    if (!self || showing != mShowing) co_return;
    Hide();
}

// Undoes the top bar and blur changes made in OnShow, so the two must stay paired.
void CoinShopWnd::OnHide() {
    if (auto* top = ShopUi::TopBar()) top->HideCoinStoreTop();
    if (auto* gc = GameController::Peek()) gc->HideGaussianBlur();
}

void CoinShopWnd::OnAfterHide() {
    // Ends row animations still waiting when the window was hidden by another path.
    ++mShowing;
    auto* ui = UIManager::Instance();
    // A visit that came from a fish goes back to that fish's window; otherwise the main bars
    // return.
    if (mType == "fish_shop_jump" && mFishInfo) {
        if (ui) ui->ShowWnd(eUi_fishDisplayWnd, std::vector<std::any>{mFishInfo});
    } else if (auto* top = ShopUi::TopBar()) {
        top->ShowMainTop();
        top->ShowMainBottom();
    }
    // Product id "0" reports a visit in which no buy button was pressed.
    if (!isBuyItem) KelvaraGame::TAEvent::SendPurchaseShopEvent(mType, "0");
}

void GetCoinsWnd::OnInit() {
    txtNum = GameScreens::FindPart<engine::Text>(gameObject(), "Content/Center/Coin/Num");
    btnAck = GameScreens::FindPart<engine::Button>(gameObject(), "Content/Center/btnAck");
    btnClose = GameScreens::FindPart<engine::Button>(gameObject(), "Content/Center/btnClose");
    ShopUi::Bind(btnAck, [this] { OnBtnAckClick(); });
    ShopUi::Bind(btnClose, [this] { OnBtnCloseClick(); });
    SetBackButton(btnClose);
    auto* data = DataManager::Instance();
    // Read once, when the window is set up, so the text shown and the amount offered agree;
    // without table data it is 0.
    mRewardCoins = data ? data->GetMiscInfo().watchADInLobby : 0;
    if (txtNum) txtNum->setText("+" + std::to_string(mRewardCoins));
}

void GetCoinsWnd::OnShow(const std::vector<std::any>& wndParams) {
    adType.clear();
    if (!wndParams.empty())
        if (auto* reason = std::any_cast<std::string>(&wndParams[0])) adType = *reason;
}

void GetCoinsWnd::OnBtnAckClick() {
    if (state != IDLE) return;
    const int coins = mRewardCoins;
    // adType serves both as the offer's situation and as the reason for the coins. This window
    // adds no coins itself: it passes the amount in the offer, and the callback just plays the
    // flight.
    KelvaraGame::RewardedOffer::Offer offer{
        .situation = adType, .coins = coins, .coinReason = adType, .window = this};
    // The coins fly over whatever is up; this window closes if it still shows.
    offer.told = [this, coins] {
        Helper::FlyItemIcon(eItemType_coin, coins, nullptr, false);
        if (gameObject()->activeSelf() && state == IDLE) Hide();
    };
    // True means the offer was taken up and the callback will finish the work. False means there
    // is no video to show, so the player gets a hint and the window closes.
    if (KelvaraGame::RewardedOffer::Show(std::move(offer))) return;
    Helper::ShowTipsPopup("tips.hint.noad", true);
    Hide();
}

void GetCoinsWnd::OnBtnCloseClick() {
    Hide();
}

void CommonGetCoinWnd::OnInit() {
    btnOk = GameScreens::FindPart<engine::Button>(gameObject(), "Content/Center/btnOk");
    txtNum = GameScreens::FindPart<engine::Text>(gameObject(), "Content/Center/Coin/Num");
    ShopUi::Bind(btnOk, [this] { OnBtnOkClick(); });
    // The back key is tied to OK, so leaving that way goes through the grant as well.
    SetBackButton(btnOk);
}

void CommonGetCoinWnd::OnShow(const std::vector<std::any>& wndParams) {
    // Reset for each showing. The amount arrives as text: "250" grants 250, while "abc", "-5" or a
    // parameter that is not a string is logged and grants 0. No parameter at all gives 0 without a
    // log entry.
    mGranted = false;
    coinNum = 0;
    if (!wndParams.empty()) {
        std::string text;
        if (auto* s = std::any_cast<std::string>(&wndParams[0])) text = *s;
        if (auto n = Helper::ParseInt(text); n && *n >= 0)
            coinNum = *n;
        else
            engine::Log::Error("coin grant: \"" + text + "\" is not a whole number of coins; granting none");
    }
    if (txtNum) txtNum->setText(std::to_string(coinNum));
}

void CommonGetCoinWnd::OnBtnOkClick() {
    if (mGranted) return;
    // Set before Hide, so a second press while the window closes cannot add the coins again.
    mGranted = true;
    Hide();
    // With nothing to grant, OK just closes the window: no credit, no event and no flying coins.
    if (coinNum <= 0) return;
    ClientManager::Instance()->AddCoin(coinNum);
    KelvaraGame::TAEvent::SendCoinsUpdateEvent(TEAEventType::CoinShopItem, coinNum);
    Helper::FlyItemIcon(eItemType_coin, coinNum, nullptr, false);
}
