#pragma once

#include <QByteArray>
#include <QObject>
#include <QString>
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "comm/channel_core.h"
#include "comm/frame.h"
#include "comm/open_error.h"
#include "comm/trace.h"
#include "runtime/clock.h"
#include "serial/line_settings.h"
#include "serial/rs485_mode.h"

class QTimer;

namespace mzr::platform {
class SerialDevice;
}

namespace mzr::platform {

// The reader side of the serial channel. It lives in the channel's reader thread, owns the
// port there and feeds what it reads to a ChannelCore, whose deadlines (the silence that ends a
// burst, the silence before a request) timers of the same thread keep. Every public function is
// called on the reader thread (the channel invokes them there).
class SerialWorker final : public QObject, private comm::ChannelEvents {
    Q_OBJECT

  public:
    // Received bursts are traced to `traceSink` (may be null) from the reader thread, stamped
    // by `traceClock` when given, else by the reader's own monotonic clock.
    SerialWorker(comm::TraceSink* traceSink, const Clock* traceClock);
    ~SerialWorker() override;

    comm::OpenFailure open(const std::string& devicePath, const LineSettings& line);
    // Sends the request numbered `requestGeneration` once the line has been quiet for 3.5
    // characters after its last byte (at once when it has); a request still waiting then is
    // not sent.
    // Whatever was received before it goes out (a burst in the assembler, bytes in the port's
    // buffer and in the driver's queue) is dropped and traced so; frames from then on carry
    // this number.
    void writeRequest(const QByteArray& bytes, quint64 requestGeneration);
    // Closes the port; nothing is reported after it. Harmless when already closed.
    void shutdown();
    bool isRs485Active() const { return rs485_.IsActive(); }

  signals:
    // A CRC-valid frame, received after the request numbered `requestGeneration` went out;
    // the receiving side gets its own copy.
    void frameReceived(const mzr::comm::Frame& frame, quint64 requestGeneration);
    // The port went away (hang-up, adapter pulled); it is already closed.
    void linkLost(const QString& reason);

  private:
    // The port as the core reads and writes it.
    class DeviceStream final : public comm::ByteStream {
      public:
        explicit DeviceStream(SerialDevice& device) : device_(device) {}
        std::optional<std::string> ReadAvailable(std::vector<std::uint8_t>& bytes) override;
        bool Write(std::span<const std::uint8_t> bytes, std::string& why) override;
        void DiscardInput() override;

      private:
        SerialDevice& device_;
    };
    // The steady clock, to the nanosecond.
    class ReaderClock final : public comm::LineClock {
      public:
        comm::RequestPacer::Time Now() const override;
    };

    void sendDue();
    void armSendTimer();
    void armSilenceTimer();
    void loseLink(const QString& why);

    void OnChannelFrame(std::span<const std::uint8_t> frame, std::uint64_t tag) override;
    void OnDeadlinesMoved() override;
    void OnWriteRefused(const std::string& why) override;
    void OnPortLost(const std::string& reason) override;

    comm::TraceSink* const traceSink_;
    const Clock* const traceClock_;
    ReaderClock clock_;
    comm::ChannelCore core_{*this, clock_};
    Rs485Mode rs485_;
    std::unique_ptr<SerialDevice> port_;
    std::unique_ptr<DeviceStream> stream_;
    QTimer* silenceTimer_ = nullptr;
    QTimer* sendTimer_ = nullptr;
    std::string devicePath_;
};

}  // namespace mzr::platform
