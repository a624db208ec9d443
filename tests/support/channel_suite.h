#pragma once

// The suite that every serial channel is held to, whichever loop its reader runs in: the test
// plays the relay on a pseudo-terminal that the channel has open. Each executable instantiates
// it over its drivers (INSTANTIATE_TYPED_TEST_SUITE_P(Name, ChannelSuite, Drivers)).
//
// A driver owns the channel, its receiver and trace recorders, and the loop the channel delivers
// in, and has:
//   Channel channel;              with Open, Close, SetDevicePath, the Link's requests
//   Receiver receiver;            a RecordingReceiver
//   Trace trace;                  a RecordingTraceSink
//   bool RunUntil(done);          runs the loop until done() holds, within seconds
//   void RunFor(milliseconds);    runs the loop that long
//   kReaderRunsMeanwhile          true when the reader reads while the test does not run the
//                                 loop (a thread of its own)
//   kWaitsInTheLoop               true when a request that must wait a silence of a few
//                                 milliseconds waits in the loop; false when the reader sleeps
//                                 them (a Qt timer is too coarse) and the request is on the
//                                 line when the write returns
#include <gtest/gtest.h>

#include <chrono>
#include <optional>
#include <ostream>
#include <thread>
#include <vector>

#include "comm/frame.h"
#include "comm/open_error.h"
#include "comm/trace.h"
#include "runtime/clock.h"
#include "support/channel_cases.h"
#include "support/channel_frames.h"
#include "support/pseudo_terminal.h"

namespace mzr::test {

// What the trace shows of a received burst: its bytes and why it was dropped, if it was.
struct ReceivedBurst {
    comm::Frame bytes;
    std::optional<comm::DropReason> dropReason;
    bool operator==(const ReceivedBurst&) const = default;
};

inline void PrintTo(const ReceivedBurst& received, std::ostream* out) {
    *out << received.bytes.size() << " B "
         << (received.dropReason ? comm::DropReasonName(*received.dropReason) : "delivered");
}

// A test that holds the owning thread off its loop while the line moves (a request that must
// still wait, a reply that must stay in the driver) is about a reader that does not run
// meanwhile.
inline constexpr const char* kNeedsReaderInTheTestsLoop =
    "the reader runs on a thread of its own while the test holds its loop";

template <typename Driver>
class ChannelSuite : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_TRUE(pty.IsValid());
        traceClock.SetMs(4242);
        d.channel.SetTrace(&d.trace, &traceClock);
        d.channel.SetReceiver(&d.receiver);
        d.channel.SetDevicePath(pty.SlavePath());
        ASSERT_TRUE(d.channel.Open()) << comm::DescribeOpenFailure(d.channel.LastOpenError());
    }

    bool WaitForFrames(std::size_t count) {
        return d.RunUntil([&] { return d.receiver.frames.size() >= count; });
    }
    bool WaitForReceivedTrace(std::size_t count) {
        return d.RunUntil([&] { return d.trace.ReceivedCount() >= count; });
    }
    // Time for a wrong delivery to show, in tests that expect none. Longer than the 100 ms
    // silence, so a burst still pending would have been decided.
    void RunFor(std::chrono::milliseconds duration = std::chrono::milliseconds(250)) {
        d.RunFor(duration);
    }

    std::vector<ReceivedBurst> ReceivedTrace() const {
        std::vector<ReceivedBurst> received;
        for (const comm::TraceEvent& event : d.trace.Received()) {
            received.push_back({event.bytes, event.dropReason});
        }
        return received;
    }

    PseudoTerminal pty;
    ManualClock traceClock;
    Driver d;
};

TYPED_TEST_SUITE_P(ChannelSuite);

