#pragma once

#include <QSerialPort>

#include "serial/serial_device.h"

namespace mzr::platform {

// The port through Qt Serial Port, where the system has no terminal interface (Windows).
class QtSerialDevice final : public SerialDevice {
    Q_OBJECT

  public:
    QtSerialDevice();
    ~QtSerialDevice() override;

    comm::OpenFailure Open(const std::string& devicePath, const LineSettings& line) override;
    void Close() override;
    QByteArray ReadAll() override;
    bool Write(const QByteArray& bytes, QString& why) override;
    void DiscardInput() override;
    int NativeHandle() const override { return -1; }

  private:
    void onError(QSerialPort::SerialPortError error);

    QSerialPort* port_ = nullptr;
    int failedReadsInARow_ = 0;
    bool lost_ = false;
};

}  // namespace mzr::platform
