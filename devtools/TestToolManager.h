#pragma once
// The developer test panel (back-quote in a developer build run with --dev): the player's
// numbers, number tools that change the player's state, the shoal's moves, the chests, the
// daily-challenge view and the guide's skip. Every tool checks its input and refuses a bad
// one with a line on the panel, so nothing out of range or unknown is ever saved. A build
// without the developer tools keeps only a boot step that answers true.
#include "framework/Singleton.h"

#ifdef TIDEMOOR_DEV_TOOLS
#include <memory>
#include <string>

#include "data/StarBoxInfo.h"
#include "engine/Event.h"
#include "engine/GameObject.h"
#include "engine/Object.h"

namespace engine {
class Button;
class Text;
}  // namespace engine

class TestDailyChallengeWnd;

class TestToolManager : public Singleton<TestToolManager> {
public:
    static constexpr const char* kTemplate = "Fish/TestTool/TestTool";

    TestToolManager();
    ~TestToolManager() override;

    // Makes the panel (hidden) under the game controller's TestToolPart and hears the
    // player's changes from then on; answers true.
    engine::Task<bool> Init() override;
    void show();
    void hide();
    bool isShown() const;
    // Every label from the player record.
    void InitData();

    // A number tool's press with its field's text ("AddCoin", "-50"). A text the tool cannot
    // take is refused: the reason shows on the panel and nothing changes.
    void RunTool(const std::string& tool, const std::string& input);
    void OnBtnStarBox();
    void OnBtnLevelBox();
    // The clear button asks first; only the confirmation clears.
    void OnBtnClear();
    void ConfirmClear();
    void OnBtnDailyChallenge();

    engine::GameObject* panel() const { return mGo.get(); }
    TestDailyChallengeWnd* dailyChallengeWnd() const { return mDailyChallengeWnd.get(); }
    // The panel's last refusal or notice; empty when the last tool went through.
    const std::string& message() const { return mMessage; }

protected:
    void OnDestroy() override;

private:
    void Bind(const char* path, void (TestToolManager::*press)());
    engine::Text* Label(const char* path);
    void Say(std::string text);
    void RefreshSceneIds();
    void RefreshStarBox();
    void RefreshLevelBox();

    engine::Handle<engine::GameObject> mGo;
    engine::Text *mTxtCoin = nullptr, *mTxtLevel = nullptr, *mTxtExp = nullptr, *mTxtStar = nullptr,
                 *mTxtFishFood = nullptr, *mTxtSceneIDs = nullptr, *mTxtRestartItem = nullptr,
                 *mTxtStarBox = nullptr, *mTxtLevelBox = nullptr, *mTxtMessage = nullptr;
    engine::Button *mBtnStarBox = nullptr, *mBtnLevelBox = nullptr, *mBtnScene = nullptr;
    engine::GameObject* mConfirm = nullptr;
    const StarBoxInfo* mStarBoxInfo = nullptr;
    const LevelBoxInfo* mLevelBoxInfo = nullptr;
    std::unique_ptr<TestDailyChallengeWnd> mDailyChallengeWnd;
    std::string mMessage;
    engine::ListenerToken mLevel, mExp, mStar, mRestartItem, mAddScene, mSceneChange;
};

#else

class TestToolManager : public Singleton<TestToolManager> {
public:
    engine::Task<bool> Init() override { co_return true; }
    void show() {}
};

#endif
