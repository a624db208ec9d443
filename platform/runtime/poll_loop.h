#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <utility>

namespace mzr::platform {

// The event loop of a program with one thread that does nothing but wait for its descriptors
// and its deadlines: one ppoll on the monotonic clock, which sleeps until a watched descriptor
// is readable or the next timer is due, to the microsecond rather than the millisecond.
//
// Callbacks run on the thread that runs the loop, one at a time. A callback may watch and stop
// watching descriptors and start and cancel timers, its own included, and may run RunUntil
// again: the inner one dispatches the same watches and timers and asks its own question.
class PollLoop {
  public:
    using Clock = std::chrono::steady_clock;
    using Callback = std::function<void()>;
    // Names one started timer; never 0, never given out twice.
    using TimerId = std::uint64_t;

    PollLoop() = default;
    PollLoop(const PollLoop&) = delete;
    PollLoop& operator=(const PollLoop&) = delete;

    // Calls `onReadable` whenever `fd` can be read without blocking, which includes its end
    // and a hang-up: those stay readable, so the owner stops watching once it has seen them.
    // Watching a watched descriptor again replaces its callback. A descriptor that is closed
    // while watched ends its watch after one last call.
    void WatchReadable(int fd, Callback onReadable);
    // Harmless for a descriptor that is not watched.
    void StopWatching(int fd);

    // Calls `onDue` once, `delay` from now or at `due`. Timers due at the same moment fire in
    // the order they were started.
    TimerId StartTimer(Clock::duration delay, Callback onDue);
    TimerId StartTimerAt(Clock::time_point due, Callback onDue);
    // Harmless for a timer that has fired or was cancelled.
    void CancelTimer(TimerId id);

    // Dispatches watches and timers until `finished` holds, and returns true then; returns
    // false when `limitMs` have passed first. `finished` is asked at the start and whenever a
    // callback calls Wake, never by polling; the loop then returns without running further
    // callbacks, which stay due for the next run.
    bool RunUntil(const std::function<bool()>& finished, int limitMs);
    // Asks the innermost running RunUntil's question again; harmless outside RunUntil. An
    // outer RunUntil is not asked: the callback that ran the inner one wakes it when it
    // returns, if it should end.
    void Wake();

  private:
    struct Watch {
        std::shared_ptr<const Callback> onReadable;
        // Tells this watch from a later one of the same descriptor number, which a readiness
        // seen before it was made must not reach.
        std::uint64_t serial;
    };
    struct Run {
        const std::function<bool()>* finished;
        bool done = false;
    };

    // One wait for the first of `deadline`, the next timer and a readable descriptor, then
    // the callbacks of what is ready and due, until one of them ends `run`.
    void Turn(Run& run, Clock::time_point deadline);
    void FireDueTimers(Run& run);

    std::map<int, Watch> watches_;
    std::uint64_t nextWatchSerial_ = 1;
    // Ordered by due time, then by start: the first entry is the next to fire.
    std::map<std::pair<Clock::time_point, TimerId>, Callback> timers_;
    std::map<TimerId, Clock::time_point> timerDue_;
    TimerId nextTimerId_ = 1;
    // Counts the waits, so that a turn tells when a RunUntil inside one of its callbacks has
    // waited again and the readiness it holds is old.
    std::uint64_t waits_ = 0;
    Run* innermost_ = nullptr;
};

}  // namespace mzr::platform