TYPED_TEST_P(ChannelSuite, WholeReplyIsDeliveredOnceOnTheOwningThreadAndTraced) {
    this->pty.Write(kReply);
    ASSERT_TRUE(this->WaitForFrames(1));
    EXPECT_EQ(this->d.receiver.frames[0], kReply);
    EXPECT_EQ(this->d.receiver.threads[0], std::this_thread::get_id());
    this->RunFor();
    EXPECT_EQ(this->d.receiver.frames.size(), 1U)
        << "a frame completed early is not delivered again";

    const auto entries = this->d.trace.Entries();
    ASSERT_EQ(entries.size(), 1U);
    EXPECT_EQ(entries[0].event.direction, comm::TraceDirection::kReceived);
    EXPECT_FALSE(entries[0].event.dropReason);
    EXPECT_EQ(entries[0].event.bytes, kReply);
    EXPECT_EQ(entries[0].event.timeMs, 4242) << "stamped by the trace clock";
    if (TypeParam::kReaderRunsMeanwhile) {
        EXPECT_NE(entries[0].thread, std::this_thread::get_id()) << "traced by the reader thread";
    } else {
        EXPECT_EQ(entries[0].thread, std::this_thread::get_id());
    }
    EXPECT_FALSE(this->d.channel.IsRs485Active()) << "a pseudo-terminal has no RS-485 mode";
}

// Two replies back to back reach the channel in one read. Cut by the silence alone they would
// be one burst of 18 bytes that fails the CRC; cut by the function code's length they are two
// frames, each delivered as soon as it is whole.
TYPED_TEST_P(ChannelSuite, RepliesAreCompleteByTheirLengthWithoutWaitingForTheSilence) {
    this->pty.Write(Joined(kReply, kShortReply));
    ASSERT_TRUE(this->pty.WaitUntilSlaveHolds(kReply.size() + kShortReply.size()) ||
                TypeParam::kReaderRunsMeanwhile);
    ASSERT_TRUE(this->WaitForFrames(2));
    EXPECT_EQ(this->d.receiver.frames, (std::vector<comm::Frame>{kReply, kShortReply}));
    this->RunFor();
    EXPECT_EQ(this->ReceivedTrace(), (std::vector<ReceivedBurst>{{kReply, {}}, {kShortReply, {}}}));
}

TYPED_TEST_P(ChannelSuite, ReplyInTwoPartsWithAShortGapIsOneFrame) {
    this->pty.Write(Part(kReply, 0, 4));
    this->RunFor(std::chrono::milliseconds(20));  // the first part is read and waits
    this->pty.Write(Part(kReply, 4, kReply.size()));
    ASSERT_TRUE(this->WaitForFrames(1));
    EXPECT_EQ(this->d.receiver.frames[0], kReply);
    this->RunFor();
    EXPECT_EQ(this->d.receiver.frames.size(), 1U);
    EXPECT_EQ(this->d.trace.ReceivedCount(), 1U) << "no dropped burst beside the frame";
}

TYPED_TEST_P(ChannelSuite, AFrameOfNoKnownLengthIsDeliveredOnceTheLineFallsSilent) {
    this->pty.Write(kReplyOfNoKnownLength);
    ASSERT_TRUE(this->WaitForFrames(1));
    EXPECT_EQ(this->d.receiver.frames[0], kReplyOfNoKnownLength);
    this->RunFor();
    EXPECT_EQ(this->ReceivedTrace(), (std::vector<ReceivedBurst>{{kReplyOfNoKnownLength, {}}}));
}

// The loop runs through the gap: the first part is ended by the silence timer on its own.
TYPED_TEST_P(ChannelSuite, GapOverTheSilenceMakesTwoBurstsAndNeitherIsDelivered) {
    const comm::Frame head = Part(kReply, 0, 4);
    const comm::Frame tail = Part(kReply, 4, kReply.size());
    this->pty.Write(head);
    ASSERT_TRUE(this->WaitForReceivedTrace(1));
    this->pty.Write(tail);
    ASSERT_TRUE(this->WaitForReceivedTrace(2));
    this->RunFor();
    EXPECT_TRUE(this->d.receiver.frames.empty());
    EXPECT_EQ(this->ReceivedTrace(),
              (std::vector<ReceivedBurst>{{head, comm::DropReason::kBadCrc},
                                          {tail, comm::DropReason::kBadCrc}}));
}

