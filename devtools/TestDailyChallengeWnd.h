#pragma once
// The developer view of the daily challenge: the month calendar with its cups and a footer
// that counts the shown month's cups against its days. A plain class over the panel's
// "TestChallengePanel"; made on the first press of the panel's button, shown again later.
#ifdef TIDEMOOR_DEV_TOOLS
#include "engine/Event.h"
#include "screens/meta/FlatCalendar.h"

namespace engine {
class GameObject;
class Image;
class Text;
}  // namespace engine

class TestDailyChallengeWnd {
public:
    // Finds the parts under root, sets the calendar up and shows the view.
    explicit TestDailyChallengeWnd(engine::GameObject* root);
    TestDailyChallengeWnd(const TestDailyChallengeWnd&) = delete;
    TestDailyChallengeWnd& operator=(const TestDailyChallengeWnd&) = delete;

    void Show();
    void Hide();
    bool isShown() const;
    void refreshDay(const FlatCalendar::TimeObj& time);
    void refreshMonth(const FlatCalendar::TimeObj& time);
    void refreshPanel(const FlatCalendar::TimeObj& time);
    void OnBtnChallenge();

    FlatCalendar* calendar() const { return mFlatCalendar; }

private:
    void Init();

    engine::GameObject* mTrans = nullptr;
    FlatCalendar* mFlatCalendar = nullptr;
    engine::Image* progressValue = nullptr;
    engine::Text* txtMaxDay = nullptr;
    engine::Text* txtAmount = nullptr;
    engine::ListenerToken mClose, mChallenge;
};
#endif
