#pragma once
// The local calendar date and time. Tests set a fixed value; the game reads the system clock.
#include <cstdint>
#include <optional>

namespace eng {

struct LocalDateTime {
    int year = 1970, month = 1, day = 1;  // month 1-12
    int hour = 0, minute = 0, second = 0;
    int weekday = 4;  // 0 = Sunday … 6 = Saturday
    int64_t unixSeconds = 0;
};

class Clock {
public:
    static LocalDateTime now();
    static void setOverride(std::optional<LocalDateTime> fixed);
    // Fills weekday and unixSeconds of a date given as local calendar fields.
    static LocalDateTime fromDate(int year, int month, int day, int hour = 12, int minute = 0, int second = 0);
};

}  // namespace eng
