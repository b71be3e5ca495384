#pragma once
// The sell screen (window id 10): the fish of one tank as a grid of cells; the player nets
// the ones to sell, sees what they are worth and sells them together. The yes/no dialog
// (window id 12) belongs to the same set.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "data/FishInfo.h"
#include "data/UserData.h"
#include "engine/Object.h"
#include "engine/Task.h"
#include "framework/WndBase.h"

namespace engine {
class Animator;
class Button;
class GameObject;
class GridLayoutGroup;
class Text;
}  // namespace engine

class SellFishItem {
public:
    struct State {
        static constexpr int unSelect = 0;
        static constexpr int selected = 1;
    };
    using Report = std::function<void(const FishData&, const FishShopInfo*, int state)>;

    SellFishItem(engine::GameObject* cell, const FishData& record, Report action, float scale);
    void InitItem(const FishData& record, float scale);
    void OnBtnClick();
    void OnHide();
    int curState() const { return mState; }
    const FishData& record() const { return mFishData; }
    engine::GameObject* cell() const { return mTrans.get(); }
    engine::GameObject* model() const { return mFish.get(); }
    bool netShown() const;
    // Whether this fish can be sold: it has a shop row to price it.
    bool sellable() const { return mInfo != nullptr; }

    static constexpr float kNetOutSeconds = 1.0f;

private:
    engine::Task<void> Create3DFish(int fishID);
    void OutNet();
    void DestroyModel();

    engine::Handle<engine::GameObject> mTrans;
    engine::Button* mBtn = nullptr;
    engine::Animator* animator = nullptr;
    engine::GameObject* mOn = nullptr;
    engine::GameObject* middleTrans = nullptr;
    engine::Handle<engine::GameObject> mFish;
    FishData mFishData;
    const FishShopInfo* mInfo = nullptr;
    int mState = State::unSelect;
    Report mAction;
    float mFishScale = 1;
    int mFill = 0;  // one per fill: a model that loads after the cell was cleared or refilled is dropped
};

class SellFishWnd : public WndBase {
public:
    void RefreshPanel();
    void BtnCallBack(const FishData& record, const FishShopInfo* row, int state);
    void OnSellBtnClick();
    int price() const { return mPrice; }
    int sceneID() const { return mSceneID; }
    const std::vector<std::unique_ptr<SellFishItem>>& cells() const { return mSellFishItemList; }
    float fishScale() const { return mFishScale; }

    static constexpr const char* kCellTemplate = "UIPrefab/Prefab/SceneWnd/SellFishItem";

protected:
    void OnInit() override;
    void OnShow(const std::vector<std::any>& wndParams) override;
    void OnHide() override;

private:
    void OnSellFishCallback();
    void ShowPrice();

    int mSceneID = 0;
    int mPrice = 0;
    bool mSold = false;  // the sell button acts once per showing
    std::vector<FishData> mSellFishDataList;
    std::vector<std::unique_ptr<SellFishItem>> mSellFishItemList;
    float mFishScale = 1;
    engine::GameObject* mContent = nullptr;
    engine::GridLayoutGroup* mGrid = nullptr;
    engine::Button* btnClose = nullptr;
    engine::Button* btnSell = nullptr;
    engine::GameObject* mCoin = nullptr;
    engine::Text* txtPrice = nullptr;
};

class SellConfirmWnd : public WndBase {
public:
    void OnBtnOkClick();
    void OnBtnNoClick();

protected:
    void OnInit() override;
    void OnShow(const std::vector<Action>& wndParams) override;

private:
    engine::Button* btnOk = nullptr;
    engine::Button* btnNo = nullptr;
    Action mOkAction;
};
