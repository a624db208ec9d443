#include "serial/poll_channel.h"

#include <gtest/gtest.h>
#include <termios.h>

#include <optional>
#include <vector>

#include "runtime/clock.h"
#include "support/channel_cases.h"
#include "support/channel_frames.h"
#include "support/pseudo_terminal.h"
#include "waking_recorders.h"

namespace mzr::platform {
namespace {

using comm::DropReason;
using comm::Frame;
using test::Joined;
using test::kDeviceCheck;
using test::kReply;
using test::kReplyOfNoKnownLength;
using test::kShortReply;
using test::Part;

constexpr int kBoundMs = 5000;

// What the trace shows of a received burst: its bytes and why it was dropped, if it was.
struct Received {
    Frame bytes;
    std::optional<DropReason> dropReason;
    bool operator==(const Received&) const = default;
};

void PrintTo(const Received& received, std::ostream* out) {
    *out << received.bytes.size() << " B "
         << (received.dropReason ? comm::DropReasonName(*received.dropReason) : "delivered");
}

// The test plays the relay on a pseudo-terminal and runs the loop the channel reads in.
class PollChannelTest : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_TRUE(pty.IsValid());
        traceClock.SetMs(4242);
        channel.SetTrace(&trace, &traceClock);
        channel.SetReceiver(&receiver);
        channel.SetDevicePath(pty.SlavePath());
        ASSERT_TRUE(channel.Open()) << comm::DescribeOpenFailure(channel.LastOpenError());
    }

    bool WaitForFrames(std::size_t count) {
        return loop.RunUntil([&] { return receiver.frames.size() >= count; }, kBoundMs);
    }
    bool WaitForReceivedTrace(std::size_t count) {
        return loop.RunUntil([&] { return trace.ReceivedCount() >= count; }, kBoundMs);
    }
    // Runs the loop for time for a wrong delivery to show, in tests that expect none. Longer
    // than the 100 ms silence, so a burst still pending would have been decided.
    void RunFor(int ms = 250) {
        loop.RunUntil([] { return false; }, ms);
    }

    std::vector<Received> ReceivedTrace() const {
        std::vector<Received> received;
        for (const comm::TraceEvent& event : trace.Received()) {
            received.push_back({event.bytes, event.dropReason});
        }
        return received;
    }

    PollLoop loop;
    test::PseudoTerminal pty;
    test::WakingReceiver receiver{loop};
    test::WakingTraceSink trace{loop};
    ManualClock traceClock;
    PollChannel channel{loop};
};

TEST_F(PollChannelTest, WholeReplyIsDeliveredOnceAndTraced) {
    pty.Write(kReply);
    ASSERT_TRUE(WaitForFrames(1));
    EXPECT_EQ(receiver.frames[0], kReply);
    RunFor();
    EXPECT_EQ(receiver.frames.size(), 1U) << "a frame completed early is not delivered again";

    const auto entries = trace.Entries();
    ASSERT_EQ(entries.size(), 1U);
    EXPECT_EQ(entries[0].event.direction, comm::TraceDirection::kReceived);
    EXPECT_FALSE(entries[0].event.dropReason);
    EXPECT_EQ(entries[0].event.bytes, kReply);
    EXPECT_EQ(entries[0].event.timeMs, 4242) << "stamped by the trace clock";
    EXPECT_FALSE(channel.IsRs485Active()) << "a pseudo-terminal has no RS-485 mode";
}

// Two replies back to back reach the channel in one read. Cut by the silence alone they would
// be one burst of 18 bytes that fails the CRC; cut by the function code's length they are two
// frames, each delivered as soon as it is whole.
TEST_F(PollChannelTest, RepliesAreCompleteByTheirLengthWithoutWaitingForTheSilence) {
    pty.Write(Joined(kReply, kShortReply));
    ASSERT_TRUE(pty.WaitUntilSlaveHolds(kReply.size() + kShortReply.size()));
    ASSERT_TRUE(WaitForFrames(2));
    EXPECT_EQ(receiver.frames, (std::vector<Frame>{kReply, kShortReply}));
    RunFor();
    EXPECT_EQ(ReceivedTrace(), (std::vector<Received>{{kReply, {}}, {kShortReply, {}}}));
}

