/*
 * Drives a daily-challenge calendar window over an object tree supplied by the caller.
 * Construction looks up the controls, sets up the calendar and ends by showing the window. From
 * then on the calendar's callbacks lead the way: a picked day goes to refreshDay, a changed month
 * to refreshMonth, which also recounts the cups. The counts come from ClientManager at each
 * refresh and are not kept here.
 */
#include "devtools/TestDailyChallengeWnd.h"

#ifdef TIDEMOOR_DEV_TOOLS
#include "data/ClientManager.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "screens/game/WndChildren.h"

// The root must not be null, since Show activates it without a test.
TestDailyChallengeWnd::TestDailyChallengeWnd(engine::GameObject* root) : mTrans(root) {
    Init();
}

void TestDailyChallengeWnd::Init() {
    if (auto* close = GameScreens::FindPart<engine::Button>(mTrans, "btnClose"))
        mClose = close->onClick.Add([this] { Hide(); });
    if (auto* challenge = GameScreens::FindPart<engine::Button>(mTrans, "FlatCalendar/Footer/btnChallenge"))
        mChallenge = challenge->onClick.Add([this] { OnBtnChallenge(); });
    progressValue = GameScreens::FindPart<engine::Image>(mTrans, "FlatCalendar/Footer/progressValue");
    txtMaxDay =
        GameScreens::FindPart<engine::Text>(mTrans, "FlatCalendar/Footer/progressValue/imgIcon3/Text");
    txtAmount = GameScreens::FindPart<engine::Text>(mTrans, "FlatCalendar/Footer/txtAmount");
    if (engine::GameObject* cal = GameScreens::FindPart(mTrans, "FlatCalendar")) {
        mFlatCalendar = cal->GetComponent<FlatCalendar>();
        // A tree without a calendar component is given one, so the code below can rely on it.
        if (!mFlatCalendar) mFlatCalendar = cal->AddComponent<FlatCalendar>();
        mFlatCalendar->current_UiStyle = FlatCalendarStyle::GREEN_SEA;
        mFlatCalendar->initFlatCalendar();
        // The callbacks are set after initFlatCalendar, and Show does the first fill itself. They
        // capture this, so the window must stay alive and in place while the calendar can call
        // them.
        mFlatCalendar->setCallback_OnDaySelected([this](const FlatCalendar::TimeObj& t) { refreshDay(t); });
        mFlatCalendar->setCallback_OnMonthChanged(
            [this](const FlatCalendar::TimeObj& t) { refreshMonth(t); });
    }
    Show();
}

void TestDailyChallengeWnd::Show() {
    mTrans->SetActive(true);
    // Without a calendar the window still opens, with its texts left as the tree has them.
    if (!mFlatCalendar) return;
    mFlatCalendar->refreshCalendar();
    const FlatCalendar::TimeObj t = mFlatCalendar->GetCurrentTime();
    refreshDay(t);
    refreshPanel(t);
}

void TestDailyChallengeWnd::Hide() {
    mTrans->SetActive(false);
}

bool TestDailyChallengeWnd::isShown() const {
    return mTrans->activeSelf();
}

void TestDailyChallengeWnd::refreshDay(const FlatCalendar::TimeObj& time) {
    // The answer is dropped, so picking a day leaves the panel's texts and bar alone.
    if (auto* client = ClientManager::Instance())
        (void)client->CheckDailyChallenge(time.year, time.month, time.day);
}

void TestDailyChallengeWnd::refreshMonth(const FlatCalendar::TimeObj& time) {
    refreshDay(time);
    refreshPanel(time);
}

// The cups are kept by year and month, so the shown month counts its own year's cups.
void TestDailyChallengeWnd::refreshPanel(const FlatCalendar::TimeObj& time) {
    // Adds up the check's result for each day of the month. With 6 cups in a 30-day month the
    // amount reads 6, the bar fills to 0.2 and the maximum reads 30. Without a client the count
    // stays 0.
    int cups = 0;
    if (auto* client = ClientManager::Instance())
        for (int day = 1; day <= time.totalDays; ++day)
            cups += client->CheckDailyChallenge(time.year, time.month, day);
    if (txtAmount) txtAmount->setText(std::to_string(cups));
    // A month of zero days gives an empty bar instead of a division by zero.
    if (progressValue)
        progressValue->fillAmount =
            time.totalDays > 0 ? static_cast<float>(cups) / static_cast<float>(time.totalDays) : 0;
    if (txtMaxDay) txtMaxDay->setText(std::to_string(time.totalDays));
}

void TestDailyChallengeWnd::OnBtnChallenge() {
    engine::Log::Debug("OnBtnChallenge");
}
#endif
