#pragma once
// The game's static helpers: tolerant readers of saved JSON records, table-cell
// splitters, time stamps and countdown texts, screen-shape measures for the notch fit,
// the tank-to-UI projection, tips popups, effect views and the reward flight.
#include <cstdint>
#include <functional>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

#include "engine/Math.h"
#include "engine/Seam.h"
#include "engine/Time.h"

namespace engine {
class EventTrigger;
class GameObject;
class PointerEventData;
class Transform;
}  // namespace engine

// The aquarium's main camera, as the tank-to-UI projection needs it; app/ installs it.
struct TankCamera {
    static constexpr const char* seamName = "TankCamera";
    // A tank point to screen pixels (y-up).
    std::function<engine::Vec2(engine::Vec3)> worldToScreenPoint;
};
using TankCameraSeam = engine::Seam<TankCamera>;

class Helper {
public:
    using Json = nlohmann::ordered_json;

    static constexpr float RealWidth = 1440.0f;
    static constexpr float FringeFitTop = 72.0f;
    static constexpr float FringeFitBottom = 0.0f;
    // The UI space's height: 1440 x screen height / screen width, at least 2560.
    static float RealHeight();

    // Readers of saved records. A member's text is the string itself, a number's decimal
    // text, or true/false; a missing or null member, or text that does not parse, gives the default.
    static void TryParseToString(const Json& json, const std::string& key, std::string& value,
                                 const std::string& defaultValue);
    static void TryParseInt(const Json& json, const std::string& key, int& value, int defaultValue);
    static void TryParseInt64(const Json& json, const std::string& key, int64_t& value, int64_t defaultValue);
    static void TryParseFloat(const Json& json, const std::string& key, float& value, float defaultValue);
    static void TryParseDouble(const Json& json, const std::string& key, double& value, double defaultValue);
    static void TryParseBool(const Json& json, const std::string& key, bool& value, bool defaultValue);
    // The member's text split on ","; false (and the output emptied) when a piece does not parse.
    static bool TryParseInts(const Json& json, const std::string& key, std::vector<int>& value);
    static bool TryParseFloats(const Json& json, const std::string& key, std::vector<float>& value);
    static bool TryParseDoubles(const Json& json, const std::string& key, std::vector<double>& value);
    static bool TryParseStrings(const Json& json, const std::string& key, std::vector<std::string>& value);
    // The text form of a member; empty when missing or null.
    static std::optional<std::string> MemberText(const Json& json, const std::string& key);

    // Single numbers with "." as the decimal point whatever the locale; white space around is allowed.
    static std::optional<int> ParseInt(const std::string& text);
    static std::optional<int64_t> ParseInt64(const std::string& text);
    static std::optional<float> ParseFloat(const std::string& text);
    static std::optional<double> ParseDouble(const std::string& text);
    static std::string FloatText(double value);
    // The shortest text that reads back as the same 32-bit float (0.693f is "0.693").
    static std::string ShortFloatText(float value);

    // Table-cell splitters. Empty text answers none; a piece that is not a number throws
    // std::invalid_argument naming it. With excludeSingleZero a lone 0 also answers none.
    static std::optional<std::vector<int>> SplitInt(const std::string& text, char separator,
                                                    bool excludeSingleZero);
    static std::optional<std::vector<float>> SplitFloat(const std::string& text, char separator);
    static std::optional<std::vector<double>> SplitDouble(const std::string& text, char separator);
    static std::vector<std::string> Split(const std::string& text, char separator);
    static bool TryParseVector3(const std::string& text, engine::Vec3& value, char separator);
    static bool TryParseVector2(const std::string& text, engine::Vec2& value, char separator);
    static engine::Vec3 ToVector3(const std::string& text, char separator);

    // Unix seconds now (64-bit).
    static int64_t GetTimeStamp();
    static bool IsOneDay(const engine::LocalDateTime& a, const engine::LocalDateTime& b);
    // "hh:mm:ss" of the absolute difference; the hours count on past 24 ("27:05:00").
    static std::string GapTime(const engine::LocalDateTime& t1, const engine::LocalDateTime& t2);
    static int GapDay(const engine::LocalDateTime& t1, const engine::LocalDateTime& t2);
    static int GapHour(const engine::LocalDateTime& t1, const engine::LocalDateTime& t2);
    // Seconds from 1970-01-01 00:00 to the calendar time, read literally (no time zone).
    static int64_t CalendarSeconds(const engine::LocalDateTime& t);

    // Screen shape; the no-argument forms read the current screen.
    static bool IsFringeFit();
    static bool IsFringeFit(float width, float height) { return height / width >= 2.0f; }
    static float GetFringeFitPer();
    static float GetFringeFitPer(float width, float height) { return height / width / 1.7777778f; }
    static float GetFringeFitPer1440();
    static bool IsWidthFit();
    static float GetWidthFitPer();
    static int GetScreenWidth();
    static int GetScreenHeight();
    // A screen pixel (y-up) of a window of that size to the 1440-wide UI space with the
    // origin at the centre, through the canvas's fit (engine::Screen::FitCanvas).
    static engine::Vec2 ScreenPixelToUi(engine::Vec2 pixel, float width, float height);
    // A tank point to that UI space, through the aquarium camera's projection (TankCamera).
    static engine::Vec2 GetScreenPosBy3DPos(engine::Vec3 world);

    // Sets the layer on t's object and every active object below it.
    static void SetLayerToAll(engine::Transform* t, int layer);

    static constexpr const char* kTipsPopupPath = "UIPrefab/Prefab/UIPopup/TipsPopup";
    static constexpr const char* kEffectPath = "Effects/eff_prefab/";
    // A short notice over the window manager's message layer, gone 2.5 s later.
    static engine::GameObject* ShowTipsPopup(const std::string& content, bool isLocal);
    // An effect view under parent, handed back to the view pool desTimer seconds later.
    static void ShowFishEffect(const std::string& name, engine::Transform* parent, float desTimer);
    static void AddTriggerEvent(engine::EventTrigger* trigger, int triggerType,
                                std::function<void(engine::PointerEventData&)> callback);
    // Deactivates touchMask 0.5 s later.
    static void HideTouchMask(engine::GameObject* touchMask);
    // The reward flight (FlyItem): icons of the item fly to their counter.
    static void FlyItemIcon(int itemType, int price, std::function<void()> complete, bool isAD);
};
