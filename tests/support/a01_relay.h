#pragma once

#include <cstdint>

#include "models/model_catalogue.h"
#include "pages/relay_link_settings.h"
#include "sim/relay_profile.h"

namespace mzr::test {

// The virtual relay most link tests talk to: MZR-A01 (7 model characters, 26 registers of
// settings), firmware "2.10", at `address`, which stays there whatever a download writes.
inline sim::RelayProfile A01Profile(std::uint8_t address = 1) {
    sim::RelayProfile profile;
    profile.model = "MZR-A01";
    profile.modelChars = 7;
    profile.registerCount = 26;
    profile.version = "2.10";
    profile.slaveAddress = address;
    return profile;
}

// The same relay, moving to the address a download writes into its Modbus settings, as the
// catalogue's relays do.
inline sim::RelayProfile MovingA01Profile(std::uint8_t address = 1) {
    sim::RelayProfile profile = A01Profile(address);
    profile.addressRegister = pages::AddressRegisterOf(models::MzrA01Description());
    return profile;
}

}  // namespace mzr::test
