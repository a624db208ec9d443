/*
 * Gathers device paths from two sources into one list and leaves the final order to
 * app::OrderSerialDevices.
 */
#include "gui/comm/serial_device_scan.h"

#include <QDir>
#include <QSerialPortInfo>

#include "app/port_list.h"

namespace mzr::gui {

std::vector<std::string> ScanSerialDevices() {
#ifdef _WIN32
    return {};
#else
    std::vector<std::string> found;
    for (const QSerialPortInfo& port : QSerialPortInfo::availablePorts()) {
        found.push_back(port.systemLocation().toStdString());
    }
    const QDir byId(QStringLiteral("/dev/serial/by-id"));
    // The entries are links to device nodes, which QDir lists only with the System filter. A
    // missing directory simply yields no names.
    for (const QString& name : byId.entryList(QDir::System | QDir::Files | QDir::NoDotAndDotDot)) {
        found.push_back(byId.filePath(name).toStdString());
    }
    return app::OrderSerialDevices(std::move(found));
#endif
}

}  // namespace mzr::gui
