#include "serial/poll_channel.h"

#include <chrono>
#include <utility>

#include "serial/line_memory.h"

namespace mzr::platform {

comm::RequestPacer::Time PollChannel::LoopClock::Now() const {
    return PollLoop::Clock::now().time_since_epoch();
}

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
    openedPath_ = port_.DevicePath();
    core_.SetTrace(traceSink(), traceClock());
    if (terminal_.IsNetwork()) {
        core_.Open(terminal_, comm::ChannelPort::DeviceServer(openedPath_));
    } else {
        core_.Open(terminal_, comm::ChannelPort::SerialLine(openedPath_, TimingOf(port_.Line()),
                                                            LastByteOn(openedPath_)));
        // Most drivers have no RS-485 mode (a pseudo-terminal, most USB adapters): the port is
        // used as it is then.
        (void)rs485_.Enable(terminal_.Descriptor());
    }
    TraceNote(terminal_.OpenNote());
    loop_.WatchReadable(terminal_.Descriptor(), [this] { core_.OnReadable(); });
    isOpen_ = true;
    return true;
}

void PollChannel::Close() {
    if (!isOpen_) {
        return;
    }
    isOpen_ = false;
    Shutdown();
}

void PollChannel::Shutdown() {
    if (const auto lastByte = core_.Close()) {
        RememberLastByteOn(openedPath_, *lastByte);
    }
    CancelTimer(silenceTimer_);
    CancelTimer(sendTimer_);
    CancelTimer(lossTimer_);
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
    core_.Push(bytes, requests_.Next());
    return SendDue() ? bytes.size() : 0;
}

bool PollChannel::SendDue() {
    CancelTimer(sendTimer_);
    return !core_.SendDue().refused;
}

void PollChannel::OnDeadlinesMoved() {
    ArmSendTimer();
    ArmSilenceTimer();
}

void PollChannel::ArmSendTimer() {
    CancelTimer(sendTimer_);
    const auto due = core_.NextSendAt();
    if (!due) {
        return;
    }
    sendTimer_ = loop_.StartTimerAt(PollLoop::Clock::time_point{*due}, [this] {
        sendTimer_.reset();
        SendDue();
    });
}

void PollChannel::ArmSilenceTimer() {
    CancelTimer(silenceTimer_);
    const auto deadlineMs = core_.SilenceDeadlineMs();
    if (!deadlineMs) {
        return;
    }
    // The deadline is on the millisecond clock the bytes were stamped with, which counts the
    // same steady clock as the loop: the timer fires as that clock reaches it, not a whole
    // millisecond later as a timer of whole milliseconds from now would.
    const PollLoop::Clock::time_point due{std::chrono::milliseconds(*deadlineMs)};
    silenceTimer_ = loop_.StartTimerAt(due, [this] {
        silenceTimer_.reset();
        core_.OnSilence();
    });
}

void PollChannel::CancelTimer(std::optional<PollLoop::TimerId>& timer) {
    if (timer) {
        loop_.CancelTimer(*timer);
        timer.reset();
    }
}

void PollChannel::OnChannelFrame(std::span<const std::uint8_t> frame, std::uint64_t tag) {
    if (requests_.Admits(*this, frame, tag) && receiver_ != nullptr) {
        receiver_->OnFrame(frame);
    }
}

void PollChannel::OnWriteRefused(const std::string& why) {
    if (warn_) {
        warn_("write to " + openedPath_ + " failed: " + why);
    }
}

void PollChannel::OnPortLost(const std::string& reason) {
    // A hung-up descriptor stays readable: watched on, it would wake the loop at once, turn
    // after turn, until the port is closed.
    loop_.StopWatching(terminal_.Descriptor());
    // Told from a turn of its own, so that a receiver hears of it neither inside its own
    // write nor before the frames read just before it.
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
    Shutdown();
    if (receiver_ != nullptr) {
        receiver_->OnLinkLost(reason);
    }
}

}  // namespace mzr::platform
