/*
 * Reads the stored port and address for the port dialog, and checks and stores what the user
 * enters. The constructor loads the current values, and Accept works on the address held in
 * slaveAddressInput_, which carries over from one attempt to the next. Whether the dialog may
 * close and whether anything is stored are two separate decisions.
 */
#include "app/port_settings.h"

#include "pages/data_exchange.h"
#include "store/registry_keys.h"
#include "store/settings_store.h"

namespace mzr::app {
namespace {

bool IsAddress(int address) {
    return address >= kMinSlaveAddress && address <= kMaxSlaveAddress;
}

}  // namespace

PortChoice StoredPortChoice(store::SettingsStore& store) {
    PortChoice choice;
    const auto device = store.ReadText(store::kCommKey, store::kDeviceValue);
    // The marker for the virtual relay shares the "Device" value with real paths, so it has to be
    // tested before the value is taken as a path.
    if (device && *device == store::kVirtualDevice) {
        choice.kind = PortChoice::Kind::kVirtualRelay;
    } else if (device && !device->empty()) {
        choice.kind = PortChoice::Kind::kDevice;
        choice.devicePath = *device;
    }
    // Read even when a device is chosen, so the choice also carries the numbered port. A stored 16
    // becomes 0, which selects nothing.
    const int port = store.ReadValue(store::kCommKey, store::kComPortValue, store::kDefaultComPort);
    choice.portNumber = port >= 1 && port <= kPortCount ? port : 0;
    return choice;
}

PortSettingsForm::PortSettingsForm(store::SettingsStore& store) : store_(store) {
    initialChoice_ = StoredPortChoice(store_);
    portConfig_.portNumber = initialChoice_.portNumber;
    // The stored baud rate is read for old installations' sake but the line is always 19200.
    (void)store_.ReadValue(store::kCommKey, store::kBaudrateValue, store::kDefaultBaudrate);
    portConfig_.baudRate = store::kDefaultBaudrate;
    slaveAddressInput_ =
        store_.ReadValue(store::kCommKey, store::kSlaveAddressValue, store::kDefaultSlaveAddress);
}

PortSettingsForm::OkResult PortSettingsForm::Accept(const PortChoice& choice,
                                                    const std::string& addressText) {
    OkResult result;
    const auto typed = pages::ParseIntegerText(addressText);
    if (!typed) {
        result.message = pages::kEnterIntegerText;
    } else {
        // Kept before the range check on purpose of the storing step below. With 3 held, "abc"
        // leaves 3 and the port is stored with it; "300" replaces it, so nothing is stored, and a
        // following "abc" stores nothing either.
        slaveAddressInput_ = *typed;
        if (!IsAddress(*typed)) {
            result.message = pages::IntegerRangeText(kMinSlaveAddress, kMaxSlaveAddress);
        }
    }
    result.accepted = !result.message;

    // Tests the held address rather than result.accepted, so a refused entry can still store the
    // port.
    if (IsAddress(slaveAddressInput_)) {
        switch (choice.kind) {
            case PortChoice::Kind::kNumbered:
                portConfig_.portNumber = choice.portNumber;
                store_.WriteValue(store::kCommKey, store::kComPortValue, choice.portNumber);
                // StoredPortChoice prefers a non-empty "Device" over "ComPort", so an old path
                // left here would hide the port just chosen.
                store_.WriteText(store::kCommKey, store::kDeviceValue, "");
                break;
            case PortChoice::Kind::kDevice:
                // "ComPort" is left alone, so the last numbered port stays stored beside the
                // device.
                store_.WriteText(store::kCommKey, store::kDeviceValue, choice.devicePath);
                break;
            case PortChoice::Kind::kVirtualRelay:
                store_.WriteText(store::kCommKey, store::kDeviceValue, store::kVirtualDevice);
                break;
        }
        portConfig_.baudRate = store::kDefaultBaudrate;
        store_.WriteValue(store::kCommKey, store::kBaudrateValue, store::kDefaultBaudrate);
        store_.WriteValue(store::kCommKey, store::kSlaveAddressValue, slaveAddressInput_);
    }
    result.portConfig = portConfig_;
    return result;
}

}  // namespace mzr::app
