#pragma once

// The ways opening a serial channel fails, that every channel is held to: each leaves the
// channel closed, at once, with a reason that names the device. ChannelOpenSuite runs them over
// the drivers of channel_suite.h, which also make channels of their own (Make()).
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <fstream>
#include <string>
#include <vector>

#include "comm/open_error.h"
#include "comm/port_config.h"
#include "support/channel_frames.h"
#include "support/pseudo_terminal.h"
#include "support/temporary_folder.h"

namespace mzr::test {

template <typename Channel>
std::string DescribeOpenFailure(const Channel& channel) {
    return comm::DescribeOpenFailure(channel.LastOpenError());
}

// A path that cannot be opened leaves the channel closed with the reason, at once.
template <typename Channel>
void ExpectOpenFails(Channel& channel, const std::string& path, comm::OpenError expected) {
    SCOPED_TRACE(path);
    channel.SetDevicePath(path);
    EXPECT_FALSE(channel.Open());
    EXPECT_FALSE(channel.IsOpen());
    EXPECT_EQ(channel.LastOpenError().error, expected) << DescribeOpenFailure(channel);
    EXPECT_EQ(channel.LastOpenError().device, path);
    EXPECT_TRUE(channel.LastOpenError().portName.empty()) << "a path names itself";
    EXPECT_NE(DescribeOpenFailure(channel).find(path), std::string::npos)
        << DescribeOpenFailure(channel);
    EXPECT_EQ(channel.ReadHoldingRegisters(1, 0, 20), 0U);
}

// Paths that exist or not but name no serial port, made in a folder of their own.
class PathsThatAreNoSerialPort {
  public:
    struct Case {
        std::string path;
        comm::OpenError error;
    };

    PathsThatAreNoSerialPort() {
        const std::string regularFile = folder_.Path("settings.mzr");
        // A FIFO would block an open for reading until a writer comes; it is refused unopened.
        const std::string fifo = folder_.Path("fifo");
        isValid_ = folder_.IsValid() &&
                   static_cast<bool>(std::ofstream(regularFile) << "not a port") &&
                   ::mkfifo(fifo.c_str(), 0600) == 0;
        cases_ = {
            {"/nonexistent-folder/ttyUSB9", comm::OpenError::kNotFound},
            {folder_.Path("ttyUSB9"), comm::OpenError::kNotFound},
            {regularFile, comm::OpenError::kNotASerialDevice},
            {folder_.Path(), comm::OpenError::kNotASerialDevice},
            {fifo, comm::OpenError::kNotASerialDevice},
            // A character device that is no terminal: the terminal settings fail (ENOTTY).
            {"/dev/null", comm::OpenError::kNotASerialDevice},
        };
    }

    // False when the folder, the file or the FIFO could not be made.
    bool IsValid() const { return isValid_; }
    const std::vector<Case>& Cases() const { return cases_; }

