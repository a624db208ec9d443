#pragma once

#include <optional>
#include <string>

#include "comm/open_error.h"
#include "comm/port_config.h"
#include "serial/line_settings.h"

namespace mzr::platform {

// A failed open of `devicePath`: why, and the system's own words for it.
comm::OpenFailure OpenFailureOf(comm::OpenError error, const std::string& devicePath,
                                std::string systemMessage);

// The line in the words the open-failure texts use ("19200 baud, 8 data bits, ...").
comm::PortConfig PortConfigOf(const LineSettings& line);

#ifndef _WIN32
// What can be told about the path before it is opened, so that "not there", "not a serial
// device" and "not allowed" are told apart (a serial library reports a refused open and a held
// lock alike). Sets `canonical` to the path with every symbolic link resolved: a by-id name
// and the device it points to are one port, with one lock name.
std::optional<comm::OpenFailure> CheckDevicePath(const std::string& devicePath,
                                                 std::string& canonical);
#endif

}  // namespace mzr::platform
