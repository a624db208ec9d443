#include "serial/serial_device.h"

#include "comm/link_url.h"
#include "serial/network_serial_device.h"

#ifdef _WIN32
#include "serial/qt_serial_device.h"
#else
#include "serial/posix_serial_device.h"
#endif

namespace mzr::platform {

std::unique_ptr<SerialDevice> SerialDevice::Make(const std::string& devicePath) {
    // A URL is never a port's name: one that does not parse is refused by the network link
    // rather than reported as a port that does not exist.
    if (comm::IsLinkUrl(devicePath)) {
        return std::make_unique<NetworkSerialDevice>();
    }
#ifdef _WIN32
    return std::make_unique<QtSerialDevice>();
#else
    return std::make_unique<PosixSerialDevice>();
#endif
}

}  // namespace mzr::platform
