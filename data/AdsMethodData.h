#pragma once
// The two daily-counter records: the rewarded-video offers' counters with the days of
// play, and the star chests opened in the current play day.
#include <optional>
#include <string>

#include "engine/Time.h"

class AdsMethodData {
public:
    // One offer's counter: videos watched today and chances since it was last offered.
    class TwAdData {
    public:
        int num = 0;
        int frq = 0;
    };

    TwAdData HomeFreeCoin;
    TwAdData PauseCoin;
    TwAdData StarBoxDouble;
    TwAdData LevelDouble;
    engine::LocalDateTime date;  // the day of the last start, a midnight
    int dayNum = 0;              // distinct calendar days on which the game was started
};

class StarBoxLimitData {
public:
    engine::LocalDateTime date;  // the day of the last start, a midnight
    int num = 0;                 // star chests opened since the last reset
};

// Dates in saved records: "MM/dd/yyyy HH:mm:ss".
std::string FormatSaveDate(const engine::LocalDateTime& t);
std::optional<engine::LocalDateTime> ParseSaveDate(const std::string& text);
// Local midnight of a date, and a calendar date moved by whole days.
engine::LocalDateTime MidnightOf(const engine::LocalDateTime& t);
engine::LocalDateTime AddDays(const engine::LocalDateTime& t, int days);
