#include "serial/serial_worker.h"

#include <QTimer>
#include <algorithm>

#include "serial/link_logging.h"

#ifdef Q_OS_UNIX
#include <poll.h>
#endif

namespace mzr::platform {
namespace {

// A read error that is not a hang-up may be a passing fault of the driver; one that repeats
// means the port keeps signalling data it cannot deliver, and the reader would only spin.
constexpr int kFailedReadsBeforeGivingUp = 3;

std::span<const std::uint8_t> AsBytes(const QByteArray& bytes) {
    return {reinterpret_cast<const std::uint8_t*>(bytes.constData()),
            static_cast<std::size_t>(bytes.size())};
}

}  // namespace

SerialWorker::SerialWorker(comm::TraceSink* traceSink, const Clock* traceClock)
    : traceSink_(traceSink), traceClock_(traceClock) {}

SerialWorker::~SerialWorker() = default;

comm::OpenFailure SerialWorker::open(const std::string& devicePath, const LineSettings& line) {
    shutdown();
    auto* port = new QSerialPort(this);
    comm::OpenFailure failure = OpenSerialPort(*port, devicePath, line);
    if (failure.error != comm::OpenError::kNone) {
        delete port;
        return failure;
    }
    port_ = port;
    devicePath_ = devicePath;
    if (rs485_.Enable(static_cast<int>(port_->handle()))) {
        qCInfo(lcSerial) << "RS-485 mode on" << devicePath_.c_str() << ": RTS raised while sending";
    }
    // Whatever the line carried before the port was ours belongs to nobody.
    port_->clear(QSerialPort::AllDirections);

    silenceTimer_ = new QTimer(this);
    silenceTimer_->setSingleShot(true);
    // A coarse timer may be off by 5 % of its interval, 5 ms of the 100 ms silence; a precise
    // one keeps to the millisecond, so a burst is closed when its silence has run out.
    silenceTimer_->setTimerType(Qt::PreciseTimer);
    connect(silenceTimer_, &QTimer::timeout, this, &SerialWorker::onSilence);
    connect(port_, &QSerialPort::readyRead, this, &SerialWorker::readAvailable);
    connect(port_, &QSerialPort::errorOccurred, this, &SerialWorker::onError);
    return failure;
}

void SerialWorker::writeRequest(const QByteArray& bytes, quint64 requestGeneration) {
    if (port_ == nullptr) {
        return;
    }
    // A reply can only follow its request: a frame or a part of one that came before is a
    // late answer to an earlier request or a stray, and taking it would report a success the
    // relay never sent. Bytes the driver holds are fetched first (they go through the
    // assembler and leave as frames of the previous request, which the channel drops), so
    // that the trace shows them; whatever still comes in between is flushed unseen.
    port_->waitForReadyRead(0);
    const std::int64_t nowMs = clock_.NowMs();
    assembler_.DropPending(comm::DropReason::kBeforeRequest, nowMs);
    const QByteArray stale = port_->readAll();
    if (!stale.isEmpty()) {
        trace(AsBytes(stale), comm::DropReason::kBeforeRequest, nowMs);
    }
    port_->clear(QSerialPort::Input);
    silenceTimer_->stop();
    requestGeneration_ = requestGeneration;
    if (port_->write(bytes) != bytes.size()) {
        qCWarning(lcSerial) << "write to" << devicePath_.c_str()
                            << "failed:" << port_->errorString();
        return;
    }
    // Hand the bytes to the driver now instead of at the next turn of the event loop.
    port_->flush();
}

void SerialWorker::shutdown() {
    assembler_.Reset();
    failedReadsInARow_ = 0;
    losingLink_ = false;
    delete silenceTimer_;
    silenceTimer_ = nullptr;
    if (port_ != nullptr) {
        rs485_.Restore();
        port_->disconnect(this);
        port_->close();
        delete port_;
        port_ = nullptr;
    }
}

void SerialWorker::readAvailable() {
    const QByteArray bytes = port_->readAll();
    if (bytes.isEmpty()) {
        return;
    }
    failedReadsInARow_ = 0;
    const std::int64_t nowMs = clock_.NowMs();
    assembler_.OnBytes(AsBytes(bytes), nowMs);
    armSilenceTimer(nowMs);
}

void SerialWorker::onSilence() {
    const std::int64_t nowMs = clock_.NowMs();
    assembler_.OnTime(nowMs);
    armSilenceTimer(nowMs);
}

void SerialWorker::armSilenceTimer(std::int64_t nowMs) {
    const auto deadlineMs = assembler_.SilenceDeadlineMs();
    if (!deadlineMs) {
        silenceTimer_->stop();
        return;
    }
    silenceTimer_->start(static_cast<int>(std::max<std::int64_t>(0, *deadlineMs - nowMs)));
}

void SerialWorker::onError(QSerialPort::SerialPortError error) {
    // A time-out comes only from the zero-length wait that fetches the driver's bytes before
    // a request: nothing was there, which is no fault.
    if (port_ == nullptr || losingLink_ || error == QSerialPort::NoError ||
        error == QSerialPort::TimeoutError) {
        if (port_ != nullptr && error == QSerialPort::TimeoutError) {
            port_->clearError();
        }
        return;
    }
    const QString why = port_->errorString();
    port_->clearError();
    switch (error) {
        case QSerialPort::ResourceError:
            loseLink(why);
            return;
        case QSerialPort::ReadError:
        case QSerialPort::WriteError:
            // A hung-up terminal (the pseudo-terminal's other side closed, a USB adapter
            // pulled) reads as end of file for ever: Qt reports ReadError with a stale reason.
            if (isHungUp()) {
                loseLink(QStringLiteral("the device hung up"));
            } else if (++failedReadsInARow_ >= kFailedReadsBeforeGivingUp) {
                loseLink(why);
            }
            return;
        default:
            qCWarning(lcSerial) << devicePath_.c_str() << ":" << why;
            return;
    }
}

bool SerialWorker::isHungUp() const {
#ifdef Q_OS_UNIX
    pollfd entry{static_cast<int>(port_->handle()), POLLIN, 0};
    return ::poll(&entry, 1, 0) == 1 && (entry.revents & (POLLHUP | POLLERR | POLLNVAL)) != 0;
#else
    return false;
#endif
}

void SerialWorker::loseLink(const QString& why) {
    if (losingLink_) {
        return;  // the hung-up port keeps reporting until it is closed
    }
    losingLink_ = true;
    const QString reason =
        QStringLiteral("The serial port %1 went away (%2).").arg(devicePath_.c_str(), why);
    // Called from inside the port's own error signal: the port is closed and deleted on the
    // next turn of the event loop, not under Qt's feet.
    QMetaObject::invokeMethod(
        this,
        [this, reason] {
            if (port_ == nullptr) {
                return;  // the channel closed it first
            }
            qCInfo(lcSerial).noquote() << reason;
            shutdown();
            emit linkLost(reason);
        },
        Qt::QueuedConnection);
}

void SerialWorker::OnFrame(std::span<const std::uint8_t> frame, std::int64_t timeMs) {
    trace(frame, std::nullopt, timeMs);
    emit frameReceived(comm::Frame(frame.begin(), frame.end()), requestGeneration_);
}

void SerialWorker::OnDropped(std::span<const std::uint8_t> burst, comm::DropReason reason,
                             std::int64_t timeMs) {
    trace(burst, reason, timeMs);
}

void SerialWorker::trace(std::span<const std::uint8_t> bytes,
                         std::optional<comm::DropReason> reason, std::int64_t timeMs) {
    if (traceSink_ == nullptr) {
        return;
    }
    comm::TraceEvent event;
    // Sent frames are stamped by the trace clock; received ones on the same time base.
    event.timeMs = traceClock_ != nullptr ? traceClock_->NowMs() : timeMs;
    event.direction = comm::TraceDirection::kReceived;
    event.dropReason = reason;
    event.bytes.assign(bytes.begin(), bytes.end());
    traceSink_->OnTrace(event);
}

}  // namespace mzr::platform
