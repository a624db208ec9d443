#include "comm/channel_core.h"

#include <chrono>
#include <utility>

#include "comm/link.h"
#include "comm/trace.h"
#include "runtime/clock.h"

namespace mzr::comm {
namespace {

std::int64_t MsOf(ChannelCore::Time time) {
    return std::chrono::duration_cast<std::chrono::milliseconds>(time).count();
}

}  // namespace

void ChannelCore::Open(ByteStream& stream, ChannelPort port) {
    Close();
    stream_ = &stream;
    devicePath_ = std::move(port.path);
    isSerialLine_ = port.isSerialLine;
    losing_ = false;
    if (!isSerialLine_) {
        pacer_.RestartWithoutSilence();
        return;
    }
    pacer_.Restart(port.line);
    if (port.lastByte) {
        pacer_.OnReceived(*port.lastByte);
    }
}

std::optional<ChannelCore::Time> ChannelCore::Close() {
    if (stream_ == nullptr) {
        return std::nullopt;
    }
    stream_ = nullptr;
    ++opens_;
    assembler_.Reset();
    decided_.clear();
    pacer_.Clear();
    if (!isSerialLine_) {
        return std::nullopt;  // a stream keeps no silence of ours for the next open
    }
    return pacer_.LastByteEnd();
}

void ChannelCore::OnReadable() {
    if (stream_ == nullptr) {
        return;
    }
    readBuffer_.clear();
    if (const auto lost = stream_->ReadAvailable(readBuffer_)) {
        PortWentAway(*lost);
    }
    if (!readBuffer_.empty()) {
        // Stamped after the read: they arrived then or earlier.
        OnBytes(readBuffer_, clock_.Now());
    }
}

void ChannelCore::OnBytes(std::span<const std::uint8_t> bytes, Time at) {
    if (stream_ == nullptr || bytes.empty()) {
        return;
    }
    pacer_.OnReceived(at);  // a waiting request's silence starts again
    assembler_.OnBytes(bytes, MsOf(at));
    events_.OnDeadlinesMoved();
    HandOnFrames();
}

void ChannelCore::OnSilence() {
    if (stream_ == nullptr) {
        return;
    }
    assembler_.OnTime(MsOf(clock_.Now()));
    events_.OnDeadlinesMoved();
    HandOnFrames();
}

void ChannelCore::Push(std::span<const std::uint8_t> bytes, std::uint64_t tag) {
    if (stream_ != nullptr) {
        pacer_.Push(Frame(bytes.begin(), bytes.end()), tag);
    }
}

ChannelCore::SendOutcome ChannelCore::SendDue() {
    const SendOutcome outcome = SendWaiting();
    if (stream_ != nullptr) {
        events_.OnDeadlinesMoved();
    }
    return outcome;
}

ChannelCore::SendOutcome ChannelCore::SendWaiting() {
    SendOutcome outcome;
    while (stream_ != nullptr && pacer_.HasWaiting()) {
        const Time now = clock_.Now();
        const std::int64_t nowMs = MsOf(now);
        // A reply can only follow its request: a frame or a part of one that came before is a
        // late answer to an earlier request or a stray, and taking it would report a success
        // the relay never sent. Bytes the driver holds are fetched first, so that the trace
        // shows them and the silence counts from them; whatever still comes in between is
        // flushed unseen.
        std::vector<std::uint8_t> stale;
        if (const auto lost = stream_->ReadAvailable(stale)) {
            PortWentAway(*lost);
        }
        if (!stale.empty()) {
            Trace(stale, DropReason::kBeforeRequest, nowMs);
            pacer_.OnReceived(now);
        }
        auto request = pacer_.TakeDue(now);
        if (!request) {
            return outcome;
        }
        assembler_.DropPending(DropReason::kBeforeRequest, nowMs);
        stream_->DiscardInput();
        onLine_ = request->tag;
        if (std::string why; !stream_->Write(request->bytes, why)) {
            outcome.refused = true;
            events_.OnWriteRefused(why);
            continue;
        }
        // Stamped after the write: the end it gives the request on the line is never early.
        pacer_.OnSent(clock_.Now(), request->bytes.size());
        outcome.refused = false;
    }
    return outcome;
}

void ChannelCore::PortWentAway(const std::string& why) {
    if (stream_ == nullptr || losing_) {
        return;  // a hung-up port keeps reporting until it is closed
    }
    losing_ = true;
    events_.OnPortLost(isSerialLine_
                           ? "The serial port " + devicePath_ + " went away (" + why + ")."
                           : "The connection to " + devicePath_ + " was lost (" + why + ").");
}

void ChannelCore::HandOnFrames() {
    // Taken out first: a driver that runs its loop from inside OnChannelFrame decides and
    // hands on frames of its own meanwhile.
    const std::vector<DecidedFrame> frames = std::exchange(decided_, {});
    for (const DecidedFrame& frame : frames) {
        if (frame.open != opens_ || stream_ == nullptr) {
            continue;  // closed, or opened anew, by the receiver of an earlier frame
        }
        events_.OnChannelFrame(frame.bytes, frame.tag);
    }
}

void ChannelCore::OnFrame(std::span<const std::uint8_t> frame, std::int64_t timeMs) {
    Trace(frame, std::nullopt, timeMs);
    decided_.push_back({Frame(frame.begin(), frame.end()), opens_, onLine_});
}

void ChannelCore::OnDropped(std::span<const std::uint8_t> burst, DropReason reason,
                            std::int64_t timeMs) {
    Trace(burst, reason, timeMs);
}

void ChannelCore::Trace(std::span<const std::uint8_t> bytes, std::optional<DropReason> reason,
                        std::int64_t timeMs) const {
    if (traceSink_ == nullptr) {
        return;
    }
    TraceEvent event;
    // Sent frames are stamped by the trace clock; received ones on the same time base.
    event.timeMs = traceClock_ != nullptr ? traceClock_->NowMs() : timeMs;
    event.direction = TraceDirection::kReceived;
    event.dropReason = reason;
    event.bytes.assign(bytes.begin(), bytes.end());
    traceSink_->OnTrace(event);
}

bool RequestNumbers::Admits(const Link& link, std::span<const std::uint8_t> frame,
                            std::uint64_t tag) const {
    if (tag == last_) {
        return true;
    }
    link.TraceDropped(frame, DropReason::kBeforeRequest);
    return false;
}

}  // namespace mzr::comm
