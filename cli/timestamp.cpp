/*
 * Formats a time point as local date and time, milliseconds and UTC offset.
 */
#include "timestamp.h"

#include <cstdio>
#include <ctime>

#include "runtime/local_time.h"

namespace mzr::cli {

std::string LocalTimestamp(std::chrono::system_clock::time_point when) {
    const std::time_t seconds = std::chrono::system_clock::to_time_t(when);
    const auto millis =
        std::chrono::duration_cast<std::chrono::milliseconds>(when.time_since_epoch()).count() %
        1000;
    // A time that LocalTime gives no value for is formatted from a zeroed tm.
    const std::tm local = LocalTime(seconds).value_or(std::tm{});
    char date[32];
    char offset[8];
    std::strftime(date, sizeof date, "%Y-%m-%dT%H:%M:%S", &local);
    // Cut in two below: the first three characters give "+01", those from index 3 give "00".
    std::strftime(offset, sizeof offset, "%z", &local);  // "+0100"
    char text[64];
    // The extended form of the offset, "+01:00", to match the extended date and time.
    std::snprintf(text, sizeof text, "%s.%03lld%.3s:%.2s", date,
                  static_cast<long long>(millis < 0 ? millis + 1000 : millis), offset, offset + 3);
    return text;
}

}  // namespace mzr::cli
