#include "app/stored_address_source.h"

#include "app/port_settings.h"

namespace mzr::app {

std::string StoredAddressRefusal(const std::string& reason) {
    return "Nothing was sent: " + reason +
           ". Enter the relay's address under 포트설정 (Port settings).";
}

std::optional<int> StoredAddressSource::Address(std::string& refusal) {
    std::string reason;
    const auto address = StoredSlaveAddress(store_, reason);
    if (!address) {
        refusal = StoredAddressRefusal(reason);
    }
    return address;
}

}  // namespace mzr::app