// Each burst is dropped with its reason, and the channel still takes the next good reply.
TYPED_TEST_P(ChannelSuite, BurstsThatAreNoFrameAreDroppedAndTheNextReplyStillArrives) {
    std::size_t delivered = 0;
    for (const NoFrameBurst& c : BurstsThatAreNoFrame()) {
        SCOPED_TRACE(c.name);
        const std::size_t tracedBefore = this->d.trace.ReceivedCount();
        this->pty.Write(c.burst);
        ASSERT_TRUE(this->WaitForReceivedTrace(tracedBefore + 1));
        ExpectTracedAsDropped(this->d.trace.Received()[tracedBefore], c);
        EXPECT_EQ(this->d.receiver.frames.size(), delivered);

        this->pty.Write(kReply);
        ASSERT_TRUE(this->WaitForFrames(++delivered));
        EXPECT_EQ(this->d.receiver.frames.back(), kReply);
    }
}

// Each request waits until the one before has crossed the line and 3.5 characters of silence
// have followed (55 ms after the 101-byte write at 19200 baud): the loop runs meanwhile.
TYPED_TEST_P(ChannelSuite, RequestsGoOnTheLineExactlyAsBuiltAndAreTraced) {
    const auto requests = RequestsOfEachKind();
    for (const RequestCase& request : requests) {
        SCOPED_TRACE(request.name);
        EXPECT_EQ(request.send(this->d.channel), request.onTheLine.size());
        this->RunFor(std::chrono::milliseconds(100));
        EXPECT_EQ(this->pty.Read(request.onTheLine.size()), request.onTheLine);
    }

    const auto entries = this->d.trace.Entries();
    ASSERT_EQ(entries.size(), requests.size());
    for (const auto& entry : entries) {
        EXPECT_EQ(entry.event.direction, comm::TraceDirection::kSent);
        EXPECT_EQ(entry.thread, std::this_thread::get_id());
    }
    EXPECT_EQ(entries.back().event.bytes, requests.back().onTheLine);
}

// A whole reply still in the driver's queue, and the first part of one already waiting in
// the assembler, are late answers to an earlier request: a request drops them, traced so, and
// the next burst stands on its own.
TYPED_TEST_P(ChannelSuite, WhatArrivedBeforeARequestIsDroppedAndTraced) {
    if (TypeParam::kReaderRunsMeanwhile) {
        GTEST_SKIP() << kNeedsReaderInTheTestsLoop;
    }
    auto& channel = this->d.channel;
    this->pty.Write(kReply);  // the loop is not run: the reply stays in the driver
    ASSERT_TRUE(this->pty.WaitUntilSlaveHolds(kReply.size()));
    EXPECT_EQ(channel.ReadHoldingRegisters(1, 0, 20), 8U);
    // Found only now, the reply may have just ended: the request waits the silence after it.
    if (TypeParam::kWaitsInTheLoop) {
        EXPECT_TRUE(this->pty.Read(8, std::chrono::milliseconds(20)).empty());
    }
    this->RunFor(std::chrono::milliseconds(20));
    EXPECT_EQ(this->pty.Read(8), kDeviceCheck);
    this->RunFor();
    EXPECT_TRUE(this->d.receiver.frames.empty());
    EXPECT_EQ(this->ReceivedTrace(),
              (std::vector<ReceivedBurst>{{kReply, comm::DropReason::kBeforeRequest}}));

    const comm::Frame head = Part(kReply, 0, 4);
    this->pty.Write(head);
    ASSERT_TRUE(this->pty.WaitUntilSlaveHolds(head.size()));
    this->RunFor(std::chrono::milliseconds(20));
    EXPECT_EQ(channel.ReadHoldingRegisters(1, 0, 20), 8U);
    EXPECT_EQ(this->pty.Read(8), kDeviceCheck);
    this->pty.Write(kShortReply);
    ASSERT_TRUE(this->WaitForFrames(1));
    EXPECT_EQ(this->d.receiver.frames[0], kShortReply) << "not joined to the part before";
    const auto received = this->ReceivedTrace();
    ASSERT_EQ(received.size(), 3U);
    // Read by the loop before the request, or still in the driver: dropped either way.
    EXPECT_EQ(received[1], (ReceivedBurst{head, comm::DropReason::kBeforeRequest}));
    EXPECT_EQ(received[2], (ReceivedBurst{kShortReply, {}}));
}

