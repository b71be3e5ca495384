#include "engine/sdl/SoftRaster.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace engine::soft {

namespace {

// Positions past this many pixels off the target are held there: far enough that no edge
// through the target moves, near enough that every product fits 64 bits.
constexpr float kFarPixels = 1 << 22;

struct Point {
    int64_t x, y;
};

// A vertex's whole pixel, doubled so that pixel centres are whole numbers too.
Point PixelPoint(const DrawVertex& v) {
    auto whole = [](float f) {
        return static_cast<int64_t>(std::isnan(f) ? 0.0f : std::clamp(f, -kFarPixels, kFarPixels)) * 2;
    };
    return {whole(v.x), whole(v.y)};
}

// The texel each corner names: its texture coordinate scaled and cut to a whole texel, and
// the largest of the three one less, since interpolation reaches it.
void CornerTexels(const DrawVertex* t, int w, int h, int sx[3], int sy[3]) {
    auto texel = [](float c, int size) {
        if (std::isnan(c)) return 0;
        return static_cast<int>(std::clamp(c * static_cast<float>(size), 0.0f, static_cast<float>(size)));
    };
    for (int i = 0; i < 3; ++i) {
        sx[i] = texel(t[i].u, w);
        sy[i] = texel(t[i].v, h);
    }
    auto pullMax = [](int s[3], int size) {
        const int hi = std::max({s[0], s[1], s[2]}), lo = std::min({s[0], s[1], s[2]});
        for (int i = 0; i < 3; ++i) {
            if (hi > lo && s[i] == hi) --s[i];
            s[i] = std::clamp(s[i], 0, size - 1);
        }
    };
    pullMax(sx, w);
    pullMax(sy, h);
}

int64_t FloorDiv(int64_t a, int64_t b) {  // b > 0
    const int64_t q = a / b;
    return (a % b != 0 && a < 0) ? q - 1 : q;
}

// A step of a fraction's numerator, split into whole part and remainder of the denominator.
struct Step {
    int64_t dq = 0, dr = 0;
    Step() = default;
    Step(int64_t by, int64_t den) : dq(FloorDiv(by, den)), dr(by - FloorDiv(by, den) * den) {}
};

// A fraction n / den kept as whole part q and remainder r, stepped by adding: the whole
// part is floor(n / den) at every step, with no division.
struct Fraction {
    int64_t q = 0, r = 0;
    Fraction() = default;
    Fraction(int64_t n, int64_t den) : q(FloorDiv(n, den)), r(n - FloorDiv(n, den) * den) {}
    void Add(const Step& s, int64_t den) {
        q += s.dq;
        r += s.dr;
        const int64_t carry = r >= den;
        q += carry;
        r -= den & -carry;
    }
    void Sub(const Step& s, int64_t den) {
        q -= s.dq;
        r -= s.dr;
        const int64_t borrow = r < 0;
        q -= borrow;
        r += den & -borrow;
    }
    // k steps at once.
    Fraction Jump(int64_t k, int64_t by, int64_t den) const { return Fraction(q * den + r + k * by, den); }
};

// One triangle's edges: w_i at a pixel is its weight times twice the area; a pixel is inside
// where every w_i reaches its edge's threshold (0 on a top or left edge, else 1).
struct Edges {
    Point d[3];
    int64_t area = 0;  // positive
    int64_t sign = 1;  // -1 for anticlockwise corners
    int64_t stepX[3]{}, stepY[3]{}, threshold[3]{};
    int x0 = 0, y0 = 0, x1 = 0, y1 = 0;  // bounding pixels, exclusive ends

