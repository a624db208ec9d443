/*
 * Checks that a relay profile can back a register image, returning a message for the first rule it
 * breaks and empty when all hold. The checks cover the identity strings, then the slave address,
 * then the three block sizes that come from the profile.
 */
#include "sim/relay_profile.h"

#include <algorithm>

#include "comm/device_identity.h"
#include "sim/register_image.h"

namespace mzr::sim {
namespace {

// Characters that a device-check register can carry and a terminal can show; a zero byte
// would end the string early.
bool IsPrintable(const std::string& text) {
    // Bytes above 0x7E fail whether char is signed or not: 0xE9 is either negative, so below 0x20,
    // or 233, so above 0x7E.
    return std::all_of(text.begin(), text.end(), [](char c) { return c >= 0x20 && c <= 0x7E; });
}

}  // namespace

std::optional<std::string> ProfileError(const RelayProfile& profile) {
    const std::size_t c = profile.modelChars;
    if (c != 7 && c != 8 && c != 9 && c != comm::kMaxModelChars) {
        return "model-chars is " + std::to_string(c) + "; expected 7, 8, 9 or 11";
    }
    if (profile.model.empty() || !IsPrintable(profile.model)) {
        return "the model string must be printable ASCII and not empty";
    }
    // c is one of the accepted lengths by now; an eight-character model passes with 8, 9 or 11 and
    // fails with 7.
    if (profile.model.size() > c) {
        return "the model string '" + profile.model + "' is longer than its " + std::to_string(c) +
               " device-check registers";
    }
    if (profile.version.size() != comm::kVersionChars || !IsPrintable(profile.version)) {
        return "the version must be 4 printable characters, not '" + profile.version + "'";
    }
    // Modbus RTU addresses 1..247; 0 is broadcast and 248..255 are reserved.
    if (profile.slaveAddress < 1 || profile.slaveAddress > 247) {
        return "the slave address is " + std::to_string(profile.slaveAddress) + "; expected 1..247";
    }
    // A full 100 registers from 1200 end at 1299, just short of the fault record at 1300.
    if (profile.registerCount < 1 || profile.registerCount > kMaxBlockRegisters) {
        return "the register count is " + std::to_string(profile.registerCount) + "; expected 1.." +
               std::to_string(kMaxBlockRegisters);
    }
    if (profile.measurementCount < 1 || profile.measurementCount > kMaxBlockRegisters) {
        return "the measurement count is " + std::to_string(profile.measurementCount) +
               "; expected 1.." + std::to_string(kMaxBlockRegisters);
    }
    if (profile.faultCount < 1 || profile.faultCount > kMaxBlockRegisters) {
        return "the fault count is " + std::to_string(profile.faultCount) + "; expected 1.." +
               std::to_string(kMaxBlockRegisters);
    }
    return std::nullopt;
}

}  // namespace mzr::sim
