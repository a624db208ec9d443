/*
 * Gathers candidates from Qt's port enumeration and from the by-id directory into one list, and
 * leaves their order to app::OrderSerialDevices.
 */
#include "gui/comm/serial_device_scan.h"

#include <QDir>
#include <QSerialPortInfo>

namespace mzr::gui {

std::vector<app::SerialDevice> ScanSerialDevices() {
#ifdef _WIN32
    return {};
#else
    std::vector<app::SerialDevice> found;
    for (const QSerialPortInfo& port : QSerialPortInfo::availablePorts()) {
        // The product as the adapter tells it, else its maker.
        const QString adapter =
            !port.description().isEmpty() ? port.description() : port.manufacturer();
        found.emplace_back(port.systemLocation().toStdString(), adapter.toStdString());
    }
    const QDir byId(QStringLiteral("/dev/serial/by-id"));
    // QDir::System admits device files, which QDir::Files alone leaves out. Without the directory
    // the list is empty and the loop adds nothing.
    for (const QString& name : byId.entryList(QDir::System | QDir::Files | QDir::NoDotAndDotDot)) {
        found.emplace_back(byId.filePath(name).toStdString());
    }
    return app::OrderSerialDevices(std::move(found));
#endif
}

}  // namespace mzr::gui
