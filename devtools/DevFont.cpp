/*
 * Chooses the developer label font on first use and puts it on a whole object tree. UseLabelFont
 * gets it from LabelFont, so the texts share one font object.
 */
#include "devtools/DevFont.h"

#ifdef TIDEMOOR_DEV_TOOLS
#include <filesystem>

#include "engine/Font.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/ui/Text.h"

namespace devtools {

std::shared_ptr<engine::Font> LabelFont() {
    // The initialiser runs once, so the warning is logged at most once per run.
    static const std::shared_ptr<engine::Font> font = [] {
        const char* file = "/usr/share/fonts/truetype/wqy/wqy-microhei.ttc";
        // With an error code, a failed lookup yields false instead of throwing.
        std::error_code ec;
        if (std::filesystem::is_regular_file(file, ec)) return std::make_shared<engine::Font>(file);
        engine::Log::Warning(std::string("developer panel: no font at ") + file +
                             " (fonts-wqy-microhei); its Chinese labels will not show");
        return engine::Font::Default();
    }();
    return font;
}

void UseLabelFont(engine::GameObject* root) {
    if (!root) return;
    auto font = LabelFont();
    for (engine::Text* text : root->GetComponentsInChildren<engine::Text>(true)) text->setFont(font);
}

}  // namespace devtools
#endif
