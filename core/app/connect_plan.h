#pragma once

#include <optional>
#include <string>

#include "app/port_settings.h"
#include "comm/port_config.h"

namespace mzr::store {
class SettingsStore;
}

namespace mzr::app {

// What Connect opens, from the stored settings: the stored "Device" path when there is one,
// the built-in virtual relay when "Device" says so, else port "ComPort" (default 1) — the
// number exactly as stored, so that a number outside 1..15 fails to open as "not found"
// instead of quietly opening another port. The line is always 19200 8N1.
struct ConnectPlan {
    PortChoice::Kind kind = PortChoice::Kind::kNumbered;
    comm::PortConfig config;
    std::string devicePath;  // kDevice
    // The address a virtual relay started by Connect answers to: the one every transaction
    // will use.
    int slaveAddress = 1;
    // Why Connect opens nothing: the stored slave address is not one (every transaction would
    // send to its low byte, 70000 to relay 112). The reason names the value and its key.
    std::optional<std::string> refusal;
};

ConnectPlan PlanConnect(store::SettingsStore& store);

// The model that the built-in virtual relay plays: the current one; while none is chosen, the
// one the selection dialog preselects on a fresh install (MZR-AB01), so that Connect works
// before a model is picked.
int VirtualRelayType(int relayType);

}  // namespace mzr::app
