#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>

namespace mzr::comm {

// Why a received burst was not delivered.
enum class DropReason : std::uint8_t {
    kTooShort,  // under three bytes: no frame fits
    kBadCrc,    // the last two bytes are not the CRC of the rest (noise, a gap, a split frame)
    kOverflow,  // the burst filled the receive buffer: no Modbus frame is that long
    // Received before the request now outstanding went out: a late or stray frame that the
    // request's reply must not be mistaken for.
    kBeforeRequest,
    // A whole frame from a slave other than the addressed one, on a line with several.
    kOtherSlave,
    // A whole frame of the addressed slave, dropped by the transaction that receives it: a
    // second answer to a request whose reply has been taken (the answer to its re-send, or a
    // stray of the same shape), or a frame that no request outstanding waits for.
    kAlreadyAnswered,
    kNotAwaited,
};

const char* DropReasonName(DropReason reason);

// Where the assembler hands what it decided. The span points into the assembler's buffer and
// stays valid and unchanged until the callback returns.
class BurstSink {
  public:
    virtual ~BurstSink() = default;
    virtual void OnFrame(std::span<const std::uint8_t> frame, std::int64_t timeMs) = 0;
    virtual void OnDropped(std::span<const std::uint8_t> burst, DropReason reason,
                           std::int64_t timeMs) = 0;
};

// The number of bytes the reply beginning with `prefix` must have, from its function code:
// an exception is 5 bytes; a 3 or 4 reply is address, function, byte count, data and CRC,
// so 5 + byte count; a 5 or 16 reply echoes two words: 8 bytes. Empty while the prefix is too
// short to tell, or for a function code the relay never answers with.
std::optional<std::size_t> ExpectedReplyLength(std::span<const std::uint8_t> prefix);

// Cuts the received byte stream into frames, the way Modbus RTU delimits them: a burst ends
// after kSilenceMs without a byte (then it is CRC-checked), or as soon as its bytes make a
// whole reply by the function code's length with a valid CRC, so that a reply is not held
// back for the silence. No I/O and no clock inside: the caller passes arrival times and calls
// OnTime when the deadline from SilenceDeadlineMs() has passed.
class FrameAssembler {
  public:
    static constexpr std::int64_t kSilenceMs = 100;
    static constexpr std::size_t kBufferBytes = 4096;

    explicit FrameAssembler(BurstSink& sink) : sink_(sink) {}

    // Bytes that arrived at `nowMs`. A pending burst whose silence has already run out is
    // closed first, so a late call with a gap over kSilenceMs still makes two bursts.
    void OnBytes(std::span<const std::uint8_t> bytes, std::int64_t nowMs);

    // Closes the pending burst once kSilenceMs have passed since its last byte.
    void OnTime(std::int64_t nowMs);

    // When the pending burst ends by silence; empty when nothing is pending.
    std::optional<std::int64_t> SilenceDeadlineMs() const;

    // Forgets a pending burst without reporting it (the port was closed).
    void Reset();

    // Reports a pending burst as dropped for `reason` and forgets it: a new request begins,
    // and what arrived before it cannot be its reply.
    void DropPending(DropReason reason, std::int64_t nowMs);

    std::size_t PendingBytes() const { return size_; }

  private:
    void CloseBurst(std::int64_t nowMs);
    void TryEarlyCompletion(std::int64_t nowMs);

    BurstSink& sink_;
    std::array<std::uint8_t, kBufferBytes> buffer_{};
    std::size_t size_ = 0;
    bool overflowed_ = false;
    bool earlyCheckDone_ = false;
    std::int64_t lastByteMs_ = 0;
};

}  // namespace mzr::comm
