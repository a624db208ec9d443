/*
 * Chooses the serial backend at compile time; the returned device is still closed until its Open
 * succeeds.
 */
#include "serial/serial_device.h"

#ifdef _WIN32
#include "serial/qt_serial_device.h"
#else
#include "serial/posix_serial_device.h"
#endif

namespace mzr::platform {

std::unique_ptr<SerialDevice> SerialDevice::Make() {
#ifdef _WIN32
    return std::make_unique<QtSerialDevice>();
#else
    return std::make_unique<PosixSerialDevice>();
#endif
}

}  // namespace mzr::platform
