#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <thread>

#include "comm/request_builder.h"
#include "runtime/clock.h"
#include "serial/modbus_thread.h"
#include "support/event_wait.h"
#include "support/pseudo_terminal.h"
#include "support/recorders.h"

namespace mzr::platform {
namespace {

using namespace std::chrono_literals;
using comm::DropReason;
using comm::Frame;
using test::RunEventsFor;
using test::WaitUntil;

// Slave 1 answers a read of two registers with 0x1234 and 0x5678. CRC worked out with an
// independent CRC-16/MODBUS routine (bitwise, polynomial 0xA001), not with ours.
const Frame kReply = {0x01, 0x03, 0x04, 0x12, 0x34, 0x56, 0x78, 0x81, 0x07};

std::span<const std::uint8_t> Part(const Frame& frame, std::size_t from, std::size_t to) {
    return std::span<const std::uint8_t>(frame).subspan(from, to - from);
}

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
    EXPECT_EQ(received[0].bytes, Frame(kReply.begin(), kReply.begin() + 4));
    EXPECT_EQ(received[1].dropReason, DropReason::kBadCrc);
    EXPECT_EQ(received[1].bytes, Frame(kReply.begin() + 4, kReply.end()));
}

// Each burst is dropped with its reason, and the channel still takes the next good reply.
TEST_P(ChannelTest, BurstsThatAreNoFrameAreDroppedAndTheNextReplyStillArrives) {
    Frame badCrc = kReply;
    badCrc.back() ^= 0x01;
    Frame noiseFirst(kReply.size() + 1, 0xFF);
    std::copy(kReply.begin(), kReply.end(), noiseFirst.begin() + 1);
    struct Case {
        const char* name;
        Frame burst;
        DropReason reason;
    };
    const Case cases[] = {
        {"bad CRC", badCrc, DropReason::kBadCrc},
        {"noise before a reply", noiseFirst, DropReason::kBadCrc},
        {"two bytes", {0x01, 0x03}, DropReason::kTooShort},
        {"longer than any frame", Frame(5000, 0xAA), DropReason::kOverflow},
    };
    std::size_t delivered = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::size_t tracedBefore = trace.ReceivedCount();
        pty.Write(c.burst);
        ASSERT_TRUE(WaitForReceivedTrace(tracedBefore + 1));
        const auto dropped = trace.Received()[tracedBefore];
        EXPECT_EQ(dropped.dropReason, c.reason);
        if (c.reason != DropReason::kOverflow) {
            EXPECT_EQ(dropped.bytes, c.burst);
        }
        EXPECT_EQ(receiver.frames.size(), delivered);

        pty.Write(kReply);
        ASSERT_TRUE(WaitForFrames(++delivered));
        EXPECT_EQ(receiver.frames.back(), kReply);
    }
}

TEST_P(ChannelTest, RequestsGoOnTheLineExactlyAsBuiltAndAreTraced) {
    // The device check of slave 1, worked out by hand in the protocol's documentation.
    EXPECT_EQ(channel.ReadHoldingRegisters(1, 0, 20), 8U);
    EXPECT_EQ(pty.Read(8), (Frame{0x01, 0x03, 0x00, 0x00, 0x00, 0x14, 0x45, 0xC5}));
    // Coil 2001 on; CRC from the independent routine.
    EXPECT_EQ(channel.WriteSingleCoil(1, 2001, comm::kCoilOn), 8U);
    EXPECT_EQ(pty.Read(8), (Frame{0x01, 0x05, 0x07, 0xD1, 0xFF, 0x00, 0xDD, 0x77}));
    // The largest download, 46 registers: 101 bytes in one write.
    std::vector<std::uint16_t> words(46);
    for (std::size_t i = 0; i < words.size(); ++i) {
        words[i] = static_cast<std::uint16_t>(0x0101 * i);
    }
    const Frame download = *comm::BuildWriteMultipleRegisters(1, 4000, words);
    EXPECT_EQ(channel.WriteMultipleRegisters(1, 4000, words), download.size());
    EXPECT_EQ(pty.Read(download.size()), download);

    const auto entries = trace.Entries();
    ASSERT_EQ(entries.size(), 3U);
    for (const auto& entry : entries) {
        EXPECT_EQ(entry.event.direction, comm::TraceDirection::kSent);
        EXPECT_EQ(entry.thread, std::this_thread::get_id());
    }
    EXPECT_EQ(entries[2].event.bytes, download);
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
