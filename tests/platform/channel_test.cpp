#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <thread>

#include "runtime/clock.h"
#include "serial/modbus_thread.h"
#include "support/channel_cases.h"
#include "support/channel_frames.h"
#include "support/event_wait.h"
#include "support/pseudo_terminal.h"
#include "support/recorders.h"

namespace mzr::platform {
namespace {

using namespace std::chrono_literals;
using comm::DropReason;
using test::kReply;
using test::Part;
using test::RunEventsFor;
using test::WaitUntil;

// A test that keeps the owning thread from its event loop (sleeping through a gap, spinning
// until the reader has queued a frame) is about a reader that runs meanwhile.
constexpr const char* kNeedsOwnReaderThread =
    "the reader runs only while the owning thread runs its event loop";

// The test plays the relay on a pseudo-terminal; the channel has it open, with its reader on a
// thread of its own (the window program) or in the test's event loop (the command-line tool).
class ChannelTest : public ::testing::TestWithParam<ReaderPlacement> {
  protected:
    void SetUp() override {
        ASSERT_TRUE(pty.IsValid());
        channel.SetReaderPlacement(GetParam());
        traceClock.SetMs(4242);
        channel.SetTrace(&trace, &traceClock);
        channel.SetReceiver(&receiver);
        channel.SetDevicePath(pty.SlavePath());
        ASSERT_TRUE(channel.Open()) << comm::DescribeOpenFailure(channel.LastOpenError());
    }

    bool WaitForFrames(std::size_t count) {
        return WaitUntil([&] { return receiver.frames.size() >= count; });
    }

    bool WaitForReceivedTrace(std::size_t count) {
        return WaitUntil([&] { return trace.ReceivedCount() >= count; });
    }

