// The port through Qt Serial Port, which the channel uses where there is no terminal interface
// (Windows): bytes both ways, read as the channel's reader reads them, the reasons an open
// fails, and a port that goes away. Run on Linux on a pseudo-terminal, and under wine on a COM
// port whose far end is a second COM port linked to it.
#include <gtest/gtest.h>

#include <QTemporaryFile>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "serial/qt_serial_device.h"
#include "support/event_wait.h"
#ifdef _WIN32
#include "support/com_port_pair.h"
#else
#include "support/pseudo_terminal.h"
#endif

namespace mzr::platform {
namespace {

using comm::OpenError;
#ifdef _WIN32
using LinePeer = test::ComPortPair;
#else
using LinePeer = test::PseudoTerminal;
#endif

// Slave 1, function 3, start 0, count 20 (0x14), then the CRC with its low byte first.
const std::vector<std::uint8_t> kRequest = {0x01, 0x03, 0x00, 0x00, 0x00, 0x14, 0x45, 0xC5};

TEST(QtSerialDevice, BytesGoOutAsGivenAndComeInWhenSignalled) {
    LinePeer pty;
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
    test::RunEventsFor(std::chrono::milliseconds(50));
    device.DiscardInput();
    test::RunEventsFor(std::chrono::milliseconds(50));
    EXPECT_TRUE(device.ReadAll().isEmpty());
}

TEST(QtSerialDevice, OpenFailuresSayWhy) {
    QtSerialDevice device;
#ifdef _WIN32
    EXPECT_EQ(device.Open("COM199", LineSettings{}).error, OpenError::kNotFound);
#else
    QTemporaryFile regularFile;
    ASSERT_TRUE(regularFile.open());
    EXPECT_EQ(device.Open("/nonexistent-folder/ttyUSB9", LineSettings{}).error,
              OpenError::kNotFound);
    EXPECT_EQ(device.Open(regularFile.fileName().toStdString(), LineSettings{}).error,
              OpenError::kNotASerialDevice);
#endif
    LinePeer pty;
    ASSERT_TRUE(pty.IsValid());
    LineSettings nineBits;
    nineBits.byteSize = 9;
    EXPECT_EQ(device.Open(pty.SlavePath(), nineBits).error, OpenError::kConfigurationRefused);

    ASSERT_EQ(device.Open(pty.SlavePath(), LineSettings{}).error, OpenError::kNone);
#ifndef _WIN32
    // Wine opens a COM port twice without complaint, where Windows refuses the second.
    QtSerialDevice second;
    EXPECT_EQ(second.Open(pty.SlavePath(), LineSettings{}).error, OpenError::kInUse);
    device.Close();
    EXPECT_EQ(second.Open(pty.SlavePath(), LineSettings{}).error, OpenError::kNone);
#endif
}

// The channel's reader takes the bytes inside the device's own signal. Waiting for the driver
// there re-entered Qt's notifier on Windows and crashed every command after the first reply:
// requests, each answered in pieces that are read in their signal, show that every byte of
// every reply still arrives.
TEST(QtSerialDevice, EveryByteOfRepliesInPiecesIsReadInsideTheSignal) {
    LinePeer pty;
    ASSERT_TRUE(pty.IsValid());
    QtSerialDevice device;
    ASSERT_EQ(device.Open(pty.SlavePath(), LineSettings{}).error, OpenError::kNone);
    QByteArray received;
    int signalled = 0;
    QObject::connect(&device, &SerialDevice::readyRead, [&] {
        ++signalled;
        received += device.ReadAll();
    });
    const QByteArray request(reinterpret_cast<const char*>(kRequest.data()),
                             static_cast<qsizetype>(kRequest.size()));
    const std::vector<std::uint8_t> reply = {0x01, 0x03, 0x04, 0x00, 0x0A, 0x00, 0x14, 0xDA, 0x3E};
    for (int round = 0; round < 10; ++round) {
        received.clear();
        // As the reader does before each request: what came before it belongs to nobody. Under
        // wine this read is also what starts Qt's reading: Qt's wait for the first arrival
        // (WaitCommEvent) never ends there, and only a read leaves the next one pending.
        (void)device.ReadAll();
        QString why;
        ASSERT_TRUE(device.Write(request, why)) << why.toStdString();
        ASSERT_EQ(pty.Read(kRequest.size()), kRequest) << "round " << round;
        for (std::size_t at = 0; at < reply.size(); at += 3) {
            pty.Write(std::span<const std::uint8_t>(reply.data() + at, 3));
            test::RunEventsFor(std::chrono::milliseconds(5));
        }
        ASSERT_TRUE(test::WaitUntil([&] {
            return received.size() == static_cast<qsizetype>(reply.size());
        })) << "round "
            << round << ": " << received.size() << " of " << reply.size() << " bytes";
        EXPECT_EQ(std::vector<std::uint8_t>(received.begin(), received.end()), reply);
    }
    EXPECT_GT(signalled, 10);
}

TEST(QtSerialDevice, APortThatGoesAwayIsReportedOnce) {
#ifdef _WIN32
    GTEST_SKIP() << "the far end of a linked COM port pair cannot hang the line up";
#else
    LinePeer pty;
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
    test::RunEventsFor(std::chrono::milliseconds(100));
    EXPECT_EQ(losses.size(), 1U);
#endif
}

}  // namespace
}  // namespace mzr::platform
