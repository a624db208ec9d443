#pragma once

#include <cstdint>
#include <span>

#include "comm/frame.h"
#include "sim/line_io.h"
#include "sim/modbus_context.h"

namespace mzr::sim {

// Where the relay handler meets libmodbus: two connected sockets, the handler's end and the
// library's, so that no line is involved. libmodbus reads a request as its backend frames one
// and writes its reply so. On POSIX systems its RTU backend works on any descriptor: the
// request goes in as the RTU frame itself, and libmodbus frames the reply, CRC and all
// (modbus_wire_posix.cpp). On Windows that backend drives only a serial port it opened
// itself, so the TCP backend serves instead: the request goes in as Modbus TCP (MBAP header
// and PDU) and the reply comes back into an RTU frame with a CRC of our own
// (modbus_wire_windows.cpp). Either way libmodbus parses the PDU and builds the reply's.
class ModbusWire {
  public:
    // Throws std::system_error when the sockets cannot be made.
    ModbusWire();
    ~ModbusWire();
    ModbusWire(const ModbusWire&) = delete;
    ModbusWire& operator=(const ModbusWire&) = delete;

    // A fresh slave context for `slave` on the library's end, or empty when libmodbus refuses.
    ModbusContext NewContext(std::uint8_t slave) const;
    // The RTU frame `rtu` as the backend reads it, to send or to hand to libmodbus as the
    // request it answers (modbus_reply_exception).
    comm::Frame ToBackend(std::span<const std::uint8_t> rtu) const;
    // Empties both ends of anything a request before left.
    void Drain();
    // Puts backend bytes where libmodbus reads them; false when the socket failed.
    bool Send(std::span<const std::uint8_t> bytes);
    // What libmodbus has written back, as an RTU frame from `slave`; empty when it wrote
    // nothing, or nothing whole.
    comm::Frame ReceiveReply(std::uint8_t slave);

  private:
    // What our end holds now.
    comm::Frame ReceiveAll();

    Handle ourEnd_ = kNoHandle;      // where requests go in and replies come out
    Handle libraryEnd_ = kNoHandle;  // the socket libmodbus reads and writes
};

}  // namespace mzr::sim
