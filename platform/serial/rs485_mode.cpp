#include "serial/rs485_mode.h"

#ifdef __linux__
#include <sys/ioctl.h>
#endif

namespace mzr::platform {

bool Rs485Mode::Enable(int fd) {
    active_ = false;
#ifdef __linux__
    if (::ioctl(fd, TIOCGRS485, &previous_) != 0) {
        return false;  // ENOTTY and the like: the driver knows no RS-485 mode
    }
    serial_rs485 wanted = previous_;
    // RTS on while sending and off after it: the driver's form of "RTS toggle".
    wanted.flags |= SER_RS485_ENABLED | SER_RS485_RTS_ON_SEND;
    wanted.flags &= ~static_cast<decltype(wanted.flags)>(SER_RS485_RTS_AFTER_SEND);
    if (::ioctl(fd, TIOCSRS485, &wanted) != 0) {
        return false;
    }
    fd_ = fd;
    active_ = true;
#else
    (void)fd;
#endif
    return active_;
}

void Rs485Mode::Restore() {
#ifdef __linux__
    if (active_) {
        (void)::ioctl(fd_, TIOCSRS485, &previous_);
    }
#endif
    active_ = false;
    fd_ = -1;
}

}  // namespace mzr::platform
