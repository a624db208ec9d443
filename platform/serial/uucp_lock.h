#pragma once

#include <string>
#include <string_view>

namespace mzr::platform {

// The UUCP lock file's name of a device: "/dev/ttyUSB0" -> "LCK..ttyUSB0", "/dev/pts/3" ->
// "LCK..pts_3", as the serial programs that write them name it.
std::string LockFileName(std::string_view canonical);

// True when another program's lock file for the device (in /run/lock or /var/lock) names a
// process that still runs. A stale file (its process gone) is not ours to remove and does not
// stop us; neither does a file naming this process.
bool LockedByAnotherProgram(const std::string& canonical);

}  // namespace mzr::platform
