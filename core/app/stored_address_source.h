#pragma once

#include <optional>
#include <string>

#include "pages/slave_address_source.h"

namespace mzr::store {
class SettingsStore;
}

namespace mzr::app {

// What Connect and a transaction say when the stored slave address is not one: "Nothing was
// sent: " + the reason StoredSlaveAddress gives + where to enter the address.
std::string StoredAddressRefusal(const std::string& reason);

// The window program's address: the stored "Slave Address" (1 when missing), read again before
// each transaction, so that one stored while the port is open holds from the next on. One
// outside 1..254 (written by hand or by another program after Connect checked it) is refused,
// never sent as its low byte.
class StoredAddressSource final : public pages::SlaveAddressSource {
  public:
    explicit StoredAddressSource(store::SettingsStore& store) : store_(store) {}
    std::optional<int> Address(std::string& refusal) override;

  private:
    store::SettingsStore& store_;
};

}  // namespace mzr::app
