/*
 * Drives a channel's Open through its failures and checks the error, device and port name it
 * leaves behind: paths that are no port, a missing numbered port, a port in use, refused line
 * settings and denied permission. Pseudo-terminals stand in for real ports. Several tests go on to
 * a successful open, which shows that a refusal leaves nothing locked. Each loop is declared
 * before the channels built on it and so outlives them.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <string>

#include "comm/open_error.h"
#include "serial/poll_channel.h"
#include "support/channel_frames.h"
#include "support/channel_open_cases.h"
#include "support/pseudo_terminal.h"
#include "support/temporary_folder.h"
#include "waking_recorders.h"

namespace mzr::platform {
namespace {

using comm::OpenError;
using test::ExpectOpenFails;

std::string Describe(const PollChannel& channel) {
    return test::DescribeOpenFailure(channel);
}

TEST(PollChannelOpen, PathsThatAreNoSerialPort) {
    const test::PathsThatAreNoSerialPort paths;
    ASSERT_TRUE(paths.IsValid());
    PollLoop loop;
    PollChannel channel(loop);
    for (const auto& c : paths.Cases()) {
        ExpectOpenFails(channel, c.path, c.error);
    }
}

TEST(PollChannelOpen, ANumberedPortIsNamedByItsNumberInTheFailure) {
    PollLoop loop;
    PollChannel channel(loop);
    EXPECT_EQ(channel.PortName(), "COM1") << "COM1 until configured";
    comm::PortConfig config;
    config.portNumber = 99;  // /dev/ttyS98: no machine has that many on-board ports
    channel.Configure(config);
    EXPECT_EQ(channel.DevicePath(), comm::DevicePathForPort(99));
    EXPECT_EQ(channel.PortName(), "COM99");
    EXPECT_FALSE(channel.Open());
    EXPECT_EQ(channel.LastOpenError().error, OpenError::kNotFound) << Describe(channel);
    EXPECT_EQ(channel.LastOpenError().device, comm::DevicePathForPort(99));
    EXPECT_EQ(channel.LastOpenError().portName, "COM99");

    // An explicit path takes the place of the numbered port in both names. The configured number
    // is kept underneath, as the last check shows by getting the path of port 99 again.
    channel.SetDevicePath("/dev/ttyUSB0");
    EXPECT_EQ(channel.DevicePath(), "/dev/ttyUSB0");
    EXPECT_EQ(channel.PortName(), "/dev/ttyUSB0");
    channel.SetDevicePath("");
    EXPECT_EQ(channel.DevicePath(), comm::DevicePathForPort(99));
}

// The second channel on one pseudo-terminal is refused, whether it names the device itself or
// a symbolic link to it, and the first keeps working; once the first closes, the port is free.
TEST(PollChannelOpen, PortInUseByAnotherChannel) {
    test::PseudoTerminal pty;
    ASSERT_TRUE(pty.IsValid());
    PollLoop loop;
    test::WakingReceiver receiver(loop);
    PollChannel first(loop);
    first.SetReceiver(&receiver);
    first.SetDevicePath(pty.SlavePath());
    ASSERT_TRUE(first.Open()) << Describe(first);

    test::TemporaryFolder folder;
    ASSERT_TRUE(folder.IsValid());
    // The link gives the same device a second name, so a check that compared only path texts would
    // let the second channel in.
    const std::string link = folder.Path("relay");
    ASSERT_EQ(::symlink(pty.SlavePath().c_str(), link.c_str()), 0);
    PollChannel second(loop);
    test::ExpectRefusedWhileInUse(second, pty.SlavePath(), link);

    pty.Write(test::kWriteEcho);
    // A frame that still arrives shows that the refused opens did not disturb the first channel's
    // line or its watch in the loop.
    ASSERT_TRUE(loop.RunUntil([&] { return receiver.frames.size() == 1; }, 5000));
    EXPECT_EQ(receiver.frames[0], test::kWriteEcho);

    first.Close();
    // Opening through the link now works, so it was refused earlier for the port being in use and
    // not for being a link.
    second.SetDevicePath(link);
    EXPECT_TRUE(second.Open()) << Describe(second);
}

TEST(PollChannelOpen, LineSettingsTheDeviceRefuses) {
    test::PseudoTerminal pty;
    ASSERT_TRUE(pty.IsValid());
    PollLoop loop;
    PollChannel channel(loop);
    test::ExpectNineDataBitsRefused(channel, pty.SlavePath());

    // The refused open left no lock behind.
    channel.Configure(comm::PortConfig{});
    EXPECT_TRUE(channel.Open()) << Describe(channel);
    EXPECT_EQ(channel.LastOpenError().error, OpenError::kNone) << "an open clears the last error";
}

TEST(PollChannelOpen, PermissionDenied) {
    if (::geteuid() == 0) {
        GTEST_SKIP() << "root opens any device file; the wording is tested in the core";
    }
    test::PseudoTerminal pty;
    ASSERT_TRUE(pty.IsValid());
    // With all permission bits cleared even the owner of the device file is refused, so the test
    // needs no second user.
    ASSERT_EQ(::chmod(pty.SlavePath().c_str(), 0), 0);
    PollLoop loop;
    PollChannel channel(loop);
    ExpectOpenFails(channel, pty.SlavePath(), OpenError::kPermissionDenied);
    // The message must name the group that gives access to serial ports on many Linux systems, so
    // the user knows what to change.
    EXPECT_NE(Describe(channel).find("dialout"), std::string::npos);
}

}  // namespace
}  // namespace mzr::platform
