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
    int priority = 0;               // higher first within a step
    std::vector<engine::Vec3> pos;  // not read from the table
    int fishCount = 0;
    float startTime = 0;
};
