#include "serial/serial_worker.h"

#include <QTimer>
#include <algorithm>
#include <chrono>
#include <thread>

#include "serial/line_memory.h"
#include "serial/link_logging.h"
#include "serial/serial_device.h"

namespace mzr::platform {
namespace {

// The longest wait before a request that the reader sleeps rather than leaves to a timer: it
// holds the reader's thread that long.
constexpr std::chrono::milliseconds kSleepAtMost(3);

}  // namespace

std::optional<std::string> SerialWorker::DeviceStream::ReadAvailable(
    std::vector<std::uint8_t>& bytes) {
    const QByteArray read = device_.ReadAll();
    bytes.insert(bytes.end(), read.begin(), read.end());
    return std::nullopt;  // the device signals a port gone away itself
}

bool SerialWorker::DeviceStream::Write(std::span<const std::uint8_t> bytes, std::string& why) {
    const QByteArray data(reinterpret_cast<const char*>(bytes.data()),
                          static_cast<qsizetype>(bytes.size()));
    QString reason;
    if (device_.Write(data, reason)) {
        return true;
    }
    why = reason.toStdString();
    return false;
}

void SerialWorker::DeviceStream::DiscardInput() {
    device_.DiscardInput();
}

// On the steady clock, as SteadyClock counts its milliseconds.
comm::RequestPacer::Time SerialWorker::ReaderClock::Now() const {
    return std::chrono::steady_clock::now().time_since_epoch();
}

SerialWorker::SerialWorker(comm::TraceSink* traceSink, const Clock* traceClock)
    : traceSink_(traceSink), traceClock_(traceClock) {
    core_.SetTrace(traceSink, traceClock);
}

SerialWorker::~SerialWorker() = default;

comm::OpenFailure SerialWorker::open(const std::string& devicePath, const LineSettings& line) {
    shutdown();
    std::unique_ptr<SerialDevice> port = SerialDevice::Make(devicePath);
    comm::OpenFailure failure = port->Open(devicePath, line);
    if (failure.error != comm::OpenError::kNone) {
        return failure;
    }
    port_ = std::move(port);
    stream_ = std::make_unique<DeviceStream>(*port_);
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
    connect(silenceTimer_, &QTimer::timeout, this, [this] { core_.OnSilence(); });
    sendTimer_ = new QTimer(this);
    sendTimer_->setSingleShot(true);
    sendTimer_->setTimerType(Qt::PreciseTimer);
    connect(sendTimer_, &QTimer::timeout, this, &SerialWorker::sendDue);
    if (port_->IsNetwork()) {
        core_.Open(*stream_, comm::ChannelPort::DeviceServer(devicePath_));
    } else {
        core_.Open(*stream_, comm::ChannelPort::SerialLine(devicePath_, TimingOf(line),
                                                           LastByteOn(devicePath_)));
    }
    connect(port_.get(), &SerialDevice::note, this, [this](const QString& text) {
        if (traceSink_ != nullptr) {
            traceSink_->OnNote(
                traceClock_ != nullptr ? traceClock_->NowMs() : SteadyClock().NowMs(),
                text.toStdString());
        }
    });
    connect(port_.get(), &SerialDevice::readyRead, this, [this] { core_.OnReadable(); });
    connect(port_.get(), &SerialDevice::lost, this, &SerialWorker::loseLink);
    return failure;
}

void SerialWorker::writeRequest(const QByteArray& bytes, quint64 requestGeneration) {
    if (port_ == nullptr) {
        return;
    }
    core_.Push({reinterpret_cast<const std::uint8_t*>(bytes.constData()),
                static_cast<std::size_t>(bytes.size())},
               requestGeneration);
    sendDue();
}

void SerialWorker::sendDue() {
    sendTimer_->stop();
    while (port_ != nullptr) {
        core_.SendDue();
        // A Qt timer counts whole milliseconds and may fire one late: 2 or 3 ms for the 1.8 ms
        // after a reply at 19200 baud. The last few milliseconds are slept instead, and the line
        // is looked at again before the request goes.
        const auto due = core_.NextSendAt();
        if (!due || *due - clock_.Now() > kSleepAtMost) {
            return;  // nothing waits, or the send timer has been set
        }
        sendTimer_->stop();
        std::this_thread::sleep_until(std::chrono::steady_clock::time_point(
            std::chrono::duration_cast<std::chrono::steady_clock::duration>(*due)));
    }
}

void SerialWorker::OnDeadlinesMoved() {
    armSendTimer();
    armSilenceTimer();
}

void SerialWorker::armSendTimer() {
    const auto due = core_.NextSendAt();
    if (!due) {
        sendTimer_->stop();
        return;
    }
    // Whole milliseconds, rounded down: the timer that fires before the line is quiet finds the
    // request still waiting and sleeps the rest.
    const auto wait = std::chrono::floor<std::chrono::milliseconds>(*due - clock_.Now());
    sendTimer_->start(std::max(wait, std::chrono::milliseconds(0)));
}

void SerialWorker::armSilenceTimer() {
    const auto deadlineMs = core_.SilenceDeadlineMs();
    if (!deadlineMs) {
        silenceTimer_->stop();
        return;
    }
    const std::int64_t nowMs =
        std::chrono::duration_cast<std::chrono::milliseconds>(clock_.Now()).count();
    silenceTimer_->start(static_cast<int>(std::max<std::int64_t>(0, *deadlineMs - nowMs)));
}

void SerialWorker::shutdown() {
    if (const auto lastByte = core_.Close()) {
        RememberLastByteOn(devicePath_, *lastByte);
    }
    delete silenceTimer_;
    silenceTimer_ = nullptr;
    delete sendTimer_;
    sendTimer_ = nullptr;
    if (port_ != nullptr) {
        rs485_.Restore();
        port_->disconnect(this);
        port_->Close();
        stream_.reset();
        port_.reset();
    }
}

void SerialWorker::loseLink(const QString& why) {
    core_.PortWentAway(why.toStdString());
}

void SerialWorker::OnPortLost(const std::string& lost) {
    const QString reason = QString::fromStdString(lost);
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

void SerialWorker::OnChannelFrame(std::span<const std::uint8_t> frame, std::uint64_t tag) {
    emit frameReceived(comm::Frame(frame.begin(), frame.end()), tag);
}

void SerialWorker::OnWriteRefused(const std::string& why) {
    qCWarning(lcSerial) << "write to" << devicePath_.c_str()
                        << "failed:" << QString::fromStdString(why);
}

}  // namespace mzr::platform
