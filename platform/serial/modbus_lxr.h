#pragma once

#include "comm/link.h"
#include "serial/modbus_thread.h"

namespace mzr::platform {

// The one communication object of the program: the serial channel with the two members that
// every page shares with it (a transaction outstanding, the relay's address).
class CModbusLxr : public CModbusThread, public comm::CommShared {};

}  // namespace mzr::platform
