#include "runtime/poll_loop.h"

#include <poll.h>
#include <time.h>

#include <algorithm>
#include <cerrno>
#include <system_error>
#include <vector>

namespace mzr::platform {
namespace {

timespec AsTimespec(PollLoop::Clock::duration wait) {
    using namespace std::chrono;
    const auto ns = duration_cast<nanoseconds>(std::max(wait, PollLoop::Clock::duration::zero()));
    const auto seconds = duration_cast<std::chrono::seconds>(ns);
    timespec result{};
    result.tv_sec = static_cast<time_t>(seconds.count());
    result.tv_nsec = static_cast<long>((ns - seconds).count());
    return result;
}

}  // namespace

void PollLoop::WatchReadable(int fd, Callback onReadable) {
    watches_[fd] =
        Watch{std::make_shared<const Callback>(std::move(onReadable)), nextWatchSerial_++};
}

void PollLoop::StopWatching(int fd) {
    watches_.erase(fd);
}

PollLoop::TimerId PollLoop::StartTimer(Clock::duration delay, Callback onDue) {
    return StartTimerAt(Clock::now() + delay, std::move(onDue));
}

PollLoop::TimerId PollLoop::StartTimerAt(Clock::time_point due, Callback onDue) {
    const TimerId id = nextTimerId_++;
    timers_.emplace(std::pair(due, id), std::move(onDue));
    timerDue_.emplace(id, due);
    return id;
}

void PollLoop::CancelTimer(TimerId id) {
    const auto it = timerDue_.find(id);
    if (it == timerDue_.end()) {
        return;
    }
    timers_.erase(std::pair(it->second, id));
    timerDue_.erase(it);
}

bool PollLoop::RunUntil(const std::function<bool()>& finished, int limitMs) {
    if (finished()) {
        return true;
    }
    const Clock::time_point deadline =
        Clock::now() + std::chrono::milliseconds(std::max(0, limitMs));
    Run run{&finished};
    // The run below is the one Wake asks until it returns, however it returns.
    struct Innermost {
        Run*& slot;
        Run* const outer;
        ~Innermost() { slot = outer; }
    } const innermost{innermost_, std::exchange(innermost_, &run)};
    for (;;) {
        Turn(run, deadline);
        if (run.done) {
            return true;
        }
        if (Clock::now() >= deadline) {
            return false;
        }
    }
}

void PollLoop::Wake() {
    if (innermost_ != nullptr && !innermost_->done) {
        innermost_->done = (*innermost_->finished)();
    }
}

void PollLoop::Turn(Run& run, Clock::time_point deadline) {
    Clock::time_point wakeAt = deadline;
    if (!timers_.empty()) {
        wakeAt = std::min(wakeAt, timers_.begin()->first.first);
    }
    // The descriptors as they are watched now; a turn of a RunUntil nested in one of the
    // callbacks below makes a list of its own.
    std::vector<pollfd> entries;
    std::vector<std::uint64_t> serials;
    entries.reserve(watches_.size());
    serials.reserve(watches_.size());
    for (const auto& [fd, watch] : watches_) {
        entries.push_back(pollfd{fd, POLLIN, 0});
        serials.push_back(watch.serial);
    }
    const timespec timeout = AsTimespec(wakeAt - Clock::now());
    const int ready = ::ppoll(entries.data(), entries.size(), &timeout, nullptr);
    ++waits_;
    if (ready < 0) {
        if (errno == EINTR) {
            return;  // a signal; its handler's pipe, if it has one, is readable next turn
        }
        // Nothing but a fault of ours fails a poll (too many descriptors, no memory); going on
        // would spin until the limit.
        throw std::system_error(errno, std::generic_category(), "ppoll");
    }
    const std::uint64_t wait = waits_;
    for (std::size_t i = 0; ready > 0 && i < entries.size(); ++i) {
        if (entries[i].revents == 0) {
            continue;
        }
        const auto it = watches_.find(entries[i].fd);
        if (it == watches_.end() || it->second.serial != serials[i]) {
            continue;  // no longer watched, or watched anew since the wait
        }
        // Held here, so that the callback may end its own watch.
        const std::shared_ptr<const Callback> onReadable = it->second.onReadable;
        if ((entries[i].revents & POLLNVAL) != 0) {
            watches_.erase(it);  // closed under its watch: it would be "ready" forever
        }
        (*onReadable)();
        if (run.done || waits_ != wait) {
            return;  // ended, or a nested run waited again and what was ready may be gone
        }
    }
    FireDueTimers(run);
}

void PollLoop::FireDueTimers(Run& run) {
    const Clock::time_point now = Clock::now();
    // Timers started from here on wait for the next turn, even when already due: a timer
    // that starts itself again with no delay cannot hold the loop in one turn.
    const TimerId startedBeforeThisTurn = nextTimerId_;
    const std::uint64_t wait = waits_;
    for (;;) {
        auto it = timers_.begin();
        while (it != timers_.end() && it->first.first <= now &&
               it->first.second >= startedBeforeThisTurn) {
            ++it;
        }
        if (it == timers_.end() || it->first.first > now) {
            return;
        }
        const Callback onDue = std::move(it->second);
        timerDue_.erase(it->first.second);
        timers_.erase(it);
        onDue();
        if (run.done || waits_ != wait) {
            return;
        }
    }
}

}  // namespace mzr::platform
