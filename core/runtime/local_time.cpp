/*
 * Converts a time to the machine's calendar time through the platform's reentrant call;
 * localtime_s signals failure by a nonzero code, localtime_r by null.
 */
#include "runtime/local_time.h"

namespace mzr {

std::optional<std::tm> LocalTime(std::time_t when) {
    std::tm local{};
#ifdef _WIN32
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

}  // namespace mzr
