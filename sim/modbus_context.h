#pragma once

#include <modbus.h>

#include <cstdint>
#include <memory>

namespace mzr::sim {

struct ModbusContextFree {
    void operator()(modbus_t* context) const { modbus_free(context); }
};
// A libmodbus context; freeing it leaves its descriptor open (modbus_free never closes it).
using ModbusContext = std::unique_ptr<modbus_t, ModbusContextFree>;

struct ModbusMappingFree {
    void operator()(modbus_mapping_t* mapping) const { modbus_mapping_free(mapping); }
};
using ModbusMapping = std::unique_ptr<modbus_mapping_t, ModbusMappingFree>;

// How long a slave context waits: for the first byte of a request (indicationUs), and for
// each further byte once a request has begun (byteUs). Both above zero: libmodbus takes zero
// for "wait for ever".
struct ReceiveWaits {
    std::uint32_t indicationUs;
    std::uint32_t byteUs;
};

// `context`, fresh from the backend's constructor, made a slave context for `slave` that reads
// and writes `fd`, which the caller owns: the context is never connected, so libmodbus neither
// opens nor configures a device or a connection. Empty when libmodbus refuses.
ModbusContext AsSlaveContext(ModbusContext context, int fd, std::uint8_t slave, ReceiveWaits waits);

}  // namespace mzr::sim
