/*
 * Adapts a network stream to the serial device interface: a socket notifier turns arriving data
 * into readyRead, ReadAll then drains the stream, and a loss found during that read is signalled
 * as lost. Open closes whatever was open first, so at most one notifier watches one socket at a
 * time.
 */
#include "serial/network_serial_device.h"

#include <QSocketNotifier>

namespace mzr::platform {

NetworkSerialDevice::NetworkSerialDevice() {
    stream_.SetNoteHandler(
        [this](const std::string& text) { emit note(QString::fromStdString(text)); });
}

NetworkSerialDevice::~NetworkSerialDevice() {
    Close();
}

comm::OpenFailure NetworkSerialDevice::Open(const std::string& url, const LineSettings& line) {
    (void)line;
    Close();
    comm::OpenFailure failure = stream_.Open(url);
    if (failure.error != comm::OpenError::kNone) {
        return failure;
    }
    notifier_ = new QSocketNotifier(static_cast<qintptr>(stream_.Descriptor()),
                                    QSocketNotifier::Read, this);
    connect(notifier_, &QSocketNotifier::activated, this, &SerialDevice::readyRead);
    return failure;
}

void NetworkSerialDevice::Close() {
    // The notifier goes before the socket it watches.
    delete notifier_;
    notifier_ = nullptr;
    stream_.Close();
}

QByteArray NetworkSerialDevice::ReadAll() {
    readBuffer_.clear();
    const std::optional<std::string> lostReason = stream_.ReadAvailable(readBuffer_);
    // Copies the bytes out, since the next read clears and refills readBuffer_.
    const QByteArray bytes(reinterpret_cast<const char*>(readBuffer_.data()),
                           static_cast<qsizetype>(readBuffer_.size()));
    if (lostReason) {
        // A closed connection stays readable; the notifier would fire until it is closed.
        if (notifier_ != nullptr) {
            notifier_->setEnabled(false);
        }
        // Emitted before the return, so a directly connected slot hears of the loss before the
        // caller has the last bytes.
        emit lost(QString::fromStdString(*lostReason));
    }
    return bytes;
}

// The text in why is set only when the write fails; on success it keeps what the caller had in it.
bool NetworkSerialDevice::Write(const QByteArray& bytes, QString& why) {
    std::string reason;
    const std::span<const std::uint8_t> data(reinterpret_cast<const std::uint8_t*>(bytes.data()),
                                             static_cast<std::size_t>(bytes.size()));
    if (stream_.Write(data, reason)) {
        return true;
    }
    why = QString::fromStdString(reason);
    return false;
}

void NetworkSerialDevice::DiscardInput() {
    stream_.DiscardInput();
}

}  // namespace mzr::platform
