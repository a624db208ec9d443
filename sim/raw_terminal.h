#pragma once

#include <optional>
#include <string>

namespace mzr::sim {

// A pseudo-terminal set up as a serial line at 19200 8N1 in raw mode. The caller owns both
// descriptors and closes them.
struct RawTerminal {
    int masterFd = -1;       // non-blocking: writes never wait for a reader
    int slaveFd = -1;        // kept open so that the master never reads end-of-file or EIO when the
                             // program on the far side closes its port, and the mode stays raw
    std::string devicePath;  // the slave's name, what a master program opens
};

// Empty, with `error` set, when the terminal cannot be made.
std::optional<RawTerminal> OpenRawTerminal(std::string& error);

}  // namespace mzr::sim
