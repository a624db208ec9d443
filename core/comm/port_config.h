#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace mzr::comm {

// The line settings handed to the serial channel. The codes are those of the Windows device
// control block, which the stored settings and the port dialog use: parity 0 none, 1 odd,
// 2 even, 3 mark, 4 space; stop bits 0 one, 1 one and a half, 2 two.
struct PortConfig {
    std::int32_t portNumber = 1;  // COM1..COM15
    std::int32_t baudRate = 19200;
    std::int32_t parity = 0;
    std::int32_t dataBits = 8;
    std::int32_t stopBits = 0;
};

// How the operating system names the serial port behind "COMn".
enum class DeviceNaming : std::uint8_t {
    kWindows,  // \\.\COMn: the plain "COMn" only opens for n up to 9
    kLinux,    // /dev/ttyS(n-1): the first on-board port is ttyS0
};

#ifdef _WIN32
inline constexpr DeviceNaming kHostDeviceNaming = DeviceNaming::kWindows;
#else
inline constexpr DeviceNaming kHostDeviceNaming = DeviceNaming::kLinux;
#endif

// "COM3" for 3: the name the user sees in the port list.
std::string PortName(std::int32_t portNumber);

// True for "COMn" in any case with n made of decimal digits only: the name of a numbered
// port, whatever n is. Anything else ("COM", "COM3x", "/dev/ttyUSB0") is a device path.
bool IsNumberedPortName(std::string_view name);

// The device path that opens port `portNumber`. Numbers outside 1..15 are formatted the same
// way; they name no device and fail to open as "not found".
std::string DevicePathForPort(std::int32_t portNumber, DeviceNaming naming = kHostDeviceNaming);

// "19200 baud, 8 data bits, no parity, 1 stop bit": the settings in words, for messages.
std::string DescribeLineSettings(const PortConfig& config);

}  // namespace mzr::comm
