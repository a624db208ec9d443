#include "comm/frame_assembler.h"

#include <algorithm>
#include <cstring>

#include "comm/check_frame.h"
#include "comm/frame.h"

namespace mzr::comm {

const char* DropReasonName(DropReason reason) {
    switch (reason) {
        case DropReason::kTooShort:
            return "too short";
        case DropReason::kBadCrc:
            return "bad CRC";
        case DropReason::kOverflow:
            return "buffer overflow";
        case DropReason::kBeforeRequest:
            return "arrived before the request";
        case DropReason::kOtherSlave:
            return "not from the addressed slave";
        case DropReason::kAlreadyAnswered:
            return "its request was already answered";
        case DropReason::kNotAwaited:
            return "no request awaits it";
    }
    return "?";
}

std::optional<std::size_t> ExpectedReplyLength(std::span<const std::uint8_t> prefix) {
    if (prefix.size() < 2) {
        return std::nullopt;
    }
    const std::uint8_t function = prefix[1];
    if ((function & kExceptionFlag) != 0) {
        return 5;  // address, function | 0x80, exception code, CRC
    }
    switch (static_cast<FunctionCode>(function)) {
        case FunctionCode::kReadHoldingRegisters:
        case FunctionCode::kReadInputRegisters:
            if (prefix.size() < 3) {
                return std::nullopt;
            }
            return 5U + prefix[2];  // address, function, byte count, data, CRC
        case FunctionCode::kWriteSingleCoil:
        case FunctionCode::kWriteMultipleRegisters:
            return 8;  // address, function, two echoed words, CRC
    }
    return std::nullopt;
}

void FrameAssembler::OnBytes(std::span<const std::uint8_t> bytes, std::int64_t nowMs) {
    if (bytes.empty()) {
        return;
    }
    OnTime(nowMs);
    const std::size_t room = kBufferBytes - size_;
    const std::size_t taken = std::min(room, bytes.size());
    std::memcpy(buffer_.data() + size_, bytes.data(), taken);
    size_ += taken;
    // A burst that fills the buffer cannot be a Modbus frame; the rest of it is discarded.
    overflowed_ = overflowed_ || size_ == kBufferBytes;
    lastByteMs_ = nowMs;
    TryEarlyCompletion(nowMs);
}

void FrameAssembler::TryEarlyCompletion(std::int64_t nowMs) {
    // The length is known from the first bytes of the burst; once the burst has reached it,
    // the check is made once. A burst that fails it (noise in front, say) waits for silence
    // and is then checked whole, as the line's framing requires.
    while (!earlyCheckDone_ && !overflowed_) {
        const auto expected = ExpectedReplyLength({buffer_.data(), size_});
        if (!expected || size_ < *expected) {
            return;
        }
        earlyCheckDone_ = true;
        const std::span<const std::uint8_t> candidate(buffer_.data(), *expected);
        if (!CheckFrame(candidate)) {
            return;
        }
        sink_.OnFrame(candidate, nowMs);
        // Bytes behind the frame start a burst of their own.
        const std::size_t rest = size_ - *expected;
        std::memmove(buffer_.data(), buffer_.data() + *expected, rest);
        size_ = rest;
        earlyCheckDone_ = false;
    }
}

void FrameAssembler::OnTime(std::int64_t nowMs) {
    if (size_ > 0 && nowMs - lastByteMs_ >= kSilenceMs) {
        CloseBurst(nowMs);
    }
}

std::optional<std::int64_t> FrameAssembler::SilenceDeadlineMs() const {
    if (size_ == 0) {
        return std::nullopt;
    }
    return lastByteMs_ + kSilenceMs;
}

void FrameAssembler::Reset() {
    size_ = 0;
    overflowed_ = false;
    earlyCheckDone_ = false;
}

void FrameAssembler::DropPending(DropReason reason, std::int64_t nowMs) {
    if (size_ > 0) {
        sink_.OnDropped({buffer_.data(), size_}, reason, nowMs);
    }
    Reset();
}

void FrameAssembler::CloseBurst(std::int64_t nowMs) {
    const std::span<const std::uint8_t> burst(buffer_.data(), size_);
    if (overflowed_) {
        sink_.OnDropped(burst, DropReason::kOverflow, nowMs);
    } else if (size_ < kMinFrameBytes) {
        sink_.OnDropped(burst, DropReason::kTooShort, nowMs);
    } else if (CheckFrame(burst)) {
        sink_.OnFrame(burst, nowMs);
    } else {
        sink_.OnDropped(burst, DropReason::kBadCrc, nowMs);
    }
    Reset();
}

}  // namespace mzr::comm
