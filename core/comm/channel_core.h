#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <utility>
#include <vector>

#include "comm/frame.h"
#include "comm/frame_assembler.h"
#include "comm/line_timing.h"
#include "comm/request_pacer.h"

namespace mzr {
class Clock;
}

namespace mzr::comm {

class Link;
class TraceSink;

// The port under a channel: bytes the driver holds, taken without waiting, and bytes handed to
// it. A terminal, or any other stream of bytes a channel can be opened on.
class ByteStream {
  public:
    virtual ~ByteStream() = default;
    // Appends whatever the driver holds now to `bytes`. The read that finds the port gone away
    // returns why; the bytes read before are appended all the same.
    virtual std::optional<std::string> ReadAvailable(std::vector<std::uint8_t>& bytes) = 0;
    // Hands every byte to the driver. False, with `why`, when the driver refused them.
    virtual bool Write(std::span<const std::uint8_t> bytes, std::string& why) = 0;
    // Drops what the driver has received and not yet given out.
    virtual void DiscardInput() = 0;
};

// The monotonic clock a channel stamps its bytes and requests with, to the nanosecond.
class LineClock {
  public:
    virtual ~LineClock() = default;
    virtual RequestPacer::Time Now() const = 0;
};

// What a channel's stream reaches, as its driver tells the core at Open.
struct ChannelPort {
    // A serial port at `path` with `line`, this program's last byte there `lastByte`.
    static ChannelPort SerialLine(std::string path, LineTiming line = {},
                                  std::optional<RequestPacer::Time> lastByte = std::nullopt) {
        return {std::move(path), true, line, lastByte};
    }
    // A device server's TCP stream for the link URL `url`.
    static ChannelPort DeviceServer(std::string url) {
        return {std::move(url), false, {}, std::nullopt};
    }

    // The port's device path, or the link URL, named in the loss message.
    std::string path;
    // False for a byte stream to a device server (tcp://, mbtcp://): the silence before a
    // request is the server's to keep on its own line, whose timing is not known here, so a
    // request goes at once; and a loss is a connection lost, not a serial port gone away.
    bool isSerialLine = true;
    // The serial line's timing, for the 3.5-character silence before each request.
    LineTiming line;
    // This program's last byte on that line, when there was one: the silence before the first
    // request counts from it.
    std::optional<RequestPacer::Time> lastByte;
};

// What the channel core tells its driver.
class ChannelEvents {
  public:
    virtual ~ChannelEvents() = default;
    // A CRC-valid frame of the open now current, received after the request `tag` went on the
    // line. The span is valid until the call returns; the driver may write, close or open the
    // channel from inside it.
    virtual void OnChannelFrame(std::span<const std::uint8_t> frame, std::uint64_t tag) = 0;
    // The silence deadline or the time the waiting request may go has moved (or gone): the
    // driver sets its timers to SilenceDeadlineMs() and NextSendAt() again. Told before any
    // frame the same call decided is handed on.
    virtual void OnDeadlinesMoved() = 0;
    // The driver refused a request (it is not sent again).
    virtual void OnWriteRefused(const std::string& why) = 0;
    // The port went away under the channel ("The serial port /dev/ttyUSB0 went away (...).",
    // "The connection to tcp://host:502 was lost (...)."): told once an open. The driver closes
    // the channel, from a turn of its own.
    virtual void OnPortLost(const std::string& reason) = 0;
};

// The rules of a serial link, whichever loop reads it and whether the frames go on a serial line
// or on a device server's TCP stream: received bytes are cut into frames by the FrameAssembler
// (the 100 ms silence or a whole reply), every burst is traced, and a frame counts only for the
// request that was on the line when it came. On a serial line a request goes out no sooner than
// 3.5 characters after the last byte on the line (RequestPacer); when it does, what arrived
// before it (a burst being assembled, bytes the driver still holds) is dropped and traced so. A
// port that goes away is told once.
//
// No thread, no timer and no clock of its own: the driver calls OnReadable when the stream has
// bytes, OnSilence at SilenceDeadlineMs() and SendDue at NextSendAt() (told when they move), and
// the core reads the time from the clock the driver gives. Everything is called on one thread, the
// driver's reader.
class ChannelCore : private BurstSink {
  public:
    using Time = RequestPacer::Time;

