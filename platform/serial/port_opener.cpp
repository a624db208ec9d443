#include "serial/port_opener.h"

#include <QSerialPort>
#include <array>
#include <optional>

#include "comm/port_config.h"
#include "serial/open_checks.h"

#ifdef Q_OS_UNIX
#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#endif

namespace mzr::platform {
namespace {

using comm::OpenError;
using comm::OpenFailure;

// Device-control-block codes as Qt names them; the index is the code.
constexpr std::array<QSerialPort::Parity, 5> kParities = {
    QSerialPort::NoParity, QSerialPort::OddParity, QSerialPort::EvenParity, QSerialPort::MarkParity,
    QSerialPort::SpaceParity};
constexpr std::array<QSerialPort::StopBits, 3> kStopBits = {
    QSerialPort::OneStop, QSerialPort::OneAndHalfStop, QSerialPort::TwoStop};

template <typename T, std::size_t N>
std::optional<T> FromCode(const std::array<T, N>& table, std::uint8_t code) {
    return code < N ? std::optional<T>(table[code]) : std::nullopt;
}

std::optional<QSerialPort::DataBits> DataBitsFromByteSize(std::uint8_t byteSize) {
    if (byteSize < 5 || byteSize > 8) {
        return std::nullopt;
    }
    return static_cast<QSerialPort::DataBits>(byteSize);
}

// Qt takes the lock file before it opens the device, so a held lock hides what the device is.
// Asked only then: opening a terminal that another program holds changes nothing on its line
// (the modem lines drop at the last close, and this is not the last).
OpenError WhyLocked(const std::string& systemPath) {
#ifdef Q_OS_UNIX
    const int fd = ::open(systemPath.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK);
    if (fd < 0) {
        return errno == EACCES ? OpenError::kPermissionDenied : OpenError::kInUse;
    }
    const bool terminal = ::isatty(fd) == 1;
    ::close(fd);
    return terminal ? OpenError::kInUse : OpenError::kNotASerialDevice;
#else
    (void)systemPath;
    return OpenError::kInUse;
#endif
}

// Qt's reason for a failed open, once the path is known to be a device the user may open.
OpenError FromQtOpenError(QSerialPort::SerialPortError error, const std::string& systemPath) {
    switch (error) {
        case QSerialPort::DeviceNotFoundError:
            return OpenError::kNotFound;
        case QSerialPort::PermissionError:
            // The device is open to this user, so what refused is the lock file of another
            // program or the exclusive mode (TIOCEXCL, EBUSY) of a port already open.
            return WhyLocked(systemPath);
        case QSerialPort::UnsupportedOperationError:
            // The terminal calls failed (ENOTTY): a character device that is not a serial port.
            return OpenError::kNotASerialDevice;
        default:
            return OpenError::kOther;
    }
}

bool ApplyLine(QSerialPort& port, const LineSettings& line) {
    const auto dataBits = DataBitsFromByteSize(line.byteSize);
    const auto parity = FromCode(kParities, line.parity);
    const auto stopBits = FromCode(kStopBits, line.stopBits);
    return dataBits && parity && stopBits && port.setBaudRate(static_cast<qint32>(line.baudRate)) &&
           port.setDataBits(*dataBits) && port.setParity(*parity) && port.setStopBits(*stopBits) &&
           port.setFlowControl(QSerialPort::NoFlowControl);
}

}  // namespace

OpenFailure OpenSerialPort(QSerialPort& port, const std::string& devicePath,
                           const LineSettings& line) {
    std::string systemPath = devicePath;
#ifdef Q_OS_UNIX
    if (auto failure = CheckDevicePath(devicePath, systemPath)) {
        return *failure;
    }
#endif
    port.setPortName(QString::fromStdString(systemPath));
    if (!port.open(QIODevice::ReadWrite)) {
        return OpenFailureOf(FromQtOpenError(port.error(), systemPath), devicePath,
                             port.errorString().toStdString());
    }
    if (!ApplyLine(port, line)) {
        OpenFailure failure =
            OpenFailureOf(OpenError::kConfigurationRefused, devicePath,
                          port.error() == QSerialPort::NoError ? std::string{}
                                                               : port.errorString().toStdString());
        failure.lineSettings = comm::DescribeLineSettings(PortConfigOf(line));
        port.close();
        return failure;
    }
    return {};
}

}  // namespace mzr::platform
