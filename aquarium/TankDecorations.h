#pragma once
// What the tank's background asks of the decorations: their fade with the zoom and their
// removal when the player switches tanks. The decorations install these when they are built;
// until then the zoom fades every sprite under the decoration layer and a switch removes
// nothing.
#include <functional>

#include "engine/AnimationCurve.h"

struct TankDecorations {
    // ArchitectureBase::DOFadeAnim(alpha, timer, curve) for every decoration of allList.
    static inline std::function<void(float alpha, float timer, const engine::AnimationCurve& curve)> fadeAll;
    // Every decoration of allList destroyed, and allList emptied.
    static inline std::function<void()> destroyAll;
};
