#pragma once

#include <cstddef>
#include <cstdint>
#include <span>

namespace mzr::comm {

// A read-only look at a received frame (CRC already checked) at the fixed indices the pages
// use:
//   index 0       slave address
//   index 1       function code; with kExceptionFlag set for an exception reply
//   index 2       byte count of a 3/4 reply, or the exception code
//   index 3 + 2k  register k of a 3/4 reply, high byte; 4 + 2k its low byte
// The view never reads past the frame: asking for a register the frame does not hold gives 0,
// and RegisterCount() says how many it holds.
class ReplyView {
  public:
    explicit ReplyView(std::span<const std::uint8_t> frame) : frame_(frame) {}

    std::size_t Size() const { return frame_.size(); }
    std::uint8_t Slave() const { return ByteAt(0); }
    std::uint8_t FunctionCodeByte() const { return ByteAt(1); }
    bool IsException() const;
    // The code of an exception reply (6 = slave device busy); 0 for other replies.
    std::uint8_t ExceptionCode() const;
    // The byte count of a 3/4 reply as the relay sent it.
    std::uint8_t ByteCount() const { return ByteAt(2); }
    // Registers that lie wholly inside the frame between the byte count and the CRC.
    std::size_t RegisterCount() const;
    std::uint16_t Register(std::size_t k) const;
    // True when this is a normal reply of `function` carrying exactly `count` registers.
    bool IsRegisterReply(std::uint8_t function, std::size_t count) const;

  private:
    std::uint8_t ByteAt(std::size_t i) const { return i < frame_.size() ? frame_[i] : 0; }

    std::span<const std::uint8_t> frame_;
};

}  // namespace mzr::comm