  private:
    TemporaryFolder folder_;
    bool isValid_ = false;
    std::vector<Case> cases_;
};

// While one channel holds the port, a second is refused, whether it names the device itself or
// a symbolic link to it, and is told that another program has the port.
template <typename Channel>
void ExpectRefusedWhileInUse(Channel& second, const std::string& devicePath,
                             const std::string& linkToDevice) {
    ExpectOpenFails(second, devicePath, comm::OpenError::kInUse);
    ExpectOpenFails(second, linkToDevice, comm::OpenError::kInUse);
    EXPECT_NE(DescribeOpenFailure(second).find("another program"), std::string::npos);
}

// Line settings the device refuses fail the open, and the reason says which setting.
template <typename Channel>
void ExpectNineDataBitsRefused(Channel& channel, const std::string& devicePath) {
    comm::PortConfig config;
    config.dataBits = 9;  // no UART frames 9 data bits through the terminal interface
    channel.Configure(config);
    ExpectOpenFails(channel, devicePath, comm::OpenError::kConfigurationRefused);
    EXPECT_EQ(DescribeOpenFailure(channel).rfind("Connect Failed. DCB Setting Error\n", 0), 0U);
    EXPECT_NE(DescribeOpenFailure(channel).find("9 data bits"), std::string::npos)
        << DescribeOpenFailure(channel);
}

template <typename Driver>
class ChannelOpenSuite : public ::testing::Test {
  protected:
    Driver d;
};

TYPED_TEST_SUITE_P(ChannelOpenSuite);

TYPED_TEST_P(ChannelOpenSuite, PathsThatAreNoSerialPortAreRefused) {
    const PathsThatAreNoSerialPort paths;
    ASSERT_TRUE(paths.IsValid());
    for (const auto& c : paths.Cases()) {
        ExpectOpenFails(this->d.channel, c.path, c.error);
    }
}

TYPED_TEST_P(ChannelOpenSuite, ANumberedPortIsNamedByItsNumberInTheFailure) {
    auto& channel = this->d.channel;
    EXPECT_EQ(channel.PortName(), "COM1") << "COM1 until configured";
    comm::PortConfig config;
    config.portNumber = 99;  // /dev/ttyS98: no machine has that many on-board ports
    channel.Configure(config);
    EXPECT_EQ(channel.DevicePath(), comm::DevicePathForPort(99));
    EXPECT_EQ(channel.PortName(), "COM99");
    EXPECT_FALSE(channel.Open());
    EXPECT_EQ(channel.LastOpenError().error, comm::OpenError::kNotFound)
        << DescribeOpenFailure(channel);
    EXPECT_EQ(channel.LastOpenError().device, comm::DevicePathForPort(99));
    EXPECT_EQ(channel.LastOpenError().portName, "COM99");

    channel.SetDevicePath("/dev/ttyUSB0");
    EXPECT_EQ(channel.DevicePath(), "/dev/ttyUSB0");
    EXPECT_EQ(channel.PortName(), "/dev/ttyUSB0");
    channel.SetDevicePath("");
    EXPECT_EQ(channel.DevicePath(), comm::DevicePathForPort(99));
}

// The second channel on one pseudo-terminal is refused, whether it names the device itself or
// a symbolic link to it, and the first keeps working; once the first closes, the port is free.
TYPED_TEST_P(ChannelOpenSuite, PortInUseByAnotherChannel) {
    PseudoTerminal pty;
    ASSERT_TRUE(pty.IsValid());
    auto& first = this->d.channel;
    first.SetReceiver(&this->d.receiver);
    first.SetDevicePath(pty.SlavePath());
    ASSERT_TRUE(first.Open()) << DescribeOpenFailure(first);

    TemporaryFolder folder;
    ASSERT_TRUE(folder.IsValid());
    const std::string link = folder.Path("relay");
    ASSERT_EQ(::symlink(pty.SlavePath().c_str(), link.c_str()), 0);
    const auto second = this->d.Make();
    ExpectRefusedWhileInUse(*second, pty.SlavePath(), link);

    pty.Write(kWriteEcho);
    ASSERT_TRUE(this->d.RunUntil([&] { return this->d.receiver.frames.size() == 1; }));
    EXPECT_EQ(this->d.receiver.frames[0], kWriteEcho);

    first.Close();
    second->SetDevicePath(link);
    EXPECT_TRUE(second->Open()) << DescribeOpenFailure(*second);
}

TYPED_TEST_P(ChannelOpenSuite, LineSettingsTheDeviceRefuses) {
    PseudoTerminal pty;
    ASSERT_TRUE(pty.IsValid());
    auto& channel = this->d.channel;
    ExpectNineDataBitsRefused(channel, pty.SlavePath());

    // The refused open left no lock behind.
    channel.Configure(comm::PortConfig{});
    EXPECT_TRUE(channel.Open()) << DescribeOpenFailure(channel);
    EXPECT_EQ(channel.LastOpenError().error, comm::OpenError::kNone)
        << "an open clears the last error";
}

TYPED_TEST_P(ChannelOpenSuite, PermissionDenied) {
    if (::geteuid() == 0) {
        GTEST_SKIP() << "root opens any device file; the wording is tested in the core";
    }
    PseudoTerminal pty;
    ASSERT_TRUE(pty.IsValid());
    ASSERT_EQ(::chmod(pty.SlavePath().c_str(), 0), 0);
    ExpectOpenFails(this->d.channel, pty.SlavePath(), comm::OpenError::kPermissionDenied);
    EXPECT_NE(DescribeOpenFailure(this->d.channel).find("dialout"), std::string::npos);
}

REGISTER_TYPED_TEST_SUITE_P(ChannelOpenSuite, PathsThatAreNoSerialPortAreRefused,
                            ANumberedPortIsNamedByItsNumberInTheFailure, PortInUseByAnotherChannel,
                            LineSettingsTheDeviceRefuses, PermissionDenied);

}  // namespace mzr::test
