#pragma once

#include <vector>

#include "app/port_list.h"

namespace mzr::gui {

// The serial devices of this machine worth offering in the port list, with their adapters'
// names: what Qt Serial Port finds, and the stable names under /dev/serial/by-id (which survive
// re-plugging an adapter), ordered by app::OrderSerialDevices. Empty on Windows, where
// COM1..COM15 name every port.
std::vector<app::SerialDevice> ScanSerialDevices();

}  // namespace mzr::gui
