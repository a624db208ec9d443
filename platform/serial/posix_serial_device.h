#pragma once

#include <termios.h>

#include "serial/serial_device.h"

class QSocketNotifier;

namespace mzr::platform {

// A terminal device opened directly, in raw mode, non-blocking, watched by a socket notifier
// of the reader's event loop. Reads and writes go straight to the driver.
//
// The port is kept to this program as the other serial programs of the machine keep theirs:
// a UUCP lock file (LCK..name in /var/lock or /run/lock) of a live process means "in use"; an
// advisory whole-file lock (flock) is taken on the open device, which is what two instances of
// this program meet, root or not; and the terminal's exclusive mode (TIOCEXCL) turns away
// every other open but root's while it is ours. No lock file of our own is written: that file,
// written and synced to disk on every open and removed on every close, cost more than the rest of
// an open, and far more on a busy disk.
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

  private:
    void onReadable();
    void fail(const QString& why);

    int fd_ = -1;
    termios original_{};
    QSocketNotifier* notifier_ = nullptr;
    int failedReadsInARow_ = 0;
    bool lost_ = false;
};

}  // namespace mzr::platform
