/*
 * Translates line settings into termios flags, checking them before the structure is touched and
 * then replacing its old framing bits; nothing reaches a device until the caller passes the
 * structure to tcsetattr.
 */
#include "serial/raw_line.h"

#include <array>
#include <optional>

namespace mzr::platform {
namespace {

struct BaudCode {
    std::uint32_t baud;
    speed_t code;
};

constexpr std::array<BaudCode, 19> kBaudCodes = {{
    {50, B50},       {75, B75},         {110, B110},       {134, B134},       {150, B150},
    {200, B200},     {300, B300},       {600, B600},       {1200, B1200},     {1800, B1800},
    {2400, B2400},   {4800, B4800},     {9600, B9600},     {19200, B19200},   {38400, B38400},
    {57600, B57600}, {115200, B115200}, {230400, B230400}, {460800, B460800},
}};

// Matches exactly, never the nearest: 9600 gives B9600, while 14400 has no entry and gives
// nullopt.
std::optional<speed_t> SpeedCode(std::uint32_t baud) {
    for (const BaudCode& entry : kBaudCodes) {
        if (entry.baud == baud) {
            return entry.code;
        }
    }
    return std::nullopt;
}

}  // namespace

bool MakeRawLine(termios& mode, const LineSettings& line) {
    const auto speed = SpeedCode(line.baudRate);
    // These limits also keep the table indexes below in range: byteSize 5 to 8 becomes 0 to 3, and
    // parity stays within 0 to 4.
    if (!speed || line.byteSize < 5 || line.byteSize > 8 || line.parity > 4 || line.stopBits == 1 ||
        line.stopBits > 2) {
        return false;  // 1.5 stop bits exist only on 5-bit lines of a few UARTs
    }
    ::cfmakeraw(&mode);
    mode.c_iflag &= ~static_cast<tcflag_t>(IXON | IXOFF | IXANY | INPCK);
    // The size is a field, not separate flags: cfmakeraw leaves CS8 there, and adding CS7 without
    // clearing CSIZE would still read as CS8 on Linux.
    mode.c_cflag &= ~static_cast<tcflag_t>(CSIZE | PARENB | PARODD | CSTOPB | CRTSCTS | CMSPAR);
    constexpr std::array<tcflag_t, 4> kSizes = {CS5, CS6, CS7, CS8};
    mode.c_cflag |= CLOCAL | CREAD | kSizes[line.byteSize - 5];
    // Parity codes: 0 none, 1 odd, 2 even, 3 mark, 4 space (mark and space: "stick" parity).
    constexpr std::array<tcflag_t, 5> kParities = {0, PARENB | PARODD, PARENB,
                                                   PARENB | PARODD | CMSPAR, PARENB | CMSPAR};
    mode.c_cflag |= kParities[line.parity];
    if (line.stopBits == 2) {
        mode.c_cflag |= CSTOPB;
    }
    mode.c_cc[VMIN] = 0;
    mode.c_cc[VTIME] = 0;
    return ::cfsetispeed(&mode, *speed) == 0 && ::cfsetospeed(&mode, *speed) == 0;
}

}  // namespace mzr::platform