// No reply ends a broadcast: the next request waits until the broadcast has crossed the line
// (8 characters) and 3.5 characters of silence have followed it, 6 ms at 19200 baud, and goes
// while the loop runs.
TYPED_TEST_P(ChannelSuite, ARequestAfterABroadcastWaitsForTheLineToFallSilent) {
    if (TypeParam::kReaderRunsMeanwhile) {
        GTEST_SKIP() << kNeedsReaderInTheTestsLoop;
    }
    const comm::Frame broadcast = {0x00, 0x05, 0x07, 0xD0, 0xFF, 0x00, 0x8D, 0x66};
    EXPECT_EQ(this->d.channel.WriteSingleCoil(0, 2000, comm::kCoilOn), 8U);
    EXPECT_EQ(this->d.channel.ReadHoldingRegisters(1, 0, 20), 8U);
    EXPECT_EQ(this->pty.Read(16, std::chrono::milliseconds(20)), broadcast) << "the broadcast only";
    this->RunFor(std::chrono::milliseconds(20));
    EXPECT_EQ(this->pty.Read(8), kDeviceCheck);
}

// The receiver sends the next request from inside OnFrame, as a transaction moves on to its
// next step. The reply behind the first one in the same read answered the old request: it is
// traced as dropped, not delivered, and the reply to the new request is.
TYPED_TEST_P(ChannelSuite, AReceiverMayWriteTheNextRequestInsideOnFrame) {
    if (TypeParam::kReaderRunsMeanwhile) {
        GTEST_SKIP() << kNeedsReaderInTheTestsLoop;
    }
    auto& receiver = this->d.receiver;
    receiver.onFrame = [&] {
        if (receiver.frames.size() == 1) {
            EXPECT_EQ(this->d.channel.ReadHoldingRegisters(1, 0, 20), 8U);
        }
    };
    this->pty.Write(Joined(kReply, kReply));
    ASSERT_TRUE(this->pty.WaitUntilSlaveHolds(2 * kReply.size())) << "both replies in one read";
    ASSERT_TRUE(this->WaitForFrames(1));
    // Written the moment the reply was read, the request waits 3.5 characters of silence.
    if (TypeParam::kWaitsInTheLoop) {
        EXPECT_TRUE(this->pty.Read(8, std::chrono::milliseconds(20)).empty());
    }
    this->RunFor(std::chrono::milliseconds(20));
    EXPECT_EQ(this->pty.Read(8), kDeviceCheck);
    this->pty.Write(kShortReply);
    ASSERT_TRUE(this->WaitForFrames(2));
    this->RunFor();
    EXPECT_EQ(receiver.frames, (std::vector<comm::Frame>{kReply, kShortReply}));
    EXPECT_EQ(this->ReceivedTrace(),
              (std::vector<ReceivedBurst>{{kReply, {}},
                                          {kReply, {}},
                                          {kReply, comm::DropReason::kBeforeRequest},
                                          {kShortReply, {}}}));
}

TYPED_TEST_P(ChannelSuite, AReceiverMayCloseTheChannelInsideOnFrame) {
    auto& receiver = this->d.receiver;
    auto& channel = this->d.channel;
    receiver.onFrame = [&] { channel.Close(); };
    this->pty.Write(Joined(kReply, kReply));
    ASSERT_TRUE(this->pty.WaitUntilSlaveHolds(2 * kReply.size()) ||
                TypeParam::kReaderRunsMeanwhile);
    ASSERT_TRUE(this->WaitForFrames(1));
    this->RunFor();
    EXPECT_EQ(receiver.frames.size(), 1U) << "nothing of the closed port is handed on";
    EXPECT_FALSE(channel.IsOpen());

    receiver.onFrame = nullptr;
    ASSERT_TRUE(channel.Open()) << comm::DescribeOpenFailure(channel.LastOpenError());
    this->pty.Write(kShortReply);
    ASSERT_TRUE(this->WaitForFrames(2));
    EXPECT_EQ(receiver.frames[1], kShortReply);
}

