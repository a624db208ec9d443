/*
 * Turns what the user typed, or else what the settings store holds, into a port or a slave
 * address, and a model name or number into its description. An option that is given but invalid is
 * refused, not replaced by the stored value. PortOf and AddressOf return empty on failure with a
 * sentence in error, which SetUpLink passes on as a usage error.
 */
#include "link_options.h"

#include "app/port_settings.h"
#include "app/relay_catalogue.h"
#include "comm/link_url.h"
#include "comm/port_config.h"
#include "command_link.h"
#include "models/model_catalogue.h"
#include "store/registry_keys.h"

namespace mzr::cli {

std::unique_ptr<store::SettingsStore> OpenUserStore() {
    return MakeUserSettingsStore();
}

const models::ModelDescription* DescriptionOfType(int type, std::string& error) {
    const auto entry = app::FindRelayModel(type);
    if (!entry) {
        error = "type " + std::to_string(type) + " is not a relay of the family (1..17)";
        return nullptr;
    }
    return models::FindModelDescription(type);
}

const models::ModelDescription* ResolveModel(const std::string& text, std::string& error) {
    // A number is tried first, so "1" means type 1. One outside the range falls through to the
    // lookup by name, whose error quotes it as typed.
    if (const auto type = ParseInt(text, 1, app::kModelCount)) {
        return DescriptionOfType(*type, error);
    }
    const auto entry = app::FindRelayModelByName(text);
    if (!entry) {
        error = "no relay model '" + text + "' (a model string such as MZR-A01, or 1..17)";
        return nullptr;
    }
    return DescriptionOfType(entry->type, error);
}

std::optional<std::string> PortOf(const Arguments& arguments, store::SettingsStore& store,
                                  std::string& error) {
    if (const auto port = arguments.Value("--port")) {
        if (!app::CheckPortText(*port, error)) {
            // CheckPortText leaves its reason in error; the option's name is put in front so the
            // user sees which input was refused.
            error = "--port " + error;
            return std::nullopt;
        }
        // A link URL that does not parse is the user's typing, refused before anything opens.
        if (comm::IsLinkUrl(*port)) {
            if (std::string why; !comm::ParseLinkUrl(*port, why)) {
                error = "--port " + *port + ": " + why;
                return std::nullopt;
            }
        }
        return port;
    }
    const app::PortChoice choice = app::StoredPortChoice(store);
    // A stored device path wins and is returned as it is. Only kNumbered leaves the switch and
    // goes on to the stored number.
    switch (choice.kind) {
        case app::PortChoice::Kind::kDevice:
            return choice.devicePath;
        case app::PortChoice::Kind::kVirtualRelay:
            error =
                "the stored port is the window program's built-in virtual relay; give --port "
                "(mzr simulate prints one)";
            return std::nullopt;
        case app::PortChoice::Kind::kNumbered:
            break;
    }
    const auto number = app::StoredPortNumber(store, error);
    if (!number) {
        error += "; give --port, or set it with 'mzr config COMM/ComPort N'";
        return std::nullopt;
    }
    // The number goes back as a port name, so 3 becomes "COM3", the form LinkSession::Open
    // recognises as a numbered port.
    return comm::PortName(*number);
}

std::optional<int> AddressOf(const Arguments& arguments, store::SettingsStore& store,
                             std::string& error) {
    const auto text = arguments.Value("--address");
    if (!text) {
        auto stored = app::StoredSlaveAddress(store, error);
        if (!stored) {
            // The hint is added only on failure, after the store's own reason, so the user learns
            // both what is wrong and how to set it.
            error += "; give --address, or set it with 'mzr config \"COMM/Slave Address\" N'";
        }
        return stored;
    }
    const auto address = ParseInt(*text, app::kMinSlaveAddress, app::kMaxSlaveAddress);
    if (!address) {
        error = "--address takes a slave address 1..254, not '" + *text + "'";
    }
    return address;
}

}  // namespace mzr::cli
