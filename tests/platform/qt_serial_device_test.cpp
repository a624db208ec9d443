// The port through Qt Serial Port, which the channel uses where there is no terminal interface
// (Windows). Built and run here on a pseudo-terminal, so that it keeps working where it cannot
// be run in CI: bytes both ways, the reasons an open fails, and a port that goes away.
#include <gtest/gtest.h>

#include <QTemporaryFile>
#include <string>
#include <vector>

#include "serial/qt_serial_device.h"
#include "support/event_wait.h"
#include "support/pseudo_terminal.h"

namespace mzr::platform {
namespace {

using comm::OpenError;

// Slave 1, function 3, start 0, count 20 (0x14), then the CRC with its low byte first.
const std::vector<std::uint8_t> kRequest = {0x01, 0x03, 0x00, 0x00, 0x00, 0x14, 0x45, 0xC5};

TEST(QtSerialDevice, BytesGoOutAsGivenAndComeInWhenSignalled) {
    test::PseudoTerminal pty;
    ASSERT_TRUE(pty.IsValid());
    QtSerialDevice device;
    ASSERT_EQ(device.Open(pty.SlavePath(), LineSettings{}).error, OpenError::kNone);
    EXPECT_EQ(device.NativeHandle(), -1) << "no descriptor for driver modes";

    QString why;
    ASSERT_TRUE(device.Write(QByteArray(reinterpret_cast<const char*>(kRequest.data()),
                                        static_cast<qsizetype>(kRequest.size())),
                             why))
        << why.toStdString();
    EXPECT_EQ(pty.Read(kRequest.size()), kRequest);

    // The bytes may come in several pieces, so each pass of the wait adds what has arrived until
    // all eight are there. For the same reason the number of signals is not fixed, only required
    // to be above zero.
    int signalled = 0;
    QObject::connect(&device, &SerialDevice::readyRead, [&] { ++signalled; });
    pty.Write(kRequest);
    QByteArray received;
    ASSERT_TRUE(test::WaitUntil([&] {
        received += device.ReadAll();
        return received.size() == static_cast<qsizetype>(kRequest.size());
    }));
    EXPECT_GT(signalled, 0);
    EXPECT_EQ(std::vector<std::uint8_t>(received.begin(), received.end()), kRequest);

    // What arrives before a discard is gone after it.
    pty.Write(kRequest);
    // Gives the bytes time to arrive before the discard; without this wait they could come in
    // after it and be read below. The second wait lets a late byte show.
    test::RunEventsFor(std::chrono::milliseconds(50));
    device.DiscardInput();
    test::RunEventsFor(std::chrono::milliseconds(50));
    EXPECT_TRUE(device.ReadAll().isEmpty());
}

// One device goes through the failures in turn and then opens the good port, so a failed open must
// neither spoil the device for the next try nor keep the port held.
TEST(QtSerialDevice, OpenFailuresSayWhy) {
    QTemporaryFile regularFile;
    ASSERT_TRUE(regularFile.open());
    QtSerialDevice device;
    EXPECT_EQ(device.Open("/nonexistent-folder/ttyUSB9", LineSettings{}).error,
              OpenError::kNotFound);
    EXPECT_EQ(device.Open(regularFile.fileName().toStdString(), LineSettings{}).error,
              OpenError::kNotASerialDevice);
    test::PseudoTerminal pty;
    ASSERT_TRUE(pty.IsValid());
    LineSettings nineBits;
    nineBits.byteSize = 9;
    EXPECT_EQ(device.Open(pty.SlavePath(), nineBits).error, OpenError::kConfigurationRefused);

    ASSERT_EQ(device.Open(pty.SlavePath(), LineSettings{}).error, OpenError::kNone);
    QtSerialDevice second;
    // The first device holds the port until its Close, so the same call on the second fails before
    // that and succeeds after it.
    EXPECT_EQ(second.Open(pty.SlavePath(), LineSettings{}).error, OpenError::kInUse);
    device.Close();
    EXPECT_EQ(second.Open(pty.SlavePath(), LineSettings{}).error, OpenError::kNone);
}

TEST(QtSerialDevice, APortThatGoesAwayIsReportedOnce) {
    test::PseudoTerminal pty;
    ASSERT_TRUE(pty.IsValid());
    QtSerialDevice device;
    ASSERT_EQ(device.Open(pty.SlavePath(), LineSettings{}).error, OpenError::kNone);
    std::vector<QString> losses;
    QObject::connect(&device, &SerialDevice::lost,
                     [&](const QString& why) { losses.push_back(why); });
    QObject::connect(&device, &SerialDevice::readyRead, [&] { (void)device.ReadAll(); });
    pty.CloseSlave();
    pty.CloseMaster();
    ASSERT_TRUE(test::WaitUntil([&] { return !losses.empty(); }));
    // The wait above ends at the first report. These further 100 ms let a repeated one show before
    // the count is checked.
    test::RunEventsFor(std::chrono::milliseconds(100));
    EXPECT_EQ(losses.size(), 1U);
}

}  // namespace
}  // namespace mzr::platform
