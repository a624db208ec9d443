#include "comm/channel_core.h"

#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "comm/link.h"
#include "runtime/clock.h"
#include "support/channel_frames.h"
#include "support/recorders.h"

namespace mzr::comm {
namespace {

using std::chrono::milliseconds;
using std::chrono::nanoseconds;
using test::Joined;
using test::kDeviceCheck;
using test::kReply;
using test::kReplyOfNoKnownLength;
using test::kShortReply;
using test::Part;

// Worked out by hand: a 10-bit character at 19200 baud is 520 833.3 ns, 3.5 of them
// 1 822 917 ns, an 8-byte request 4 166 667 ns.
constexpr nanoseconds kSilence19200{1'822'917};
constexpr nanoseconds kRequest19200{4'166'667};
constexpr nanoseconds kStart = milliseconds(1000);
const Frame kBroadcast = {0x00, 0x05, 0x07, 0xD0, 0xFF, 0x00, 0x8D, 0x66};

// A clock that moves only when the test says.
class VirtualClock final : public LineClock {
  public:
    RequestPacer::Time Now() const override { return now; }
    RequestPacer::Time now = kStart;
};

// The port: what the driver holds for the next read, what was written and flushed.
class FakeStream final : public ByteStream {
  public:
    std::optional<std::string> ReadAvailable(std::vector<std::uint8_t>& bytes) override {
        bytes.insert(bytes.end(), held.begin(), held.end());
        held.clear();
        return std::exchange(lostOnNextRead, std::nullopt);
    }
    bool Write(std::span<const std::uint8_t> bytes, std::string& why) override {
        if (refuse) {
            why = "Input/output error";
            return false;
        }
        written.emplace_back(bytes.begin(), bytes.end());
        log.push_back("write");
        return true;
    }
    void DiscardInput() override { log.push_back("discard"); }

    Frame held;
    std::optional<std::string> lostOnNextRead;
    bool refuse = false;
    std::vector<Frame> written;
    std::vector<std::string> log;
};

// What the core told, in order.
class RecordingEvents final : public ChannelEvents {
  public:
    struct Delivered {
        Frame frame;
        std::uint64_t tag;
        bool operator==(const Delivered&) const = default;
    };

    void OnChannelFrame(std::span<const std::uint8_t> frame, std::uint64_t tag) override {
        frames.push_back({Frame(frame.begin(), frame.end()), tag});
        log.push_back("frame");
        if (onFrame) {
            onFrame();
        }
    }
    void OnDeadlinesMoved() override { log.push_back("deadlines"); }
    void OnWriteRefused(const std::string& why) override { refusals.push_back(why); }
    void OnPortLost(const std::string& reason) override { losses.push_back(reason); }

    std::vector<Delivered> frames;
    std::vector<std::string> refusals;
    std::vector<std::string> losses;
    std::vector<std::string> log;
    std::function<void()> onFrame;
};

// Received bursts as the trace shows them.
struct Received {
    Frame bytes;
    std::optional<DropReason> dropReason;
    bool operator==(const Received&) const = default;
};

void PrintTo(const Received& received, std::ostream* out) {
    *out << received.bytes.size() << " B "
         << (received.dropReason ? DropReasonName(*received.dropReason) : "delivered");
}

class ChannelCoreTest : public ::testing::Test {
  protected:
    void SetUp() override {
        core.SetTrace(&trace, nullptr);
        core.Open(stream, ChannelPort::SerialLine("/dev/ttyUSB0"));
    }

    std::vector<Received> ReceivedTrace() const {
        std::vector<Received> received;
        for (const TraceEvent& event : trace.Received()) {
            received.push_back({event.bytes, event.dropReason});
        }
        return received;
    }

