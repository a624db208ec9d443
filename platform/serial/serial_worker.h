#pragma once

#include <QByteArray>
#include <QObject>
#include <QString>
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>

#include "comm/frame.h"
#include "comm/frame_assembler.h"
#include "comm/open_error.h"
#include "comm/request_pacer.h"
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
// port there, stamps received bytes with the monotonic clock and feeds them to the frame
// assembler, whose silence deadline a timer of the same thread keeps. Every public function is
// called on the reader thread (the channel invokes them there).
class SerialWorker final : public QObject, private comm::BurstSink {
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
    void readAvailable();
    void sendDue();
    void armSendTimer();
    void onSilence();
    void armSilenceTimer(std::int64_t nowMs);
    void loseLink(const QString& why);

    void OnFrame(std::span<const std::uint8_t> frame, std::int64_t timeMs) override;
    void OnDropped(std::span<const std::uint8_t> burst, comm::DropReason reason,
                   std::int64_t timeMs) override;
    void trace(std::span<const std::uint8_t> bytes, std::optional<comm::DropReason> reason,
               std::int64_t timeMs);

    comm::TraceSink* const traceSink_;
    const Clock* const traceClock_;
    SteadyClock clock_;
    comm::FrameAssembler assembler_{*this};
    Rs485Mode rs485_;
    std::unique_ptr<SerialDevice> port_;
    comm::RequestPacer pacer_;
    QTimer* silenceTimer_ = nullptr;
    QTimer* sendTimer_ = nullptr;
    std::string devicePath_;
    // The request now on the line.
    quint64 requestGeneration_ = 0;
    bool losingLink_ = false;
};

}  // namespace mzr::platform
