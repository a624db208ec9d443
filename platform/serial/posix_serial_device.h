#pragma once

#include <cstdint>
#include <vector>

#include "net/channel_stream.h"
#include "serial/serial_device.h"

class QSocketNotifier;

namespace mzr::platform {

// The terminal opened directly (PosixTerminal, which says how the port is kept to this
// program), or a network link (ChannelStream), watched by a socket notifier of the reader's event
// loop, its bytes and messages in Qt's types.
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
    std::string OpenNote() const override { return terminal_.OpenNote(); }
    bool IsNetwork() const override { return terminal_.IsNetwork(); }

  private:
    void onReadable();

    // The terminal, or a device server's TCP stream for a link URL.
    ChannelStream terminal_;
    QSocketNotifier* notifier_ = nullptr;
    // Kept between reads, so that a read does not allocate.
    std::vector<std::uint8_t> readBuffer_;
};

}  // namespace mzr::platform
