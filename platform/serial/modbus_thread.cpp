/*
 * Runs a serial worker, on a second thread or in the caller's event loop, and passes its frames
 * and losses back to the owning thread as queued signals. Open builds and connects the worker,
 * then opens the port through it and waits for the outcome; with a thread, writes are queued to it
 * without waiting. Two numbers sort out late arrivals: generation_ changes at each open, close and
 * loss, the request number at each write. Close, an open the worker refuses and a lost link all
 * end in StopReader, which ends the thread before the worker is deleted.
 */
#include "serial/modbus_thread.h"

#include <QThread>

#include "serial/link_logging.h"
#include "serial/serial_worker.h"

namespace mzr::platform {

CModbusThread::CModbusThread() = default;

CModbusThread::~CModbusThread() {
    CModbusThread::Close();
}

bool CModbusThread::Open() {
    Q_ASSERT(QThread::currentThread() == deliveryContext_.thread());
    Close();
    lastOpenError_ = {};

    auto worker = std::make_unique<SerialWorker>(traceSink(), traceClock());
    std::unique_ptr<QThread> thread;
    if (placement_ == ReaderPlacement::kOwnThread) {
        thread = std::make_unique<QThread>();
        thread->setObjectName(QStringLiteral("mzr serial reader"));
        worker->moveToThread(thread.get());
        thread->start();
        if (!thread->isRunning()) {
            comm::OpenFailure failure;
            failure.error = comm::OpenError::kReaderNotStarted;
            failure.device = DevicePath();
            return FailOpen(failure);
        }
    }

    // With generation_ at 0, the first open is 1, its close makes 2 and the next open is 3, so a
    // signal still queued from open 1 no longer matches.
    const std::uint64_t generation = ++generation_;
    QObject::connect(
        worker.get(), &SerialWorker::frameReceived, &deliveryContext_,
        [this, generation](const comm::Frame& frame, quint64 requestGeneration) {
            DeliverFrame(generation, requestGeneration, frame);
        },
        Qt::QueuedConnection);
    // Queued even when both objects share a thread: LoseLink deletes the worker, which must not
    // happen while the worker is still inside its own emit.
    QObject::connect(
        worker.get(), &SerialWorker::linkLost, &deliveryContext_,
        [this, generation](const QString& reason) { LoseLink(generation, reason.toStdString()); },
        Qt::QueuedConnection);
    readerThread_ = std::move(thread);
    worker_ = std::move(worker);

    // The port is opened on the reader's thread, whose event loop then watches it.
    SerialWorker* const reader = worker_.get();
    const std::string path = DevicePath();
    comm::OpenFailure failure;
    bool rs485 = false;
    RunOnReader([&] {
        failure = reader->open(path, port_.Line());
        rs485 = reader->isRs485Active();
    });
    if (failure.error != comm::OpenError::kNone) {
        // Close does nothing while isOpen_ is false, so a refused open has to take the reader down
        // itself.
        StopReader();
        ++generation_;
        return FailOpen(failure);
    }
    isOpen_ = true;
    rs485Active_ = rs485;
    qCInfo(lcSerial).noquote() << "opened" << QString::fromStdString(path);
    return true;
}

bool CModbusThread::FailOpen(comm::OpenFailure failure) {
    lastOpenError_ = port_.AsChosen(std::move(failure));
    qCInfo(lcSerial).noquote() << QString::fromStdString(comm::DescribeOpenFailure(lastOpenError_));
    return false;
}

void CModbusThread::Close() {
    if (!isOpen_) {
        return;
    }
    isOpen_ = false;
    rs485Active_ = false;
    ++generation_;
    StopReader();
}

void CModbusThread::SetReaderPlacement(ReaderPlacement placement) {
    Q_ASSERT(!isOpen_);
    placement_ = placement;
}

void CModbusThread::RunOnReader(const std::function<void()>& work) {
    if (readerThread_ == nullptr) {
        work();
    } else {
        // Blocking lets the work write to the caller's locals by reference; called from the
        // reader's own thread it would deadlock.
        QMetaObject::invokeMethod(worker_.get(), work, Qt::BlockingQueuedConnection);
    }
}

void CModbusThread::StopReader() {
    if (worker_ != nullptr) {
        SerialWorker* const reader = worker_.get();
        // With a thread, this runs after the writes already queued to it.
        RunOnReader([reader] { reader->shutdown(); });
    }
    if (readerThread_ != nullptr) {
        readerThread_->quit();
        readerThread_->wait();
    }
    // The thread has ended, so the worker handles no event while it is deleted here.
    worker_.reset();
    readerThread_.reset();
}

std::size_t CModbusThread::WriteBytes(std::span<const std::uint8_t> bytes) {
    if (!isOpen_ || bytes.empty()) {
        return 0;
    }
    const QByteArray data(reinterpret_cast<const char*>(bytes.data()),
                          static_cast<qsizetype>(bytes.size()));
    // From here on, frames the reader stamped before this request are stale; the reader
    // empties its side before the bytes go out, in the order of the writes.
    const std::uint64_t request = requests_.Next();
    SerialWorker* const reader = worker_.get();
    if (readerThread_ == nullptr) {
        reader->writeRequest(data, request);
    } else {
        // The lambda holds its own copy of the bytes, because the caller's span may be gone by the
        // time the reader runs it.
        QMetaObject::invokeMethod(
            reader, [reader, data, request] { reader->writeRequest(data, request); },
            Qt::QueuedConnection);
    }
    return bytes.size();
}

void CModbusThread::DeliverFrame(std::uint64_t generation, std::uint64_t requestGeneration,
                                 const comm::Frame& frame) {
    if (generation != generation_ || !isOpen_) {
        return;
    }
    if (requests_.Admits(*this, frame, requestGeneration) && receiver_ != nullptr) {
        receiver_->OnFrame(frame);
    }
}

void CModbusThread::LoseLink(std::uint64_t generation, const std::string& reason) {
    if (generation != generation_ || !isOpen_) {
        return;
    }
    isOpen_ = false;
    rs485Active_ = false;
    ++generation_;
    StopReader();
    // The channel is already closed here, so the receiver sees IsOpen false and can call Open from
    // within OnLinkLost.
    if (receiver_ != nullptr) {
        receiver_->OnLinkLost(reason);
    }
}

}  // namespace mzr::platform
