#pragma once

#include <cstdint>
#include <vector>

#include "net/network_stream.h"
#include "serial/serial_device.h"

class QSocketNotifier;

namespace mzr::platform {

// A link URL in place of a serial port, on every system: the device server's TCP stream
// (NetworkStream, which keeps the Modbus TCP headers and the stream's edge), watched by a
// socket notifier of the reader's event loop, its bytes, notes and losses in Qt's types.
class NetworkSerialDevice final : public SerialDevice {
    Q_OBJECT

  public:
    NetworkSerialDevice();
    ~NetworkSerialDevice() override;

    // `line` is the device server's to keep on its own line; a URL carries no line settings.
    comm::OpenFailure Open(const std::string& url, const LineSettings& line) override;
    void Close() override;
    QByteArray ReadAll() override;
    bool Write(const QByteArray& bytes, QString& why) override;
    void DiscardInput() override;
    // No terminal under a socket, so no driver mode of a serial line.
    int NativeHandle() const override { return -1; }
    std::string OpenNote() const override { return stream_.OpenNote(); }
    bool IsNetwork() const override { return true; }

  private:
    NetworkStream stream_;
    QSocketNotifier* notifier_ = nullptr;
    // Kept between reads, so that a read does not allocate.
    std::vector<std::uint8_t> readBuffer_;
};

}  // namespace mzr::platform
