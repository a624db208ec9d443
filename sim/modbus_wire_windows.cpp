#include <chrono>
#include <string>

#include "comm/mbap.h"
#include "sim/modbus_wire.h"

namespace mzr::sim {
namespace {

using Clock = std::chrono::steady_clock;

// Only the address reaches libmodbus: the context never connects.
constexpr const char* kUnconnectedHost = "127.0.0.1";
constexpr int kUnconnectedPort = 502;
// The handler serves one request at a time: any id does, and the reply must carry it back.
constexpr std::uint16_t kTransactionId = 1;

// The pair is a loopback TCP connection, through the system's network stack: a sent request
// reaches libmodbus's end a moment later, not at once as on a local socket. The wait for a
// byte only ever runs out when something went wrong (the handler hands over whole requests
// only), so it can be generous; the same for the reply.
constexpr ReceiveWaits kSocketWaits{100'000, 100'000};
constexpr auto kReplyWait = std::chrono::milliseconds(100);

}  // namespace

ModbusContext ModbusWire::NewContext(std::uint8_t slave) const {
    return AsSlaveContext(ModbusContext(modbus_new_tcp(kUnconnectedHost, kUnconnectedPort)),
                          static_cast<int>(libraryEnd_), slave, kSocketWaits);
}

comm::Frame ModbusWire::ToBackend(std::span<const std::uint8_t> rtu) const {
    // The handler has checked the frame's length: it always has a PDU that fits.
    return comm::MbapFromRtu(rtu, kTransactionId).value_or(comm::Frame{});
}

comm::Frame ModbusWire::ReceiveReply(std::uint8_t slave) {
    comm::MbapStreamReader reader;
    std::string error;
    const Clock::time_point deadline = Clock::now() + kReplyWait;
    for (;;) {
        reader.Append(ReceiveAll());
        if (const auto adu = reader.Next(error)) {
            if (adu->transactionId != kTransactionId || adu->unit != slave) {
                return {};
            }
            return comm::RtuFromPdu(slave, adu->pdu);
        }
        const auto left = deadline - Clock::now();
        if (!error.empty() || left <= Clock::duration::zero()) {
            return {};
        }
        Watch ours{ourEnd_};
        WaitReadable({&ours, 1}, left);
    }
}

}  // namespace mzr::sim
