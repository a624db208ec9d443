#include "runtime/manual_timers.h"

#include <algorithm>

namespace mzr {

void ManualTimers::SetTimer(int id, int periodMs) {
    // A zero period would fire forever within one instant; the platform's timers have a
    // minimum period too.
    const int period = std::max(periodMs, 1);
    armed_[id] = Armed{period, clock_.NowMs() + period};
}

void ManualTimers::AdvanceMs(std::int64_t ms) {
    const std::int64_t endMs = clock_.NowMs() + ms;
    for (;;) {
        auto next = armed_.end();
        for (auto it = armed_.begin(); it != armed_.end(); ++it) {
            // The map runs in id order, so a strict comparison keeps the lowest id on a tie.
            if (it->second.dueMs <= endMs &&
                (next == armed_.end() || it->second.dueMs < next->second.dueMs)) {
                next = it;
            }
        }
        if (next == armed_.end()) {
            break;
        }
        const int id = next->first;
        clock_.SetMs(next->second.dueMs);
        next->second.dueMs += next->second.periodMs;
        if (handler_ != nullptr) {
            handler_->OnTimer(id);
        }
    }
    clock_.SetMs(endMs);
}

int ManualTimers::PeriodMs(int id) const {
    const auto it = armed_.find(id);
    return it == armed_.end() ? 0 : it->second.periodMs;
}

}  // namespace mzr
