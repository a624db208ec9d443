#pragma once

#include <cstdint>
#include <string>

namespace mzr::comm {

// The main window's message when Connect cannot open the port; the detail of the failure
// (DescribeOpenFailure) goes with it.
inline constexpr const char* kOpenPortFailedText = "Failed to open Comport!   ";
// The port opened but would not take the line settings (19200 baud, 8N1).
inline constexpr const char* kLineSettingsRefusedText = "Connect Failed. DCB Setting Error";
// The thread that reads the port could not be started.
inline constexpr const char* kReaderNotStartedText = "Thread Run Fail";

// Why a serial port did not open.
enum class OpenError : std::uint8_t {
    kNone,
    kNotFound,              // no such device: nothing plugged in, or a wrong name
    kNotASerialDevice,      // the path exists but is a file, a directory or another device
    kInUse,                 // another program (or another channel) holds the port
    kPermissionDenied,      // the user may not open the device
    kConfigurationRefused,  // the device refused the baud rate, parity, data or stop bits
    kReaderNotStarted,      // the port opened, the thread that reads it did not start
    kOther,                 // anything else; the system's own message says what
    // A network link (tcp://, mbtcp://):
    kBadLinkUrl,         // the text is no tcp://HOST:PORT or mbtcp://HOST:PORT
    kHostNotFound,       // the name does not resolve
    kConnectionRefused,  // nothing listens at the port, or the server turned us away
    kConnectTimedOut,    // no answer to the connect within its time
};

struct OpenFailure {
    OpenError error = OpenError::kNone;
    // The device path that was tried, e.g. "/dev/ttyS2".
    std::string device;
    // The port as the user chose it when that differs from the path, e.g. "COM3"; else empty.
    std::string portName;
    // The line settings that were asked for, as DescribeLineSettings words them.
    std::string lineSettings;
    // What the operating system said, when it said anything ("Input/output error").
    std::string systemMessage;
};

// English text for the user: what went wrong with which device, and what to do about it.
// Empty for kNone.
std::string DescribeOpenFailure(const OpenFailure& failure);

}  // namespace mzr::comm
