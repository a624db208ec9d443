#pragma once

#include <optional>
#include <string>

namespace mzr::sim {

// A pseudo-terminal set up as a serial line at 19200 8N1 in raw mode. The caller owns both
// descriptors and closes them.
struct RawTerminal {
    // Non-blocking: writes never wait for a reader.
    int masterFd = -1;
    // Kept open so that the master never reads end-of-file or EIO when the program on the far
    // side closes its port, and so that the mode stays raw between its openings.
    int slaveFd = -1;
    // The slave's name: what a master program opens.
    std::string devicePath;
};

// Empty, with `error` set, when the terminal cannot be made.
std::optional<RawTerminal> OpenRawTerminal(std::string& error);

}  // namespace mzr::sim
