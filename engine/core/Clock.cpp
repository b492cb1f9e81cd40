/*
 * Reads local time from the C library into LocalDateTime, or returns a fixed value while an
 * override is set.
 */
#include "engine/core/Clock.h"

#include <ctime>

namespace eng {
namespace {
std::optional<LocalDateTime>& overrideValue() {
    static std::optional<LocalDateTime> v;
    return v;
}
// tm counts years from 1900 and months from 0, so 125 and 0 become 2025 and 1.
LocalDateTime fromTm(const std::tm& t, int64_t unix) {
    return {t.tm_year + 1900, t.tm_mon + 1, t.tm_mday, t.tm_hour, t.tm_min, t.tm_sec, t.tm_wday, unix};
}
}  // namespace

LocalDateTime Clock::now() {
    if (overrideValue()) return *overrideValue();
    std::time_t t = std::time(nullptr);
    std::tm tm{};
    localtime_r(&t, &tm);
    return fromTm(tm, static_cast<int64_t>(t));
}

void Clock::setOverride(std::optional<LocalDateTime> fixed) { overrideValue() = fixed; }

LocalDateTime Clock::fromDate(int year, int month, int day, int hour, int minute, int second) {
    std::tm tm{};
    tm.tm_year = year - 1900;
    tm.tm_mon = month - 1;
    tm.tm_mday = day;
    tm.tm_hour = hour;
    tm.tm_min = minute;
    tm.tm_sec = second;
    // -1 lets mktime decide whether daylight saving applies on that date; a fixed 0 or 1 could
    // shift the hour.
    tm.tm_isdst = -1;
    std::time_t t = std::mktime(&tm);  // normalises the fields and fills the weekday
    return fromTm(tm, static_cast<int64_t>(t));
}

}  // namespace eng
