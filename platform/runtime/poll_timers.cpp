#include "runtime/poll_timers.h"

namespace mzr::platform {

PollTimers::~PollTimers() {
    for (const auto& [id, armed] : armed_) {
        loop_.CancelTimer(armed.loopTimer);
    }
}

void PollTimers::SetTimer(int id, int periodMs) {
    KillTimer(id);
    if (periodMs < 0) {
        return;
    }
    const auto period = std::chrono::milliseconds(periodMs);
    Armed& armed = armed_[id];
    armed.period = period;
    armed.due = PollLoop::Clock::now() + period;
    Start(id, armed);
}

void PollTimers::KillTimer(int id) {
    const auto it = armed_.find(id);
    if (it != armed_.end()) {
        loop_.CancelTimer(it->second.loopTimer);
        armed_.erase(it);
    }
}

void PollTimers::Start(int id, Armed& armed) {
    armed.loopTimer = loop_.StartTimerAt(armed.due, [this, id] { Tick(id); });
}

void PollTimers::Tick(int id) {
    const auto it = armed_.find(id);
    if (it == armed_.end()) {
        return;
    }
    // The next tick counts from when this one was due, so that the period does not drift by
    // the loop's lateness; a tick missed altogether (the loop was not run) is not made up for.
    Armed& armed = it->second;
    armed.due += armed.period;
    if (const auto now = PollLoop::Clock::now(); armed.due <= now) {
        armed.due = now + armed.period;
    }
    Start(id, armed);
    if (handler_ != nullptr) {
        handler_->OnTimer(id);
    }
}

}  // namespace mzr::platform
