/*
 * Reads std::chrono's steady clock in whole milliseconds; its epoch is unspecified, so only
 * differences mean anything.
 */
#include "runtime/clock.h"

#include <chrono>

namespace mzr {

std::int64_t SteadyClock::NowMs() const {
    using namespace std::chrono;
    return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
}

}  // namespace mzr