TEST_F(PollChannelTest, ReplyInTwoPartsWithAShortGapIsOneFrame) {
    pty.Write(Part(kReply, 0, 4));
    RunFor(20);  // the first part is read and waits in the assembler
    pty.Write(Part(kReply, 4, kReply.size()));
    ASSERT_TRUE(WaitForFrames(1));
    EXPECT_EQ(receiver.frames[0], kReply);
    RunFor();
    EXPECT_EQ(trace.ReceivedCount(), 1U) << "no dropped burst beside the frame";
}

TEST_F(PollChannelTest, AFrameOfNoKnownLengthIsDeliveredOnceTheLineFallsSilent) {
    pty.Write(kReplyOfNoKnownLength);
    ASSERT_TRUE(WaitForFrames(1));
    EXPECT_EQ(receiver.frames[0], kReplyOfNoKnownLength);
    RunFor();
    EXPECT_EQ(ReceivedTrace(), (std::vector<Received>{{kReplyOfNoKnownLength, {}}}));
}

// The loop runs through the gap: the first part is ended by the silence timer on its own.
TEST_F(PollChannelTest, GapOverTheSilenceMakesTwoBurstsAndNeitherIsDelivered) {
    const Frame head = Part(kReply, 0, 4);
    const Frame tail = Part(kReply, 4, kReply.size());
    pty.Write(head);
    ASSERT_TRUE(WaitForReceivedTrace(1));
    pty.Write(tail);
    ASSERT_TRUE(WaitForReceivedTrace(2));
    RunFor();
    EXPECT_TRUE(receiver.frames.empty());
    EXPECT_EQ(ReceivedTrace(),
              (std::vector<Received>{{head, DropReason::kBadCrc}, {tail, DropReason::kBadCrc}}));
}

// Each burst is dropped with its reason, and the channel still takes the next good reply.
TEST_F(PollChannelTest, BurstsThatAreNoFrameAreDroppedAndTheNextReplyStillArrives) {
    std::size_t delivered = 0;
    for (const test::NoFrameBurst& c : test::BurstsThatAreNoFrame()) {
        SCOPED_TRACE(c.name);
        const std::size_t tracedBefore = trace.ReceivedCount();
        pty.Write(c.burst);
        ASSERT_TRUE(WaitForReceivedTrace(tracedBefore + 1));
        test::ExpectTracedAsDropped(trace.Received()[tracedBefore], c);
        EXPECT_EQ(receiver.frames.size(), delivered);

        pty.Write(kReply);
        ASSERT_TRUE(WaitForFrames(++delivered));
        EXPECT_EQ(receiver.frames.back(), kReply);
    }
}

// Each request waits until the one before has crossed the line and 3.5 characters of silence
// have followed (55 ms after the 101-byte write at 19200 baud): the loop runs meanwhile.
TEST_F(PollChannelTest, RequestsGoOnTheLineExactlyAsBuiltAndAreTraced) {
    const auto requests = test::RequestsOfEachKind();
    for (const test::RequestCase& request : requests) {
        SCOPED_TRACE(request.name);
        EXPECT_EQ(request.send(channel), request.onTheLine.size());
        RunFor(100);
        EXPECT_EQ(pty.Read(request.onTheLine.size()), request.onTheLine);
    }

    const auto entries = trace.Entries();
    ASSERT_EQ(entries.size(), requests.size());
    for (const auto& entry : entries) {
        EXPECT_EQ(entry.event.direction, comm::TraceDirection::kSent);
    }
    EXPECT_EQ(entries.back().event.bytes, requests.back().onTheLine);
}

