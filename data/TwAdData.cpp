/*
 * Turns the JSON text of an offer schedule into its three tier lists, refusing the whole text at
 * the first part of the wrong shape. FromJson parses the text, then hands the lists one after
 * another to ReadTiers, which appends to the vector it is given and leaves its reason in the
 * shared string. The caller gets a complete schedule or nothing.
 */
#include "data/TwAdData.h"

#include <limits>
#include <nlohmann/json.hpp>

namespace {

bool ReadTiers(const nlohmann::json& root, const char* name, std::vector<TwAdData>& out, std::string& why) {
    auto it = root.find(name);
    if (it == root.end() || it->is_null()) return true;  // an absent list is an empty one
    if (!it->is_array()) {
        why = std::string("\"") + name + "\" is not a list";
        return false;
    }
    for (const auto& tier : *it) {
        if (!tier.is_object()) {
            why = std::string("a tier of \"") + name + "\" is not an object";
            return false;
        }
        TwAdData t;
        for (auto [key, field] :
             {std::pair{"day", &t.day}, std::pair{"frq", &t.frq}, std::pair{"limit", &t.limit}}) {
            auto m = tier.find(key);
            // A missing key keeps the 0 the tier began with: {"day": 3} gives day 3, frq 0, limit
            // 0.
            if (m == tier.end()) continue;
            // The type test comes first because get throws on a string. The range is tested in 64
            // bits, before the narrowing cast, so 3000000000 is refused.
            if (!m->is_number_integer() || m->get<int64_t>() < std::numeric_limits<int>::min() ||
                m->get<int64_t>() > std::numeric_limits<int>::max()) {
                why = std::string("\"") + key + "\" of a tier of \"" + name + "\" is not a whole number";
                return false;
            }
            *field = static_cast<int>(m->get<int64_t>());
        }
        out.push_back(t);
    }
    return true;
}

}  // namespace

std::optional<TwAdDataRoot> TwAdDataRoot::FromJson(std::string_view text, std::string* error) {
    std::string why;
    auto fail = [&](std::string reason) -> std::optional<TwAdDataRoot> {
        if (error) *error = std::move(reason);
        return std::nullopt;
    };
    // With exceptions off, malformed text comes back as a discarded value.
    nlohmann::json root = nlohmann::json::parse(text, nullptr, false);
    if (root.is_discarded()) return fail("not JSON");
    if (!root.is_object()) return fail("not a JSON object");
    TwAdDataRoot schedule;
    if (!ReadTiers(root, "FreeCoin", schedule.FreeCoin, why) ||
        !ReadTiers(root, "StarBoxDouble", schedule.StarBoxDouble, why) ||
        !ReadTiers(root, "LevelDouble", schedule.LevelDouble, why))
        return fail(why);
    return schedule;
}
