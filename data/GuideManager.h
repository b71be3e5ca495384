#pragma once
// The new player's guided introduction: buy a first fish for free, play, find the
// settings. The live step is UserData.GuideStep; one-shot flags sit in the preference
// store as "0"/"1" texts.
#include <string>
#include <unordered_map>

#include "engine/Application.h"
#include "engine/Task.h"
#include "framework/Singleton.h"

class GuideManager : public Singleton<GuideManager> {
public:
    struct Step {
        static inline int Start = 0;
        static inline int BuyFish = 1;
        static inline int BuyFishFinish = 2;
        static inline int BtnSettingGuide = 3;
        static inline int End = 999;
    };
    struct GuideEvent {
        static constexpr const char* GuideToGame = "GuideToGame";
    };

    engine::Task<bool> Init() override;
    int GetCurStep() const;
    // Saves the step, then tells the listeners (also when the step is the same).
    void SetGuideStep(int step);
    bool GetGuideEvent(const std::string& key);
    void SetGuideEvent(const std::string& key, const std::string& value);

    engine::Event<int> guideChangeEvent;

private:
    int mCurStep = 0;
    std::unordered_map<std::string, std::string> guideEventDict;
};
