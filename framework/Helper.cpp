/*
 * Reads loosely typed JSON members and separated text into numbers, lists and vectors, and adds
 * calendar, screen and scene helpers. A JSON member is first turned into text by MemberText and
 * then parsed, so 5 and "5" give the same number. ParseNumber is the shared strict parser: single
 * values report failure as none, while the list splitters throw, which the TryParse functions turn
 * into false. The time gaps rest on CalendarSeconds, and the screen helpers work from the current
 * width and height.
 */
#include "framework/Helper.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <stdexcept>

#include "engine/GameObject.h"
#include "engine/Screen.h"
#include "engine/Transform.h"

namespace {

// Text made only of blanks comes out empty, as the two ends meet. The cast to unsigned char is
// needed because isspace is undefined for negative values.
std::string Trim(const std::string& text) {
    size_t b = 0, e = text.size();
    while (b < e && std::isspace(static_cast<unsigned char>(text[b]))) ++b;
    while (e > b && std::isspace(static_cast<unsigned char>(text[e - 1]))) --e;
    return text.substr(b, e - b);
}

// The whole trimmed text must be one number in T's range: " +12 " gives 12, while "12px", "" and,
// for an int, "2.5" give none.
template <class T>
std::optional<T> ParseNumber(const std::string& raw) {
    std::string text = Trim(raw);
    // from_chars does not accept a leading plus sign.
    if (!text.empty() && text[0] == '+') text.erase(0, 1);
    if (text.empty()) return std::nullopt;
    T value{};
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (ec != std::errc{} || end != text.data() + text.size()) return std::nullopt;
    // from_chars reads "inf" and "nan" as valid floating-point values, so they are turned away
    // here.
    if constexpr (std::is_floating_point_v<T>)
        if (!std::isfinite(value)) return std::nullopt;
    return value;
}

// Empty text means no list and answers none; one bad piece rejects the whole text by throwing. An
// empty piece counts as bad, so "1,,2" throws.
template <class T>
std::optional<std::vector<T>> SplitNumbers(const std::string& text, char separator) {
    if (text.empty()) return std::nullopt;
    std::vector<T> out;
    for (const auto& piece : Helper::Split(text, separator)) {
        auto value = ParseNumber<T>(piece);
        if (!value) throw std::invalid_argument("not a number: '" + piece + "' in '" + text + "'");
        out.push_back(*value);
    }
    return out;
}

// The member is expected as text such as "1,2,3"; a bare number 7 gives a list of one. Empty text
// succeeds with an empty list, while a missing member or a bad piece answers false, also with the
// list empty.
template <class T>
bool ParseMemberList(const Helper::Json& json, const std::string& key, std::vector<T>& value) {
    value.clear();
    auto text = Helper::MemberText(json, key);
    if (!text) return false;
    try {
        auto list = SplitNumbers<T>(*text, ',');
        if (list) value = std::move(*list);
        return true;
    } catch (const std::invalid_argument&) {
        value.clear();
        return false;
    }
}

// The order of the two times does not matter to the callers, as the sign is dropped.
int64_t AbsGap(const engine::LocalDateTime& a, const engine::LocalDateTime& b) {
    return std::llabs(Helper::CalendarSeconds(a) - Helper::CalendarSeconds(b));
}

}  // namespace

float Helper::RealHeight() {
    return engine::Screen::FitCanvas(GetScreenWidth(), GetScreenHeight()).reference.y;
}

// None stands for a missing key, a null, or a json that is not an object. Lists and nested objects
// come back as their compact JSON text.
std::optional<std::string> Helper::MemberText(const Json& json, const std::string& key) {
    if (!json.is_object()) return std::nullopt;
    auto it = json.find(key);
    if (it == json.end() || it->is_null()) return std::nullopt;
    if (it->is_string()) return it->get<std::string>();
    if (it->is_boolean()) return it->get<bool>() ? "true" : "false";
    if (it->is_number_integer()) return it->dump();
    // FloatText writes 3.0 as "3", which ParseInt accepts; dump would give "3.0", which it
    // refuses.
    if (it->is_number_float()) return FloatText(it->get<double>());
    return it->dump();
}

// The default covers only a missing or null member; a present empty string stays empty.
void Helper::TryParseToString(const Json& json, const std::string& key, std::string& value,
                              const std::string& defaultValue) {
    auto text = MemberText(json, key);
    value = text ? *text : defaultValue;
}

namespace {
// A member's text form read by parse; none when missing, null or unreadable.
template <class T>
std::optional<T> ParseMember(const Helper::Json& json, const std::string& key,
                             std::optional<T> (*parse)(const std::string&)) {
    auto text = Helper::MemberText(json, key);
    return text ? parse(*text) : std::nullopt;
}
}  // namespace

