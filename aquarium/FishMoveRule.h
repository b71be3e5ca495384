#pragma once
// How fish swim in the tank's box. FishMoveRule is one fish's rules: it picks swim targets in
// the three depth areas, gives each swim a speed profile and a turn, moves the fish every tick,
// and corrects the course when the fish meets another fish or a decoration or leaves the box.
// FishMoveRuleManager is the shoal's: every 2 s on the home screen it moves a fish or two to
// other areas so the shoal spreads out, and during a deal it sends the fish across the screen
// behind the cards, one every 3 to 5 s.
#include <functional>
#include <string>
#include <vector>

#include "aquarium/TankGeometry.h"
#include "engine/Math.h"
#include "engine/Object.h"
#include "engine/Task.h"
#include "framework/Singleton.h"

class FishBase;

class FishMoveRule {
public:
    using Action = std::function<void()>;
    // The glass is chosen with odds of 1 in this many target choices in the Bottom area.
    static constexpr int kForwardPlayerRate = 6;

    explicit FishMoveRule(FishBase* fish);

    void Update(float delta);
    // Chooses the next target and starts the swim to it; a non-zero targetPos is answered as it is.
    engine::Vec3 GetTargetPos(bool isForceForward, engine::Vec3 targetPos);
    void SetTargetArea(int area);
    // The end of a swim or a correction: back to wandering, unless the fish is leaving.
    void StartAction();
    // A scripted swim to one point.
    void ToMoveByTargetPos(engine::Vec3 targetPos, float mulSpeed, float timer, float rotateSpeed,
                           Action action, Action rotateAction, float curSpeed, float minSpeed);
    void LockPosX() { lockPosArr[0] = true; }
    void LockPosY() { lockPosArr[1] = true; }
    void LockPosZ() { lockPosArr[2] = true; }
    void UnlockPos() { lockPosArr[0] = lockPosArr[1] = lockPosArr[2] = false; }
    void AddSpeed();
    void RemoveAddSpeed();
    int GetCurArea();
    int GetTargetArea() const { return mTargetArea; }
    int area() const { return curArea; }
    int forwardPlayerRate() const { return mForwardPlayerRate; }
    void setForwardPlayerRate(int rate) { mForwardPlayerRate = rate; }
    void ChangeArea();

    engine::Vec3 tarPos() const { return mTarPos; }
    engine::Vec3 tarDir() const { return mTarDir; }
    float tarTime() const { return mTarTime; }
    bool isRotate() const { return mIsRotate; }
    bool isInTank() const { return mIsInTank; }
    bool IsTweenComplete = true;  // the fish's last crossing during a deal has ended
    bool lockPosArr[3] = {false, false, false};

    // Whether next is inside the box (and the side effects of a refusal).
    bool InTank(engine::Vec3 next);
    // Whether the way ahead is blocked by another fish or a decoration.
    bool CheckFishTrigger();
    // Pulls a position back into the box.
    void CheckBottomTank(engine::Vec3 pos);

private:
    void GetTargetToSwimming(engine::Vec3 target);
    void Move(float delta);
    engine::Vec3 LockPos(engine::Vec3 proposed) const;

    FishBase* mFishBase;
    int mArea = TankArea::Bottom;
    int mTargetArea = TankArea::Bottom;
    int curArea = TankArea::Bottom;
    engine::Vec2 mAreaPosZ;
    TankGeometry mGeometry;
    int mForwardPlayerRate = kForwardPlayerRate;
    engine::Vec3 mTarPos{}, mTarDir{};
    bool mIsRotate = false;
    float mTarSpeed = 1, mTarTime = 0;
    bool mIsAddSpeed = false;
    float mAddSpeedTimer = 6;
    bool mIsInTank = false, mIsInBottom = false;
    bool mIsCanCheckTank = true, mIsCanCheckCollider = true;
};

class FishMoveRuleManager : public Singleton<FishMoveRuleManager> {
public:
    static constexpr const char* kGamingMoveTag = "FishMoveRuleManager.FishGamingMove";

    // Caches the tank's extents; the game controller calls it from its own start-up.
    engine::Task<bool> Init() override;
    // Spreads the shoal: moves a fish or two between areas (every 2 s on the home screen).
    void CheckArea(float delta);
    // The moves of one balance, given each fish's target area: (index, new area) pairs.
    static std::vector<std::pair<size_t, int>> AreaBalance(const std::vector<int>& targetAreas);
    // The crossing during a deal: after 1 s one loop sends the fish across one by one. A new
    // start replaces a loop that is running, so there is never more than one.
    void StartGamingMove();
    void StopGamingMove();
    bool isFishGamingMove() const { return mIsFishGamingMove; }
    // Crossing loops running now (0 or 1).
    static int RunningLoops();
    // One crossing of a fish, in the lower half of the view behind the middle.
    void InGameMove(FishBase* fish);

private:
    engine::Task<> FishGamingMove();

    TankGeometry mGeometry;
    bool mIsFishGamingMove = false;
};
