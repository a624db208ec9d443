#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <string>
#include <thread>

#include "runtime/clock.h"
#include "serial/modbus_thread.h"
#include "support/channel_frames.h"
#include "support/channel_open_cases.h"
#include "support/channel_stream_cases.h"
#include "support/channel_suite.h"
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

// The window program's channel, delivering through the Qt event loop the test runs, with its
// reader on a thread of its own (the window program) or in that event loop.
template <ReaderPlacement kPlacement>
struct QtDriver {
    static constexpr bool kReaderRunsMeanwhile = kPlacement == ReaderPlacement::kOwnThread;
    // The reader sleeps the last milliseconds before a request.
    static constexpr bool kWaitsInTheLoop = false;

    QtDriver() { channel.SetReaderPlacement(kPlacement); }
    template <typename Done>
    bool RunUntil(Done done) {
        return WaitUntil(done);
    }
    void RunFor(std::chrono::milliseconds duration) { RunEventsFor(duration); }
    std::unique_ptr<CModbusThread> Make() {
        auto made = std::make_unique<CModbusThread>();
        made->SetReaderPlacement(kPlacement);
        return made;
    }

    test::RecordingReceiver receiver;
    test::RecordingTraceSink trace;
    CModbusThread channel;
};

struct DriverName {
    template <typename Driver>
    static std::string GetName(int) {
        return Driver::kReaderRunsMeanwhile ? "OwnThread" : "OwningThread";
    }
};

// The reader on a thread of its own keeps taking the line while the owning thread is busy
// (sleeping here, spinning until the reader has queued a frame).
class OwnReaderThreadTest : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_TRUE(pty.IsValid());
        channel.SetTrace(&trace, nullptr);
        channel.SetReceiver(&receiver);
        channel.SetDevicePath(pty.SlavePath());
        ASSERT_TRUE(channel.Open()) << comm::DescribeOpenFailure(channel.LastOpenError());
    }

    test::PseudoTerminal pty;
    test::RecordingReceiver receiver;
    test::RecordingTraceSink trace;
    CModbusThread channel;
};

TEST_F(OwnReaderThreadTest, GapOverTheSilenceWhileTheOwningThreadSleepsMakesTwoBursts) {
    pty.Write(Part(kReply, 0, 4));
    std::this_thread::sleep_for(150ms);
    pty.Write(Part(kReply, 4, kReply.size()));
    ASSERT_TRUE(WaitUntil([&] { return trace.ReceivedCount() >= 2; }));
    RunEventsFor();
    EXPECT_TRUE(receiver.frames.empty());
    const auto received = trace.Received();
    ASSERT_EQ(received.size(), 2U);
    EXPECT_EQ(received[0].dropReason, DropReason::kBadCrc);
    EXPECT_EQ(received[0].bytes, Part(kReply, 0, 4));
    EXPECT_EQ(received[1].dropReason, DropReason::kBadCrc);
    EXPECT_EQ(received[1].bytes, Part(kReply, 4, kReply.size()));
}

// The reader has cut the frame and queued it for this thread, which has not run its event
// loop yet; Close comes first, and the frame must not arrive after it, not even once the
// channel is open again.
TEST_F(OwnReaderThreadTest, FrameQueuedBeforeCloseIsNeverDelivered) {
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

// Works without the fixture because the channel has to be destroyed in mid-test, while the
// terminal, the receiver and the trace sink live on.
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
    // Gives a delivery still pending for the destroyed channel its chance to run; it must neither
    // reach the receiver nor touch the freed object.
    RunEventsFor();
    EXPECT_TRUE(receiver.frames.empty());
}

}  // namespace
}  // namespace mzr::platform

namespace mzr::test {
using QtDrivers = ::testing::Types<platform::QtDriver<platform::ReaderPlacement::kOwnThread>,
                                   platform::QtDriver<platform::ReaderPlacement::kOwningThread>>;
INSTANTIATE_TYPED_TEST_SUITE_P(ReaderPlacements, ChannelSuite, QtDrivers, platform::DriverName);
INSTANTIATE_TYPED_TEST_SUITE_P(ChannelOpenError, ChannelOpenSuite, QtDrivers, platform::DriverName);
INSTANTIATE_TYPED_TEST_SUITE_P(ReaderPlacementsOnAStream, ChannelStreamSuite, QtDrivers,
                               platform::DriverName);
}  // namespace mzr::test