// A member that is present but unreadable as an int, such as 2.5 or "abc", also takes the default.
void Helper::TryParseInt(const Json& json, const std::string& key, int& value, int defaultValue) {
    value = ParseMember(json, key, &Helper::ParseInt).value_or(defaultValue);
}

void Helper::TryParseInt64(const Json& json, const std::string& key, int64_t& value, int64_t defaultValue) {
    value = ParseMember(json, key, &Helper::ParseInt64).value_or(defaultValue);
}

void Helper::TryParseFloat(const Json& json, const std::string& key, float& value, float defaultValue) {
    value = ParseMember(json, key, &Helper::ParseFloat).value_or(defaultValue);
}

void Helper::TryParseDouble(const Json& json, const std::string& key, double& value, double defaultValue) {
    value = ParseMember(json, key, &Helper::ParseDouble).value_or(defaultValue);
}

// Only true and false count, in any letter case and with blanks around them; anything else, the
// numbers 1 and 0 included, leaves the default.
void Helper::TryParseBool(const Json& json, const std::string& key, bool& value, bool defaultValue) {
    auto text = MemberText(json, key);
    value = defaultValue;
    if (!text) return;
    std::string t = Trim(*text);
    for (auto& c : t) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    if (t == "true")
        value = true;
    else if (t == "false")
        value = false;
}

bool Helper::TryParseInts(const Json& json, const std::string& key, std::vector<int>& value) {
    return ParseMemberList(json, key, value);
}
bool Helper::TryParseFloats(const Json& json, const std::string& key, std::vector<float>& value) {
    return ParseMemberList(json, key, value);
}
bool Helper::TryParseDoubles(const Json& json, const std::string& key, std::vector<double>& value) {
    return ParseMemberList(json, key, value);
}
// Pieces are kept as they are, blanks included: "a, b" gives "a" and " b".
bool Helper::TryParseStrings(const Json& json, const std::string& key, std::vector<std::string>& value) {
    value.clear();
    auto text = MemberText(json, key);
    if (!text) return false;
    // Split would turn an empty text into a list of one empty string.
    if (!text->empty()) value = Split(*text, ',');
    return true;
}

std::optional<int> Helper::ParseInt(const std::string& text) {
    return ParseNumber<int>(text);
}
std::optional<int64_t> Helper::ParseInt64(const std::string& text) {
    return ParseNumber<int64_t>(text);
}
std::optional<float> Helper::ParseFloat(const std::string& text) {
    return ParseNumber<float>(text);
}
std::optional<double> Helper::ParseDouble(const std::string& text) {
    return ParseNumber<double>(text);
}

// Gives the shortest text that reads back as the same double, whatever the locale.
std::string Helper::FloatText(double value) {
    char buffer[64];
    auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, value);
    return ec == std::errc{} ? std::string(buffer, end) : std::string("0");
}

// The float overload of to_chars matters: 0.1f gives "0.1", but widened to double it would give
// 0.10000000149011612.
std::string Helper::ShortFloatText(float value) {
    char buffer[64];
    auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, value);
    return ec == std::errc{} ? std::string(buffer, end) : std::string("0");
}

// Empty pieces are kept, so there is one piece more than separators: "a,,b" gives three, "a," two,
// and an empty text one empty piece.
std::vector<std::string> Helper::Split(const std::string& text, char separator) {
    std::vector<std::string> out;
    size_t start = 0;
    while (true) {
        const size_t at = text.find(separator, start);
        out.push_back(text.substr(start, at == std::string::npos ? std::string::npos : at - start));
        if (at == std::string::npos) break;
        start = at + 1;
    }
    return out;
}

// With excludeSingleZero a lone "0" means no list, while "0,0" stays a list of two. A piece that
// is not a number throws to the caller.
std::optional<std::vector<int>> Helper::SplitInt(const std::string& text, char separator,
                                                 bool excludeSingleZero) {
    auto list = SplitNumbers<int>(text, separator);
    if (list && excludeSingleZero && list->size() == 1 && (*list)[0] == 0) return std::nullopt;
    return list;
}

std::optional<std::vector<float>> Helper::SplitFloat(const std::string& text, char separator) {
    return SplitNumbers<float>(text, separator);
}

std::optional<std::vector<double>> Helper::SplitDouble(const std::string& text, char separator) {
    return SplitNumbers<double>(text, separator);
}

// Needs at least three numbers and ignores further ones. The value is reset first, so every
// failure leaves it at its default rather than half filled.
bool Helper::TryParseVector3(const std::string& text, engine::Vec3& value, char separator) {
    value = {};
    try {
        auto list = SplitFloat(text, separator);
        if (!list || list->size() < 3) return false;
        value = {(*list)[0], (*list)[1], (*list)[2]};
        return true;
    } catch (const std::invalid_argument&) {
        return false;
    }
}

