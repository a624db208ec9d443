#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "comm/reply_view.h"

namespace mzr::comm {

// The device check reads holding registers 0..19. Registers 1..C carry the model string, one
// character in the low byte of each (C is 7, 8, 9 or 11 by model); registers 12..15 carry a
// four-character firmware version the same way. High bytes are ignored.
inline constexpr std::uint16_t kDeviceCheckStart = 0;
inline constexpr std::uint16_t kDeviceCheckCount = 20;
inline constexpr std::size_t kModelFirstRegister = 1;
inline constexpr std::size_t kMaxModelChars = 11;
inline constexpr std::size_t kVersionFirstRegister = 12;
inline constexpr std::size_t kVersionChars = 4;
// How long a master waits for the device-check reply before it sends the check again (the
// Setting page's timer 1), and so the longest a relay is given to begin its answer.
inline constexpr int kDeviceCheckPeriodMs = 1000;

struct DeviceIdentity {
    std::string modelString;      // up to the first zero byte, at most C characters
    std::string firmwareVersion;  // always four characters as sent
};

// The identity in a device-check reply, or empty when the frame is not a 20-register reply to
// function 3.
std::optional<DeviceIdentity> ReadDeviceIdentity(const ReplyView& reply, std::size_t modelChars);

// True when registers 1..C spell `model` exactly, padded with zero bytes up to C characters:
// a longer name on the relay (or any stray character inside the C) is another model.
bool ModelMatches(const ReplyView& reply, std::string_view model, std::size_t modelChars);

// The twenty holding registers a relay of this identity answers the device check with.
std::array<std::uint16_t, kDeviceCheckCount> DeviceCheckRegisters(std::string_view model,
                                                                  std::size_t modelChars,
                                                                  std::string_view version);

}  // namespace mzr::comm
