#pragma once
// A UI text: a string (or a localisation key) drawn with a font at a size in reference
// units, aligned in its rect, wrapped at the rect's width, with an optional outline.
// It is rasterised at the screen's pixel size and only again when something changes.
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "engine/Application.h"
#include "engine/Font.h"
#include "engine/ui/Graphic.h"

namespace engine {

enum class TextAnchor {
    UpperLeft,
    UpperCenter,
    UpperRight,
    MiddleLeft,
    MiddleCenter,
    MiddleRight,
    LowerLeft,
    LowerCenter,
    LowerRight
};

class Text : public Graphic {
public:
    const char* TypeName() const override { return "Text"; }

    const std::string& text() const { return mText; }
    void setText(std::string text) { mText = std::move(text); }
    // The localisation key; the shown text becomes its translation (the key itself when
    // no table has it). An empty key leaves the text as set.
    const std::string& key() const { return mKey; }
    void setKey(std::string key);

    std::shared_ptr<Font> font() const { return mFont; }
    void setFont(std::shared_ptr<Font> f) { mFont = std::move(f); }
    int fontSize = 40;  // reference units
    TextAnchor alignment = TextAnchor::UpperLeft;
    bool wrap = true;  // break lines at the rect's width
    bool bold = false;
    float outlineWidth = 0;  // reference units; 0: none
    Color outlineColor = Color::Black();

    // The size the text needs at its font size (wrapped at the rect's width when wrap is on).
    float preferredWidth();
    float preferredHeight();

    void Draw(RenderContext& ctx) override;

protected:
    // A text with a key follows language changes while enabled.
    void OnEnable() override;
    void OnDisable() override { mLanguageToken.Reset(); }

private:
    TextStyle StyleAt(float pixelsPerUnit, float rectWidth) const;
    std::string mText;
    std::string mKey;
    std::shared_ptr<Font> mFont;
    // The last rasterised image and what it was made from.
    std::shared_ptr<Texture> mImage;
    std::string mImageText;
    TextStyle mImageStyle;
    float mImageScale = 0;
    ListenerToken mLanguageToken;
};

}  // namespace engine
