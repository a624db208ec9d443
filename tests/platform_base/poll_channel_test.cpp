/*
 * Runs the shared channel suites on a PollChannel and checks that closing it restores the
 * terminal. PollDriver gives the suites one PollLoop, shared by the channel and both recorders.
 * The channel is read only while a test runs that loop, through RunUntil or RunFor.
 */
#include "serial/poll_channel.h"

#include <gtest/gtest.h>
#include <termios.h>

#include <chrono>
#include <memory>
#include <string>

#include "support/channel_open_cases.h"
#include "support/channel_stream_cases.h"
#include "support/channel_suite.h"
#include "support/pseudo_terminal.h"
#include "waking_recorders.h"

namespace mzr::platform {
namespace {

// The channel of the command-line tool, read in the loop the test runs.
struct PollDriver {
    static constexpr bool kReaderRunsMeanwhile = false;
    static constexpr bool kWaitsInTheLoop = true;
    static constexpr int kBoundMs = 5000;

    template <typename Done>
    bool RunUntil(Done done) {
        // The loop asks done at the start and at each Wake only, so a condition that turns true
        // without a Wake still ends in false after 5000 ms.
        return loop.RunUntil(done, kBoundMs);
    }
    void RunFor(std::chrono::milliseconds duration) {
        // The question never says yes, so a Wake from a recorder cannot cut the duration short.
        loop.RunUntil([] { return false; }, static_cast<int>(duration.count()));
    }
    std::unique_ptr<PollChannel> Make() { return std::make_unique<PollChannel>(loop); }

    // Declared first because the members below bind to it, and so destroyed last.
    PollLoop loop;
    test::WakingReceiver receiver{loop};
    test::WakingTraceSink trace{loop};
    PollChannel channel{loop};
};

struct DriverName {
    template <typename Driver>
    static std::string GetName(int) {
        return "PollLoop";
    }
};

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
    // Were the speed found already 9600, the comparison after Close would prove nothing.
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

namespace mzr::test {
// The macro pastes the suite's name into identifiers, so it stands in the suite's own namespace.
INSTANTIATE_TYPED_TEST_SUITE_P(PollChannel, ChannelSuite, ::testing::Types<platform::PollDriver>,
                               platform::DriverName);
INSTANTIATE_TYPED_TEST_SUITE_P(PollChannelOpen, ChannelOpenSuite,
                               ::testing::Types<platform::PollDriver>, platform::DriverName);
INSTANTIATE_TYPED_TEST_SUITE_P(PollChannelStream, ChannelStreamSuite,
                               ::testing::Types<platform::PollDriver>, platform::DriverName);
}  // namespace mzr::test
