/*
 * Turns a string into an image and draws it as one quad placed in the text's rect. Draw asks
 * StyleAt for the style in pixels and has the font render again only when the string or that style
 * differs from the last one used. The string is set directly or looked up by key, and a listener
 * looks it up again when the language changes.
 */
#include "engine/ui/Text.h"

#include <cmath>

#include "engine/GameObject.h"
#include "engine/Localization.h"
#include "engine/RectTransform.h"

namespace engine {

namespace {
bool SameStyle(const TextStyle& a, const TextStyle& b) {
    // Colours count only with an outline. Without one the colour is applied as a tint in Draw, so
    // fading or recolouring the text reuses the image.
    return a.pixelSize == b.pixelSize && a.wrapWidth == b.wrapWidth && a.align == b.align &&
           a.bold == b.bold && a.outlinePixels == b.outlinePixels &&
           (a.outlinePixels == 0 || (a.color == b.color && a.outlineColor == b.outlineColor));
}

HorizontalAlign Column(TextAnchor a) {
    switch (a) {
        case TextAnchor::UpperCenter:
        case TextAnchor::MiddleCenter:
        case TextAnchor::LowerCenter:
            return HorizontalAlign::Center;
        case TextAnchor::UpperRight:
        case TextAnchor::MiddleRight:
        case TextAnchor::LowerRight:
            return HorizontalAlign::Right;
        default:
            return HorizontalAlign::Left;
    }
}

int Row(TextAnchor a) {
    // Relies on TextAnchor listing three columns per row, top row first: MiddleRight is 5, and 5 /
    // 3 gives 1.
    return static_cast<int>(a) / 3;
}  // 0 upper, 1 middle, 2 lower
}  // namespace

// Clearing the key keeps the current text; a listener already added stays but does nothing while
// the key is empty.
void Text::setKey(std::string key) {
    mKey = std::move(key);
    if (mKey.empty()) return;
    mText = Localization::Get(mKey);
    // A key given after enabling still needs its language listener, which OnEnable adds.
    if (isActiveAndEnabled() && !mLanguageToken.active()) OnEnable();
}

void Text::OnEnable() {
    if (mKey.empty()) return;
    mText = Localization::Get(mKey);
    if (!mLanguageToken.active())
        mLanguageToken = Localization::changedNotice().Add([this] {
            if (!mKey.empty()) mText = Localization::Get(mKey);
        });
}

TextStyle Text::StyleAt(float pixelsPerUnit, float rectWidth) const {
    TextStyle s;
    // Rounded to whole pixels, so close scales share a size: 40 units at 1.0 or 1.01 pixels per
    // unit both give 40.
    s.pixelSize = std::max(1, static_cast<int>(std::lround(fontSize * pixelsPerUnit)));
    // 0 stands for no wrapping, so a wrapped text gets at least 1.
    s.wrapWidth = wrap ? std::max(1, static_cast<int>(rectWidth * pixelsPerUnit)) : 0;
    s.align = Column(alignment);
    s.bold = bold;
    // A thin outline never rounds away: width 1 at 0.25 pixels per unit rounds to 0 and is raised
    // to 1.
    s.outlinePixels =
        outlineWidth > 0 ? std::max(1, static_cast<int>(std::lround(outlineWidth * pixelsPerUnit))) : 0;
    s.color = color();
    s.outlineColor = outlineColor;
    return s;
}

// Measured at one pixel per unit, so the result is in reference units whatever the screen's scale;
// 0 without a font.
float Text::preferredWidth() {
    auto f = mFont ? mFont : Font::Default();
    if (!f) return 0;
    auto* rt = rectTransform();
    return f->Measure(mText, StyleAt(1, rt && wrap ? rt->rect().width : 0)).x;
}

float Text::preferredHeight() {
    auto f = mFont ? mFont : Font::Default();
    if (!f) return 0;
    auto* rt = rectTransform();
    return f->Measure(mText, StyleAt(1, rt && wrap ? rt->rect().width : 0)).y;
}

void Text::Draw(RenderContext& ctx) {
    if (mText.empty()) return;
    const Color c = drawColor();
    if (c.a * ctx.alpha <= 0) return;
    RectTransform* rt = rectTransform();
    if (!rt) return;
    if (!mFont) mFont = Font::Default();
    if (!mFont) return;
    const Rect r = rt->rect();
    const Vec3 origin = transform()->position();
    // The absolute value keeps a mirrored text (negative x scale) from being dropped by the test
    // below.
    const float ppu = ctx.projection.PixelsPerUnit(origin.z) * std::fabs(transform()->lossyScale().x);
    if (ppu <= 0) return;
    const TextStyle style = StyleAt(ppu, r.width);
    if (!mImage || mImageText != mText || !SameStyle(style, mImageStyle)) {
        mImage = mFont->Render(mText, style);
        mImageText = mText;
        mImageStyle = style;
        mImageScale = ppu;
    }
    if (!mImage) return;
    // Sized by the scale it was made at, so a small scale change stretches it a little
    // instead of making it again every frame.
    const float w = mImage->width() / mImageScale, h = mImage->height() / mImageScale;
    // The rect's y grows upwards, so the starting values mean left and bottom. With height 100 and
    // an image 40 high, the upper row adds 60, the middle 30, the lower nothing.
    float x = r.x, y = r.y;
    switch (style.align) {
        case HorizontalAlign::Center:
            x = r.x + (r.width - w) / 2;
            break;
        case HorizontalAlign::Right:
            x = r.x + r.width - w;
            break;
        default:
            break;
    }
    switch (Row(alignment)) {
        case 0:
            y = r.y + r.height - h;
            break;
        case 1:
            y = r.y + (r.height - h) / 2;
            break;
        default:
            break;
    }
    // With an outline both colours are already in the image, so the tint is white and carries only
    // the alpha; tinting by c would colour the outline too.
    const Color tint = style.outlinePixels > 0 ? Color{1, 1, 1, c.a} : c;
    draw::Quad(ctx, mImage.get(), transform()->WorldMatrix(), {x, y, w, h}, {0, 1}, {1, 0}, tint,
               blendMode());
}

}  // namespace engine
