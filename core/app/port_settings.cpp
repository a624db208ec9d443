/*
 * Checks, reads and writes the stored port and slave address. StoredSlaveAddress and
 * StoredPortNumber answer a value out of range with a reason, while StoredPortChoice turns a bad
 * port number into 0 and reports nothing. PortSettingsForm takes its starting values from the
 * store when constructed, and Accept checks the user's input and writes it back to the same store,
 * where the Stored functions find it.
 */
#include "app/port_settings.h"

#include "comm/link_url.h"
#include "pages/data_exchange.h"
#include "store/registry_keys.h"
#include "store/settings_store.h"
#include "text/parse_int.h"

namespace mzr::app {
namespace {

bool IsAddress(int address) {
    return address >= kMinSlaveAddress && address <= kMaxSlaveAddress;
}

// The stored int of a COMM value when it lies in [low, high]; else the reason.
std::optional<int> StoredInRange(store::SettingsStore& store, const char* valueName, int fallback,
                                 int low, int high, const char* what, std::string& error) {
    const int value = store.ReadValue(store::kCommKey, valueName, fallback);
    if (value >= low && value <= high) {
        return value;
    }
    // The error string is written only on this path; on success the caller's string is left as it
    // was.
    error = std::string("the stored ") + what + " is " + std::to_string(value) + " (COMM/" +
            valueName + "); a " + what + " is " + std::to_string(low) + ".." + std::to_string(high);
    return std::nullopt;
}

}  // namespace

bool CheckPortText(std::string_view port, std::string& error) {
    if (port.empty()) {
        error = "takes a device path or COMn, not an empty name";
        return false;
    }
    // Only names of the COMn form are bounded here; other text passes as a device path, which may
    // still fail to open.
    if (comm::IsNumberedPortName(port)) {
        // Dropping the three characters "COM" leaves the number: "COM15" gives 15 and is accepted,
        // "COM16" is refused.
        const auto number = text::ParseBoundedInt(port.substr(3), 1, kPortCount);
        if (!number) {
            error = "COMn takes COM1..COM" + std::to_string(kPortCount) + ", not '" +
                    std::string(port) + "'; give any other port by its device path";
            return false;
        }
    }
    return true;
}

std::optional<int> StoredSlaveAddress(store::SettingsStore& store, std::string& error) {
    return StoredInRange(store, store::kSlaveAddressValue, store::kDefaultSlaveAddress,
                         kMinSlaveAddress, kMaxSlaveAddress, "slave address", error);
}

std::optional<int> StoredPortNumber(store::SettingsStore& store, std::string& error) {
    return StoredInRange(store, store::kComPortValue, store::kDefaultComPort, 1, kPortCount,
                         "port number", error);
}

PortChoice StoredPortChoice(store::SettingsStore& store) {
    PortChoice choice;
    const auto device = store.ReadText(store::kCommKey, store::kDeviceValue);
    // The device text is looked at before the number, so a stored device or virtual relay takes
    // precedence over a stored port.
    if (device && *device == store::kVirtualDevice) {
        choice.kind = PortChoice::Kind::kVirtualRelay;
    } else if (device && !device->empty()) {
        choice.kind = PortChoice::Kind::kDevice;
        choice.devicePath = *device;
    }
    // Read for each kind, so portNumber carries the stored port even when a device is chosen.
    const int port = store.ReadValue(store::kCommKey, store::kComPortValue, store::kDefaultComPort);
    choice.portNumber = port >= 1 && port <= kPortCount ? port : 0;
    return choice;
}

PortSettingsForm::PortSettingsForm(store::SettingsStore& store) : store_(store) {
    initialChoice_ = StoredPortChoice(store_);
    // A fallback outside the port range tells an unset value from a stored default: a stored 1
    // reads as 1 and sets portStored_, while an unset value reads as -1.
    constexpr int kMissing = -1;
    portStored_ = initialChoice_.kind != PortChoice::Kind::kNumbered ||
                  store_.ReadValue(store::kCommKey, store::kComPortValue, kMissing) != kMissing;
    portConfig_.portNumber = initialChoice_.portNumber;
    // The stored baud rate is read for old installations' sake but the line is always 19200.
    (void)store_.ReadValue(store::kCommKey, store::kBaudrateValue, store::kDefaultBaudrate);
    portConfig_.baudRate = store::kDefaultBaudrate;
    slaveAddressInput_ =
        store_.ReadValue(store::kCommKey, store::kSlaveAddressValue, store::kDefaultSlaveAddress);
}

// Works in three steps: a malformed link ends the call at once, the address text is then checked,
// and the port and address are stored together if the address held is in range. The result carries
// the port configuration on each path, and a message when the input was not accepted.
PortSettingsForm::OkResult PortSettingsForm::Accept(const PortChoice& choice,
                                                    const std::string& addressText) {
    OkResult result;
    // A network link that does not parse is a typing error: told, and nothing stored, since
    // it would open nothing at the next Connect.
    if (choice.kind == PortChoice::Kind::kDevice && comm::IsLinkUrl(choice.devicePath)) {
        if (std::string why; !comm::ParseLinkUrl(choice.devicePath, why)) {
            result.message = choice.devicePath + ": " + why + ".";
            result.portConfig = portConfig_;
            return result;
        }
    }
    const auto typed = pages::ParseIntegerText(addressText);
    if (!typed) {
        result.message = pages::kEnterIntegerText;
    } else {
        // Kept even when out of range, so that the test before storing fails and nothing is
        // written for such an address.
        slaveAddressInput_ = *typed;
        if (!IsAddress(*typed)) {
            result.message = pages::IntegerRangeText(kMinSlaveAddress, kMaxSlaveAddress);
        }
    }
    result.accepted = !result.message;

    // Tests the address held, not result.accepted. When the text is not an integer,
    // slaveAddressInput_ still has its previous value, and if that is in range the port choice is
    // stored although a message is returned.
    if (IsAddress(slaveAddressInput_)) {
        switch (choice.kind) {
            case PortChoice::Kind::kNumbered:
                portConfig_.portNumber = choice.portNumber;
                store_.WriteValue(store::kCommKey, store::kComPortValue, choice.portNumber);
                // Overwritten because StoredPortChoice looks at the device text first; a device
                // left here would still be the one Connect opens.
                store_.WriteText(store::kCommKey, store::kDeviceValue, "");
                break;
            case PortChoice::Kind::kDevice:
                // The port number in the store and in portConfig_ stays as it was.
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
