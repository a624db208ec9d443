#pragma once

#include <bit>
#include <cstdint>
#include <vector>

// Little-endian values appended by hand, as the file format lays them out, so that a test can
// write a model's payload in its file order without the file writer under test.
namespace mzr::testing_support {

inline void PutInt(std::vector<std::uint8_t>& bytes, std::int32_t value) {
    const auto bits = static_cast<std::uint32_t>(value);
    for (int shift = 0; shift < 32; shift += 8) {
        bytes.push_back(static_cast<std::uint8_t>(bits >> shift));
    }
}

inline void PutDouble(std::vector<std::uint8_t>& bytes, double value) {
    const auto bits = std::bit_cast<std::uint64_t>(value);
    for (int shift = 0; shift < 64; shift += 8) {
        bytes.push_back(static_cast<std::uint8_t>(bits >> shift));
    }
}

}  // namespace mzr::testing_support
