/*
 * Draws one month on a grid of day slots and lets the player change month and pick a day.
 * currentTime holds the shown month and the selected day, and updateCalendar lays out the slots
 * from it. The press handlers follow one order: unmark the old day, change currentTime, mark the
 * new day, update the event count, then call the delegates. Weeks start on Monday, and the events
 * sit in a single store shared by every calendar.
 */
#include "screens/meta/FlatCalendar.h"

#include <algorithm>
#include <cstdio>

#include "data/ClientManager.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Sprite.h"
#include "engine/Time.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"

namespace {

bool IsLeap(int y) {
    // 2024 and 2000 are leap years, 1900 is not.
    return (y % 4 == 0 && y % 100 != 0) || y % 400 == 0;
}

// Numbers the months in one running count, so a comparison works across a year's end: December
// 2023 is 24287 and January 2024 is 24288.
int MonthIndex(const FlatCalendar::TimeObj& t) {
    return t.year * 12 + (t.month - 1);
}

// Colour channels run from 0 to 255, but alpha is already a fraction from 0 to 1.
engine::Color Rgb(int r, int g, int b, float a = 1) {
    return {r / 255.0f, g / 255.0f, b / 255.0f, a};
}

// Gives null when the root, the child or the component is missing, so callers test one pointer
// only.
template <class T>
T* Get(engine::GameObject* root, std::string_view path) {
    engine::GameObject* go = root ? root->FindChild(path) : nullptr;
    return go ? go->GetComponent<T>() : nullptr;
}

}  // namespace

