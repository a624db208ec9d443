#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QTemporaryDir>
#include <QTemporaryFile>
#include <string>

#include "comm/open_error.h"
#include "serial/modbus_thread.h"
#include "support/event_wait.h"
#include "support/pseudo_terminal.h"
#include "support/recorders.h"

namespace mzr::platform {
namespace {

using comm::OpenError;

// Slave 1, function 16 echo of start 4000, 46 registers; CRC from an independent routine.
const comm::Frame kWriteEcho = {0x01, 0x10, 0x0F, 0xA0, 0x00, 0x2E, 0x43, 0x23};

std::string Describe(const CModbusThread& channel) {
    return comm::DescribeOpenFailure(channel.LastOpenError());
}

// A path that cannot be opened leaves the channel closed with the reason, at once.
void ExpectOpenFails(CModbusThread& channel, const std::string& path, OpenError expected) {
    SCOPED_TRACE(path);
    channel.SetDevicePath(path);
    EXPECT_FALSE(channel.Open());
    EXPECT_FALSE(channel.IsOpen());
    EXPECT_EQ(channel.LastOpenError().error, expected) << Describe(channel);
    EXPECT_EQ(channel.LastOpenError().device, path);
    EXPECT_NE(Describe(channel).find(path), std::string::npos) << Describe(channel);
    EXPECT_EQ(channel.ReadHoldingRegisters(1, 0, 20), 0U);
}

TEST(ChannelOpenError, PathsThatAreNoSerialPort) {
    QTemporaryFile regularFile;
    ASSERT_TRUE(regularFile.open());
    QTemporaryDir directory;
    ASSERT_TRUE(directory.isValid());
    CModbusThread channel;
    ExpectOpenFails(channel, "/nonexistent-folder/ttyUSB9", OpenError::kNotFound);
    ExpectOpenFails(channel, directory.filePath("ttyUSB9").toStdString(), OpenError::kNotFound);
    ExpectOpenFails(channel, regularFile.fileName().toStdString(), OpenError::kNotASerialDevice);
    ExpectOpenFails(channel, directory.path().toStdString(), OpenError::kNotASerialDevice);
    // A FIFO would block an open for reading until a writer comes; it is refused unopened.
    const std::string fifo = directory.filePath("fifo").toStdString();
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    ExpectOpenFails(channel, fifo, OpenError::kNotASerialDevice);
    // A character device that is no terminal: the terminal settings fail (ENOTTY).
    ExpectOpenFails(channel, "/dev/null", OpenError::kNotASerialDevice);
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

    CModbusThread second;
    ExpectOpenFails(second, pty.SlavePath(), OpenError::kInUse);
    QTemporaryDir directory;
    ASSERT_TRUE(directory.isValid());
    const std::string link = directory.filePath("relay").toStdString();
    ASSERT_EQ(::symlink(pty.SlavePath().c_str(), link.c_str()), 0);
    ExpectOpenFails(second, link, OpenError::kInUse);
    EXPECT_NE(Describe(second).find("another program"), std::string::npos);

    pty.Write(kWriteEcho);
    ASSERT_TRUE(test::WaitUntil([&] { return receiver.frames.size() == 1; }));
    EXPECT_EQ(receiver.frames[0], kWriteEcho);

    first.Close();
    second.SetDevicePath(link);
    EXPECT_TRUE(second.Open()) << Describe(second);
}

TEST(ChannelOpenError, LineSettingsTheDeviceRefuses) {
    test::PseudoTerminal pty;
    ASSERT_TRUE(pty.IsValid());
    CModbusThread channel;
    comm::PortConfig config;
    config.dataBits = 9;  // no UART frames 9 data bits through the terminal interface
    channel.Configure(config);
    ExpectOpenFails(channel, pty.SlavePath(), OpenError::kConfigurationRefused);
    EXPECT_EQ(Describe(channel).rfind("Connect Failed. DCB Setting Error\n", 0), 0U);
    EXPECT_NE(Describe(channel).find("9 data bits"), std::string::npos) << Describe(channel);

    // The refused open left no lock behind.
    channel.Configure(comm::PortConfig{});
    EXPECT_TRUE(channel.Open()) << Describe(channel);
}

TEST(ChannelOpenError, PermissionDenied) {
    if (::geteuid() == 0) {
        GTEST_SKIP() << "root opens any device file; the wording is tested in the core";
    }
    test::PseudoTerminal pty;
    ASSERT_TRUE(pty.IsValid());
    ASSERT_EQ(::chmod(pty.SlavePath().c_str(), 0), 0);
    CModbusThread channel;
    ExpectOpenFails(channel, pty.SlavePath(), OpenError::kPermissionDenied);
    EXPECT_NE(Describe(channel).find("dialout"), std::string::npos);
}

}  // namespace
}  // namespace mzr::platform
