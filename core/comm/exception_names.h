#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace mzr::comm {

// The name of a Modbus exception code as the messages word it ("Slave device busy" for 6);
// the codes of the Modbus application protocol, "Unknown exception" for any other.
std::string_view ExceptionName(std::uint8_t code);

// "06 : Slave device busy": the code in two hex digits (Modbus writes them so), then its name.
std::string DescribeException(std::uint8_t code);

}  // namespace mzr::comm
