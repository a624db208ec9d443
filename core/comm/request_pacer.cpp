/*
 * Holds at most one request until the line has been quiet long enough. Sent and received bytes
 * both push the same end-of-traffic time forward, and NextSendAt and TakeDue both derive from it
 * through QuietFrom, so a caller that waits until the announced time finds the request due.
 */
#include "comm/request_pacer.h"

#include <algorithm>
#include <utility>

namespace mzr::comm {

void RequestPacer::Restart(LineTiming line) {
    line_ = line;
    lastByteEnd_.reset();
    waiting_.reset();
    keepsSilence_ = true;
}

void RequestPacer::RestartWithoutSilence() {
    Restart(LineTiming{});
    // Must follow Restart, which turns the silence back on.
    keepsSilence_ = false;
}

void RequestPacer::OnReceived(Time at) {
    // Never moves back: a read stamped before the computed end of our own request must not shorten
    // the silence after it.
    lastByteEnd_ = lastByteEnd_ ? std::max(*lastByteEnd_, at) : at;
}

void RequestPacer::OnSent(Time at, std::size_t bytes) {
    OnReceived(at + line_.CharactersTime(bytes));
}

RequestPacer::Time RequestPacer::QuietFrom() const {
    // The earliest possible time compares as past for every `now`; it is no real moment, so adding
    // a negative offset to it would overflow.
    return lastByteEnd_ && keepsSilence_ ? *lastByteEnd_ + line_.InterFrameSilence() : Time::min();
}

void RequestPacer::Push(Frame bytes, std::uint64_t tag) {
    waiting_ = Request{std::move(bytes), tag};
}

std::optional<RequestPacer::Time> RequestPacer::NextSendAt() const {
    if (!waiting_) {
        return std::nullopt;
    }
    return QuietFrom();
}

std::optional<RequestPacer::Request> RequestPacer::TakeDue(Time now) {
    if (!waiting_ || now < QuietFrom()) {
        return std::nullopt;
    }
    return std::exchange(waiting_, std::nullopt);
}

}  // namespace mzr::comm
