#pragma once

#include <QObject>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <string>

#include "comm/channel_core.h"
#include "comm/frame.h"
#include "comm/link.h"
#include "comm/open_error.h"
#include "comm/port_config.h"
#include "serial/port_choice.h"

class QThread;

namespace mzr::platform {

class SerialWorker;

// Where the channel's reader runs: on a thread of its own, so that received bytes are taken and
// stamped while the owning thread is busy (a window program), or in the owning thread's event
// loop, for a program that does nothing but wait for the line while a command runs and need
// not start and end a thread for each one.
enum class ReaderPlacement { kOwnThread, kOwningThread };

// The serial channel: 19200 baud 8N1 without flow control on one port, a reader (on a thread of
// its own unless SetReaderPlacement says otherwise) that cuts the received bytes into frames,
// and delivery of every CRC-valid frame to the registered receiver on the thread that owns
// this object (the UI thread), which must run a Qt event loop.
//
// Open and Close run to completion before they return: Close stops and joins the reader, so a
// Close followed at once by an Open never has two readers, and a frame still queued from before
// a Close is never delivered after it. A port that goes away under the channel (a USB adapter
// pulled out) closes the channel and is reported to the receiver's OnLinkLost.
//
// Every function is called on the owning thread; a QCoreApplication must exist for Open.
class CModbusThread : public comm::Link {
  public:
    CModbusThread();
    ~CModbusThread() override;
    CModbusThread(const CModbusThread&) = delete;
    CModbusThread& operator=(const CModbusThread&) = delete;

    // Takes the port number (its device name: \\.\COMn on Windows, /dev/ttyS(n-1) on Linux),
    // the baud rate and the low byte of the parity, data-bit and stop-bit codes. An open port
    // keeps its settings until it is opened again.
    void Configure(const comm::PortConfig& config) { port_.Configure(config); }
    // A device path chosen by the user (/dev/ttyUSB0, a pseudo-terminal, a by-id link) that
    // Open uses instead of the configured COMn name; an empty path goes back to COMn.
    void SetDevicePath(std::string path) { port_.SetDevicePath(std::move(path)); }
    // The path Open opens: the device path when one is set, else the COMn device name.
    const std::string& DevicePath() const { return port_.DevicePath(); }
    // "COM3" when the port comes from its number, else the device path.
    std::string PortName() const { return port_.PortName(); }

    // Takes effect at the next Open; the reader has a thread of its own unless told otherwise.
    void SetReaderPlacement(ReaderPlacement placement);

    // Opens the port and starts the reader; an open port is closed and opened anew. On false
    // the channel is closed and LastOpenError says why. Received bursts are traced to the sink
    // that SetTrace gave before this call, from the reader thread.
    bool Open();
    const comm::OpenFailure& LastOpenError() const { return lastOpenError_; }
    // True while the driver raises RTS only when sending (the Linux RS-485 mode).
    bool IsRs485Active() const { return rs485Active_; }

    bool IsOpen() const override { return isOpen_; }
    // Stops the reader and closes the port; harmless when closed.
    void Close() override;
    void SetReceiver(comm::FrameReceiver* receiver) override { receiver_ = receiver; }

  protected:
    // Hands the bytes to the reader to send (queued to its thread when it has one) and returns
    // their number; 0 when closed.
    std::size_t WriteBytes(std::span<const std::uint8_t> bytes) override;

  private:
    void DeliverFrame(std::uint64_t generation, std::uint64_t requestGeneration,
                      const comm::Frame& frame);
    void LoseLink(std::uint64_t generation, const std::string& reason);
    bool FailOpen(comm::OpenFailure failure);
    void StopReader();
    // Runs `work` on the reader's thread and waits for it.
    void RunOnReader(const std::function<void()>& work);

    PortChoice port_;
    ReaderPlacement placement_ = ReaderPlacement::kOwnThread;
    comm::FrameReceiver* receiver_ = nullptr;
    bool isOpen_ = false;
    bool rs485Active_ = false;
    // Counts opens and closes. The reader's frames and losses carry the generation of the
    // open that started it; once the channel has moved on they are dropped on arrival.
    std::uint64_t generation_ = 0;
    // A frame counts only for the request sent last.
    comm::RequestNumbers requests_;
    comm::OpenFailure lastOpenError_;
    // Lives on the owning thread: the reader's signals are queued to it, and its destruction
    // discards whatever is still queued.
    QObject deliveryContext_;
    std::unique_ptr<QThread> readerThread_;
    std::unique_ptr<SerialWorker> worker_;
};

}  // namespace mzr::platform
