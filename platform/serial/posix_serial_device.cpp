/*
 * Joins a non-blocking terminal to the Qt event loop: a notifier on its descriptor raises
 * readyRead, and the listener answers by calling ReadAll, which drains the driver and reports a
 * lost port. The notifier exists only between a successful Open and the next Close. Failure texts
 * from reads and writes are converted from the local 8-bit encoding.
 */
#include "serial/posix_serial_device.h"

#include <QSocketNotifier>

namespace mzr::platform {

PosixSerialDevice::PosixSerialDevice() = default;

PosixSerialDevice::~PosixSerialDevice() {
    Close();
}

comm::OpenFailure PosixSerialDevice::Open(const std::string& devicePath, const LineSettings& line) {
    Close();
    comm::OpenFailure failure = terminal_.Open(devicePath, line);
    if (failure.error != comm::OpenError::kNone) {
        return failure;
    }
    notifier_ = new QSocketNotifier(terminal_.Descriptor(), QSocketNotifier::Read, this);
    connect(notifier_, &QSocketNotifier::activated, this, &PosixSerialDevice::onReadable);
    return failure;
}

void PosixSerialDevice::Close() {
    // The notifier goes first, so that it never watches a closed descriptor, whose number the
    // system may reuse.
    delete notifier_;
    notifier_ = nullptr;
    terminal_.Close();
}

QByteArray PosixSerialDevice::ReadAll() {
    readBuffer_.clear();
    const std::optional<std::string> lostReason = terminal_.ReadAvailable(readBuffer_);
    const QByteArray bytes(reinterpret_cast<const char*>(readBuffer_.data()),
                           static_cast<qsizetype>(readBuffer_.size()));
    if (lostReason) {
        // A hung-up descriptor stays readable; the notifier would fire until the port is
        // closed.
        if (notifier_ != nullptr) {
            notifier_->setEnabled(false);
        }
        // Directly connected slots run here, before the caller has the bytes read ahead of the
        // loss.
        emit lost(QString::fromLocal8Bit(*lostReason));
    }
    return bytes;
}

bool PosixSerialDevice::Write(const QByteArray& bytes, QString& why) {
    std::string reason;
    const std::span<const std::uint8_t> data(reinterpret_cast<const std::uint8_t*>(bytes.data()),
                                             static_cast<std::size_t>(bytes.size()));
    if (terminal_.Write(data, reason)) {
        return true;
    }
    why = QString::fromLocal8Bit(reason);
    return false;
}

void PosixSerialDevice::DiscardInput() {
    terminal_.DiscardInput();
}

int PosixSerialDevice::NativeHandle() const {
    return terminal_.Descriptor();
}

void PosixSerialDevice::onReadable() {
    emit readyRead();
}

}  // namespace mzr::platform