    ChannelCore(ChannelEvents& events, const LineClock& clock) : events_(events), clock_(clock) {}
    ChannelCore(const ChannelCore&) = delete;
    ChannelCore& operator=(const ChannelCore&) = delete;

    // Received bursts go to `sink` (none: no trace), stamped by `clock` when given, else by the
    // millisecond the bytes were read at.
    void SetTrace(TraceSink* sink, const Clock* clock) {
        traceSink_ = sink;
        traceClock_ = clock;
    }

    // The stream now open on `port`. A stream open before is forgotten.
    void Open(ByteStream& stream, ChannelPort port);
    // Forgets the stream, the burst being assembled and the waiting request; nothing decided
    // before is handed on after it. Returns the end of the last byte on the line, for the next
    // open of the same port; empty when closed already, nothing was heard or sent, or the port
    // is no serial line.
    std::optional<Time> Close();
    bool IsOpen() const { return stream_ != nullptr; }

    // Reads what the stream holds and hands it to the assembler, stamped as read now.
    void OnReadable();
    // Bytes read at `at`, as OnReadable hands them on.
    void OnBytes(std::span<const std::uint8_t> bytes, Time at);
    // Closes the burst whose silence has run out.
    void OnSilence();
    // When the burst being assembled ends by silence, on the millisecond clock; empty when
    // nothing is pending.
    std::optional<std::int64_t> SilenceDeadlineMs() const { return assembler_.SilenceDeadlineMs(); }

    // The request to send next, numbered `tag`, in place of one that still waits. Sent by
    // SendDue.
    void Push(std::span<const std::uint8_t> bytes, std::uint64_t tag);
    struct SendOutcome {
        // The driver refused the request taken last.
        bool refused = false;
    };
    // Sends the waiting request when the line has been quiet long enough.
    SendOutcome SendDue();
    // When the waiting request may go; empty when none waits.
    std::optional<Time> NextSendAt() const { return pacer_.NextSendAt(); }

    // The port went away, as the driver learnt by its own means; told once an open.
    void PortWentAway(const std::string& why);

  private:
    SendOutcome SendWaiting();
    void HandOnFrames();
    void Trace(std::span<const std::uint8_t> bytes, std::optional<DropReason> reason,
               std::int64_t timeMs) const;

    void OnFrame(std::span<const std::uint8_t> frame, std::int64_t timeMs) override;
    void OnDropped(std::span<const std::uint8_t> burst, DropReason reason,
                   std::int64_t timeMs) override;

    // A frame the assembler decided, with the open and the request it was received under.
    struct DecidedFrame {
        Frame bytes;
        std::uint64_t open;
        std::uint64_t tag;
    };

    ChannelEvents& events_;
    const LineClock& clock_;
    TraceSink* traceSink_ = nullptr;
    const Clock* traceClock_ = nullptr;
    FrameAssembler assembler_{*this};
    RequestPacer pacer_;
    ByteStream* stream_ = nullptr;
    std::string devicePath_;
    bool isSerialLine_ = true;
    // Counts opens and closes: a frame decided under an earlier open is never handed on.
    std::uint64_t opens_ = 0;
    // The request now on the line: nothing heard while a request waits for the silence passes
    // for its reply.
    std::uint64_t onLine_ = 0;
    bool losing_ = false;
    // Frames decided inside the assembler call now running, handed on once it returns.
    std::vector<DecidedFrame> decided_;
    std::vector<std::uint8_t> readBuffer_;
};

// Numbers a channel's requests on the thread that writes them. A frame counts only for the
// request written last: one received under an earlier request (whose reply came late, or came
// while the new request waited for the silence) is traced as dropped instead.
class RequestNumbers {
  public:
    std::uint64_t Next() { return ++last_; }
    // True when `tag` is the request written last; else traces the frame as received before
    // it on `link`.
    bool Admits(const Link& link, std::span<const std::uint8_t> frame, std::uint64_t tag) const;

  private:
    std::uint64_t last_ = 0;
};

}  // namespace mzr::comm
