// The line the channel sets up on the terminal it opens, and how it keeps the port from other
// programs: every line of the device-control-block codes as the terminal's flags, raw bytes
// both ways, a running program's UUCP lock file honoured and a stale one not.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <QFile>
#include <array>
#include <string>

#include "comm/open_error.h"
#include "serial/modbus_thread.h"
#include "serial/raw_line.h"
#include "support/pseudo_terminal.h"

namespace mzr::platform {
namespace {

using comm::OpenError;

struct LineCase {
    comm::PortConfig config;
    speed_t speed;
    tcflag_t size;
    tcflag_t parity;  // of PARENB, PARODD, CMSPAR
    bool twoStopBits;
};

// Parity codes 0 none, 1 odd, 2 even, 3 mark, 4 space; stop-bit codes 0 one, 2 two.
const std::array<LineCase, 6> kLines = {{
    {{.baudRate = 19200, .parity = 0, .dataBits = 8, .stopBits = 0}, B19200, CS8, 0, false},
    {{.baudRate = 9600, .parity = 1, .dataBits = 8, .stopBits = 0},
     B9600,
     CS8,
     PARENB | PARODD,
     false},
    {{.baudRate = 38400, .parity = 2, .dataBits = 7, .stopBits = 2}, B38400, CS7, PARENB, true},
    {{.baudRate = 4800, .parity = 3, .dataBits = 8, .stopBits = 0},
     B4800,
     CS8,
     PARENB | PARODD | CMSPAR,
     false},
    {{.baudRate = 115200, .parity = 4, .dataBits = 6, .stopBits = 2},
     B115200,
     CS6,
     PARENB | CMSPAR,
     true},
    {{.baudRate = 2400, .parity = 0, .dataBits = 5, .stopBits = 0}, B2400, CS5, 0, false},
}};

LineSettings AsLine(const comm::PortConfig& config) {
    return {static_cast<std::uint32_t>(config.baudRate), static_cast<std::uint8_t>(config.dataBits),
            static_cast<std::uint8_t>(config.parity), static_cast<std::uint8_t>(config.stopBits)};
}

TEST(ChannelLine, EveryLineCodeBecomesTheTerminalsFlags) {
    for (const LineCase& line : kLines) {
        SCOPED_TRACE(testing::Message()
                     << line.config.baudRate << " baud, parity " << line.config.parity << ", "
                     << line.config.dataBits << " bits, stop code " << line.config.stopBits);
        termios mode{};
        // Whatever the terminal had before: cooked, echoing, with flow control on.
        mode.c_cflag = CS7 | PARENB | CRTSCTS | HUPCL;
        mode.c_iflag = IXON | IXOFF | ICRNL | INPCK;
        mode.c_lflag = ECHO | ICANON | ISIG;
        mode.c_oflag = OPOST | ONLCR;
        ASSERT_TRUE(MakeRawLine(mode, AsLine(line.config)));
        EXPECT_EQ(::cfgetispeed(&mode), line.speed);
        EXPECT_EQ(::cfgetospeed(&mode), line.speed);
        EXPECT_EQ(mode.c_cflag & CSIZE, line.size);
        EXPECT_EQ(mode.c_cflag & (PARENB | PARODD | CMSPAR), line.parity);
        EXPECT_EQ((mode.c_cflag & CSTOPB) != 0, line.twoStopBits);
        EXPECT_EQ(mode.c_cflag & (CLOCAL | CREAD | CRTSCTS), CLOCAL | CREAD);
        EXPECT_EQ(mode.c_iflag & (IXON | IXOFF | ICRNL | INPCK), 0U);
        EXPECT_EQ(mode.c_lflag & (ECHO | ICANON | ISIG), 0U);
        EXPECT_EQ(mode.c_oflag & OPOST, 0U);
        EXPECT_EQ(mode.c_cc[VMIN], 0);
        EXPECT_EQ(mode.c_cc[VTIME], 0);
    }
}

TEST(ChannelLine, TheOpenedTerminalRunsTheRawLine) {
    for (const LineCase& line : kLines) {
        SCOPED_TRACE(testing::Message()
                     << line.config.baudRate << " baud, parity " << line.config.parity << ", "
                     << line.config.dataBits << " bits, stop code " << line.config.stopBits);
        test::PseudoTerminal pty;
        ASSERT_TRUE(pty.IsValid());
        CModbusThread channel;
        channel.Configure(line.config);
        channel.SetDevicePath(pty.SlavePath());
        ASSERT_TRUE(channel.Open()) << comm::DescribeOpenFailure(channel.LastOpenError());
        const termios mode = pty.LineMode();
        EXPECT_EQ(::cfgetispeed(&mode), line.speed);
        EXPECT_EQ(::cfgetospeed(&mode), line.speed);
        // A pseudo-terminal keeps every flag but two: its driver sets CS8 and clears PARENB
        // whatever it is given, since no UART frames its bytes. The sense of the parity (odd,
        // stick) stays, and on a real port the size and PARENB go through the same call.
        EXPECT_EQ(mode.c_cflag & (PARODD | CMSPAR), line.parity & (PARODD | CMSPAR));
        EXPECT_EQ((mode.c_cflag & CSTOPB) != 0, line.twoStopBits);
        EXPECT_EQ(mode.c_cflag & (CLOCAL | CREAD), CLOCAL | CREAD) << "modem lines ignored";
        EXPECT_EQ(mode.c_cflag & CRTSCTS, 0U) << "no hardware flow control";
        // Raw: no echo or line editing, no byte translated or eaten, no software flow control.
        EXPECT_EQ(mode.c_lflag & (ECHO | ICANON | ISIG | IEXTEN), 0U);
        EXPECT_EQ(mode.c_iflag & (IXON | IXOFF | ICRNL | INLCR | IGNCR | ISTRIP), 0U);
        EXPECT_EQ(mode.c_oflag & OPOST, 0U);
        channel.Close();
    }
}

TEST(ChannelLine, LinesNoTerminalCanFrameAreRefused) {
    test::PseudoTerminal pty;
    ASSERT_TRUE(pty.IsValid());
    for (const comm::PortConfig config :
         {comm::PortConfig{.baudRate = 12345}, comm::PortConfig{.stopBits = 1},
          comm::PortConfig{.parity = 5}}) {
        CModbusThread channel;
        channel.Configure(config);
        channel.SetDevicePath(pty.SlavePath());
        EXPECT_FALSE(channel.Open());
        EXPECT_EQ(channel.LastOpenError().error, OpenError::kConfigurationRefused)
            << comm::DescribeOpenFailure(channel.LastOpenError());
    }
}

// A lock file in the machine's lock folder for the pseudo-terminal, removed again at the end.
class LockFile {
  public:
    LockFile(const std::string& devicePath, const QByteArray& content) {
        const std::string name = devicePath.substr(devicePath.find("pts/"));
        path_ = QStringLiteral("/run/lock/LCK..") +
                QString::fromStdString(name).replace(QLatin1Char('/'), QLatin1Char('_'));
        QFile file(path_);
        written_ = file.open(QIODevice::WriteOnly | QIODevice::NewOnly) &&
                   file.write(content) == content.size();
    }
    ~LockFile() { QFile::remove(path_); }
    bool Written() const { return written_; }

