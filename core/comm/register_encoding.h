#pragma once

#include <cstdint>

namespace mzr::comm {

// How a real value travels in one 16-bit register: as a count of tenths, hundredths or
// thousandths of its engineering unit.
enum class Scale : std::uint16_t { kTenths = 10, kHundredths = 100, kThousandths = 1000 };

// The register of a real value: the integer part of ((value + 0.0005) x scale).
// The 0.0005 lifts a value held a hair below its decimal (0.29 is 0.28999999999999998 as a
// double) back over it before the cut: (0.29 + 0.0005) x 100 = 29.05 gives 29, where
// 0.29 x 100 alone gives 28.999999999999996 and so 28. A negative result goes out in two's
// complement; a result outside 32 bits is clamped rather than left undefined.
std::uint16_t EncodeScaled(double value, Scale scale);

// The value of a register: register x 0.1, 0.01 or 0.001, in double precision. The factor is
// multiplied, not divided by, so a value read back is the same double the relay's tool has
// always stored (3 x 0.1 is 0.30000000000000004, not 0.3).
double DecodeScaled(std::uint16_t word, Scale scale);

// Integers and list indexes go out unchanged, cut to the register's 16 bits.
std::uint16_t EncodeInteger(std::int32_t value);

}  // namespace mzr::comm
