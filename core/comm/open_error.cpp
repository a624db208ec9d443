/*
 * Turns the record of a failed open into the text shown to the user. DescribeOpenFailure first
 * builds a label for the device, then picks a message by error kind, adding the system's own words
 * in the cases where they can explain more. It only reads the record, so the fields a message uses
 * must be filled in beforehand.
 */
#include "comm/open_error.h"

namespace mzr::comm {
namespace {

// "COM3 (/dev/ttyS2)" when the user chose a port number, else the path as typed.
std::string DeviceLabel(const OpenFailure& failure) {
    if (failure.portName.empty() || failure.portName == failure.device) {
        return failure.device;
    }
    return failure.portName + " (" + failure.device + ")";
}

// The sentence brings its own leading blank and final period, so it can follow a finished sentence
// directly, and it vanishes when the system said nothing.
std::string SystemSaid(const OpenFailure& failure) {
    return failure.systemMessage.empty() ? std::string{}
                                         : " The system reports: " + failure.systemMessage + ".";
}

}  // namespace

std::string DescribeOpenFailure(const OpenFailure& failure) {
    const std::string device = DeviceLabel(failure);
    switch (failure.error) {
        case OpenError::kNone:
            return {};
        case OpenError::kNotFound:
            return "There is no serial port " + device +
                   ". Check that the cable or USB adapter is plugged in, then choose the port "
                   "it appears as in the port settings.";
        case OpenError::kNotASerialDevice:
            return device +
                   " is not a serial port. Choose a serial device such as /dev/ttyS0 or "
                   "/dev/ttyUSB0 in the port settings.";
        case OpenError::kInUse:
            return device +
                   " is in use: another program holds the port. Close that program (or its "
                   "connection), or choose another port.";
        case OpenError::kPermissionDenied:
            return "Permission denied for " + device +
                   ". On Linux the user may need to be in the dialout group: run "
                   "\"sudo usermod -aG dialout $USER\", then log out and in again.";
        case OpenError::kConfigurationRefused:
            // The fixed text forms the first line and the detail the second. The std::string is
            // needed because two C strings cannot be joined with +.
            return std::string(kLineSettingsRefusedText) + "\n" + device +
                   " refused the line settings (" + failure.lineSettings + ")." +
                   SystemSaid(failure);
        case OpenError::kReaderNotStarted:
            return std::string(kReaderNotStartedText) + "\nThe thread that would read " + device +
                   " could not be started, so the port was not opened." + SystemSaid(failure);
        case OpenError::kOther:
            return "Could not open " + device + "." + SystemSaid(failure);
        case OpenError::kBadLinkUrl:
            return device + " is no network link: " + failure.systemMessage + ".";
        case OpenError::kHostNotFound:
            return "Could not connect to " + device + ": the host name is not known." +
                   SystemSaid(failure);
        case OpenError::kConnectionRefused:
            return "Could not connect to " + device +
                   ": the connection was refused. Check the device server's address and port, "
                   "and that it is set to accept a connection there.";
        case OpenError::kConnectTimedOut:
            return "Could not connect to " + device +
                   ": no answer within the connect time. Check the network and the device "
                   "server's address.";
    }
    // Reached only by a value that is none of the enumerators. The switch has no default, so
    // compilers can warn when a new OpenError has no case.
    return {};
}

}  // namespace mzr::comm
