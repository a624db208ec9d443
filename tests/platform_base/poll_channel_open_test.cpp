#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "comm/open_error.h"
#include "serial/poll_channel.h"
#include "support/pseudo_terminal.h"
#include "waking_recorders.h"

namespace mzr::platform {
namespace {

using comm::OpenError;

// Slave 1, function 16 echo of start 4000, 46 registers; CRC from an independent routine.
const comm::Frame kWriteEcho = {0x01, 0x10, 0x0F, 0xA0, 0x00, 0x2E, 0x43, 0x23};

// A folder of the test's own, removed with everything in it at the end.
class TemporaryFolder {
  public:
    TemporaryFolder() {
        std::string pattern = ::testing::TempDir() + "mzr-poll-channel-XXXXXX";
        if (::mkdtemp(pattern.data()) != nullptr) {
            path_ = pattern;
        }
    }
    ~TemporaryFolder() {
        if (!path_.empty()) {
            std::error_code ignored;
            std::filesystem::remove_all(path_, ignored);
        }
    }
    bool IsValid() const { return !path_.empty(); }
    std::string Path(const std::string& name = {}) const {
        return name.empty() ? path_ : path_ + "/" + name;
    }

  private:
    std::string path_;
};

std::string Describe(const PollChannel& channel) {
    return comm::DescribeOpenFailure(channel.LastOpenError());
}

// A path that cannot be opened leaves the channel closed with the reason, at once.
void ExpectOpenFails(PollChannel& channel, const std::string& path, OpenError expected) {
    SCOPED_TRACE(path);
    channel.SetDevicePath(path);
    EXPECT_FALSE(channel.Open());
    EXPECT_FALSE(channel.IsOpen());
    EXPECT_EQ(channel.LastOpenError().error, expected) << Describe(channel);
    EXPECT_EQ(channel.LastOpenError().device, path);
    EXPECT_TRUE(channel.LastOpenError().portName.empty()) << "a path names itself";
    EXPECT_NE(Describe(channel).find(path), std::string::npos) << Describe(channel);
    EXPECT_EQ(channel.ReadHoldingRegisters(1, 0, 20), 0U);
}

TEST(PollChannelOpen, PathsThatAreNoSerialPort) {
    TemporaryFolder folder;
    ASSERT_TRUE(folder.IsValid());
    const std::string regularFile = folder.Path("settings.mzr");
    std::ofstream(regularFile) << "not a port";
    // A FIFO would block an open for reading until a writer comes; it is refused unopened.
    const std::string fifo = folder.Path("fifo");
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    struct Case {
        std::string path;
        OpenError error;
    };
    const Case cases[] = {
        {"/nonexistent-folder/ttyUSB9", OpenError::kNotFound},
        {folder.Path("ttyUSB9"), OpenError::kNotFound},
        {regularFile, OpenError::kNotASerialDevice},
        {folder.Path(), OpenError::kNotASerialDevice},
        {fifo, OpenError::kNotASerialDevice},
        // A character device that is no terminal: the terminal settings fail (ENOTTY).
        {"/dev/null", OpenError::kNotASerialDevice},
    };
    PollLoop loop;
    PollChannel channel(loop);
    for (const Case& c : cases) {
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

    PollChannel second(loop);
    ExpectOpenFails(second, pty.SlavePath(), OpenError::kInUse);
    TemporaryFolder folder;
    ASSERT_TRUE(folder.IsValid());
    const std::string link = folder.Path("relay");
    ASSERT_EQ(::symlink(pty.SlavePath().c_str(), link.c_str()), 0);
    ExpectOpenFails(second, link, OpenError::kInUse);
    EXPECT_NE(Describe(second).find("another program"), std::string::npos);

    pty.Write(kWriteEcho);
    ASSERT_TRUE(loop.RunUntil([&] { return receiver.frames.size() == 1; }, 5000));
    EXPECT_EQ(receiver.frames[0], kWriteEcho);

    first.Close();
    second.SetDevicePath(link);
    EXPECT_TRUE(second.Open()) << Describe(second);
}

TEST(PollChannelOpen, LineSettingsTheDeviceRefuses) {
    test::PseudoTerminal pty;
    ASSERT_TRUE(pty.IsValid());
    PollLoop loop;
    PollChannel channel(loop);
    comm::PortConfig config;
    config.dataBits = 9;  // no UART frames 9 data bits through the terminal interface
    channel.Configure(config);
    ExpectOpenFails(channel, pty.SlavePath(), OpenError::kConfigurationRefused);
    EXPECT_EQ(Describe(channel).rfind("Connect Failed. DCB Setting Error\n", 0), 0U);
    EXPECT_NE(Describe(channel).find("9 data bits"), std::string::npos) << Describe(channel);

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
    ASSERT_EQ(::chmod(pty.SlavePath().c_str(), 0), 0);
    PollLoop loop;
    PollChannel channel(loop);
    ExpectOpenFails(channel, pty.SlavePath(), OpenError::kPermissionDenied);
    EXPECT_NE(Describe(channel).find("dialout"), std::string::npos);
}

}  // namespace
}  // namespace mzr::platform
