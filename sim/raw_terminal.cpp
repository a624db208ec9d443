#include "sim/raw_terminal.h"

#include <fcntl.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>

namespace mzr::sim {
namespace {

std::string SystemError(const std::string& what) {
    return what + ": " + std::strerror(errno);
}

}  // namespace

std::optional<RawTerminal> OpenRawTerminal(std::string& error) {
    const int master = posix_openpt(O_RDWR | O_NOCTTY | O_CLOEXEC);
    if (master < 0) {
        error = SystemError("posix_openpt");
        return std::nullopt;
    }
    char name[128];
    if (grantpt(master) != 0 || unlockpt(master) != 0 || ptsname_r(master, name, sizeof name)) {
        error = SystemError("preparing the pseudo-terminal");
        close(master);
        return std::nullopt;
    }
    const int slave = open(name, O_RDWR | O_NOCTTY | O_CLOEXEC);
    if (slave < 0) {
        error = SystemError(std::string("opening ") + name);
        close(master);
        return std::nullopt;
    }
    // Raw, as a serial port at 19200 8N1: no echo of requests back to the master, no
    // translation of 0x0D or 0x0A, no special meaning for 0x03 or 0x11. A master sets its
    // own mode when it opens the port; this is the mode it finds.
    termios mode{};
    tcgetattr(slave, &mode);
    cfmakeraw(&mode);
    mode.c_cflag |= CLOCAL | CREAD;
    cfsetispeed(&mode, B19200);
    cfsetospeed(&mode, B19200);
    if (tcsetattr(slave, TCSANOW, &mode) != 0) {
        error = SystemError("setting the pseudo-terminal raw");
        close(slave);
        close(master);
        return std::nullopt;
    }
    fcntl(master, F_SETFL, fcntl(master, F_GETFL) | O_NONBLOCK);
    return RawTerminal{master, slave, name};
}

}  // namespace mzr::sim