// A whole reply still in the driver's queue, and the first part of one already waiting in
// the assembler, are late answers to an earlier request: a request drops them, traced so, and
// the next burst stands on its own.
TEST_F(PollChannelTest, WhatArrivedBeforeARequestIsDroppedAndTraced) {
    pty.Write(kReply);  // the loop is not run: the reply stays in the driver
    ASSERT_TRUE(pty.WaitUntilSlaveHolds(kReply.size()));
    EXPECT_EQ(channel.ReadHoldingRegisters(1, 0, 20), 8U);
    // Found only now, the reply may have just ended: the request waits the silence after it.
    EXPECT_TRUE(pty.Read(8, std::chrono::milliseconds(20)).empty());
    RunFor(20);
    EXPECT_EQ(pty.Read(8), kDeviceCheck);
    RunFor();
    EXPECT_TRUE(receiver.frames.empty());
    EXPECT_EQ(ReceivedTrace(), (std::vector<Received>{{kReply, DropReason::kBeforeRequest}}));

    const Frame head = Part(kReply, 0, 4);
    pty.Write(head);
    ASSERT_TRUE(pty.WaitUntilSlaveHolds(head.size()));
    RunFor(20);
    EXPECT_EQ(channel.ReadHoldingRegisters(1, 0, 20), 8U);
    EXPECT_EQ(pty.Read(8), kDeviceCheck);
    pty.Write(kShortReply);
    ASSERT_TRUE(WaitForFrames(1));
    EXPECT_EQ(receiver.frames[0], kShortReply) << "not joined to the part before the request";
    const auto received = ReceivedTrace();
    ASSERT_EQ(received.size(), 3U);
    // Read by the loop before the request, or still in the driver: dropped either way.
    EXPECT_EQ(received[1], (Received{head, DropReason::kBeforeRequest}));
    EXPECT_EQ(received[2], (Received{kShortReply, {}}));
}

// No reply ends a broadcast: the next request waits until the broadcast has crossed the line
// (8 characters) and 3.5 characters of silence have followed it, 6 ms at 19200 baud, and goes
// while the loop runs.
TEST_F(PollChannelTest, ARequestAfterABroadcastWaitsForTheLineToFallSilent) {
    const Frame broadcast = {0x00, 0x05, 0x07, 0xD0, 0xFF, 0x00, 0x8D, 0x66};
    EXPECT_EQ(channel.WriteSingleCoil(0, 2000, comm::kCoilOn), 8U);
    EXPECT_EQ(channel.ReadHoldingRegisters(1, 0, 20), 8U);
    EXPECT_EQ(pty.Read(16, std::chrono::milliseconds(20)), broadcast) << "the broadcast only";
    RunFor(20);
    EXPECT_EQ(pty.Read(8), kDeviceCheck);
}

// The receiver sends the next request from inside OnFrame, as a transaction moves on to its
// next step. The reply behind the first one in the same read answered the old request: it is
// traced as dropped, not delivered, and the reply to the new request is.
TEST_F(PollChannelTest, AReceiverMayWriteTheNextRequestInsideOnFrame) {
    receiver.onFrame = [&] {
        if (receiver.frames.size() == 1) {
            EXPECT_EQ(channel.ReadHoldingRegisters(1, 0, 20), 8U);
        }
    };
    pty.Write(Joined(kReply, kReply));
    ASSERT_TRUE(pty.WaitUntilSlaveHolds(2 * kReply.size())) << "both replies in one read";
    ASSERT_TRUE(WaitForFrames(1));
    // Written the moment the reply was read, the request waits 3.5 characters of silence.
    EXPECT_TRUE(pty.Read(8, std::chrono::milliseconds(20)).empty());
    RunFor(20);
    EXPECT_EQ(pty.Read(8), kDeviceCheck);
    pty.Write(kShortReply);
    ASSERT_TRUE(WaitForFrames(2));
    RunFor();
    EXPECT_EQ(receiver.frames, (std::vector<Frame>{kReply, kShortReply}));
    EXPECT_EQ(
        ReceivedTrace(),
        (std::vector<Received>{
            {kReply, {}}, {kReply, {}}, {kReply, DropReason::kBeforeRequest}, {kShortReply, {}}}));
}

TEST_F(PollChannelTest, AReceiverMayCloseTheChannelInsideOnFrame) {
    receiver.onFrame = [&] { channel.Close(); };
    pty.Write(Joined(kReply, kReply));
    ASSERT_TRUE(pty.WaitUntilSlaveHolds(2 * kReply.size())) << "both replies in one read";
    ASSERT_TRUE(WaitForFrames(1));
    RunFor();
    EXPECT_EQ(receiver.frames.size(), 1U) << "nothing of the closed port is handed on";
    EXPECT_FALSE(channel.IsOpen());

    receiver.onFrame = nullptr;
    ASSERT_TRUE(channel.Open()) << comm::DescribeOpenFailure(channel.LastOpenError());
    pty.Write(kShortReply);
    ASSERT_TRUE(WaitForFrames(2));
    EXPECT_EQ(receiver.frames[1], kShortReply);
}

