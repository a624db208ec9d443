#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "comm/port_config.h"

namespace mzr::store {
class SettingsStore;
}

namespace mzr::app {

inline constexpr int kPortCount = 15;  // COM1..COM15
inline constexpr int kMinSlaveAddress = 1;
inline constexpr int kMaxSlaveAddress = 254;

// What the port list offers: a numbered port, a device path, or the built-in virtual relay.
struct PortChoice {
    enum class Kind { kNumbered, kDevice, kVirtualRelay };
    Kind kind = Kind::kNumbered;
    int portNumber = 0;      // kNumbered: 1..15, or 0 when nothing was selected
    std::string devicePath;  // kDevice
};

// The port dialog's decisions, apart from its widgets.
class PortSettingsForm {
  public:
    explicit PortSettingsForm(store::SettingsStore& store);

    // What the dialog shows when it opens: the stored port (numbered ports outside 1..15
    // select nothing), the stored device or virtual relay, and the stored slave address.
    const PortChoice& initialChoice() const { return initialChoice_; }
    int initialSlaveAddress() const { return slaveAddressInput_; }
    // Whether a port was ever stored ("Device" or "ComPort"); on a first use the dialog may
    // offer a port found on the machine instead of COM1.
    bool portStored() const { return portStored_; }

    struct OkResult {
        bool accepted = false;               // the dialog closes
        std::optional<std::string> message;  // the framework's message when it does not
        comm::PortConfig portConfig;         // for the main window when accepted
    };

    // OK with the chosen port and the address as typed. The address is validated first; then,
    // whether or not that passed, the port and the address are stored when the address held
    // by the form is within 1..254 — a non-numeric entry keeps the previous address, so the
    // newly chosen port is stored with it; an address out of range stores nothing.
    OkResult Accept(const PortChoice& choice, const std::string& addressText);

  private:
    store::SettingsStore& store_;
    PortChoice initialChoice_;
    bool portStored_ = false;
    int slaveAddressInput_ = kMinSlaveAddress;
    comm::PortConfig portConfig_;
};

// The port choice stored in the settings: "Device" when present, else "ComPort".
PortChoice StoredPortChoice(store::SettingsStore& store);

// The stored "Slave Address" (1 when missing) when it is an address 1..254. Anything else is
// refused rather than sent: the address goes on the wire as one byte, so 70000 would reach
// relay 112 and 256 the broadcast address. Empty then, with the reason naming the value and
// its key: "the stored slave address is 70000 (COMM/Slave Address); a slave address is
// 1..254".
std::optional<int> StoredSlaveAddress(store::SettingsStore& store, std::string& error);

// A port as the user names one (`--port`, a project's link): a device path, or COMn with n in
// 1..15. False, with the reason after the name of what was given ("--port " + error), for an
// empty name (which would open COM1, some other device)
// and for a numbered port outside the range (COM0 would open /dev/ttyS-1).
bool CheckPortText(std::string_view port, std::string& error);

// The stored "ComPort" (1 when missing) when it is a port number 1..15; else empty, with the
// reason naming the value and its key.
std::optional<int> StoredPortNumber(store::SettingsStore& store, std::string& error);

}  // namespace mzr::app
