#pragma once

#include <cstdint>
#include <vector>

#include "serial/posix_terminal.h"
#include "serial/serial_device.h"

class QSocketNotifier;

namespace mzr::platform {

// The terminal opened directly (PosixTerminal, which says how the port is kept to this
// program), watched by a socket notifier of the reader's event loop, its bytes and messages in
// Qt's types. A link URL opens a NetworkSerialDevice instead.
class PosixSerialDevice final : public SerialDevice {
    Q_OBJECT

  public:
    PosixSerialDevice();
    ~PosixSerialDevice() override;

    comm::OpenFailure Open(const std::string& devicePath, const LineSettings& line) override;
    void Close() override;
    QByteArray ReadAll() override;
    bool Write(const QByteArray& bytes, QString& why) override;
    void DiscardInput() override;
    int NativeHandle() const override;
    std::string OpenNote() const override { return terminal_.LowLatencyNote(); }

  private:
    void onReadable();

    PosixTerminal terminal_;
    QSocketNotifier* notifier_ = nullptr;
    // Kept between reads, so that a read does not allocate.
    std::vector<std::uint8_t> readBuffer_;
};

}  // namespace mzr::platform