int FlatCalendar::DaysInMonth(int year, int month) {
    static constexpr std::array<int, 12> days{31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    // A month out of range gives 0 days, which TimeObj::Of has to allow for.
    if (month < 1 || month > 12) return 0;
    return month == 2 && IsLeap(year) ? 29 : days[static_cast<size_t>(month - 1)];
}

int FlatCalendar::MondayFirstWeekday(int year, int month, int day) {
    // 1970-01-01 was a Thursday, Monday-first index 3.
    const int64_t w = (engine::DaysFromCivil(year, month, day) + 3) % 7;
    // The remainder keeps the sign of a date before 1970: 1969-12-28 is day -4, giving -1, which
    // becomes 6, Sunday. The result is 0 to 6, so it can index the names directly.
    return static_cast<int>(w < 0 ? w + 7 : w);
}

std::string FlatCalendar::getDayOfWeekString(int year, int month, int day) {
    static const char* const names[] = {"Monday", "Tuesday",  "Wednesday", "Thursday",
                                        "Friday", "Saturday", "Sunday"};
    return names[MondayFirstWeekday(year, month, day)];
}

std::string FlatCalendar::getMonthStringFromNumber(int month) {
    static const char* const names[] = {"January",   "February", "March",    "April",
                                        "May",       "June",     "July",     "August",
                                        "September", "October",  "November", "December"};
    return month >= 1 && month <= 12 ? names[month - 1] : "";
}

FlatCalendar::TimeObj FlatCalendar::TimeObj::Of(int year, int month, int day) {
    TimeObj t;
    t.year = year;
    t.month = month;
    t.totalDays = DaysInMonth(year, month);
    // Of(2023, 2, 31) gives day 28. The inner max keeps the upper bound from falling below 1 for
    // an invalid month, since clamp needs ordered bounds.
    t.day = std::clamp(day, 1, std::max(1, t.totalDays));
    t.dayOfWeek = getDayOfWeekString(year, month, t.day);
    // The weekday of the 1st is also the number of blank slots before it.
    t.dayOffset = MondayFirstWeekday(year, month, 1);
    return t;
}

// Moves to the 1st of the next month, whichever day was selected; December leads to January of the
// following year.
FlatCalendar::TimeObj FlatCalendar::NextMonth(const TimeObj& t) {
    return t.month == 12 ? TimeObj::Of(t.year + 1, 1, 1) : TimeObj::Of(t.year, t.month + 1, 1);
}

FlatCalendar::TimeObj FlatCalendar::PrevMonth(const TimeObj& t) {
    return t.month == 1 ? TimeObj::Of(t.year - 1, 12, 1) : TimeObj::Of(t.year, t.month - 1, 1);
}

bool FlatCalendar::CanGoNext(const TimeObj& shown, const TimeObj& now) {
    // Stops at the present month, so no future month can be reached.
    return MonthIndex(shown) < MonthIndex(now);
}

bool FlatCalendar::CanGoPrev(const TimeObj& shown, const TimeObj& now) {
    // True in the present month and false in the one before, so the player can go back one month
    // and no further. If it is March, February can be shown but January cannot.
    return MonthIndex(shown) >= MonthIndex(now);
}

FlatCalendar::TimeObj FlatCalendar::Today() {
    // Reads the local clock at each call, so the limits for changing month follow when the date
    // turns while the calendar is open.
    const engine::LocalDateTime now = engine::WallClock::NowLocal();
    return TimeObj::Of(now.year, now.month, now.day);
}

std::map<int, std::map<int, std::map<int, std::vector<FlatCalendar::EventObj>>>>&
FlatCalendar::events_list() {
    // Created on first use and shared by every calendar object, keyed by year, then month, then
    // day.
    static std::map<int, std::map<int, std::map<int, std::vector<EventObj>>>> events;
    return events;
}

void FlatCalendar::addEvent(int year, int month, int day, EventObj ev) {
    events_list()[year][month][day].push_back(std::move(ev));
}

void FlatCalendar::removeEvent(int year, int month, int day, const std::string& name) {
    // Indexing creates an empty list for a day that had none. That does no harm, because
    // getEventList and checkEventExist treat an empty list like a missing one.
    auto& list = events_list()[year][month][day];
    // Removes every event of that name on the day, not just the first.
    std::erase_if(list, [&](const EventObj& e) { return e.name == name; });
}

void FlatCalendar::removeAllEventOfDay(int year, int month, int day) {
    events_list()[year][month].erase(day);
}

void FlatCalendar::removeAllCalendarEvents() {
    events_list().clear();
}

std::vector<FlatCalendar::EventObj> FlatCalendar::getEventList(int year, int month, int day) {
    // Uses find instead of indexing so that drawing and selecting days do not fill the store with
    // empty entries. The caller gets a copy, so changing it leaves the store as it was.
    auto& all = events_list();
    auto y = all.find(year);
    if (y == all.end()) return {};
    auto m = y->second.find(month);
    if (m == y->second.end()) return {};
    auto d = m->second.find(day);
    return d == m->second.end() ? std::vector<EventObj>{} : d->second;
}

bool FlatCalendar::checkEventExist(int year, int month, int day) {
    return !getEventList(year, month, day).empty();
}

// Slots are numbered from 1; a number without a matching child gives null, and callers skip it.
engine::GameObject* FlatCalendar::Slot(int n) const {
    return gameObject()->FindChild("Body/Slot_" + std::to_string(n));
}

void FlatCalendar::initFlatCalendar() {
    engine::GameObject* root = gameObject();
    label_year = Get<engine::Text>(root, "Header/Year");
    label_month = Get<engine::Text>(root, "Header/Month");
    label_dayOfWeek = Get<engine::Text>(root, "Footer/Day_Title1");
    label_dayNumber = Get<engine::Text>(root, "Footer/Day_Title2");
    label_numberEvents = Get<engine::Text>(root, "Footer/NumberEvents");
    // The labels are looked up at every set-up, but listeners are added only once; otherwise each
    // further set-up would make a press run its handler one more time.
    if (!mInited) {
        mInited = true;
        if (auto* b = Get<engine::Button>(root, "Header/Right_btn"))
            b->onClick.AddListener([this] { evtListener_NextMonth(); });
        if (auto* b = Get<engine::Button>(root, "Header/Left_btn"))
            b->onClick.AddListener([this] { evtListener_PreviousMonth(); });
        if (auto* b = Get<engine::Button>(root, "Footer/Calendar_Btn"))
            b->onClick.AddListener([this] { evtListener_GoToNowday(); });
        // The slot number is captured by value, so each handler keeps its own n after the loop
        // ends.
        for (int n = 1; n <= max_day_slots; ++n)
            if (auto* slot = Slot(n); slot && slot->GetComponent<engine::Button>())
                slot->GetComponent<engine::Button>()->onClick.AddListener(
                    [this, n] { evtListener_DaySelected(n); });
    }
    // Colours and date come first, because laying out the slots and marking the day read both.
    FlatCalendarStyle::changeUIStyle(current_UiStyle, root);
    setCurrentTime();
    // The store starts empty at every set-up: no event ships with the game.
    events_list().clear();
    updateCalendar();
    markSelectionDay(currentTime.day);
    updateUiLabelEvents(currentTime.year, currentTime.month, currentTime.day);
}

void FlatCalendar::setCurrentTime() {
    currentTime = Today();
}

void FlatCalendar::updateCalendar() {
    populateAllSlot();
    if (label_year) label_year->setText(std::to_string(currentTime.year));
    if (label_month) label_month->setText(getMonthStringFromNumber(currentTime.month));
}

void FlatCalendar::populateAllSlot() {
    // The first pass blanks every slot. Months start at different offsets and differ in length, so
    // without it days of the month shown before would stay visible and open to presses.
    for (int n = 1; n <= max_day_slots; ++n) {
        engine::GameObject* slot = Slot(n);
        if (!slot) continue;
        if (auto* b = slot->GetComponent<engine::Button>()) b->setInteractable(false);
        if (auto* img = slot->GetComponent<engine::Image>()) img->setEnabled(false);
        if (auto* t = Get<engine::Text>(slot, "Text")) t->setEnabled(false);
        if (auto* cup = slot->FindChild("imgCup")) cup->SetActive(false);
    }
    auto* client = ClientManager::Instance();
    for (int d = 1; d <= currentTime.totalDays; ++d) {
        // With an offset of 3, day 1 goes to Slot_4 and day 31 to Slot_34. The highest slot needed
        // is 6 + 31 = 37.
        engine::GameObject* slot = Slot(d + currentTime.dayOffset);
        if (!slot) continue;
        if (auto* t = Get<engine::Text>(slot, "Text")) {
            t->setText(std::to_string(d));
            t->setEnabled(true);
            t->setColor(FlatCalendarStyle::color_dayTextNormal);
        }
        // Cups belong to a year and a month: last March's cups are not this March's.
        if (auto* cup = slot->FindChild("imgCup"))
            cup->SetActive(client && client->CheckDailyChallenge(currentTime.year, currentTime.month, d));
        if (auto* b = slot->GetComponent<engine::Button>()) b->setInteractable(true);
    }
}

void FlatCalendar::markSelectionDay(int day) {
    engine::GameObject* slot = Slot(day + currentTime.dayOffset);
    // A day with events gets no selection marker, but the footer labels below are still updated
    // for it.
    if (slot && !checkEventExist(currentTime.year, currentTime.month, day)) {
        if (auto* img = slot->GetComponent<engine::Image>()) {
            img->setSprite(engine::Sprites::Load("UI/Chests/CalendarSelected"));
            img->setEnabled(true);
            img->setColor(FlatCalendarStyle::color_bubbleSelectionMarker);
        }
        if (auto* t = Get<engine::Text>(slot, "Text")) t->setColor(FlatCalendarStyle::color_dayTextNormal);
    }
    // Taken from currentTime and not from the day passed in, so the caller must have set dayOfWeek
    // first.
    if (label_dayOfWeek) label_dayOfWeek->setText(currentTime.dayOfWeek);
    char number[8];
    // 7 March gives "03.07". The remainders limit each part to two digits, which keeps the text
    // within the buffer.
    std::snprintf(number, sizeof number, "%02d.%02d", currentTime.month % 100, day % 100);
    if (label_dayNumber) label_dayNumber->setText(number);
}

void FlatCalendar::unmarkSelctionDay(int day) {
    // Finds the slot through the current dayOffset, so it must run before currentTime moves to
    // another month; afterwards it would clear the wrong slot.
    engine::GameObject* slot = Slot(day + currentTime.dayOffset);
    if (!slot || checkEventExist(currentTime.year, currentTime.month, day)) return;
    if (auto* img = slot->GetComponent<engine::Image>()) img->setEnabled(false);
    if (auto* t = Get<engine::Text>(slot, "Text")) t->setColor(FlatCalendarStyle::color_dayTextNormal);
}

void FlatCalendar::updateUiLabelEvents(int year, int month, int day) {
    if (label_numberEvents)
        label_numberEvents->setText(std::to_string(getEventList(year, month, day).size()));
}

void FlatCalendar::evtListener_DaySelected(int slot) {
    // The reverse of the layout in populateAllSlot: with an offset of 3, slot 10 is day 7.
    const int day = slot - currentTime.dayOffset;
    if (day < 1 || day > currentTime.totalDays) return;  // an empty slot takes no press
    unmarkSelctionDay(currentTime.day);
    currentTime.day = day;
    // Set before markSelectionDay, which writes it to the footer.
    currentTime.dayOfWeek = getDayOfWeekString(currentTime.year, currentTime.month, day);
    markSelectionDay(day);
    updateUiLabelEvents(currentTime.year, currentTime.month, day);
    // The delegates run last, when currentTime and the labels already agree. The second one is
    // called in addition, and only for a day that has events.
    if (delegate_ondayselected) delegate_ondayselected(currentTime);
    if (delegate_oneventselected && checkEventExist(currentTime.year, currentTime.month, day))
        delegate_oneventselected(currentTime, getEventList(currentTime.year, currentTime.month, day));
}

void FlatCalendar::evtListener_NextMonth() {
    if (!CanGoNext(currentTime, Today())) return;
    unmarkSelctionDay(currentTime.day);
    currentTime = NextMonth(currentTime);
    updateCalendar();
    // NextMonth sets the selected day to 1, so the marker and the event count use the same day.
    markSelectionDay(1);
    updateUiLabelEvents(currentTime.year, currentTime.month, 1);
    if (delegate_onmonthchanged) delegate_onmonthchanged(currentTime);
}

void FlatCalendar::evtListener_PreviousMonth() {
    if (!CanGoPrev(currentTime, Today())) return;
    // Needs the old month's offset, so it stands before the change of currentTime.
    unmarkSelctionDay(currentTime.day);
    currentTime = PrevMonth(currentTime);
    updateCalendar();
    markSelectionDay(1);
    updateUiLabelEvents(currentTime.year, currentTime.month, 1);
    if (delegate_onmonthchanged) delegate_onmonthchanged(currentTime);
}

void FlatCalendar::evtListener_GoToNowday() {
    // Works from whichever month is shown; the date is then read anew, so it is right even after
    // midnight has passed.
    unmarkSelctionDay(currentTime.day);
    setCurrentTime();
    updateCalendar();
    markSelectionDay(currentTime.day);
    updateUiLabelEvents(currentTime.year, currentTime.month, currentTime.day);
    if (delegate_onnowday) delegate_onnowday(currentTime);
}

void FlatCalendar::setUIStyle(int style) {
    // Kept so that a later initFlatCalendar applies the same style. The day slots are not redrawn
    // here; they take their colours when next laid out or marked.
    current_UiStyle = style;
    FlatCalendarStyle::changeUIStyle(style, gameObject());
}

void FlatCalendarStyle::changeUIStyle(int style, engine::GameObject* root) {
    struct Palette {
        int style;
        engine::Color header, body, footer, dayTextEvent, numberEvent;
    };
    static const Palette kPalettes[] = {
        {GREEN_SEA, Rgb(0, 112, 113), Rgb(0, 125, 126), Rgb(67, 77, 87), Rgb(0, 112, 113),
         Rgb(238, 105, 105)},
        {RED_CARPET, Rgb(168, 40, 48), Rgb(192, 57, 63), Rgb(67, 77, 87), Rgb(168, 40, 48),
         Rgb(255, 214, 102)},
        {ORANGE_JUICE, Rgb(211, 84, 0), Rgb(230, 126, 34), Rgb(67, 77, 87), Rgb(211, 84, 0),
         Rgb(41, 128, 185)},
        {GOOGLE_MATERIAL, Rgb(33, 150, 243), Rgb(66, 165, 245), Rgb(55, 71, 79), Rgb(33, 150, 243),
         Rgb(244, 67, 54)},
    };
    const Palette* palette = nullptr;
    for (const Palette& p : kPalettes)
        if (p.style == style) palette = &p;
    // An unknown style changes nothing: the colours set earlier stay in force.
    if (!palette) return;
    const engine::Color white = engine::Color::White();
    color_header = palette->header;
    // Alpha is divided by hand because Rgb scales only the three colour channels; 100 of 255 is
    // about 0.39.
    color_subheader = Rgb(255, 255, 255, 100 / 255.0f);
    color_body = palette->body;
    color_footer = palette->footer;
    color_dayTextEvent = palette->dayTextEvent;
    color_numberEvent = palette->numberEvent;
    color_dayTextNormal = color_bubbleEvent = color_bubbleSelectionMarker = white;
    color_year = color_month = color_day = color_dayOfWeek = color_Events = white;
    color_ButtonRight = color_ButtonLeft = color_Home = white;
    // Without a root the colours are still stored for later drawing, only nothing is painted.
    if (!root) return;
    auto paint = [root](std::string_view path, engine::Color c) {
        // Parts that a layout does not have are passed over.
        if (auto* g = Get<engine::Graphic>(root, path)) g->setColor(c);
    };
    paint("Header", color_header);
    paint("SubHeader", color_subheader);
    paint("Body", color_body);
    paint("Footer", color_footer);
    paint("Header/Year", color_year);
    paint("Header/Month", color_month);
    paint("Footer/Day_Title2", color_dayOfWeek);
}
