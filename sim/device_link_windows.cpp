#include "sim/device_link.h"

namespace mzr::sim {

// Windows has no pseudo-terminal, so no device to link to: the command refuses --link there
// before a relay starts.
bool MakeDeviceLink(const std::string& linkPath, const std::string&, std::string& error) {
    error = "cannot make " + linkPath + ": Windows has no pseudo-terminal to link to";
    return false;
}

void RemoveDeviceLink(const std::string&, const std::string&) {}

}  // namespace mzr::sim
