#pragma once

namespace mzr {

// Whoever a fired timer calls back: the page whose window the timer belongs to.
class TimerHandler {
  public:
    virtual ~TimerHandler() = default;
    virtual void OnTimer(int id) = 0;
};

// Periodic timers known by a small id, each owned by one handler, as a window owns its
// timers. A timer fires every `periodMs` until it is killed; setting an armed id arms it
// again from now with the new period, so an id never has two timers. Ticks are delivered on
// the thread that owns the timers, one at a time; a handler may set or kill any timer, its
// own included, from inside OnTimer.
class Timers {
  public:
    virtual ~Timers() = default;

    // The handler that ticks go to from now on; none drops them.
    virtual void SetHandler(TimerHandler* handler) = 0;
    virtual void SetTimer(int id, int periodMs) = 0;
    // Harmless for an id that is not armed.
    virtual void KillTimer(int id) = 0;
};

}  // namespace mzr