TEST_F(PollChannelTest, CloseThenOpenAtOnceWatchesThePortOnce) {
    for (std::size_t round = 1; round <= 5; ++round) {
        SCOPED_TRACE(round);
        channel.Close();
        ASSERT_TRUE(channel.Open()) << comm::DescribeOpenFailure(channel.LastOpenError());
        pty.Write(kReply);
        ASSERT_TRUE(WaitForFrames(round));
        RunFor(150);
        EXPECT_EQ(receiver.frames.size(), round) << "one delivery per reply";
    }
    EXPECT_EQ(trace.ReceivedCount(), 5U);
}

// A reply that came while the loop was not run, before a Close: it is not delivered after the
// Close, nor once the channel is open again.
TEST_F(PollChannelTest, AClosedChannelSendsNothingAndDeliversNothingFromBeforeTheClose) {
    pty.Write(kReply);
    ASSERT_TRUE(pty.WaitUntilSlaveHolds(kReply.size()));
    channel.Close();
    EXPECT_FALSE(channel.IsOpen());
    EXPECT_EQ(channel.ReadHoldingRegisters(1, 0, 20), 0U) << "nothing is sent on a closed port";
    EXPECT_TRUE(pty.Read(1, std::chrono::milliseconds(50)).empty());
    RunFor(20);
    ASSERT_TRUE(channel.Open());
    RunFor();
    EXPECT_TRUE(receiver.frames.empty());
    channel.Close();
    channel.Close();  // harmless
}

TEST_F(PollChannelTest, PortThatVanishesClosesTheChannelAndTellsTheReceiverOnce) {
    // Closing the master side hangs up the slave, as pulling a USB adapter hangs up ttyUSB.
    pty.CloseMaster();
    pty.CloseSlave();
    ASSERT_TRUE(loop.RunUntil([&] { return !receiver.lostReasons.empty(); }, kBoundMs));
    EXPECT_FALSE(channel.IsOpen());
    EXPECT_EQ(receiver.lostReasons[0],
              "The serial port " + pty.SlavePath() + " went away (the device hung up).");
    EXPECT_EQ(channel.ReadHoldingRegisters(1, 0, 20), 0U);
    RunFor();
    EXPECT_EQ(receiver.lostReasons.size(), 1U) << "told once";
    channel.Close();  // already closed: harmless, and not told again
    EXPECT_EQ(receiver.lostReasons.size(), 1U);
}

// The next program finds the terminal as it was before the channel set its line up.
TEST(PollChannelTerminal, CloseGivesTheTerminalBackAsItWasFound) {
    test::PseudoTerminal pty;
    ASSERT_TRUE(pty.IsValid());
    const termios before = pty.LineMode();
    PollLoop loop;
    PollChannel channel(loop);
    comm::PortConfig config;
    config.baudRate = 9600;
    channel.Configure(config);
    channel.SetDevicePath(pty.SlavePath());
    ASSERT_TRUE(channel.Open()) << comm::DescribeOpenFailure(channel.LastOpenError());
    termios mode = pty.LineMode();
    ASSERT_EQ(::cfgetospeed(&mode), static_cast<speed_t>(B9600));
    ASSERT_NE(::cfgetospeed(&before), static_cast<speed_t>(B9600));
    channel.Close();
    mode = pty.LineMode();
    EXPECT_EQ(::cfgetospeed(&mode), ::cfgetospeed(&before));
    EXPECT_EQ(mode.c_cflag, before.c_cflag);
    EXPECT_EQ(mode.c_iflag, before.c_iflag);
    EXPECT_EQ(mode.c_oflag, before.c_oflag);
    EXPECT_EQ(mode.c_lflag, before.c_lflag);
}

}  // namespace
}  // namespace mzr::platform
