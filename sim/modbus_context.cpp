#include "sim/modbus_context.h"

namespace mzr::sim {
namespace {

// Before it answers a bad quantity or an unknown function, libmodbus sleeps for the response
// time-out and flushes its input, so that the rest of a broken request is not taken for the
// next one. The relay reads one whole frame at a time, so the sleep only delays the answer:
// it is cut to the one microsecond the library allows.
constexpr std::uint32_t kFlushSleepUs = 1;

std::uint32_t Seconds(std::uint32_t us) {
    return us / 1'000'000;
}
std::uint32_t Micros(std::uint32_t us) {
    return us % 1'000'000;
}

}  // namespace

ModbusContext AsSlaveContext(ModbusContext context, int fd, std::uint8_t slave,
                             ReceiveWaits waits) {
    if (!context || modbus_set_socket(context.get(), fd) != 0 ||
        modbus_set_slave(context.get(), slave) != 0 ||
        modbus_set_indication_timeout(context.get(), Seconds(waits.indicationUs),
                                      Micros(waits.indicationUs)) != 0 ||
        modbus_set_byte_timeout(context.get(), Seconds(waits.byteUs), Micros(waits.byteUs)) != 0 ||
        modbus_set_response_timeout(context.get(), 0, kFlushSleepUs) != 0) {
        return {};
    }
    return context;
}

}  // namespace mzr::sim
