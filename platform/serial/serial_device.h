#pragma once

#include <QByteArray>
#include <QObject>
#include <QString>
#include <memory>
#include <string>

#include "comm/open_error.h"
#include "serial/line_settings.h"

namespace mzr::platform {

// An open serial port as the channel's reader uses it: the bytes the driver holds, bytes
// handed to the driver, and a signal when something waits to be read. It lives on the reader
// thread and is used only there.
class SerialDevice : public QObject {
    Q_OBJECT

  public:
    // The device that opens `devicePath`: for a link URL the network link, else the
    // machine's own serial device: on POSIX systems the terminal opened directly (no lock
    // file, no buffering of our own), on Windows Qt Serial Port.
    static std::unique_ptr<SerialDevice> Make(const std::string& devicePath);

    // Opens `devicePath` for reading and writing with `line` and no flow control. On failure
    // the device stays closed and the result says why; error is kNone on success.
    virtual comm::OpenFailure Open(const std::string& devicePath, const LineSettings& line) = 0;
    // Harmless when closed; nothing is signalled after it.
    virtual void Close() = 0;
    // Whatever the driver holds now, without waiting; empty when nothing is there.
    virtual QByteArray ReadAll() = 0;
    // Hands every byte to the driver now. False, with `why`, when the driver refused them.
    virtual bool Write(const QByteArray& bytes, QString& why) = 0;
    // Drops what the driver has received and not yet given out.
    virtual void DiscardInput() = 0;
    // The operating system's descriptor, for driver modes of its own (RS-485); -1 when none.
    virtual int NativeHandle() const = 0;
    // What the open did about the driver's own modes (low latency), for the trace; empty when
    // there is nothing to say.
    virtual std::string OpenNote() const { return {}; }
    // True for a network link (a device server's TCP port) in place of a serial port: the
    // silence before a request is then the server's to keep on its own line, and a loss is a
    // connection lost.
    virtual bool IsNetwork() const { return false; }

  signals:
    // Bytes wait to be read.
    void readyRead();
    // The port went away (hang-up, adapter pulled) or keeps failing; signalled once per open.
    void lost(const QString& why);
    // A line for the trace about what went on the stream (the MBAP headers of a gateway).
    void note(const QString& text);
};

}  // namespace mzr::platform
