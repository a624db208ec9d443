/*
 * Opens a channel on ports it must refuse, such as paths that are no port, a port another channel
 * holds, nine data bits or a device file without permissions, and checks which OpenError comes
 * back. A pseudo-terminal plays the port, and its slave path goes to SetDevicePath before each
 * Open. Where a refusal could leave a lock behind, a later Open has to succeed, so a leaked one
 * would show. One case opens nothing and only checks how port number and path decide the device.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <string>

#include "comm/open_error.h"
#include "serial/modbus_thread.h"
#include "support/channel_frames.h"
#include "support/channel_open_cases.h"
#include "support/event_wait.h"
#include "support/pseudo_terminal.h"
#include "support/recorders.h"
#include "support/temporary_folder.h"

namespace mzr::platform {
namespace {

using comm::OpenError;
using test::ExpectOpenFails;

std::string Describe(const CModbusThread& channel) {
    return test::DescribeOpenFailure(channel);
}

TEST(ChannelOpenError, PathsThatAreNoSerialPort) {
    const test::PathsThatAreNoSerialPort paths;
    ASSERT_TRUE(paths.IsValid());
    CModbusThread channel;
    for (const auto& c : paths.Cases()) {
        ExpectOpenFails(channel, c.path, c.error);
    }
}

TEST(ChannelOpenError, PortNumberNamesTheDeviceUntilAPathIsGiven) {
    CModbusThread channel;
    EXPECT_EQ(channel.PortName(), "COM1") << "COM1 until configured";
    comm::PortConfig config;
    config.portNumber = 12;
    channel.Configure(config);
    EXPECT_EQ(channel.DevicePath(), comm::DevicePathForPort(12));
    EXPECT_EQ(channel.PortName(), "COM12");
    channel.SetDevicePath("/dev/ttyUSB0");
    EXPECT_EQ(channel.DevicePath(), "/dev/ttyUSB0");
    EXPECT_EQ(channel.PortName(), "/dev/ttyUSB0");
    // An empty path lifts the override, and the number configured before it, 12, names the device
    // again.
    channel.SetDevicePath("");
    EXPECT_EQ(channel.DevicePath(), comm::DevicePathForPort(12));
}

// The second channel on one pseudo-terminal is refused, whether it names the device itself or
// a symbolic link to it, and the first keeps working; once the first closes, the port is free.
TEST(ChannelOpenError, PortInUseByAnotherChannel) {
    test::PseudoTerminal pty;
    ASSERT_TRUE(pty.IsValid());
    test::RecordingReceiver receiver;
    CModbusThread first;
    first.SetReceiver(&receiver);
    first.SetDevicePath(pty.SlavePath());
    ASSERT_TRUE(first.Open()) << Describe(first);

    test::TemporaryFolder folder;
    ASSERT_TRUE(folder.IsValid());
    const std::string link = folder.Path("relay");
    ASSERT_EQ(::symlink(pty.SlavePath().c_str(), link.c_str()), 0);
    CModbusThread second;
    test::ExpectRefusedWhileInUse(second, pty.SlavePath(), link);

    // The refused opens must not have disturbed the first channel: what the relay side writes
    // still arrives there, as exactly one frame.
    pty.Write(test::kWriteEcho);
    ASSERT_TRUE(test::WaitUntil([&] { return receiver.frames.size() == 1; }));
    EXPECT_EQ(receiver.frames[0], test::kWriteEcho);

    first.Close();
    second.SetDevicePath(link);
    EXPECT_TRUE(second.Open()) << Describe(second);
}

TEST(ChannelOpenError, LineSettingsTheDeviceRefuses) {
    test::PseudoTerminal pty;
    ASSERT_TRUE(pty.IsValid());
    CModbusThread channel;
    test::ExpectNineDataBitsRefused(channel, pty.SlavePath());

    // The refused open left no lock behind.
    channel.Configure(comm::PortConfig{});
    EXPECT_TRUE(channel.Open()) << Describe(channel);
}

TEST(ChannelOpenError, PermissionDenied) {
    // Root passes the permission check whatever the mode bits say, so the refusal below could not
    // happen.
    if (::geteuid() == 0) {
        GTEST_SKIP() << "root opens any device file; the wording is tested in the core";
    }
    test::PseudoTerminal pty;
    ASSERT_TRUE(pty.IsValid());
    // Mode 0 takes access from the file's owner too, which is the user running this test.
    ASSERT_EQ(::chmod(pty.SlavePath().c_str(), 0), 0);
    CModbusThread channel;
    ExpectOpenFails(channel, pty.SlavePath(), OpenError::kPermissionDenied);
    // The text has to name the group that commonly owns serial devices on Linux, so the user knows
    // what to join.
    EXPECT_NE(Describe(channel).find("dialout"), std::string::npos);
}

}  // namespace
}  // namespace mzr::platform
