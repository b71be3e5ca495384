#pragma once
// The daily-challenge calendar: a month of 37 day slots in weeks from Monday, a cup on every
// day whose challenge was won, and month buttons that reach only the current month and the one
// before it. Dates and weekdays come from the wall clock, so tests set the day.
#include <array>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "engine/Component.h"
#include "engine/Math.h"

namespace engine {
class GameObject;
class Text;
}  // namespace engine

class FlatCalendar : public engine::Component {
public:
    const char* TypeName() const override { return "FlatCalendar"; }
    static constexpr const char* kTemplate = "UIPrefab/Prefab/FlatCalendar/FlatCalendar";
    static constexpr int max_day_slots = 37;

    struct TimeObj {
        int year = 1970;
        int month = 1;  // 1-12
        int day = 1;
        int totalDays = 31;
        std::string dayOfWeek;  // "Monday"
        int dayOffset = 0;      // weekday of the 1st: Monday 0 ... Sunday 6

        // The date's month laid out, with day as the selected day.
        static TimeObj Of(int year, int month, int day);
    };
    struct EventObj {
        std::string name;
        std::string description;
    };
    using DayCallback = std::function<void(const TimeObj&)>;
    using EventCallback = std::function<void(const TimeObj&, const std::vector<EventObj>&)>;

    // The calendar's rules, without a scene.
    static int DaysInMonth(int year, int month);
    static int MondayFirstWeekday(int year, int month, int day);
    static std::string getDayOfWeekString(int year, int month, int day);
    static std::string getMonthStringFromNumber(int month);
    // The month after and before (December to January across the year end).
    static TimeObj NextMonth(const TimeObj& t);
    static TimeObj PrevMonth(const TimeObj& t);
    // Whether the month buttons move from shown, with today's month now.
    static bool CanGoNext(const TimeObj& shown, const TimeObj& now);
    static bool CanGoPrev(const TimeObj& shown, const TimeObj& now);
    static TimeObj Today();

    // Finds its parts, wires the buttons and shows today's month.
    void initFlatCalendar();
    void refreshCalendar() { populateAllSlot(); }
    TimeObj GetCurrentTime() const { return currentTime; }
    void setCallback_OnDaySelected(DayCallback cb) { delegate_ondayselected = std::move(cb); }
    void setCallback_OnEventSelected(EventCallback cb) { delegate_oneventselected = std::move(cb); }
    void setCallback_OnMonthChanged(DayCallback cb) { delegate_onmonthchanged = std::move(cb); }
    void setCallback_OnNowday(DayCallback cb) { delegate_onnowday = std::move(cb); }

    static void addEvent(int year, int month, int day, EventObj ev);
    static void removeEvent(int year, int month, int day, const std::string& name);
    static void removeAllEventOfDay(int year, int month, int day);
    static void removeAllCalendarEvents();
    static std::vector<EventObj> getEventList(int year, int month, int day);
    static bool checkEventExist(int year, int month, int day);

    void setUIStyle(int style);

    // The buttons' actions.
    void evtListener_NextMonth();
    void evtListener_PreviousMonth();
    void evtListener_GoToNowday();
    void evtListener_DaySelected(int slot);

    int current_UiStyle = 0;
    TimeObj currentTime;

private:
    void setCurrentTime();
    void updateCalendar();
    void populateAllSlot();
    void markSelectionDay(int day);
    void unmarkSelctionDay(int day);
    void updateUiLabelEvents(int year, int month, int day);
    engine::GameObject* Slot(int n) const;

    engine::Text* label_year = nullptr;
    engine::Text* label_month = nullptr;
    engine::Text* label_dayOfWeek = nullptr;
    engine::Text* label_dayNumber = nullptr;
    engine::Text* label_numberEvents = nullptr;
    DayCallback delegate_ondayselected, delegate_onmonthchanged, delegate_onnowday;
    EventCallback delegate_oneventselected;
    bool mInited = false;

    static std::map<int, std::map<int, std::map<int, std::vector<EventObj>>>>& events_list();
};

// The calendar's colours. Theme 0 is the game's.
class FlatCalendarStyle {
public:
    enum COLORS_TYPE { GREEN_SEA = 0, RED_CARPET = 1, ORANGE_JUICE = 2, GOOGLE_MATERIAL = 3 };
    static inline engine::Color color_header, color_subheader, color_body, color_footer, color_dayTextNormal,
        color_dayTextEvent, color_bubbleEvent, color_bubbleSelectionMarker, color_numberEvent, color_year,
        color_month, color_day, color_dayOfWeek, color_Events, color_ButtonRight, color_ButtonLeft,
        color_Home;
    // Sets the theme's colours (another index keeps them) and paints the calendar under root.
    static void changeUIStyle(int style, engine::GameObject* root = nullptr);
};
