/*
 * Turns a port number and line-setting codes into text: the name shown to the user, the path that
 * opens the device, and a phrase for messages. The functions keep no state. The Windows path is
 * built on the display name, while the Linux path counts ports from zero.
 */
#include "comm/port_config.h"

#include <array>

namespace mzr::comm {
namespace {

constexpr std::array<const char*, 5> kParityNames = {"no parity", "odd parity", "even parity",
                                                     "mark parity", "space parity"};
constexpr std::array<const char*, 3> kStopBitNames = {"1 stop bit", "1.5 stop bits", "2 stop bits"};

template <std::size_t N>
std::string CodeName(const std::array<const char*, N>& names, std::int32_t code, const char* what) {
    // Parity 2 gives "even parity"; 7 or -1 lies outside the table and comes out as "parity code
    // 7" or "parity code -1", so a bad stored setting stays visible in messages.
    if (code >= 0 && static_cast<std::size_t>(code) < N) {
        return names[static_cast<std::size_t>(code)];
    }
    return std::string(what) + " code " + std::to_string(code);
}

}  // namespace

std::string PortName(std::int32_t portNumber) {
    return "COM" + std::to_string(portNumber);
}

bool IsNumberedPortName(std::string_view name) {
    const auto upper = [](char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 32) : c; };
    // The length test must come first: it guards the three indexed characters and rejects a bare
    // "COM", whose empty rest would pass the digit search.
    return name.size() > 3 && upper(name[0]) == 'C' && upper(name[1]) == 'O' &&
           upper(name[2]) == 'M' &&
           name.substr(3).find_first_not_of("0123456789") == std::string_view::npos;
}

std::string DevicePathForPort(std::int32_t portNumber, DeviceNaming naming) {
    switch (naming) {
        case DeviceNaming::kWindows:
            return "\\\\.\\" + PortName(portNumber);
        case DeviceNaming::kLinux:
            // Widened before subtracting, so even the smallest 32-bit number cannot overflow; port
            // 3 gives /dev/ttyS2.
            return "/dev/ttyS" + std::to_string(std::int64_t{portNumber} - 1);
    }
    return {};
}

std::string DescribeLineSettings(const PortConfig& config) {
    return std::to_string(config.baudRate) + " baud, " + std::to_string(config.dataBits) +
           " data bits, " + CodeName(kParityNames, config.parity, "parity") + ", " +
           CodeName(kStopBitNames, config.stopBits, "stop-bit");
}

}  // namespace mzr::comm
