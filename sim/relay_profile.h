#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

namespace mzr::sim {

// Who the virtual relay is: the identity it answers the device check with and the sizes of its
// register blocks. One profile serves any model of the family; only these numbers differ.
struct RelayProfile {
    // The model string, "MZR-AB01".
    std::string model;
    // C: device-check registers 1..C carry the model string, one character in each low byte.
    std::size_t modelChars = 8;
    // N: the download block at holding register 4000 and its mirror at input register 1200.
    std::uint16_t registerCount = 0;
    // Four characters in device-check registers 12..15.
    std::string version = "1.00";
    std::uint8_t slaveAddress = 1;
    // The register of the download block (an offset from 4000) that holds the relay's own
    // slave address, as a model's Modbus settings have it: once a download writes another
    // address there, the relay answers to that one after its echo. Empty: the address stays.
    std::optional<std::uint16_t> addressRegister;
    // M and F: input registers 1000.. and 1300... The defaults are the largest of the family
    // (11 measurements and 12 fault values), so that any model's poll and fault read fit.
    std::uint16_t measurementCount = 11;
    std::uint16_t faultCount = 12;
};

// Why the profile cannot be served ("model-chars is 10; expected 7, 8, 9 or 11"), or empty.
std::optional<std::string> ProfileError(const RelayProfile& profile);

}  // namespace mzr::sim
