/*
 * Keeps the numbered port's device name and the user's path side by side, the path winning while
 * it is not empty. Configure leaves the path alone, so a chosen device survives a new
 * configuration. The constructor applies the default configuration, so the device name is derived
 * before any outside call.
 */
#include "serial/port_choice.h"

namespace mzr::platform {

PortChoice::PortChoice() {
    Configure(comm::PortConfig{});
}

void PortChoice::Configure(const comm::PortConfig& config) {
    portNumber_ = config.portNumber;
    deviceName_ = comm::DevicePathForPort(config.portNumber);
    line_.baudRate = static_cast<std::uint32_t>(config.baudRate);
    // Only the low byte is kept: 0x0102 becomes 2.
    line_.parity = static_cast<std::uint8_t>(config.parity & 0xFF);
    line_.byteSize = static_cast<std::uint8_t>(config.dataBits & 0xFF);
    line_.stopBits = static_cast<std::uint8_t>(config.stopBits & 0xFF);
}

void PortChoice::SetDevicePath(std::string path) {
    devicePath_ = std::move(path);
}

const std::string& PortChoice::DevicePath() const {
    return devicePath_.empty() ? deviceName_ : devicePath_;
}

std::string PortChoice::PortName() const {
    return devicePath_.empty() ? comm::PortName(portNumber_) : devicePath_;
}

comm::OpenFailure PortChoice::AsChosen(comm::OpenFailure failure) const {
    if (devicePath_.empty()) {
        failure.portName = comm::PortName(portNumber_);
    }
    return failure;
}

}  // namespace mzr::platform
