/*
 * Owns the connected socket pair and moves raw bytes over it without looking at their framing.
 */
#include "sim/modbus_wire.h"

#include <system_error>

namespace mzr::sim {

ModbusWire::ModbusWire() {
    Handle ends[2];
    if (const std::error_code error = MakeSocketPair(ends)) {
        throw std::system_error(error, "socket pair for the relay");
    }
    ourEnd_ = ends[0];
    libraryEnd_ = ends[1];
}

ModbusWire::~ModbusWire() {
    CloseEnd(ourEnd_);
    CloseEnd(libraryEnd_);
}

void ModbusWire::Drain() {
    std::uint8_t scratch[512];
    // Our end can hold an unread reply, the library's an unread request, so both are emptied.
    for (const Handle end : {ourEnd_, libraryEnd_}) {
        while (ReadNow(end, scratch).value_or(0) > 0) {
        }
    }
}

bool ModbusWire::Send(std::span<const std::uint8_t> bytes) {
    return SendAll(ourEnd_, bytes);
}

comm::Frame ModbusWire::ReceiveAll() {
    comm::Frame bytes;
    std::uint8_t chunk[512];
    // A failed read counts as zero bytes and ends the loop, keeping what was already collected.
    while (const std::size_t n = ReadNow(ourEnd_, chunk).value_or(0)) {
        bytes.insert(bytes.end(), chunk, chunk + n);
    }
    return bytes;
}

}  // namespace mzr::sim
