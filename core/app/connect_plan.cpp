/*
 * Gathers from the stored settings what Connect needs, without opening a port itself; a bad stored
 * address becomes a refusal in the plan, and the rest is still filled in.
 */
#include "app/connect_plan.h"

#include "app/port_settings.h"
#include "app/relay_catalogue.h"
#include "app/stored_address_source.h"
#include "store/registry_keys.h"
#include "store/settings_store.h"

namespace mzr::app {

ConnectPlan PlanConnect(store::SettingsStore& store) {
    ConnectPlan plan;
    plan.config.portNumber =
        store.ReadValue(store::kCommKey, store::kComPortValue, store::kDefaultComPort);
    std::string error;
    if (const auto address = StoredSlaveAddress(store, error)) {
        plan.slaveAddress = *address;
    } else {
        plan.refusal = StoredAddressRefusal(error);
    }
    // The port number as stored, even outside 1..15: Connect then fails with the name it tried.
    const PortChoice stored = StoredPortChoice(store);
    // Only kind and path are copied: StoredPortChoice turns an out-of-range number into 0, which
    // would lose the raw number kept above.
    plan.kind = stored.kind;
    plan.devicePath = stored.devicePath;
    return plan;
}

int VirtualRelayType(int relayType) {
    return FindRelayModel(relayType) ? relayType : store::kDefaultType;
}

}  // namespace mzr::app
