/*
 * Turns times into the machine's calendar time and into ISO 8601 text. LocalTimestamp splits off
 * the milliseconds, has LocalTime convert the seconds, then finds the UTC offset by reading the
 * local calendar time back as if it were UTC and subtracting. When the conversion fails, it works
 * out the UTC date itself with the inverse of DaysFromCivil.
 */
#include "runtime/local_time.h"

#include <chrono>
#include <cstdio>

namespace mzr {

std::optional<std::tm> LocalTime(std::time_t when) {
    std::tm local{};
#ifdef _WIN32
    // localtime_s takes its arguments in the opposite order to localtime_r and reports failure by
    // a nonzero code.
    if (localtime_s(&local, &when) != 0) {
        return std::nullopt;
    }
#else
    if (localtime_r(&when, &local) == nullptr) {
        return std::nullopt;
    }
#endif
    return local;
}

std::tm LocalTimeNow() {
    return LocalTime(std::time(nullptr)).value_or(std::tm{});
}

namespace {

// Days from 1970-01-01 to the given day of the proleptic Gregorian calendar (H. Hinnant's
// days_from_civil): years counted from March, so that the leap day ends a year.
std::int64_t DaysFromCivil(std::int64_t year, int month, int day) {
    year -= month <= 2 ? 1 : 0;
    // Subtracting 399 first makes the truncating division round down: year -1 gives era -1, not 0.
    const std::int64_t era = (year >= 0 ? year : year - 399) / 400;
    const std::int64_t yearOfEra = year - era * 400;
    // The fraction is the number of days before a month counted from March: April is 1, and (153 +
    // 2) / 5 = 31, the length of March.
    const std::int64_t dayOfYear = (153 * (month + (month > 2 ? -3 : 9)) + 2) / 5 + day - 1;
    const std::int64_t dayOfEra = yearOfEra * 365 + yearOfEra / 4 - yearOfEra / 100 + dayOfYear;
    // An era of 400 years has 146097 days; 719468 days lie between 0000-03-01 and 1970-01-01.
    return era * 146097 + dayOfEra - 719468;
}

// The calendar time as seconds since 1970, read as if it were UTC.
std::int64_t SecondsAsUtc(const std::tm& time) {
    return DaysFromCivil(time.tm_year + std::int64_t{1900}, time.tm_mon + 1, time.tm_mday) * 86400 +
           time.tm_hour * 3600 + time.tm_min * 60 + time.tm_sec;
}

}  // namespace

std::string LocalTimestamp(std::int64_t unixMs) {
    // Floor division, so that a time before 1970 keeps its milliseconds positive.
    std::int64_t seconds = unixMs / 1000;
    std::int64_t millis = unixMs % 1000;
    // -1 ms splits into second 0 and remainder -1, which becomes second -1 and 999 ms.
    if (millis < 0) {
        millis += 1000;
        seconds -= 1;
    }
    const std::optional<std::tm> local = LocalTime(static_cast<std::time_t>(seconds));
    std::tm shown{};
    std::int64_t offset = 0;
    if (local) {
        shown = *local;
        offset = SecondsAsUtc(shown) - seconds;
    } else {
        // UTC by the same arithmetic, backwards.
        const std::int64_t days = (seconds >= 0 ? seconds : seconds - 86399) / 86400;
        const std::int64_t inDay = seconds - days * 86400;
        std::int64_t z = days + 719468;
        const std::int64_t era = (z >= 0 ? z : z - 146096) / 146097;
        const std::int64_t dayOfEra = z - era * 146097;
        // Taking the leap days out first keeps day 1460, the leap day that ends year 3, from
        // counting as year 4.
        const std::int64_t yearOfEra =
            (dayOfEra - dayOfEra / 1460 + dayOfEra / 36524 - dayOfEra / 146096) / 365;
        const std::int64_t dayOfYear =
            dayOfEra - (365 * yearOfEra + yearOfEra / 4 - yearOfEra / 100);
        // Months from March again: 10 and 11 are January and February, which fall in the next
        // calendar year.
        const std::int64_t mp = (5 * dayOfYear + 2) / 153;
        const std::int64_t month = mp < 10 ? mp + 3 : mp - 9;
        shown.tm_year = static_cast<int>(yearOfEra + era * 400 + (month <= 2 ? 1 : 0) - 1900);
        shown.tm_mon = static_cast<int>(month - 1);
        shown.tm_mday = static_cast<int>(dayOfYear - (153 * mp + 2) / 5 + 1);
        shown.tm_hour = static_cast<int>(inDay / 3600);
        shown.tm_min = static_cast<int>(inDay / 60 % 60);
        shown.tm_sec = static_cast<int>(inDay % 60);
    }
    char text[64];
    const int written =
        std::snprintf(text, sizeof text, "%04d-%02d-%02dT%02d:%02d:%02d.%03d", shown.tm_year + 1900,
                      shown.tm_mon + 1, shown.tm_mday, shown.tm_hour, shown.tm_min, shown.tm_sec,
                      static_cast<int>(millis));
    // Copied out before the buffer is reused for the offset.
    std::string result(text, written > 0 ? static_cast<std::size_t>(written) : 0);
    if (!local) {
        return result + "Z";
    }
    // The sign is kept apart because an offset of -1800 s has 0 whole hours, which alone would
    // lose the minus of -00:30.
    const char sign = offset < 0 ? '-' : '+';
    const std::int64_t minutes = (offset < 0 ? -offset : offset) / 60;
    std::snprintf(text, sizeof text, "%c%02d:%02d", sign, static_cast<int>(minutes / 60),
                  static_cast<int>(minutes % 60));
    return result + text;
}

std::int64_t UnixMsNow() {
    using namespace std::chrono;
    return duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count();
}

}  // namespace mzr
