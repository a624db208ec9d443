#pragma once

#include <cstdint>
#include <string>

#include "comm/open_error.h"
#include "comm/port_config.h"
#include "serial/line_settings.h"

namespace mzr::platform {

// Which port a channel opens and the line it sets there: the numbered port (COMn, by the
// system's device name for it) unless the user chose a device path. Kept across opens and
// closes; the channel is configured again before each Connect.
class PortChoice {
  public:
    PortChoice();

    // Takes the port number, the baud rate and the low byte of the parity, data-bit and
    // stop-bit codes.
    void Configure(const comm::PortConfig& config);
    // A device path chosen by the user (/dev/ttyUSB0, a pseudo-terminal, a by-id link) that
    // is opened instead of the numbered port; an empty path goes back to the number.
    void SetDevicePath(std::string path);
    // The path to open: the device path when one is set, else the numbered port's device.
    const std::string& DevicePath() const;
    // "COM3" when the port comes from its number, else the device path.
    std::string PortName() const;
    const LineSettings& Line() const { return line_; }

    // A failure to open, naming the port as the user chose it when that was by number.
    comm::OpenFailure AsChosen(comm::OpenFailure failure) const;

  private:
    std::int32_t portNumber_ = 1;
    std::string deviceName_;
    std::string devicePath_;
    LineSettings line_;
};

}  // namespace mzr::platform
