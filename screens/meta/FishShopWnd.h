#pragma once
// The fish shop (window id 2): a tile per fish-shop row with the fish, its price ("Free"
// where the guide gives it) or the level that unlocks it. A tile opens the preview.
#include <memory>
#include <vector>

#include "data/FishInfo.h"
#include "engine/Object.h"
#include "engine/Task.h"
#include "framework/WndBase.h"

namespace engine {
class Button;
class GameObject;
class Image;
class ScrollRect;
class Text;
}  // namespace engine

class FishShopItem {
public:
    FishShopItem(engine::GameObject* tile, const FishShopInfo* info, int index);
    // Price, lock and tag from the player's level, purchases and guide step; the tiles fill
    // in one after another, 50 ms apart.
    engine::Task<void> RefreshItem();
    void OnBtnClick();
    void Create3DFish(int fishID);
    void DestoryFish();

    engine::GameObject* Trans() const { return mTrans.get(); }
    const FishShopInfo* info() const { return mInfo; }
    float price() const { return mPrice; }
    bool locked() const;

    static constexpr float kFillGap = 0.05f;

private:
    void Init();
    void Show();
    // Tile 0 at the guide's BuyFish step: a copy of it in the top bar's guide overlay, with the
    // finger on it; its press buys through this tile and closes the overlay.
    void ShowGuide();

    engine::Handle<engine::GameObject> mTrans;
    const FishShopInfo* mInfo;
    int mIndex;
    float mPrice = 0;
    int mUnlockLevel = 0;
    engine::Button* mBtn = nullptr;
    engine::GameObject* mCoinPart = nullptr;
    engine::GameObject* mLevelPart = nullptr;
    engine::Text* txtPrice = nullptr;
    engine::Text* txtLevel = nullptr;
    engine::Image* imgMiddle = nullptr;
    engine::Image* imgTop = nullptr;
    engine::GameObject* imgLock = nullptr;
    engine::GameObject* newGo = nullptr;
    engine::Handle<engine::GameObject> mFishGo;
    int mRefresh = 0;                          // a newer refresh makes an older one's wait void
    std::unique_ptr<FishShopItem> mGuideItem;  // the copy in the guide overlay, made once
};

class FishShopWnd : public WndBase {
public:
    // The back key leaves the tab as the bar would.
    engine::Button* BackButton() const override;
    void RefreshPanel();
    const std::vector<std::unique_ptr<FishShopItem>>& items() const { return mFishShopItems; }

    static constexpr const char* kTileTemplate = "UIPrefab/Prefab/FishShopWnd/ShopFishItem";

protected:
    void OnInit() override;
    void OnShow() override;
    void OnHide() override;

private:
    void InitPanel();
    engine::Task<void> WaitShowShopItemFinal();

    engine::ScrollRect* scrollRect = nullptr;
    engine::GameObject* mContent = nullptr;
    std::vector<std::unique_ptr<FishShopItem>> mFishShopItems;
    float mWaitFinalItemTimer = 0;
    engine::GameObject* shopItemFinal = nullptr;
};
