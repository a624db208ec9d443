#pragma once

#include <optional>
#include <string>
#include <vector>

namespace mzr::cli {

// The relays of one RS-485 line: "1-8,12" as 1, 2, ..., 8, 12, in the order given. Every
// address is a slave address 1..254, the range a single --address, the stored "Slave Address"
// and the relays themselves take (the Modbus standard reserves 248..255, but these relays
// answer to 248..254 as well; 0 is broadcast), none twice. Empty, with the reason, for
// anything else.
std::optional<std::vector<int>> ParseAddressList(const std::string& text, std::string& error);

// Whether --address names more than one relay ("1-8", "3,4") rather than one.
bool IsAddressList(const std::string& text);

}  // namespace mzr::cli
