#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>

#include "comm/frame.h"
#include "comm/frame_assembler.h"

namespace mzr {
class Clock;
}

namespace mzr::comm {

class TraceSink;

// Whoever waits for replies: the page that became active last. Frames arrive on the thread
// that owns the link, one at a time; the span is valid and unchanged until OnFrame returns.
class FrameReceiver {
  public:
    virtual ~FrameReceiver() = default;
    // A CRC-valid frame (address, function, data, CRC).
    virtual void OnFrame(std::span<const std::uint8_t> frame) = 0;
    // The port went away under the link (an adapter pulled out); the link is closed.
    virtual void OnLinkLost(const std::string& reason) { (void)reason; }
};

// The serial channel as the core sees it: write a frame, deliver frames to one receiver.
// The request builders live here so that every frame sent is traced in one place.
class Link {
  public:
    virtual ~Link() = default;

    virtual bool IsOpen() const = 0;
    virtual void Close() = 0;
    virtual void SetReceiver(FrameReceiver* receiver) = 0;

    // Sends raw bytes (traced) and returns how many were written; 0 on a closed port. Every
    // write is a new request: whatever arrived before it, or was still on its way to the
    // receiver, is dropped, so only what the relay sends after the request counts as its reply.
    std::size_t Write(std::span<const std::uint8_t> bytes);

    std::size_t ReadHoldingRegisters(std::uint8_t slave, std::uint16_t start, std::uint16_t count);
    std::size_t ReadInputRegisters(std::uint8_t slave, std::uint16_t start, std::uint16_t count);
    std::size_t WriteSingleCoil(std::uint8_t slave, std::uint16_t coil, std::uint16_t value);
    // Sends nothing and returns 0 for more words than one request can carry.
    std::size_t WriteMultipleRegisters(std::uint8_t slave, std::uint16_t start,
                                       std::span<const std::uint16_t> words);

    // Frames sent and bursts received go to `sink` (none: no trace), stamped by `clock`.
    void SetTrace(TraceSink* sink, const Clock* clock);
    // Traces received bytes that were not delivered, and why.
    void TraceDropped(std::span<const std::uint8_t> bytes, DropReason reason) const;
    // Traces a line about the port rather than a frame (a driver mode taken at the open).
    void TraceNote(const std::string& text) const;

  protected:
    virtual std::size_t WriteBytes(std::span<const std::uint8_t> bytes) = 0;

    TraceSink* traceSink() const { return traceSink_; }
    const Clock* traceClock() const { return traceClock_; }

  private:
    TraceSink* traceSink_ = nullptr;
    const Clock* traceClock_ = nullptr;
};

}  // namespace mzr::comm