    VirtualClock clock;
    FakeStream stream;
    RecordingEvents events;
    test::RecordingTraceSink trace;
    ChannelCore core{events, clock};
};

TEST_F(ChannelCoreTest, ARequestWaitsTheSilenceAfterTheLastByteReceived) {
    core.OnBytes(kReply, clock.now);
    ASSERT_EQ(events.frames.size(), 1U);
    core.Push(kDeviceCheck, 1);
    core.SendDue();
    EXPECT_TRUE(stream.written.empty());
    ASSERT_EQ(core.NextSendAt(), kStart + kSilence19200);

    clock.now = kStart + kSilence19200 - nanoseconds(1);
    core.SendDue();
    EXPECT_TRUE(stream.written.empty()) << "one nanosecond too soon";
    clock.now += nanoseconds(1);
    core.SendDue();
    EXPECT_EQ(stream.written, (std::vector<Frame>{kDeviceCheck}));
    EXPECT_FALSE(core.NextSendAt());
}

// A broadcast gets no reply: the next request waits for its 8 characters and the silence.
TEST_F(ChannelCoreTest, ARequestAfterABroadcastWaitsForItToCrossTheLineAndTheSilence) {
    core.Push(kBroadcast, 1);
    EXPECT_FALSE(core.SendDue().refused);
    EXPECT_EQ(stream.written, (std::vector<Frame>{kBroadcast})) << "a line never heard: at once";
    core.Push(kDeviceCheck, 2);
    core.SendDue();
    EXPECT_EQ(stream.written.size(), 1U);
    EXPECT_EQ(core.NextSendAt(), kStart + kRequest19200 + kSilence19200);
}

// Bytes the driver still holds when a request is due are traced as received before it and
// start the silence again; the burst in the assembler is dropped when the request goes, the
// driver's input flushed first, and the next reply stands on its own.
TEST_F(ChannelCoreTest, WhatArrivedBeforeARequestIsDroppedAndTracedSo) {
    const Frame head = Part(kReply, 0, 4);
    core.OnBytes(head, clock.now);
    core.Push(kDeviceCheck, 1);
    core.SendDue();
    stream.held = Part(kReply, 4, kReply.size());
    clock.now = *core.NextSendAt();
    core.SendDue();
    EXPECT_TRUE(stream.written.empty()) << "the held bytes start the silence again";
    EXPECT_EQ(core.NextSendAt(), clock.now + kSilence19200);

    clock.now = *core.NextSendAt();
    core.SendDue();
    EXPECT_EQ(stream.written, (std::vector<Frame>{kDeviceCheck}));
    EXPECT_EQ(stream.log, (std::vector<std::string>{"discard", "write"}));
    core.OnBytes(kShortReply, clock.now + milliseconds(10));
    EXPECT_EQ(events.frames, (std::vector<RecordingEvents::Delivered>{{kShortReply, 1}}));
    EXPECT_EQ(ReceivedTrace(),
              (std::vector<Received>{{Part(kReply, 4, kReply.size()), DropReason::kBeforeRequest},
                                     {head, DropReason::kBeforeRequest},
                                     {kShortReply, std::nullopt}}));
}

// A request written while another waits takes its place; a frame heard meanwhile answered the
// request still on the line, and says so.
TEST_F(ChannelCoreTest, TheLastRequestWrittenGoesAndFramesCarryTheRequestOnTheLine) {
    core.Push(kBroadcast, 1);
    core.SendDue();
    core.Push(kDeviceCheck, 2);
    core.Push(test::kCoil2001On, 3);
    core.OnBytes(kReply, clock.now + milliseconds(1));
    clock.now = *core.NextSendAt();
    core.SendDue();
    EXPECT_EQ(stream.written, (std::vector<Frame>{kBroadcast, test::kCoil2001On}));
    core.OnBytes(kShortReply, clock.now + milliseconds(10));
    EXPECT_EQ(events.frames,
              (std::vector<RecordingEvents::Delivered>{{kReply, 1}, {kShortReply, 3}}));

    // The numbering the writing thread keeps admits only the request written last.
    class SilentLink final : public Link {
      public:
        bool IsOpen() const override { return true; }
        void Close() override {}
        void SetReceiver(FrameReceiver*) override {}

      protected:
        std::size_t WriteBytes(std::span<const std::uint8_t> bytes) override {
            return bytes.size();
        }
    } link;
    test::RecordingTraceSink dropped;
    link.SetTrace(&dropped, nullptr);
    RequestNumbers numbers;
    EXPECT_EQ(numbers.Next(), 1U);
    EXPECT_TRUE(numbers.Admits(link, kReply, 1));
    EXPECT_EQ(numbers.Next(), 2U);
    EXPECT_FALSE(numbers.Admits(link, kReply, 1));
    ASSERT_EQ(dropped.ReceivedCount(), 1U);
    EXPECT_EQ(dropped.Received()[0].dropReason, DropReason::kBeforeRequest);
}

// A frame of no known length waits for the 100 ms silence; the driver hears of the deadline
// before any frame is handed on, so a receiver that runs the loop meanwhile finds it set.
TEST_F(ChannelCoreTest, TheSilenceEndsAFrameOfNoKnownLengthAndDeadlinesAreToldFirst) {
    core.OnBytes(kReplyOfNoKnownLength, clock.now);
    EXPECT_TRUE(events.frames.empty());
    EXPECT_EQ(core.SilenceDeadlineMs(), 1100);
    clock.now = kStart + milliseconds(99);
    core.OnSilence();
    EXPECT_TRUE(events.frames.empty());
    clock.now = kStart + milliseconds(100);
    core.OnSilence();
    EXPECT_EQ(events.frames, (std::vector<RecordingEvents::Delivered>{{kReplyOfNoKnownLength, 0}}));
    EXPECT_FALSE(core.SilenceDeadlineMs());
    EXPECT_EQ(events.log,
              (std::vector<std::string>{"deadlines", "deadlines", "deadlines", "frame"}));
    EXPECT_EQ(trace.Received()[0].timeMs, 1100) << "stamped by the millisecond it was decided";
}

TEST_F(ChannelCoreTest, APortThatGoesAwayIsToldOnceAnOpen) {
    stream.lostOnNextRead = "the device hung up";
    stream.held = kReply;
    core.OnReadable();
    EXPECT_EQ(
        events.losses,
        (std::vector<std::string>{"The serial port /dev/ttyUSB0 went away (the device hung up)."}));
    EXPECT_EQ(events.frames.size(), 1U) << "what was read before is still handed on";
    core.PortWentAway("the device hung up");
    EXPECT_EQ(events.losses.size(), 1U) << "told once";

    (void)core.Close();
    core.PortWentAway("late");
    EXPECT_EQ(events.losses.size(), 1U) << "not told of a closed port";
    core.Open(stream, ChannelPort::SerialLine("/dev/ttyUSB1"));
    core.PortWentAway("unplugged");
    EXPECT_EQ(events.losses.back(), "The serial port /dev/ttyUSB1 went away (unplugged).");
}

// A device server's TCP stream: the server keeps the silence on its own line, so a request
// goes at once, even right after a reply or an earlier open's last byte; what came before it is
// still dropped; a loss is a connection lost; and the stream leaves no last byte for a next open.
TEST_F(ChannelCoreTest, OnADeviceServersStreamARequestGoesAtOnce) {
    (void)core.Close();
    core.Open(stream, ChannelPort::DeviceServer("tcp://192.0.2.7:4001"));
    core.OnBytes(kReply, clock.now);
    ASSERT_EQ(events.frames.size(), 1U);
    core.Push(kDeviceCheck, 1);
    EXPECT_FALSE(core.SendDue().refused);
    EXPECT_EQ(stream.written, (std::vector<Frame>{kDeviceCheck})) << "no silence waited";
    stream.held = kShortReply;
    core.Push(kDeviceCheck, 2);
    core.SendDue();
    EXPECT_EQ(stream.written.size(), 2U) << "nor after bytes the driver held";
    EXPECT_EQ(ReceivedTrace().back(), (Received{kShortReply, DropReason::kBeforeRequest}));

    core.PortWentAway("the server closed the connection");
    EXPECT_EQ(events.losses, (std::vector<std::string>{"The connection to tcp://192.0.2.7:4001 "
                                                       "was lost (the server closed the "
                                                       "connection)."}));
    EXPECT_FALSE(core.Close()) << "no silence of ours to keep for the next open";

    core.Open(stream, ChannelPort::SerialLine("/dev/ttyUSB0", LineTiming{}, kStart));
    core.Push(kDeviceCheck, 3);
    core.SendDue();
    EXPECT_EQ(core.NextSendAt(), kStart + kSilence19200) << "a serial line keeps it again";
}

TEST_F(ChannelCoreTest, ARefusedRequestIsToldAndNotSentAgain) {
    stream.refuse = true;
    core.Push(kDeviceCheck, 1);
    EXPECT_TRUE(core.SendDue().refused);
    EXPECT_EQ(events.refusals, (std::vector<std::string>{"Input/output error"}));
    EXPECT_FALSE(core.NextSendAt());
    stream.refuse = false;
    core.SendDue();
    EXPECT_TRUE(stream.written.empty());
}

// The last byte's end outlives the open, so that an open right after a close keeps the
// silence; nothing decided after a close is handed on, not even within the same read.
TEST_F(ChannelCoreTest, CloseGivesTheLastByteAndHandsOnNothingAfterIt) {
    events.onFrame = [&] { EXPECT_EQ(core.Close(), kStart); };
    core.OnBytes(Joined(kReply, kReply), clock.now);
    EXPECT_EQ(events.frames.size(), 1U);
    EXPECT_FALSE(core.IsOpen());
    EXPECT_FALSE(core.Close()) << "closed already";
    core.Push(kDeviceCheck, 1);
    core.SendDue();
    EXPECT_TRUE(stream.written.empty()) << "nothing is sent on a closed core";

    events.onFrame = nullptr;
    core.Open(stream, ChannelPort::SerialLine("/dev/ttyUSB0", LineTiming{}, kStart));
    core.Push(kDeviceCheck, 2);
    core.SendDue();
    EXPECT_EQ(core.NextSendAt(), kStart + kSilence19200);
}

TEST_F(ChannelCoreTest, ReceivedBurstsAreStampedByTheTraceClockWhenThereIsOne) {
    ManualClock traceClock;
    traceClock.SetMs(4242);
    core.SetTrace(&trace, &traceClock);
    core.OnBytes(Part(kReply, 0, 2), clock.now);
    clock.now += milliseconds(100);
    core.OnSilence();
    ASSERT_EQ(trace.ReceivedCount(), 1U);
    EXPECT_EQ(trace.Received()[0].timeMs, 4242);
    EXPECT_EQ(trace.Received()[0].dropReason, DropReason::kTooShort);
}

}  // namespace
}  // namespace mzr::comm
