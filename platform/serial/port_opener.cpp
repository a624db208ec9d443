#include "serial/port_opener.h"

#include <QSerialPort>
#include <array>
#include <optional>

#include "comm/port_config.h"

#ifdef Q_OS_UNIX
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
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

comm::PortConfig AsPortConfig(const LineSettings& line) {
    comm::PortConfig config;
    config.baudRate = static_cast<std::int32_t>(line.baudRate);
    config.parity = line.parity;
    config.dataBits = line.byteSize;
    config.stopBits = line.stopBits;
    return config;
}

OpenFailure Failure(OpenError error, const std::string& devicePath, std::string systemMessage) {
    OpenFailure failure;
    failure.error = error;
    failure.device = devicePath;
    failure.systemMessage = std::move(systemMessage);
    return failure;
}

#ifdef Q_OS_UNIX
// What can be told about the path before Qt opens it, so that "not there", "not a serial
// device" and "not allowed" are told apart: Qt reports a refused open and a held lock alike
// as PermissionError. Sets `canonical` to the path with every symbolic link resolved.
std::optional<OpenFailure> CheckPath(const std::string& devicePath, std::string& canonical) {
    char resolved[PATH_MAX];
    if (::realpath(devicePath.c_str(), resolved) == nullptr) {
        const int error = errno;
        const OpenError reason = error == EACCES ? OpenError::kPermissionDenied
                                 : error == ENOENT || error == ENOTDIR ? OpenError::kNotFound
                                                                       : OpenError::kOther;
        return Failure(reason, devicePath, std::strerror(error));
    }
    canonical = resolved;
    struct stat info {};
    if (::stat(resolved, &info) != 0) {
        return Failure(OpenError::kNotFound, devicePath, std::strerror(errno));
    }
    if (!S_ISCHR(info.st_mode)) {
        return Failure(OpenError::kNotASerialDevice, devicePath, {});
    }
    if (::access(resolved, R_OK | W_OK) != 0 && errno == EACCES) {
        return Failure(OpenError::kPermissionDenied, devicePath, std::strerror(EACCES));
    }
    return std::nullopt;
}
#endif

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
    if (auto failure = CheckPath(devicePath, systemPath)) {
        return *failure;
    }
#endif
    port.setPortName(QString::fromStdString(systemPath));
    if (!port.open(QIODevice::ReadWrite)) {
        return Failure(FromQtOpenError(port.error(), systemPath), devicePath,
                       port.errorString().toStdString());
    }
    if (!ApplyLine(port, line)) {
        OpenFailure failure =
            Failure(OpenError::kConfigurationRefused, devicePath,
                    port.error() == QSerialPort::NoError ? std::string{}
                                                         : port.errorString().toStdString());
        failure.lineSettings = comm::DescribeLineSettings(AsPortConfig(line));
        port.close();
        return failure;
    }
    return {};
}

}  // namespace mzr::platform