bool Helper::TryParseVector2(const std::string& text, engine::Vec2& value, char separator) {
    value = {};
    try {
        auto list = SplitFloat(text, separator);
        if (!list || list->size() < 2) return false;
        value = {(*list)[0], (*list)[1]};
        return true;
    } catch (const std::invalid_argument&) {
        return false;
    }
}

// Bad text cannot be told from a default vector here; callers that care use TryParseVector3.
engine::Vec3 Helper::ToVector3(const std::string& text, char separator) {
    engine::Vec3 v;
    TryParseVector3(text, v, separator);
    return v;
}

int64_t Helper::GetTimeStamp() {
    return engine::WallClock::NowUnixSeconds();
}

bool Helper::IsOneDay(const engine::LocalDateTime& a, const engine::LocalDateTime& b) {
    return a.year == b.year && a.month == b.month && a.day == b.day;
}

// Counts the fields as written, with no time zone, so each calendar day is 86400 seconds long even
// where the clocks change.
int64_t Helper::CalendarSeconds(const engine::LocalDateTime& t) {
    return engine::DaysFromCivil(t.year, t.month, t.day) * 86400 + t.hour * 3600 + t.minute * 60 + t.second;
}

// Hours are not wrapped into days: a gap of 90061 seconds reads 25:01:01.
std::string Helper::GapTime(const engine::LocalDateTime& t1, const engine::LocalDateTime& t2) {
    const int64_t gap = AbsGap(t1, t2);
    char text[48];
    std::snprintf(text, sizeof text, "%02lld:%02d:%02d", static_cast<long long>(gap / 3600),
                  static_cast<int>(gap / 60 % 60), static_cast<int>(gap % 60));
    return text;
}

// Counts full spans of 24 hours, not changes of date: 23:00 to 01:00 the next day is 0, though
// IsOneDay answers false for that pair.
int Helper::GapDay(const engine::LocalDateTime& t1, const engine::LocalDateTime& t2) {
    return static_cast<int>(AbsGap(t1, t2) / 86400);
}

// The hours left over after GapDay's whole days: a gap of 25 hours gives 1.
int Helper::GapHour(const engine::LocalDateTime& t1, const engine::LocalDateTime& t2) {
    return static_cast<int>(AbsGap(t1, t2) / 3600 % 24);
}

int Helper::GetScreenWidth() {
    return engine::Screen::width();
}
int Helper::GetScreenHeight() {
    return engine::Screen::height();
}
bool Helper::IsFringeFit() {
    return IsFringeFit(static_cast<float>(GetScreenWidth()), static_cast<float>(GetScreenHeight()));
}
float Helper::GetFringeFitPer() {
    return GetFringeFitPer(static_cast<float>(GetScreenWidth()), static_cast<float>(GetScreenHeight()));
}
// Height against twice the width: 1080 by 2160 gives 1, and a taller screen gives more.
float Helper::GetFringeFitPer1440() {
    return static_cast<float>(GetScreenHeight()) / GetScreenWidth() * 0.5f;
}
// True for screens wider than 9:16. At 1080 by 1920 the ratio is exactly 0.5625, so the answer is
// false.
bool Helper::IsWidthFit() {
    return static_cast<float>(GetScreenWidth()) / GetScreenHeight() > 0.5625f;
}
// How many times wider than 9:16 the screen is: 1536 by 2048 is 0.75, giving about 1.33.
float Helper::GetWidthFitPer() {
    return static_cast<float>(GetScreenWidth()) / GetScreenHeight() / 0.5625f;
}

// Moves the origin to the screen centre, then undoes the canvas scale: at 1080 by 1920 with a
// scale of 2, pixel (0, 0) becomes (-270, -480).
engine::Vec2 Helper::ScreenPixelToUi(engine::Vec2 pixel, float width, float height) {
    const auto fit = engine::Screen::FitCanvas(static_cast<int>(width), static_cast<int>(height));
    return {(pixel.x - width / 2) / fit.scale, (pixel.y - height / 2) / fit.scale};
}

engine::Vec2 Helper::GetScreenPosBy3DPos(engine::Vec3 world) {
    const engine::Vec2 pixel = TankCameraSeam::Call<&TankCamera::worldToScreenPoint>(world);
    return ScreenPixelToUi(pixel, static_cast<float>(GetScreenWidth()),
                           static_cast<float>(GetScreenHeight()));
}

// An inactive child is skipped with everything below it and keeps its old layer; the object passed
// in is set whether active or not.
void Helper::SetLayerToAll(engine::Transform* t, int layer) {
    if (!t) return;
    engine::GameObject* go = t->gameObject();
    go->setLayer(layer);
    for (size_t i = 0; i < go->childCount(); ++i)
        if (go->child(i)->activeSelf()) SetLayerToAll(go->child(i)->transform(), layer);
}