    test::PseudoTerminal pty;
    test::RecordingReceiver receiver;
    test::RecordingTraceSink trace;
    ManualClock traceClock;
    CModbusThread channel;
};

TEST_P(ChannelTest, WholeReplyIsDeliveredOnceOnTheOwningThreadAndTraced) {
    pty.Write(kReply);
    ASSERT_TRUE(WaitForFrames(1));
    EXPECT_EQ(receiver.frames[0], kReply);
    EXPECT_EQ(receiver.threads[0], std::this_thread::get_id());
    RunEventsFor();
    EXPECT_EQ(receiver.frames.size(), 1U) << "a frame completed early is not delivered again";

    const auto entries = trace.Entries();
    ASSERT_EQ(entries.size(), 1U);
    EXPECT_EQ(entries[0].event.direction, comm::TraceDirection::kReceived);
    EXPECT_FALSE(entries[0].event.dropReason);
    EXPECT_EQ(entries[0].event.bytes, kReply);
    EXPECT_EQ(entries[0].event.timeMs, 4242) << "stamped by the trace clock";
    if (GetParam() == ReaderPlacement::kOwnThread) {
        EXPECT_NE(entries[0].thread, std::this_thread::get_id()) << "traced by the reader thread";
    } else {
        EXPECT_EQ(entries[0].thread, std::this_thread::get_id());
    }
    EXPECT_FALSE(channel.IsRs485Active()) << "a pseudo-terminal has no RS-485 mode";
}

TEST_P(ChannelTest, ReplyInTwoPartsWithAShortGapIsOneFrame) {
    pty.Write(Part(kReply, 0, 4));
    std::this_thread::sleep_for(20ms);
    pty.Write(Part(kReply, 4, kReply.size()));
    ASSERT_TRUE(WaitForFrames(1));
    EXPECT_EQ(receiver.frames[0], kReply);
    RunEventsFor();
    EXPECT_EQ(receiver.frames.size(), 1U);
    EXPECT_EQ(trace.ReceivedCount(), 1U) << "no dropped burst beside the frame";
}

TEST_P(ChannelTest, GapOverTheSilenceMakesTwoBurstsAndNeitherIsDelivered) {
    if (GetParam() != ReaderPlacement::kOwnThread) {
        GTEST_SKIP() << kNeedsOwnReaderThread;
    }
    pty.Write(Part(kReply, 0, 4));
    std::this_thread::sleep_for(150ms);
    pty.Write(Part(kReply, 4, kReply.size()));
    ASSERT_TRUE(WaitForReceivedTrace(2));
    RunEventsFor();
    EXPECT_TRUE(receiver.frames.empty());
    const auto received = trace.Received();
    ASSERT_EQ(received.size(), 2U);
    EXPECT_EQ(received[0].dropReason, DropReason::kBadCrc);
    EXPECT_EQ(received[0].bytes, Part(kReply, 0, 4));
    EXPECT_EQ(received[1].dropReason, DropReason::kBadCrc);
    EXPECT_EQ(received[1].bytes, Part(kReply, 4, kReply.size()));
}

// Each burst is dropped with its reason, and the channel still takes the next good reply.
TEST_P(ChannelTest, BurstsThatAreNoFrameAreDroppedAndTheNextReplyStillArrives) {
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
// have followed (55 ms after the 101-byte write at 19200 baud): the events run meanwhile.
TEST_P(ChannelTest, RequestsGoOnTheLineExactlyAsBuiltAndAreTraced) {
    const auto requests = test::RequestsOfEachKind();
    for (const test::RequestCase& request : requests) {
        SCOPED_TRACE(request.name);
        EXPECT_EQ(request.send(channel), request.onTheLine.size());
        RunEventsFor(100ms);
        EXPECT_EQ(pty.Read(request.onTheLine.size()), request.onTheLine);
    }

    const auto entries = trace.Entries();
    ASSERT_EQ(entries.size(), requests.size());
    for (const auto& entry : entries) {
        EXPECT_EQ(entry.event.direction, comm::TraceDirection::kSent);
        EXPECT_EQ(entry.thread, std::this_thread::get_id());
    }
    EXPECT_EQ(entries.back().event.bytes, requests.back().onTheLine);
}

TEST_P(ChannelTest, CloseThenOpenAtOnceLeavesOneReader) {
    for (std::size_t round = 1; round <= 5; ++round) {
        SCOPED_TRACE(round);
        channel.Close();
        ASSERT_TRUE(channel.Open()) << comm::DescribeOpenFailure(channel.LastOpenError());
        pty.Write(kReply);
        ASSERT_TRUE(WaitForFrames(round));
        RunEventsFor(150ms);
        EXPECT_EQ(receiver.frames.size(), round) << "one delivery per reply";
    }
    EXPECT_EQ(trace.ReceivedCount(), 5U);
}

// The reader has cut the frame and queued it for this thread, which has not run its event
// loop yet; Close comes first, and the frame must not arrive after it, not even once the
// channel is open again.
TEST_P(ChannelTest, FrameQueuedBeforeCloseIsNeverDelivered) {
    if (GetParam() != ReaderPlacement::kOwnThread) {
        GTEST_SKIP() << kNeedsOwnReaderThread;
    }
    pty.Write(kReply);
    ASSERT_TRUE(test::SpinUntil([&] { return trace.ReceivedCount() == 1; }));
    channel.Close();
    EXPECT_FALSE(channel.IsOpen());
    EXPECT_EQ(channel.ReadHoldingRegisters(1, 0, 20), 0U) << "nothing is sent on a closed port";
    EXPECT_TRUE(pty.Read(1, 50ms).empty());
    ASSERT_TRUE(channel.Open());
    RunEventsFor();
    EXPECT_TRUE(receiver.frames.empty());
}

TEST_P(ChannelTest, PortThatVanishesClosesTheChannelAndTellsTheReceiver) {
    // Closing the master side hangs up the slave, as pulling a USB adapter hangs up ttyUSB.
    pty.CloseMaster();
    pty.CloseSlave();
    ASSERT_TRUE(WaitUntil([&] { return !receiver.lostReasons.empty(); }));
    EXPECT_FALSE(channel.IsOpen());
    EXPECT_EQ(receiver.threads.back(), std::this_thread::get_id());
    EXPECT_NE(receiver.lostReasons[0].find(pty.SlavePath()), std::string::npos)
        << receiver.lostReasons[0];
    EXPECT_EQ(channel.ReadHoldingRegisters(1, 0, 20), 0U);
    RunEventsFor();
    EXPECT_EQ(receiver.lostReasons.size(), 1U) << "told once";
}

INSTANTIATE_TEST_SUITE_P(ReaderPlacements, ChannelTest,
                         testing::Values(ReaderPlacement::kOwnThread,
                                         ReaderPlacement::kOwningThread),
                         [](const testing::TestParamInfo<ReaderPlacement>& placement) {
                             return placement.param == ReaderPlacement::kOwnThread ? "OwnThread"
                                                                                   : "OwningThread";
                         });

TEST(Channel, DestroyedWithAFrameQueuedDeliversNothing) {
    test::PseudoTerminal pty;
    ASSERT_TRUE(pty.IsValid());
    test::RecordingReceiver receiver;
    test::RecordingTraceSink trace;
    auto channel = std::make_unique<CModbusThread>();
    channel->SetTrace(&trace, nullptr);
    channel->SetReceiver(&receiver);
    channel->SetDevicePath(pty.SlavePath());
    ASSERT_TRUE(channel->Open());
    pty.Write(kReply);
    ASSERT_TRUE(test::SpinUntil([&] { return trace.ReceivedCount() == 1; }));
    channel.reset();
    RunEventsFor();
    EXPECT_TRUE(receiver.frames.empty());
}

}  // namespace
}  // namespace mzr::platform
