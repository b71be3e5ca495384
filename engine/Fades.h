#pragma once
// Fades and colour tweens of the things that draw: UI graphics (images, texts, raw
// images), world sprites and canvas groups. Keyed by the component, so
// Tweens::Kill(component) stops them.
#include "engine/Renderer.h"
#include "engine/Tween.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"

namespace engine {

inline Tween Fade(Graphic* g, float alpha, float duration) {
    return Tweens::To<float>(
        g, [g] { return g->color().a; }, [g](float a) { g->setAlpha(a); }, alpha, duration);
}

inline Tween Fade(SpriteRenderer* s, float alpha, float duration) {
    return Tweens::To<float>(
        s, [s] { return s->color().a; },
        [s](float a) {
            Color c = s->color();
            c.a = a;
            s->setColor(c);
        },
        alpha, duration);
}

inline Tween Fade(CanvasGroup* g, float alpha, float duration) {
    return Tweens::To<float>(
        g, [g] { return g->alpha; }, [g](float a) { g->alpha = a; }, alpha, duration);
}

inline Tween ColorTo(Graphic* g, Color end, float duration) {
    return Tweens::To<Color>(
        g, [g] { return g->color(); }, [g](Color c) { g->setColor(c); }, end, duration);
}

inline Tween ColorTo(SpriteRenderer* s, Color end, float duration) {
    return Tweens::To<Color>(
        s, [s] { return s->color(); }, [s](Color c) { s->setColor(c); }, end, duration);
}

}  // namespace engine
