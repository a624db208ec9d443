/*
 * Stateless checks that tell whether a received frame answers a request: the echo of a write, an
 * exception reply, or a device-check reply carrying an accepted model. A mismatch comes back as
 * false or an empty string.
 */
#include "pages/transaction_support.h"

#include "comm/device_identity.h"
#include "comm/frame.h"

namespace mzr::pages {
namespace {

// address, function, two 16-bit fields, CRC.
constexpr std::size_t kEchoSize = 8;
// address, function | 0x80, exception code, CRC.
constexpr std::size_t kExceptionSize = 5;

// The 16-bit field at byte i, high byte first.
std::uint16_t WordAt(std::span<const std::uint8_t> frame, std::size_t i) {
    // The caller makes sure byte i + 1 exists; 0x04 0x4C gives 0x044C, which is 1100.
    return static_cast<std::uint16_t>((frame[i] << 8) | frame[i + 1]);
}

bool IsEcho(std::span<const std::uint8_t> frame, comm::FunctionCode function, std::uint16_t first,
            std::uint16_t second) {
    // The size is tested first, so the reads up to byte 5 stay inside the frame.
    return frame.size() == kEchoSize && frame[1] == static_cast<std::uint8_t>(function) &&
           WordAt(frame, 2) == first && WordAt(frame, 4) == second;
}

}  // namespace

std::uint8_t SlaveByte(int slaveAddress) {
    return static_cast<std::uint8_t>(slaveAddress & 0xFF);
}

std::string MatchedModel(const comm::ReplyView& reply, const DeviceIdentitySpec& identity) {
    for (const std::string_view model : identity.acceptedModels) {
        // The first match in list order wins.
        if (comm::ModelMatches(reply, model, identity.modelChars)) {
            return std::string(model);
        }
    }
    return {};
}

bool IsWriteRegistersEcho(std::span<const std::uint8_t> frame, std::uint16_t start,
                          std::size_t count) {
    // Tested before the narrowing cast, which would turn a count of 65537 into 1 and match that
    // echo.
    return count <= comm::kMaxWriteRegisters &&
           IsEcho(frame, comm::FunctionCode::kWriteMultipleRegisters, start,
                  static_cast<std::uint16_t>(count));
}

bool IsWriteCoilEcho(std::span<const std::uint8_t> frame, std::uint16_t coil, std::uint16_t value) {
    return IsEcho(frame, comm::FunctionCode::kWriteSingleCoil, coil, value);
}

bool IsExceptionTo(const comm::ReplyView& reply, std::uint8_t function) {
    // With function 3, the code to match is 0x83.
    return reply.Size() == kExceptionSize &&
           reply.FunctionCodeByte() == (function | comm::kExceptionFlag);
}

}  // namespace mzr::pages
