#include "serial/serial_worker.h"

#include <QTimer>
#include <algorithm>
#include <chrono>
#include <thread>

#include "comm/link_url.h"
#include "serial/line_memory.h"
#include "serial/link_logging.h"
#include "serial/serial_device.h"

namespace mzr::platform {
namespace {

std::span<const std::uint8_t> AsBytes(const QByteArray& bytes) {
    return {reinterpret_cast<const std::uint8_t*>(bytes.constData()),
            static_cast<std::size_t>(bytes.size())};
}

// The longest wait before a request that the reader sleeps rather than leaves to a timer: it
// holds the reader's thread that long.
constexpr std::chrono::milliseconds kSleepAtMost(3);

// On the steady clock, as SteadyClock counts its milliseconds.
comm::RequestPacer::Time Now() {
    return std::chrono::steady_clock::now().time_since_epoch();
}

std::int64_t MsOf(comm::RequestPacer::Time time) {
    return std::chrono::duration_cast<std::chrono::milliseconds>(time).count();
}

}  // namespace

SerialWorker::SerialWorker(comm::TraceSink* traceSink, const Clock* traceClock)
    : traceSink_(traceSink), traceClock_(traceClock) {}

SerialWorker::~SerialWorker() = default;

comm::OpenFailure SerialWorker::open(const std::string& devicePath, const LineSettings& line) {
    shutdown();
#ifdef _WIN32
    // The network links' stream is the POSIX one so far; a URL would otherwise be taken for a
    // serial port's name and reported as a port that does not exist.
    if (comm::IsLinkUrl(devicePath)) {
        comm::OpenFailure unsupported;
        unsupported.error = comm::OpenError::kOther;
        unsupported.device = devicePath;
        unsupported.systemMessage = "network links are not offered on Windows yet";
        return unsupported;
    }
#endif
    std::unique_ptr<SerialDevice> port = SerialDevice::Make();
    comm::OpenFailure failure = port->Open(devicePath, line);
    if (failure.error != comm::OpenError::kNone) {
        return failure;
    }
    port_ = std::move(port);
    devicePath_ = devicePath;
    if (const int fd = port_->NativeHandle(); fd >= 0 && rs485_.Enable(fd)) {
        qCInfo(lcSerial) << "RS-485 mode on" << devicePath_.c_str() << ": RTS raised while sending";
    }
    if (const std::string note = port_->OpenNote(); !note.empty() && traceSink_ != nullptr) {
        traceSink_->OnNote(traceClock_ != nullptr ? traceClock_->NowMs() : 0, note);
    }

    silenceTimer_ = new QTimer(this);
    silenceTimer_->setSingleShot(true);
    // A coarse timer may be off by 5 % of its interval, 5 ms of the 100 ms silence; a precise
    // one keeps to the millisecond, so a burst is closed when its silence has run out.
    silenceTimer_->setTimerType(Qt::PreciseTimer);
    connect(silenceTimer_, &QTimer::timeout, this, &SerialWorker::onSilence);
    sendTimer_ = new QTimer(this);
    sendTimer_->setSingleShot(true);
    sendTimer_->setTimerType(Qt::PreciseTimer);
    connect(sendTimer_, &QTimer::timeout, this, &SerialWorker::sendDue);
    if (port_->IsNetwork()) {
        pacer_.RestartWithoutSilence();
    } else {
        pacer_.Restart(comm::LineTiming::Of(static_cast<int>(line.baudRate), line.byteSize,
                                            line.parity, line.stopBits));
        if (const auto lastByte = LastByteOn(devicePath_)) {
            pacer_.OnReceived(*lastByte);
        }
    }
    connect(port_.get(), &SerialDevice::note, this, [this](const QString& text) {
        if (traceSink_ != nullptr) {
            traceSink_->OnNote(traceClock_ != nullptr ? traceClock_->NowMs() : clock_.NowMs(),
                               text.toStdString());
        }
    });
    connect(port_.get(), &SerialDevice::readyRead, this, &SerialWorker::readAvailable);
    connect(port_.get(), &SerialDevice::lost, this, &SerialWorker::loseLink);
    return failure;
}

void SerialWorker::writeRequest(const QByteArray& bytes, quint64 requestGeneration) {
    if (port_ == nullptr) {
        return;
    }
    const std::span<const std::uint8_t> frame = AsBytes(bytes);
    pacer_.Push(comm::Frame(frame.begin(), frame.end()), requestGeneration);
    sendDue();
}

void SerialWorker::sendDue() {
    sendTimer_->stop();
    while (port_ != nullptr && pacer_.HasWaiting()) {
        const comm::RequestPacer::Time now = Now();
        const std::int64_t nowMs = MsOf(now);
        // A reply can only follow its request: a frame or a part of one that came before is a
        // late answer to an earlier request or a stray, and taking it would report a success
        // the relay never sent. Bytes the driver holds are fetched first (the trace shows them,
        // and the silence counts from them); whatever still comes in between is flushed unseen.
        const QByteArray stale = port_->ReadAll();
        if (port_ == nullptr) {
            return;
        }
        if (!stale.isEmpty()) {
            trace(AsBytes(stale), comm::DropReason::kBeforeRequest, nowMs);
            pacer_.OnReceived(now);
        }
        auto request = pacer_.TakeDue(now);
        if (!request) {
            // A Qt timer counts whole milliseconds and may fire one late: 2 or 3 ms for the
            // 1.8 ms after a reply at 19200 baud. The last few milliseconds are slept instead,
            // and the line is looked at again before the request goes.
            if (const auto due = pacer_.NextSendAt(); due && *due - Now() <= kSleepAtMost) {
                std::this_thread::sleep_until(std::chrono::steady_clock::time_point(
                    std::chrono::duration_cast<std::chrono::steady_clock::duration>(*due)));
                continue;
            }
            armSendTimer();
            return;
        }
        assembler_.DropPending(comm::DropReason::kBeforeRequest, nowMs);
        port_->DiscardInput();
        silenceTimer_->stop();
        requestGeneration_ = request->tag;
        const QByteArray data(reinterpret_cast<const char*>(request->bytes.data()),
                              static_cast<qsizetype>(request->bytes.size()));
        if (QString why; !port_->Write(data, why)) {
            qCWarning(lcSerial) << "write to" << devicePath_.c_str() << "failed:" << why;
            continue;
        }
        // Stamped after the write: the end it gives the request on the line is never early.
        pacer_.OnSent(Now(), request->bytes.size());
    }
}

void SerialWorker::armSendTimer() {
    const auto due = pacer_.NextSendAt();
    if (!due) {
        return;
    }
    // Whole milliseconds, rounded down: the timer that fires before the line is quiet finds the
    // request still waiting and sleeps the rest.
    const auto wait = std::chrono::floor<std::chrono::milliseconds>(*due - Now());
    sendTimer_->start(std::max(wait, std::chrono::milliseconds(0)));
}

void SerialWorker::shutdown() {
    assembler_.Reset();
    if (const auto lastByte = pacer_.LastByteEnd(); lastByte && port_ != nullptr) {
        RememberLastByteOn(devicePath_, *lastByte);
    }
    pacer_.Clear();
    losingLink_ = false;
    delete silenceTimer_;
    silenceTimer_ = nullptr;
    delete sendTimer_;
    sendTimer_ = nullptr;
    if (port_ != nullptr) {
        rs485_.Restore();
        port_->disconnect(this);
        port_->Close();
        port_.reset();
    }
}

void SerialWorker::readAvailable() {
    if (port_ == nullptr) {
        return;
    }
    const QByteArray bytes = port_->ReadAll();
    if (bytes.isEmpty()) {
        return;
    }
    const comm::RequestPacer::Time now = Now();
    pacer_.OnReceived(now);
    if (pacer_.HasWaiting()) {
        armSendTimer();  // the waiting request's silence starts again
    }
    const std::int64_t nowMs = MsOf(now);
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

void SerialWorker::loseLink(const QString& why) {
    if (losingLink_) {
        return;  // the hung-up port keeps reporting until it is closed
    }
    losingLink_ = true;
    const QString reason =
        QString::fromStdString(port_ != nullptr ? port_->LossText(devicePath_, why.toStdString())
                                                : "The serial port " + devicePath_ +
                                                      " went away (" + why.toStdString() + ").");
    // Called from inside the port's own signal: the port is closed and deleted on the next
    // turn of the event loop, not under its feet.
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