    bool Set(const DrawVertex* t) {
        for (int i = 0; i < 3; ++i) d[i] = PixelPoint(t[i]);
        const int64_t signedArea =
            (d[1].x - d[0].x) * (d[2].y - d[0].y) - (d[1].y - d[0].y) * (d[2].x - d[0].x);
        if (signedArea == 0) return false;
        const bool clockwise = signedArea > 0;
        sign = clockwise ? 1 : -1;
        area = signedArea * sign;
        for (int i = 0; i < 3; ++i) {
            const Point &a = d[(i + 1) % 3], &b = d[(i + 2) % 3];
            stepX[i] = -sign * 2 * (b.y - a.y);
            stepY[i] = sign * 2 * (b.x - a.x);
            // The top-left rule, as the corners run.
            const bool topLeft = clockwise ? ((a.y == b.y && a.x < b.x) || b.y < a.y)
                                           : ((a.y == b.y && b.x < a.x) || a.y < b.y);
            threshold[i] = topLeft ? 0 : 1;
        }
        x0 = static_cast<int>(std::min({d[0].x, d[1].x, d[2].x}) / 2);
        x1 = static_cast<int>(std::max({d[0].x, d[1].x, d[2].x}) / 2);
        y0 = static_cast<int>(std::min({d[0].y, d[1].y, d[2].y}) / 2);
        y1 = static_cast<int>(std::max({d[0].y, d[1].y, d[2].y}) / 2);
        return true;
    }
    // w_i at pixel (0, py).
    int64_t RowBase(int i, int py) const {
        const Point &a = d[(i + 1) % 3], &b = d[(i + 2) % 3];
        return sign * ((b.x - a.x) * (2 * py + 1 - a.y) - (b.y - a.y) * (1 - a.x));
    }
};

enum class Tint { None, Uniform, Varying };

template <Layout L>
constexpr int kR = L == Layout::Rgba ? 0 : 16;
template <Layout L>
constexpr int kB = L == Layout::Rgba ? 16 : 0;
template <Layout L>
constexpr bool kAlpha = L != Layout::Xrgb;

#if defined(__SSE2__)
// floor(x / 255) in each 16-bit lane, exact for every 16-bit x.
inline __m128i Div255(__m128i x) {
    return _mm_srli_epi16(_mm_mulhi_epu16(x, _mm_set1_epi16(static_cast<short>(0x8081))), 7);
}

// The alpha blend of one pixel with the channels side by side, rounding as the scalar form
// below: the same steps, each floored.
template <Layout S, Layout D, Tint T>
inline void PutBlendSse(uint32_t& out, uint32_t texel, uint32_t mr, uint32_t mg, uint32_t mb, uint32_t ma) {
    const __m128i zero = _mm_setzero_si128();
    __m128i s = _mm_unpacklo_epi8(_mm_cvtsi32_si128(static_cast<int>(texel)), zero);
    // Lanes in the target's byte order: blue, green, red, alpha.
    if constexpr (S == Layout::Rgba) s = _mm_shufflelo_epi16(s, _MM_SHUFFLE(3, 0, 1, 2));
    if constexpr (S == Layout::Xrgb) s = _mm_insert_epi16(s, 255, 3);
    if constexpr (T != Tint::None)
        s = Div255(
            _mm_mullo_epi16(s, _mm_setr_epi16(static_cast<short>(mb), static_cast<short>(mg),
                                              static_cast<short>(mr), static_cast<short>(ma), 0, 0, 0, 0)));
    const int sa = _mm_extract_epi16(s, 3);
    if (sa == 0) return;  // adds nothing
    // Premultiplied: colour times alpha, alpha kept.
    s = Div255(_mm_mullo_epi16(s, _mm_insert_epi16(_mm_set1_epi16(static_cast<short>(sa)), 255, 3)));
    const __m128i d = _mm_unpacklo_epi8(_mm_cvtsi32_si128(static_cast<int>(out)), zero);
    const __m128i kept = Div255(_mm_mullo_epi16(d, _mm_set1_epi16(static_cast<short>(255 - sa))));
    const uint32_t px =
        static_cast<uint32_t>(_mm_cvtsi128_si32(_mm_packus_epi16(_mm_add_epi16(s, kept), zero)));
    out = kAlpha<D> ? px : px & 0x00ffffffu;
}
#endif

// One pixel, as SDL's generic blit rounds it: colour modulation, then (blend and add)
// premultiplied alpha, then the blend.
template <Layout S, Layout D, BlendMode B, Tint T>
inline void Put(uint32_t& out, uint32_t texel, uint32_t mr, uint32_t mg, uint32_t mb, uint32_t ma) {
    if constexpr (S == D && B == BlendMode::Opaque && T == Tint::None) {
        out = texel;
        return;
    }
#if defined(__SSE2__)
    if constexpr (B == BlendMode::Alpha && D != Layout::Rgba) {
        PutBlendSse<S, D, T>(out, texel, mr, mg, mb, ma);
        return;
    }
#endif
    uint32_t sr = (texel >> kR<S>)&255u, sg = (texel >> 8) & 255u, sb = (texel >> kB<S>)&255u;
    uint32_t sa = kAlpha<S> ? texel >> 24 : 255u;
    if constexpr (T != Tint::None) {
        sr = sr * mr / 255;
        sg = sg * mg / 255;
        sb = sb * mb / 255;
        sa = sa * ma / 255;
    }
    uint32_t dr, dg, db, da;
    if constexpr (B == BlendMode::Opaque) {
        dr = sr, dg = sg, db = sb, da = sa;
    } else {
        if constexpr (B == BlendMode::Alpha || B == BlendMode::Additive) {
            if (sa == 0) return;  // adds nothing
            if (sa < 255) {
                sr = sr * sa / 255;
                sg = sg * sa / 255;
                sb = sb * sa / 255;
            }
        }
        const uint32_t d = out;
        dr = (d >> kR<D>)&255u, dg = (d >> 8) & 255u, db = (d >> kB<D>)&255u;
        da = kAlpha<D> ? d >> 24 : 255u;
        if constexpr (B == BlendMode::Alpha) {
            const uint32_t keep = 255 - sa;
            dr = sr + keep * dr / 255;
            dg = sg + keep * dg / 255;
            db = sb + keep * db / 255;
            da = sa + keep * da / 255;
        } else if constexpr (B == BlendMode::Additive) {
            dr = std::min(255u, sr + dr);
            dg = std::min(255u, sg + dg);
            db = std::min(255u, sb + db);
        } else {
            const uint32_t keep = 255 - sa;
            dr = std::min(255u, (sr * dr + dr * keep) / 255);
            dg = std::min(255u, (sg * dg + dg * keep) / 255);
            db = std::min(255u, (sb * db + db * keep) / 255);
        }
    }
    if constexpr (kAlpha<D>)
        out = (da << 24) | (dr << kR<D>) | (dg << 8) | (db << kB<D>);
    else
        out = (dr << 16) | (dg << 8) | db;
}

template <Layout S, Layout D, BlendMode B, Tint T>
void Fill(const Canvas& target, const Texels& texels, const DrawVertex* t, const Edges& e, const int sx[3],
          const int sy[3], const PixelRect& clip) {
    const int rowFrom = std::max(e.y0, clip.y), rowTo = std::min(e.y1, clip.y + clip.h);
    const int colFrom = std::max(e.x0, clip.x), colTo = std::min(e.x1, clip.x + clip.w) - 1;
    if (rowFrom >= rowTo || colFrom > colTo) return;
    const int64_t den = e.area;
    // Each edge's weight at (colFrom, rowFrom). Where it crosses a row moves by a fixed
    // fraction of a pixel a row: floor((w - threshold) / |step right|), stepped row by row.
    int64_t w[3];
    Fraction cross[3];
    Step crossDown[3];
    int64_t crossDen[3];
    for (int i = 0; i < 3; ++i) {
        w[i] = e.RowBase(i, rowFrom) + colFrom * e.stepX[i];
        crossDen[i] = e.stepX[i] > 0 ? e.stepX[i] : -e.stepX[i];
        if (crossDen[i] != 0) {
            cross[i] = Fraction(w[i] - e.threshold[i], crossDen[i]);
            crossDown[i] = Step(e.stepY[i], crossDen[i]);
        }
    }
    // The texel and colour fractions at (col, row), and their steps a pixel right and a row down.
    constexpr int kFractions = T == Tint::Varying ? 6 : 2;  // u, v, then r, g, b, a
    const int64_t keys[6][3] = {{sx[0], sx[1], sx[2]},    {sy[0], sy[1], sy[2]},    {t[0].r, t[1].r, t[2].r},
                                {t[0].g, t[1].g, t[2].g}, {t[0].b, t[1].b, t[2].b}, {t[0].a, t[1].a, t[2].a}};
    Fraction at[kFractions];
    Step right[kFractions], down[kFractions];
    int64_t rightBy[kFractions];
    for (int k = 0; k < kFractions; ++k) {
        const int64_t* c = keys[k];
        rightBy[k] = e.stepX[0] * c[0] + e.stepX[1] * c[1] + e.stepX[2] * c[2];
        right[k] = Step(rightBy[k], den);
        down[k] = Step(e.stepY[0] * c[0] + e.stepY[1] * c[1] + e.stepY[2] * c[2], den);
        at[k] = Fraction(w[0] * c[0] + w[1] * c[1] + w[2] * c[2], den);
    }
    int col = colFrom;
    constexpr int64_t kAhead = 12;
    const float invDen = 1.0f / static_cast<float>(den);
    const float du = static_cast<float>(rightBy[0]) * invDen, dv = static_cast<float>(rightBy[1]) * invDen;
    const float maxU = static_cast<float>(texels.width - 1), maxV = static_cast<float>(texels.height - 1);
    const uint32_t ur = t[0].r, ug = t[0].g, ub = t[0].b, ua = t[0].a;
    const ptrdiff_t srcPitch = texels.pitch;
    const auto* src = static_cast<const uint8_t*>(texels.pixels);
    const int64_t ox = texels.originX, oy = texels.originY;
    for (int py = rowFrom; py < rowTo; ++py) {
        if (py > rowFrom) {
            for (int i = 0; i < 3; ++i) {
                w[i] += e.stepY[i];
                if (crossDen[i] != 0) cross[i].Add(crossDown[i], crossDen[i]);
            }
            for (int k = 0; k < kFractions; ++k) at[k].Add(down[k], den);
        }
        int64_t lo = colFrom, hi = colTo;
        bool none = false;
        for (int i = 0; i < 3; ++i) {
            if (e.stepX[i] > 0)
                lo = std::max(lo, colFrom - cross[i].q);
            else if (e.stepX[i] < 0)
                hi = std::min(hi, colFrom + cross[i].q);
            else
                none |= w[i] < e.threshold[i];
        }
        if (none || lo > hi) continue;
        // The fractions to the span's first pixel: a few steps, or a jump for a long way.
        const int64_t move = lo - col;
        if (move > 8 || move < -8) {
            for (int k = 0; k < kFractions; ++k) at[k] = at[k].Jump(move, rightBy[k], den);
        } else if (move > 0) {
            for (int64_t m = 0; m < move; ++m)
                for (int k = 0; k < kFractions; ++k) at[k].Add(right[k], den);
        } else {
            for (int64_t m = 0; m < -move; ++m)
                for (int k = 0; k < kFractions; ++k) at[k].Sub(right[k], den);
        }
        col = static_cast<int>(lo);
        Fraction f[kFractions];
        for (int k = 0; k < kFractions; ++k) f[k] = at[k];
        uint32_t* out = target.pixels + static_cast<ptrdiff_t>(py - target.originY) * target.pitch;
        const int64_t left = target.originX;
        // The texel kAhead pixels on is asked of memory early: a body's texels come from
        // far away and the row walks across the picture's rows.
        float pu = static_cast<float>(f[0].q) + static_cast<float>(kAhead * rightBy[0] + f[0].r) * invDen;
        float pv = static_cast<float>(f[1].q) + static_cast<float>(kAhead * rightBy[1] + f[1].r) * invDen;
        for (int64_t px = lo; px <= hi; ++px) {
            const auto ahead =
                reinterpret_cast<uintptr_t>(src) +
                static_cast<uintptr_t>(((static_cast<int64_t>(std::clamp(pv, 0.0f, maxV)) - oy) * srcPitch +
                                        (static_cast<int64_t>(std::clamp(pu, 0.0f, maxU)) - ox)) *
                                       4);
            __builtin_prefetch(reinterpret_cast<const void*>(ahead));
            pu += du;
            pv += dv;
            uint32_t texel;
            std::memcpy(&texel, src + ((f[1].q - oy) * srcPitch + (f[0].q - ox)) * 4, 4);
            if constexpr (T == Tint::Varying)
                Put<S, D, B, T>(out[px - left], texel, static_cast<uint32_t>(f[2].q),
                                static_cast<uint32_t>(f[3].q), static_cast<uint32_t>(f[4].q),
                                static_cast<uint32_t>(f[5].q));
            else
                Put<S, D, B, T>(out[px - left], texel, ur, ug, ub, ua);
            for (int k = 0; k < kFractions; ++k) f[k].Add(right[k], den);
        }
    }
}

using FillFn = void (*)(const Canvas&, const Texels&, const DrawVertex*, const Edges&, const int*, const int*,
                        const PixelRect&);

template <Layout S, Layout D, BlendMode B>
FillFn PickTint(Tint tint) {
    switch (tint) {
        case Tint::None:
            return Fill<S, D, B, Tint::None>;
        case Tint::Uniform:
            return Fill<S, D, B, Tint::Uniform>;
        default:
            return Fill<S, D, B, Tint::Varying>;
    }
}

template <Layout S, Layout D>
FillFn PickBlend(BlendMode blend, Tint tint) {
    switch (blend) {
        case BlendMode::Alpha:
            return PickTint<S, D, BlendMode::Alpha>(tint);
        case BlendMode::Additive:
            return PickTint<S, D, BlendMode::Additive>(tint);
        case BlendMode::Multiply:
            return PickTint<S, D, BlendMode::Multiply>(tint);
        default:
            return PickTint<S, D, BlendMode::Opaque>(tint);
    }
}

template <Layout S>
FillFn PickTarget(Layout target, BlendMode blend, Tint tint) {
    switch (target) {
        case Layout::Argb:
            return PickBlend<S, Layout::Argb>(blend, tint);
        case Layout::Xrgb:
            return PickBlend<S, Layout::Xrgb>(blend, tint);
        default:
            return PickBlend<S, Layout::Rgba>(blend, tint);
    }
}

FillFn Pick(Layout source, Layout target, BlendMode blend, Tint tint) {
    switch (source) {
        case Layout::Rgba:
            return PickTarget<Layout::Rgba>(target, blend, tint);
        case Layout::Argb:
            return PickTarget<Layout::Argb>(target, blend, tint);
        default:
            return PickTarget<Layout::Xrgb>(target, blend, tint);
    }
}

bool SameColour(const DrawVertex& a, const DrawVertex& b) {
    return a.r == b.r && a.g == b.g && a.b == b.b && a.a == b.a;
}

}  // namespace

