#pragma once

#include <ctime>
#include <optional>

namespace mzr {

// `when` as the calendar time of the machine's time zone, for the dates and times that
// reports, records and the clock pane show. It is converted into a tm of the caller's own
// (localtime_r; localtime_s on Windows), never std::localtime's one buffer that every thread
// shares. Empty when the system cannot convert it: Windows converts no time before 1970.
std::optional<std::tm> LocalTime(std::time_t when);

// The time now, in the machine's time zone; all fields zero in the rare case that it cannot
// be converted.
std::tm LocalTimeNow();

}  // namespace mzr
