#pragma once

#include <map>

#include "runtime/poll_loop.h"
#include "runtime/timers.h"

namespace mzr::platform {

// The core's timers on a PollLoop, for a program with one thread: each armed id is one timer of
// the loop, started again for the next tick before the handler hears of this one, so that the
// handler may kill or set it (or any other) from inside its tick. Ticks come from the loop's
// RunUntil, one at a time. The loop outlives these timers.
class PollTimers final : public Timers {
  public:
    explicit PollTimers(PollLoop& loop) : loop_(loop) {}
    ~PollTimers() override;
    PollTimers(const PollTimers&) = delete;
    PollTimers& operator=(const PollTimers&) = delete;

    void SetHandler(TimerHandler* handler) override { handler_ = handler; }
    // A negative period arms nothing and leaves the id killed, as a timer of the window
    // program's event loop does.
    void SetTimer(int id, int periodMs) override;
    void KillTimer(int id) override;

    bool IsArmed(int id) const { return armed_.count(id) != 0; }

  private:
    struct Armed {
        PollLoop::Clock::duration period;
        PollLoop::Clock::time_point due;
        PollLoop::TimerId loopTimer;
    };

    void Start(int id, Armed& armed);
    void Tick(int id);

    PollLoop& loop_;
    TimerHandler* handler_ = nullptr;
    std::map<int, Armed> armed_;
};

}  // namespace mzr::platform
