#pragma once

#ifdef __linux__
#include <linux/serial.h>
#endif

namespace mzr::platform {

// RTS raised by the driver only while it transmits, for two-wire RS-485 converters: the Linux
// RS-485 mode of a serial driver. Most drivers have none (a pseudo-terminal, most USB
// adapters); there the mode stays off and nothing changes.
class Rs485Mode {
  public:
    // True when the driver took the mode on the open descriptor `fd`.
    bool Enable(int fd);
    // Gives the driver back what it had before Enable, so that the next program finds the
    // port as it was. Quiet when the port has gone away meanwhile.
    void Restore();
    bool IsActive() const { return active_; }

  private:
    int fd_ = -1;
    bool active_ = false;
#ifdef __linux__
    serial_rs485 previous_{};
#endif
};

}  // namespace mzr::platform