double PixelArea(const DrawVertex* vertices, size_t count) {
    double area = 0;
    for (size_t i = 0; i + 3 <= count; i += 3) {
        const DrawVertex *a = vertices + i, *b = a + 1, *c = a + 2;
        area += std::fabs(static_cast<double>(b->x - a->x) * (c->y - a->y) -
                          static_cast<double>(b->y - a->y) * (c->x - a->x)) /
                2;
    }
    return area;
}

PixelRect PixelsTouched(const DrawVertex* vertices, size_t count, const PixelRect& clip) {
    int x0 = clip.x + clip.w, y0 = clip.y + clip.h, x1 = clip.x, y1 = clip.y;
    for (size_t i = 0; i + 3 <= count; i += 3) {
        Edges e;
        if (!e.Set(vertices + i)) continue;
        x0 = std::min(x0, e.x0), y0 = std::min(y0, e.y0);
        x1 = std::max(x1, e.x1), y1 = std::max(y1, e.y1);
    }
    x0 = std::max(x0, clip.x), y0 = std::max(y0, clip.y);
    x1 = std::min(x1, clip.x + clip.w), y1 = std::min(y1, clip.y + clip.h);
    if (x1 <= x0 || y1 <= y0) return {};
    return {x0, y0, x1 - x0, y1 - y0};
}

void FillTriangles(const Canvas& target, const Texels& texels, const DrawVertex* vertices, size_t count,
                   BlendMode blend, const PixelRect& clip) {
    if (!target.pixels || !texels.pixels || texels.width <= 0 || texels.height <= 0) return;
    // Only pixels the canvas holds.
    const PixelRect inside = clip.Intersect({target.originX, target.originY, target.width, target.height});
    if (inside.w <= 0 || inside.h <= 0) return;
    for (size_t i = 0; i + 3 <= count; i += 3) {
        const DrawVertex* t = vertices + i;
        Edges e;
        if (!e.Set(t)) continue;
        int sx[3], sy[3];
        CornerTexels(t, texels.width, texels.height, sx, sy);
        const bool uniform = SameColour(t[0], t[1]) && SameColour(t[1], t[2]);
        const bool white = t[0].r == 255 && t[0].g == 255 && t[0].b == 255 && t[0].a == 255;
        const Tint tint = !uniform ? Tint::Varying : white ? Tint::None : Tint::Uniform;
        Pick(texels.layout, target.layout, blend, tint)(target, texels, t, e, sx, sy, inside);
    }
}

}  // namespace engine::soft
