#pragma once

#include <cstdint>
#include <string>

#include "comm/open_error.h"
#include "serial/line_settings.h"

class QSerialPort;

namespace mzr::platform {

// Opens `port` on `devicePath` for reading and writing with `line` and no flow control. On
// failure the port is left closed and the result says why; error is kNone on success.
//
// A symbolic link (a by-id name, the virtual relay's link) is resolved first, because Qt names
// its lock file after the path it is given ("/dev/pts/3" locks /run/lock/LCK..pts_3): two
// names for one device would otherwise take two locks and both open.
comm::OpenFailure OpenSerialPort(QSerialPort& port, const std::string& devicePath,
                                 const LineSettings& line);

}  // namespace mzr::platform
