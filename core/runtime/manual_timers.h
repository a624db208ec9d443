#pragma once

#include <cstdint>
#include <map>

#include "runtime/clock.h"
#include "runtime/timers.h"

namespace mzr {

// Timers that run on a ManualClock: nothing fires until the test moves time on with
// AdvanceMs, which then delivers every tick that falls due on the way, in time order, with
// the clock standing at that tick's time. A 3000 ms time-out is thus tested in microseconds.
// Move the clock only through AdvanceMs, so that no tick is skipped.
class ManualTimers final : public Timers {
  public:
    explicit ManualTimers(ManualClock& clock) : clock_(clock) {}

    void SetHandler(TimerHandler* handler) override { handler_ = handler; }
    void SetTimer(int id, int periodMs) override;
    void KillTimer(int id) override { armed_.erase(id); }

    // A periodic timer fires once per period passed: 3000 ms over a 1000 ms timer armed at 0
    // are the ticks at 1000, 2000 and 3000. Ticks due at the same moment fire by id, lowest
    // first. Ticks armed by a handler during the advance fire too when they fall inside it.
    void AdvanceMs(std::int64_t ms);

    bool IsArmed(int id) const { return armed_.count(id) != 0; }
    // The period of an armed timer; 0 when the id is not armed.
    int PeriodMs(int id) const;

  private:
    struct Armed {
        int periodMs;
        std::int64_t dueMs;
    };

    ManualClock& clock_;
    TimerHandler* handler_ = nullptr;
    std::map<int, Armed> armed_;
};

}  // namespace mzr
