#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string>

namespace mzr::text {

// SHA-256 (FIPS 180-4) of a whole message, for the as-left record's fingerprint of the file
// that went into the relay: the value any other tool prints for the same bytes.
std::array<std::uint8_t, 32> Sha256(std::span<const std::uint8_t> message);

// The same as 64 lower-case hex digits, as sha256sum prints it.
std::string Sha256Hex(std::span<const std::uint8_t> message);

}  // namespace mzr::text
