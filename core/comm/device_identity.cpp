/*
 * Converts between a device-check reply and the text it carries, in both directions. Both readers
 * put the reply through the same shape test first, so the registers they index, 15 at most, lie
 * within the twenty it holds. DeviceCheckRegisters fills the same positions from text.
 */
#include "comm/device_identity.h"

#include <algorithm>

#include "comm/frame.h"

namespace mzr::comm {
namespace {

char LowByteChar(const ReplyView& reply, std::size_t reg) {
    return static_cast<char>(reply.Register(reg) & 0xFFU);
}

bool IsDeviceCheckReply(const ReplyView& reply) {
    return reply.IsRegisterReply(static_cast<std::uint8_t>(FunctionCode::kReadHoldingRegisters),
                                 kDeviceCheckCount);
}

}  // namespace

std::optional<DeviceIdentity> ReadDeviceIdentity(const ReplyView& reply, std::size_t modelChars) {
    if (!IsDeviceCheckReply(reply)) {
        return std::nullopt;
    }
    DeviceIdentity identity;
    // The cap ends the model loop at register 11, just before the version field.
    const std::size_t chars = std::min(modelChars, kMaxModelChars);
    for (std::size_t i = 0; i < chars; ++i) {
        const char c = LowByteChar(reply, kModelFirstRegister + i);
        if (c == '\0') {
            break;
        }
        identity.modelString.push_back(c);
    }
    for (std::size_t i = 0; i < kVersionChars; ++i) {
        identity.firmwareVersion.push_back(LowByteChar(reply, kVersionFirstRegister + i));
    }
    return identity;
}

bool ModelMatches(const ReplyView& reply, std::string_view model, std::size_t modelChars) {
    // Without the size test, an eight-letter name would match on its first seven letters when
    // modelChars is 7.
    if (!IsDeviceCheckReply(reply) || model.size() > modelChars || modelChars > kMaxModelChars) {
        return false;
    }
    for (std::size_t i = 0; i < modelChars; ++i) {
        // For a five-letter name and modelChars 7, registers 6 and 7 must hold zero in their low
        // bytes.
        const char expected = i < model.size() ? model[i] : '\0';
        if (LowByteChar(reply, kModelFirstRegister + i) != expected) {
            return false;
        }
    }
    return true;
}

std::array<std::uint16_t, kDeviceCheckCount> DeviceCheckRegisters(std::string_view model,
                                                                  std::size_t modelChars,
                                                                  std::string_view version) {
    std::array<std::uint16_t, kDeviceCheckCount> registers{};
    const std::size_t chars = std::min({model.size(), modelChars, kMaxModelChars});
    for (std::size_t i = 0; i < chars; ++i) {
        // The cast to an unsigned byte stops a negative char from being sign-extended into the
        // high byte.
        registers[kModelFirstRegister + i] = static_cast<std::uint8_t>(model[i]);
    }
    for (std::size_t i = 0; i < std::min(version.size(), kVersionChars); ++i) {
        registers[kVersionFirstRegister + i] = static_cast<std::uint8_t>(version[i]);
    }
    return registers;
}

}  // namespace mzr::comm
