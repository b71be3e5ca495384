#pragma once
// Texts by key from the tables in assets/texts/ (texts/en.json: {"key": "text"}). A key
// missing from the current language falls back to English, then to the key itself.
#include <string>
#include <string_view>

#include "engine/Application.h"

namespace engine {

class Localization {
public:
    static constexpr const char* kDefaultLanguage = "en";

    // The text of key in the current language; the key itself when no table has it.
    static std::string Get(std::string_view key);
    static bool Has(std::string_view key);

    // Switches language (a table name such as "en"); a language without a table logs a
    // line and keeps English texts. Listeners of changedNotice refresh their texts.
    static void SetLanguage(std::string language);
    static const std::string& Language();
    static Event<>& changedNotice();

    // Reads the tables again (tests and the developer panel after editing them).
    static void Reload();
};

}  // namespace engine
