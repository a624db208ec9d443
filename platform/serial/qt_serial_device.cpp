#include "serial/qt_serial_device.h"

#include "serial/port_opener.h"

namespace mzr::platform {
namespace {

// A read error that is not the port going away may be a passing fault of the driver; one that
// repeats means the port keeps signalling data it cannot deliver.
constexpr int kFailedReadsBeforeGivingUp = 3;

}  // namespace

QtSerialDevice::QtSerialDevice() = default;

QtSerialDevice::~QtSerialDevice() {
    Close();
}

comm::OpenFailure QtSerialDevice::Open(const std::string& devicePath, const LineSettings& line) {
    Close();
    auto* port = new QSerialPort(this);
    comm::OpenFailure failure = OpenSerialPort(*port, devicePath, line);
    if (failure.error != comm::OpenError::kNone) {
        delete port;
        return failure;
    }
    port_ = port;
    failedReadsInARow_ = 0;
    lost_ = false;
    // Whatever the line carried before the port was ours belongs to nobody.
    port_->clear(QSerialPort::AllDirections);
    connect(port_, &QSerialPort::readyRead, this, &SerialDevice::readyRead);
    connect(port_, &QSerialPort::errorOccurred, this, &QtSerialDevice::onError);
    return failure;
}

void QtSerialDevice::Close() {
    if (port_ == nullptr) {
        return;
    }
    port_->disconnect(this);
    port_->close();
    delete port_;
    port_ = nullptr;
}

QByteArray QtSerialDevice::ReadAll() {
    if (port_ == nullptr || lost_) {
        return {};
    }
    // Only what Qt has already taken from the driver. This runs inside the port's own readyRead;
    // waiting there, even for no time, re-enters Qt's notifier on Windows while it is still
    // handling the completed read, and faults. Bytes still in the driver come with the next
    // readyRead.
    QByteArray bytes = port_->readAll();
    if (!bytes.isEmpty()) {
        failedReadsInARow_ = 0;
    }
    return bytes;
}

bool QtSerialDevice::Write(const QByteArray& bytes, QString& why) {
    if (port_ == nullptr || port_->write(bytes) != bytes.size()) {
        why = port_ != nullptr ? port_->errorString() : QStringLiteral("the port is closed");
        return false;
    }
    // Hand the bytes to the driver now instead of at the next turn of the event loop.
    port_->flush();
    return true;
}

void QtSerialDevice::DiscardInput() {
    if (port_ != nullptr) {
        port_->clear(QSerialPort::Input);
    }
}

void QtSerialDevice::onError(QSerialPort::SerialPortError error) {
    // A time-out is only a wait that found nothing, which is no fault.
    if (port_ == nullptr || lost_ || error == QSerialPort::NoError ||
        error == QSerialPort::TimeoutError) {
        if (port_ != nullptr && error == QSerialPort::TimeoutError) {
            port_->clearError();
        }
        return;
    }
    const QString why = port_->errorString();
    port_->clearError();
    const bool gone = error == QSerialPort::ResourceError;
    if (gone || ((error == QSerialPort::ReadError || error == QSerialPort::WriteError) &&
                 ++failedReadsInARow_ >= kFailedReadsBeforeGivingUp)) {
        lost_ = true;
        emit lost(why);
    }
}

}  // namespace mzr::platform
