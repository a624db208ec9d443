/*
 * Finds the relay's address and baud rate in a settings record by field name, so the same code
 * serves each model whatever the position of these fields. One function reads both settings, one
 * replaces the address in a copy of the record, and one finds the register that carries it.
 */
#include "pages/relay_link_settings.h"

#include <charconv>
#include <string_view>

namespace mzr::pages {
namespace {

// Every model that has them takes them from the shared Modbus block under these names.
constexpr std::string_view kAddressField = "modbusAddress";
constexpr std::string_view kBaudField = "baudRate";

}  // namespace

RelayLinkSettings LinkSettingsOf(const models::ModelDescription& model,
                                 const SettingsRecord& record) {
    RelayLinkSettings settings;
    if (const auto field = model.FindField(kAddressField)) {
        settings.address = record.Integer(*field);
    }
    // The record holds the position in the list, not the rate: with the entries "4800", "9600",
    // "19200", index 2 gives 19200. An index outside the list leaves the baud empty.
    if (const auto field = model.FindField(kBaudField); field && model.fields[*field].IsList()) {
        const std::int32_t index = record.Integer(*field);
        const auto& list = model.fields[*field].list;
        if (index >= 0 && static_cast<std::size_t>(index) < list.size()) {
            const std::string_view entry = list[static_cast<std::size_t>(index)];
            int baud = 0;
            const auto result = std::from_chars(entry.data(), entry.data() + entry.size(), baud);
            // The entry must be a number to its last character; "19200 bps" would leave the baud
            // empty.
            if (result.ec == std::errc() && result.ptr == entry.data() + entry.size()) {
                settings.baud = baud;
            }
        }
    }
    return settings;
}

SettingsRecord WithRelayAddress(const models::ModelDescription& model, SettingsRecord record,
                                int address) {
    if (const auto field = model.FindField(kAddressField)) {
        record.Set(*field, ValueOfStorage(model.fields[*field].storage, address));
    }
    return record;
}

std::optional<std::uint16_t> AddressRegisterOf(const models::ModelDescription& model) {
    const auto field = model.FindField(kAddressField);
    if (!field) {
        return std::nullopt;
    }
    // The position in model.registers is itself the offset returned, and the first register that
    // carries the field wins.
    for (std::size_t k = 0; k < model.registers.size(); ++k) {
        if (model.registers[k].field == *field) {
            return static_cast<std::uint16_t>(k);
        }
    }
    return std::nullopt;
}

}  // namespace mzr::pages
