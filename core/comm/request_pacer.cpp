#include "comm/request_pacer.h"

#include <algorithm>
#include <utility>

namespace mzr::comm {

void RequestPacer::Restart(LineTiming line) {
    line_ = line;
    lastByteEnd_.reset();
    waiting_.clear();
}

void RequestPacer::OnReceived(Time at) {
    lastByteEnd_ = lastByteEnd_ ? std::max(*lastByteEnd_, at) : at;
}

void RequestPacer::OnSent(Time at, std::size_t bytes) {
    OnReceived(at + line_.CharactersTime(bytes));
}

RequestPacer::Time RequestPacer::QuietFrom() const {
    return lastByteEnd_ ? *lastByteEnd_ + line_.InterFrameSilence() : Time::min();
}

void RequestPacer::Push(Frame bytes, std::uint64_t tag) {
    waiting_.push_back({std::move(bytes), tag});
}

std::optional<RequestPacer::Time> RequestPacer::NextSendAt() const {
    if (waiting_.empty()) {
        return std::nullopt;
    }
    return QuietFrom();
}

std::optional<RequestPacer::Request> RequestPacer::TakeDue(Time now) {
    if (waiting_.empty() || now < QuietFrom()) {
        return std::nullopt;
    }
    Request request = std::move(waiting_.front());
    waiting_.pop_front();
    return request;
}

}  // namespace mzr::comm
