#pragma once

#include <cstdint>
#include <ctime>
#include <optional>
#include <string>

namespace mzr {

// `when` as the calendar time of the machine's time zone, for the dates and times that
// reports, records and the clock pane show. It is converted into a tm of the caller's own
// (localtime_r; localtime_s on Windows), never std::localtime's one buffer that every thread
// shares. Empty when the system cannot convert it: Windows converts no time before 1970.
std::optional<std::tm> LocalTime(std::time_t when);

// The time now, in the machine's time zone; all fields zero in the rare case that it cannot
// be converted.
std::tm LocalTimeNow();

// `unixMs` (milliseconds since 1970 UTC) as the local time in ISO 8601 with milliseconds and
// the offset from UTC, "2026-12-22T09:40:01.234+01:00": sortable, and unambiguous across a
// change of summer time. The offset is worked out from the local and the UTC calendar time
// rather than taken from strftime's "%z", which some C libraries of Windows fill with the
// zone's name. A time the system cannot convert is shown as UTC ("...Z").
std::string LocalTimestamp(std::int64_t unixMs);

// Milliseconds since 1970 UTC, now.
std::int64_t UnixMsNow();

}  // namespace mzr