TYPED_TEST_P(ChannelSuite, CloseThenOpenAtOnceLeavesOneReader) {
    for (std::size_t round = 1; round <= 5; ++round) {
        SCOPED_TRACE(round);
        this->d.channel.Close();
        ASSERT_TRUE(this->d.channel.Open())
            << comm::DescribeOpenFailure(this->d.channel.LastOpenError());
        this->pty.Write(kReply);
        ASSERT_TRUE(this->WaitForFrames(round));
        this->RunFor(std::chrono::milliseconds(150));
        EXPECT_EQ(this->d.receiver.frames.size(), round) << "one delivery per reply";
    }
    EXPECT_EQ(this->d.trace.ReceivedCount(), 5U);
}

// A reply that came before a Close, while the loop was not run: it is not delivered after the
// Close, nor once the channel is open again.
TYPED_TEST_P(ChannelSuite, AClosedChannelSendsNothingAndDeliversNothingFromBeforeTheClose) {
    auto& channel = this->d.channel;
    this->pty.Write(kReply);
    ASSERT_TRUE(this->pty.WaitUntilSlaveHolds(kReply.size()) || TypeParam::kReaderRunsMeanwhile);
    channel.Close();
    EXPECT_FALSE(channel.IsOpen());
    EXPECT_EQ(channel.ReadHoldingRegisters(1, 0, 20), 0U) << "nothing is sent on a closed port";
    EXPECT_TRUE(this->pty.Read(1, std::chrono::milliseconds(50)).empty());
    this->RunFor(std::chrono::milliseconds(20));
    ASSERT_TRUE(channel.Open());
    this->RunFor();
    EXPECT_TRUE(this->d.receiver.frames.empty());
    channel.Close();
    channel.Close();  // harmless
}

TYPED_TEST_P(ChannelSuite, PortThatVanishesClosesTheChannelAndTellsTheReceiverOnce) {
    auto& receiver = this->d.receiver;
    // Closing the master side hangs up the slave, as pulling a USB adapter hangs up ttyUSB.
    this->pty.CloseMaster();
    this->pty.CloseSlave();
    ASSERT_TRUE(this->d.RunUntil([&] { return !receiver.lostReasons.empty(); }));
    EXPECT_FALSE(this->d.channel.IsOpen());
    EXPECT_EQ(receiver.threads.back(), std::this_thread::get_id());
    EXPECT_EQ(receiver.lostReasons[0],
              "The serial port " + this->pty.SlavePath() + " went away (the device hung up).");
    EXPECT_EQ(this->d.channel.ReadHoldingRegisters(1, 0, 20), 0U);
    this->RunFor();
    EXPECT_EQ(receiver.lostReasons.size(), 1U) << "told once";
    this->d.channel.Close();  // already closed: harmless, and not told again
    EXPECT_EQ(receiver.lostReasons.size(), 1U);
}

REGISTER_TYPED_TEST_SUITE_P(ChannelSuite, WholeReplyIsDeliveredOnceOnTheOwningThreadAndTraced,
                            RepliesAreCompleteByTheirLengthWithoutWaitingForTheSilence,
                            ReplyInTwoPartsWithAShortGapIsOneFrame,
                            AFrameOfNoKnownLengthIsDeliveredOnceTheLineFallsSilent,
                            GapOverTheSilenceMakesTwoBurstsAndNeitherIsDelivered,
                            BurstsThatAreNoFrameAreDroppedAndTheNextReplyStillArrives,
                            RequestsGoOnTheLineExactlyAsBuiltAndAreTraced,
                            WhatArrivedBeforeARequestIsDroppedAndTraced,
                            ARequestAfterABroadcastWaitsForTheLineToFallSilent,
                            AReceiverMayWriteTheNextRequestInsideOnFrame,
                            AReceiverMayCloseTheChannelInsideOnFrame,
                            CloseThenOpenAtOnceLeavesOneReader,
                            AClosedChannelSendsNothingAndDeliversNothingFromBeforeTheClose,
                            PortThatVanishesClosesTheChannelAndTellsTheReceiverOnce);

}  // namespace mzr::test
