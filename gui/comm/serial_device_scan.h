#pragma once

#include <string>
#include <vector>

namespace mzr::gui {

// The serial devices of this machine worth offering in the port list: what Qt Serial Port
// finds, and the stable names under /dev/serial/by-id (which survive re-plugging an adapter),
// ordered by app::OrderSerialDevices. Empty on Windows, where COM1..COM15 name every port.
std::vector<std::string> ScanSerialDevices();

}  // namespace mzr::gui
