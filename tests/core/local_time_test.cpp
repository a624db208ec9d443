#include "runtime/local_time.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "time_zone.h"

namespace mzr {
namespace {

using test::TimeZone;

// The dates worked out by hand from the seconds since 1970 in UTC, nine hours added: a day
// that the nine hours carry into the next day, a year and a leap day.
TEST(LocalTime, IsTheCalendarTimeOfTheMachinesZone) {
    const TimeZone korea("KST-9");
    const struct {
        std::time_t when;
        int year, month, day, hour, minute, second, weekday, dayOfYear;
    } cases[] = {
        {0, 1970, 1, 1, 9, 0, 0, 4, 0},                    // Thursday
        {951'782'400, 2000, 2, 29, 9, 0, 0, 2, 59},        // Tuesday, the leap day
        {1'700'000'000, 2023, 11, 15, 7, 13, 20, 3, 318},  // 22:13:20 UTC the day before
        {1'704'052'800, 2024, 1, 1, 5, 0, 0, 1, 0},        // 20:00 UTC on New Year's Eve
    };
    for (const auto& c : cases) {
        const auto local = LocalTime(c.when);
        ASSERT_TRUE(local.has_value()) << c.when;
        EXPECT_EQ(local->tm_year + 1900, c.year) << c.when;
        EXPECT_EQ(local->tm_mon + 1, c.month) << c.when;
        EXPECT_EQ(local->tm_mday, c.day) << c.when;
        EXPECT_EQ(local->tm_hour, c.hour) << c.when;
        EXPECT_EQ(local->tm_min, c.minute) << c.when;
        EXPECT_EQ(local->tm_sec, c.second) << c.when;
        EXPECT_EQ(local->tm_wday, c.weekday) << c.when;
        EXPECT_EQ(local->tm_yday, c.dayOfYear) << c.when;
        EXPECT_EQ(local->tm_isdst, 0) << c.when;
    }
}

// A second before 1970: POSIX converts it, Windows refuses it, which the helper passes on as
// an empty result rather than a tm of its own making.
TEST(LocalTime, ATimeBefore1970IsConvertedOnlyWhereTheSystemCan) {
    const TimeZone korea("KST-9");
    const auto local = LocalTime(-1);
#ifdef _WIN32
    EXPECT_FALSE(local.has_value());
#else
    ASSERT_TRUE(local.has_value());
    EXPECT_EQ(local->tm_year + 1900, 1970);
    EXPECT_EQ(local->tm_hour, 8);
    EXPECT_EQ(local->tm_min, 59);
    EXPECT_EQ(local->tm_sec, 59);
#endif
}

}  // namespace
}  // namespace mzr

namespace mzr {
namespace {

using test::TimeZone;

// The offset is the zone's own, hours and minutes, worked out by hand: Seoul nine hours ahead,
// a zone three and a half hours behind, and a millisecond before 1970 (which Windows cannot
// convert and which is then shown as UTC).
TEST(LocalTimestamp, IsIso8601LocalTimeWithMillisecondsAndTheZonesOffset) {
    const struct {
        const char* zone;
        std::int64_t unixMs;
        const char* text;
    } cases[] = {
        {"KST-9", 1'700'000'000'123, "2023-11-15T07:13:20.123+09:00"},
        {"KST-9", 0, "1970-01-01T09:00:00.000+09:00"},
        {"NST3:30", 1'700'000'000'005, "2023-11-14T18:43:20.005-03:30"},
        {"UTC0", 951'782'400'999, "2000-02-29T00:00:00.999+00:00"},
    };
    for (const auto& c : cases) {
        const TimeZone zone(c.zone);
        EXPECT_EQ(LocalTimestamp(c.unixMs), c.text) << c.zone;
    }
    const TimeZone korea("KST-9");
#ifdef _WIN32
    EXPECT_EQ(LocalTimestamp(-1), "1969-12-31T23:59:59.999Z");
#else
    EXPECT_EQ(LocalTimestamp(-1), "1970-01-01T08:59:59.999+09:00");
#endif
}

}  // namespace
}  // namespace mzr
