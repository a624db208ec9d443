#include "sim/modbus_wire.h"

namespace mzr::sim {
namespace {

// Only the name reaches libmodbus: the context never opens it.
constexpr const char* kUnopenedDevice = "virtual-relay";

// The request is wholly in the socket before libmodbus reads it, so a wait for a byte only
// ever runs out for a frame that was cut short: a millisecond is plenty.
constexpr ReceiveWaits kSocketWaits{1000, 1000};

}  // namespace

ModbusContext ModbusWire::NewContext(std::uint8_t slave) const {
    return AsSlaveContext(ModbusContext(modbus_new_rtu(kUnopenedDevice, 19200, 'N', 8, 1)),
                          static_cast<int>(libraryEnd_), slave, kSocketWaits);
}

comm::Frame ModbusWire::ToBackend(std::span<const std::uint8_t> rtu) const {
    return {rtu.begin(), rtu.end()};
}

comm::Frame ModbusWire::ReceiveReply(std::uint8_t) {
    // libmodbus's RTU reply, CRC and all, as it framed it: a local socket has it all once the
    // library's write has returned.
    return ReceiveAll();
}

}  // namespace mzr::sim
