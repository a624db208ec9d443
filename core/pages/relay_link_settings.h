#pragma once

#include <cstdint>
#include <optional>

#include "models/model_description.h"
#include "pages/settings_record.h"

namespace mzr::pages {

// The relay's own line settings among its protection settings: the Modbus address it answers
// to and its baud rate. A download that changes them moves the relay; whoever talks to it
// afterwards must follow. Empty for a model without such a field.
struct RelayLinkSettings {
    std::optional<int> address;
    std::optional<int> baud;  // bits per second, from the list entry ("19200")
};

RelayLinkSettings LinkSettingsOf(const models::ModelDescription& model,
                                 const SettingsRecord& record);

// `record` with its address setting replaced by `address`: what a download to several relays
// of one line writes to each, so that every relay keeps answering where it did. Unchanged for
// a model without the setting.
SettingsRecord WithRelayAddress(const models::ModelDescription& model, SettingsRecord record,
                                int address);

// The register of the settings block (an offset from 4000) that carries the relay's address.
std::optional<std::uint16_t> AddressRegisterOf(const models::ModelDescription& model);

}  // namespace mzr::pages
