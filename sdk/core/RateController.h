#pragma once
// The rating rule's least form until the rating prompt is built: a chance never asks for a
// rating, and the rated flag lives for the run. Tests replace the rule to count the chances.
#include <functional>

namespace KelvaraSDK {

class RateController {
public:
    // Counts one rating chance and answers whether to ask now.
    static bool IsShowRate() { return ruleForTest ? ruleForTest() : false; }
    // The player answered the rating window; never ask again.
    static void SetIsRated(bool rated);
    static bool IsRated() { return sRated; }

    static inline std::function<bool()> ruleForTest;

private:
    static inline bool sRated = false;
};

}  // namespace KelvaraSDK
