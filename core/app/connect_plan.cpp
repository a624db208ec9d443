#include "app/connect_plan.h"

#include "app/relay_catalogue.h"
#include "store/registry_keys.h"
#include "store/settings_store.h"

namespace mzr::app {

ConnectPlan PlanConnect(store::SettingsStore& store) {
    ConnectPlan plan;
    plan.config.portNumber =
        store.ReadValue(store::kCommKey, store::kComPortValue, store::kDefaultComPort);
    plan.slaveAddress =
        store.ReadValue(store::kCommKey, store::kSlaveAddressValue, store::kDefaultSlaveAddress);
    const auto device = store.ReadText(store::kCommKey, store::kDeviceValue);
    if (device && *device == store::kVirtualDevice) {
        plan.kind = PortChoice::Kind::kVirtualRelay;
    } else if (device && !device->empty()) {
        plan.kind = PortChoice::Kind::kDevice;
        plan.devicePath = *device;
    }
    return plan;
}

int VirtualRelayType(int relayType) {
    return FindRelayModel(relayType) ? relayType : store::kDefaultType;
}

}  // namespace mzr::app
