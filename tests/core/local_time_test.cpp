#include "runtime/local_time.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>

namespace mzr {
namespace {

// The machine's time zone set to one of the test's choosing for the test's life, the same way
// on both systems: "KST-9" is nine hours ahead of UTC with no summer time, in the TZ form that
// POSIX and the Windows C runtime both read.
class TimeZone {
  public:
    explicit TimeZone(const char* zone) {
        if (const char* old = std::getenv("TZ")) {
            previous_ = old;
        }
        Set(zone);
    }
    ~TimeZone() { Set(previous_ ? previous_->c_str() : nullptr); }
    TimeZone(const TimeZone&) = delete;
    TimeZone& operator=(const TimeZone&) = delete;

  private:
    static void Set(const char* zone) {
#ifdef _WIN32
        _putenv_s("TZ", zone != nullptr ? zone : "");
        _tzset();
#else
        if (zone != nullptr) {
            setenv("TZ", zone, 1);
        } else {
            unsetenv("TZ");
        }
        tzset();
#endif
    }

    std::optional<std::string> previous_;
};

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
