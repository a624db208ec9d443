#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string>

#include "comm/channel_core.h"
#include "comm/frame.h"
#include "comm/link.h"
#include "comm/open_error.h"
#include "comm/port_config.h"
#include "net/channel_stream.h"
#include "runtime/poll_loop.h"
#include "serial/port_choice.h"
#include "serial/rs485_mode.h"

namespace mzr::platform {

// The serial channel of a program with one thread, on its PollLoop: the terminal opened
// directly and watched by the loop, the rules of the link kept by a ChannelCore whose deadlines
// (the silence that ends a burst, the silence before a request) are timers of the loop, and
// every CRC-valid frame handed to the registered receiver from inside the loop's RunUntil.
//
// Each write is a new request: what arrived before it (a burst being assembled, bytes in the
// driver's queue) is dropped and traced so, and only frames received after the last request
// count. A request goes on the line no sooner than 3.5 characters after the last byte there
// (RequestPacer): until then it waits in the loop (a later write takes its place), and what
// arrives meanwhile is dropped as received before it and moves its start on. A frame is handed on
// once the assembler has decided it, so a receiver may write the next request or close the channel
// from inside OnFrame; frames of the same read that follow are then checked against the open and
// the request now current, and dropped. A port that goes away under the channel (a USB adapter
// pulled out) closes the channel and is reported to the receiver's OnLinkLost, once, from the loop.
//
// Every function is called on the loop's thread; the loop outlives the channel.
class PollChannel final : public comm::Link, private comm::ChannelEvents {
  public:
    explicit PollChannel(PollLoop& loop);
    ~PollChannel() override;
    PollChannel(const PollChannel&) = delete;
    PollChannel& operator=(const PollChannel&) = delete;

    // Takes the port number (its device name: /dev/ttyS(n-1)), the baud rate and the low byte
    // of the parity, data-bit and stop-bit codes. An open port keeps its settings until it is
    // opened again.
    void Configure(const comm::PortConfig& config) { port_.Configure(config); }
    // A device path chosen by the user that Open uses instead of the configured COMn name; an
    // empty path goes back to COMn.
    void SetDevicePath(std::string path) { port_.SetDevicePath(std::move(path)); }
    // The path Open opens: the device path when one is set, else the COMn device name.
    const std::string& DevicePath() const { return port_.DevicePath(); }
    // "COM3" when the port comes from its number, else the device path.
    std::string PortName() const { return port_.PortName(); }

    // Opens the port and watches it in the loop; an open port is closed and opened anew. On
    // false the channel is closed and LastOpenError says why. Received bursts are traced to
    // the sink that SetTrace gave before this call.
    bool Open();
    const comm::OpenFailure& LastOpenError() const { return lastOpenError_; }
    // True while the driver raises RTS only when sending (the Linux RS-485 mode).
    bool IsRs485Active() const { return rs485_.IsActive(); }

    bool IsOpen() const override { return isOpen_; }
    // Closes the port; nothing received before is handed on after it. Harmless when closed.
    void Close() override;
    void SetReceiver(comm::FrameReceiver* receiver) override { receiver_ = receiver; }

    // Where a request that the driver refused is told ("write to /dev/ttyUSB0 failed: ...");
    // without one it is not told, and the request's time-out tells the rest.
    void SetWarningHandler(std::function<void(const std::string& message)> handler) {
        warn_ = std::move(handler);
    }

  protected:
    // Sends the bytes once the line has been quiet long enough (at once when it has) and
    // returns their number; 0 when closed or when the driver refused a request sent at once.
    std::size_t WriteBytes(std::span<const std::uint8_t> bytes) override;

  private:
    // The steady clock the loop's timers count, to the nanosecond.
    class LoopClock final : public comm::LineClock {
      public:
        comm::RequestPacer::Time Now() const override;
    };

    // Sends the waiting request if it is due; false when the driver refused it.
    bool SendDue();
    void ArmSendTimer();
    void ArmSilenceTimer();
    void CancelTimer(std::optional<PollLoop::TimerId>& timer);
    void LoseLink(const std::string& reason);
    void Shutdown();

    void OnChannelFrame(std::span<const std::uint8_t> frame, std::uint64_t tag) override;
    void OnDeadlinesMoved() override;
    void OnWriteRefused(const std::string& why) override;
    void OnPortLost(const std::string& reason) override;

    PollLoop& loop_;
    PortChoice port_;
    // The terminal, or a device server's TCP stream for a link URL.
    ChannelStream terminal_;
    Rs485Mode rs485_;
    LoopClock clock_;
    comm::ChannelCore core_{*this, clock_};
    comm::FrameReceiver* receiver_ = nullptr;
    std::function<void(const std::string&)> warn_;
    comm::OpenFailure lastOpenError_;
    // The path the open port was opened by, for the messages about it.
    std::string openedPath_;
    bool isOpen_ = false;
    comm::RequestNumbers requests_;
    std::optional<PollLoop::TimerId> silenceTimer_;
    std::optional<PollLoop::TimerId> sendTimer_;
    std::optional<PollLoop::TimerId> lossTimer_;
};

}  // namespace mzr::platform