  private:
    QString path_;
    bool written_ = false;
};

// A process number that no process has any more: a child that has ended and been reaped.
pid_t EndedProcess() {
    const pid_t child = ::fork();
    if (child == 0) {
        ::_exit(0);
    }
    int status = 0;
    ::waitpid(child, &status, 0);
    return child;
}

TEST(ChannelLine, ALockFileOfARunningProgramKeepsThePortAndAStaleOneDoesNot) {
    test::PseudoTerminal pty;
    ASSERT_TRUE(pty.IsValid());
    CModbusThread channel;
    channel.SetDevicePath(pty.SlavePath());
    {
        // The usual form: the process number in ten characters and a newline.
        LockFile held(pty.SlavePath(), QByteArray::number(::getppid()).rightJustified(10) + '\n');
        if (!held.Written()) {
            GTEST_SKIP() << "the lock folder /run/lock is not writable here";
        }
        EXPECT_FALSE(channel.Open());
        EXPECT_EQ(channel.LastOpenError().error, OpenError::kInUse);
        EXPECT_NE(comm::DescribeOpenFailure(channel.LastOpenError()).find("another program"),
                  std::string::npos);
    }
    {
        LockFile stale(pty.SlavePath(),
                       QByteArray::number(EndedProcess()).rightJustified(10) + '\n');
        ASSERT_TRUE(stale.Written());
        EXPECT_TRUE(channel.Open()) << comm::DescribeOpenFailure(channel.LastOpenError());
        channel.Close();
    }
    EXPECT_TRUE(channel.Open()) << "no lock of its own is left behind";
}

}  // namespace
}  // namespace mzr::platform
