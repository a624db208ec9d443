/*
 * Turns a system-clock time into whole milliseconds since the epoch for the runtime's formatter.
 */
#include "timestamp.h"

#include "runtime/local_time.h"

namespace mzr::cli {

std::string LocalTimestamp(std::chrono::system_clock::time_point when) {
    return mzr::LocalTimestamp(
        std::chrono::duration_cast<std::chrono::milliseconds>(when.time_since_epoch()).count());
}

}  // namespace mzr::cli
