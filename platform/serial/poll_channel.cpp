#include "serial/poll_channel.h"

#include <utility>

#include "comm/trace.h"
#include "serial/line_memory.h"

namespace mzr::platform {

using comm::DropReason;

namespace {

comm::RequestPacer::Time Now() {
    return PollLoop::Clock::now().time_since_epoch();
}

std::int64_t MsOf(comm::RequestPacer::Time time) {
    return std::chrono::duration_cast<std::chrono::milliseconds>(time).count();
}

}  // namespace

PollChannel::PollChannel(PollLoop& loop) : loop_(loop) {
    terminal_.SetNoteHandler([this](const std::string& note) { TraceNote(note); });
}

PollChannel::~PollChannel() {
    PollChannel::Close();
}

bool PollChannel::Open() {
    Close();
    lastOpenError_ = {};
    comm::OpenFailure failure = terminal_.Open(port_.DevicePath(), port_.Line());
    if (failure.error != comm::OpenError::kNone) {
        lastOpenError_ = port_.AsChosen(std::move(failure));
        return false;
    }
    ++generation_;
    openedPath_ = port_.DevicePath();
    const LineSettings& line = port_.Line();
    if (terminal_.IsNetwork()) {
        pacer_.RestartWithoutSilence();
    } else {
        pacer_.Restart(comm::LineTiming::Of(static_cast<int>(line.baudRate), line.byteSize,
                                            line.parity, line.stopBits));
        if (const auto lastByte = LastByteOn(openedPath_)) {
            pacer_.OnReceived(*lastByte);
        }
        // Most drivers have no RS-485 mode (a pseudo-terminal, most USB adapters): the port is
        // used as it is then.
        (void)rs485_.Enable(terminal_.Descriptor());
    }
    TraceNote(terminal_.OpenNote());
    loop_.WatchReadable(terminal_.Descriptor(), [this] { OnReadable(); });
    isOpen_ = true;
    return true;
}

void PollChannel::Close() {
    if (!isOpen_) {
        return;
    }
    isOpen_ = false;
    ++generation_;
    Shutdown();
}

void PollChannel::Shutdown() {
    assembler_.Reset();
    if (const auto lastByte = pacer_.LastByteEnd()) {
        RememberLastByteOn(openedPath_, *lastByte);
    }
    pacer_.Clear();
    CancelSilenceTimer();
    CancelSendTimer();
    if (lossTimer_) {
        loop_.CancelTimer(*lossTimer_);
        lossTimer_.reset();
    }
    if (terminal_.IsOpen()) {
        loop_.StopWatching(terminal_.Descriptor());
        rs485_.Restore();
        terminal_.Close();
    }
}

std::size_t PollChannel::WriteBytes(std::span<const std::uint8_t> bytes) {
    if (!isOpen_ || bytes.empty()) {
        return 0;
    }
    // From here on nothing received counts until this request is on the line.
    ++requestGeneration_;
    pacer_.Push(comm::Frame(bytes.begin(), bytes.end()), requestGeneration_);
    return SendDue() ? bytes.size() : 0;
}

bool PollChannel::SendDue() {
    CancelSendTimer();
    bool sent = true;
    while (isOpen_ && pacer_.HasWaiting()) {
        const comm::RequestPacer::Time now = Now();
        const std::int64_t nowMs = MsOf(now);
        // A reply can only follow its request: a frame or a part of one that came before is a
        // late answer to an earlier request or a stray, and taking it would report a success
        // the relay never sent. Bytes the driver holds are fetched first, so that the trace
        // shows them and the silence counts from them; whatever still comes in between is
        // flushed unseen.
        std::vector<std::uint8_t> stale;
        if (const auto lost = terminal_.ReadAvailable(stale)) {
            PortWentAway(*lost);
        }
        if (!stale.empty()) {
            TraceReceived(stale, DropReason::kBeforeRequest, nowMs);
            pacer_.OnReceived(now);
        }
        auto request = pacer_.TakeDue(now);
        if (!request) {
            ArmSendTimer();
            return sent;
        }
        assembler_.DropPending(DropReason::kBeforeRequest, nowMs);
        terminal_.DiscardInput();
        CancelSilenceTimer();
        onLine_ = request->tag;
        if (std::string why; !terminal_.Write(request->bytes, why)) {
            if (warn_) {
                warn_("write to " + openedPath_ + " failed: " + why);
            }
            sent = false;
            continue;
        }
        // Stamped after the write: the end it gives the request on the line is never early.
        pacer_.OnSent(Now(), request->bytes.size());
        sent = true;
    }
    return sent;
}

void PollChannel::ArmSendTimer() {
    CancelSendTimer();
    const auto due = pacer_.NextSendAt();
    if (!due) {
        return;
    }
    sendTimer_ = loop_.StartTimerAt(PollLoop::Clock::time_point{*due}, [this] {
        sendTimer_.reset();
        SendDue();
    });
}

void PollChannel::CancelSendTimer() {
    if (sendTimer_) {
        loop_.CancelTimer(*sendTimer_);
        sendTimer_.reset();
    }
}

void PollChannel::OnReadable() {
    readBuffer_.clear();
    if (const auto lost = terminal_.ReadAvailable(readBuffer_)) {
        PortWentAway(*lost);
    }
    if (readBuffer_.empty()) {
        return;
    }
    const comm::RequestPacer::Time now = Now();
    pacer_.OnReceived(now);
    if (pacer_.HasWaiting()) {
        ArmSendTimer();  // the waiting request's silence starts again
    }
    assembler_.OnBytes(readBuffer_, MsOf(now));
    ArmSilenceTimer();
    HandOnFrames();
}

void PollChannel::OnSilence() {
    silenceTimer_.reset();
    assembler_.OnTime(clock_.NowMs());
    ArmSilenceTimer();
    HandOnFrames();
}

void PollChannel::ArmSilenceTimer() {
    CancelSilenceTimer();
    const auto deadlineMs = assembler_.SilenceDeadlineMs();
    if (!deadlineMs) {
        return;
    }
    // The deadline is on the millisecond clock the bytes were stamped with, which counts the
    // same steady clock as the loop: the timer fires as that clock reaches it, not a whole
    // millisecond later as a timer of whole milliseconds from now would.
    const PollLoop::Clock::time_point due{std::chrono::milliseconds(*deadlineMs)};
    silenceTimer_ = loop_.StartTimerAt(due, [this] { OnSilence(); });
}

void PollChannel::CancelSilenceTimer() {
    if (silenceTimer_) {
        loop_.CancelTimer(*silenceTimer_);
        silenceTimer_.reset();
    }
}

void PollChannel::HandOnFrames() {
    // Taken out first: a receiver that runs the loop from inside OnFrame decides and hands on
    // frames of its own meanwhile.
    const std::vector<DecidedFrame> frames = std::exchange(decided_, {});
    for (const DecidedFrame& frame : frames) {
        if (frame.generation != generation_ || !isOpen_) {
            continue;  // closed, or opened anew, by the receiver of an earlier frame
        }
        if (frame.requestGeneration != requestGeneration_) {
            TraceDropped(frame.bytes, DropReason::kBeforeRequest);
            continue;
        }
        if (receiver_ != nullptr) {
            receiver_->OnFrame(frame.bytes);
        }
    }
}

void PollChannel::PortWentAway(const std::string& why) {
    if (lossTimer_) {
        return;
    }
    // A hung-up descriptor stays readable: watched on, it would wake the loop at once, turn
    // after turn, until the port is closed.
    loop_.StopWatching(terminal_.Descriptor());
    // Told from a turn of its own, so that a receiver hears of it neither inside its own
    // write nor before the frames read just before it.
    const std::string reason = terminal_.LossText(openedPath_, why);
    lossTimer_ = loop_.StartTimer(PollLoop::Clock::duration::zero(), [this, reason] {
        lossTimer_.reset();
        LoseLink(reason);
    });
}

void PollChannel::LoseLink(const std::string& reason) {
    if (!isOpen_) {
        return;
    }
    isOpen_ = false;
    ++generation_;
    Shutdown();
    if (receiver_ != nullptr) {
        receiver_->OnLinkLost(reason);
    }
}

void PollChannel::OnFrame(std::span<const std::uint8_t> frame, std::int64_t timeMs) {
    TraceReceived(frame, std::nullopt, timeMs);
    decided_.push_back({comm::Frame(frame.begin(), frame.end()), generation_, onLine_});
}

void PollChannel::OnDropped(std::span<const std::uint8_t> burst, DropReason reason,
                            std::int64_t timeMs) {
    TraceReceived(burst, reason, timeMs);
}

void PollChannel::TraceReceived(std::span<const std::uint8_t> bytes,
                                std::optional<DropReason> reason, std::int64_t timeMs) {
    if (traceSink() == nullptr) {
        return;
    }
    comm::TraceEvent event;
    // Sent frames are stamped by the trace clock; received ones on the same time base.
    event.timeMs = traceClock() != nullptr ? traceClock()->NowMs() : timeMs;
    event.direction = comm::TraceDirection::kReceived;
    event.dropReason = reason;
    event.bytes.assign(bytes.begin(), bytes.end());
    traceSink()->OnTrace(event);
}

}  // namespace mzr::platform
