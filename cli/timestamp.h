#pragma once

#include <chrono>
#include <string>

namespace mzr::cli {

// The local time as ISO 8601 with milliseconds and the offset from UTC,
// "2026-12-22T09:40:01.234+01:00": sortable, and unambiguous across a change of summer time.
std::string LocalTimestamp(std::chrono::system_clock::time_point when);

}  // namespace mzr::cli
