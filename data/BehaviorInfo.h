#pragma once
// A scripted fish scene on the home screen and the guide steps it is available in.
#include <string>
#include <vector>

#include "engine/Math.h"

class BehaviorInfo {
public:
    struct BehaviorType {
        static inline int TalkMySelf = 0;
        static inline int Chat = 1;
        static inline int EventName1 = 2;
        static inline int TouchBubble = 3;
        static inline int NewEventAppear = 4;
    };

    int id = 0;
    int type = 0;
    std::vector<int> presentGuide;      // steps from the first value up to, not including, the last
    std::vector<std::string> contents;  // speech-bubble texts, in order
    int isOnce = 0;
    int priority = 0;  // higher first within a step
    // Where Chat and EventName1 send their fish: columns "pos1" and "pos2" ("x,y,dz": x and y
    // from 0 to 1 across the screen, dz a depth offset), or the kind's fixed places.
    std::vector<engine::Vec3> pos;
    int fishCount = 0;
    float startTime = 0;
    // False when the row lacks the texts its kind shows: it never starts (logged at load).
    bool playable = true;

    // Texts each kind shows, and the places its fish swim to.
    static int ContentsNeeded(int type);
    static int PlacesNeeded(int type);
    // The places a Chat or EventName1 row uses when its table row names none.
    static std::vector<engine::Vec3> DefaultPlaces(int type);
};

inline int BehaviorInfo::ContentsNeeded(int type) {
    if (type == BehaviorType::Chat) return 2;
    if (type == BehaviorType::EventName1) return 3;
    if (type == BehaviorType::TalkMySelf || type == BehaviorType::TouchBubble) return 1;
    return 0;
}

inline int BehaviorInfo::PlacesNeeded(int type) {
    return type == BehaviorType::Chat || type == BehaviorType::EventName1 ? 2 : 0;
}

inline std::vector<engine::Vec3> BehaviorInfo::DefaultPlaces(int type) {
    // Two fish meet left and right of the middle; one fish looks low left, then high right.
    if (type == BehaviorType::Chat) return {{0.3f, 0.45f, 0}, {0.7f, 0.55f, 0}};
    if (type == BehaviorType::EventName1) return {{0.25f, 0.3f, 0}, {0.75f, 0.55f, 0}};
    return {};
}
