#include "comm/crc16.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <vector>

namespace mzr::comm {
namespace {

// A second, plain implementation: shift and XOR bit by bit with the reflected polynomial.
std::uint16_t BitwiseCrc(const std::vector<std::uint8_t>& data) {
    std::uint16_t crc = 0xFFFF;
    for (const std::uint8_t byte : data) {
        crc ^= byte;
        for (int bit = 0; bit < 8; ++bit) {
            crc = (crc & 1U) != 0 ? static_cast<std::uint16_t>((crc >> 1) ^ 0xA001U)
                                  : static_cast<std::uint16_t>(crc >> 1);
        }
    }
    return crc;
}

TEST(ModbusCrc, KnownFrames) {
    struct Case {
        std::vector<std::uint8_t> data;
        std::uint8_t first;
        std::uint8_t second;
    };
    // Worked out by hand and cross-checked with the CRC-16/MODBUS check value ("123456789"
    // gives 0x4B37).
    const Case cases[] = {
        {{0x01, 0x03, 0x00, 0x00, 0x00, 0x14}, 0x45, 0xC5},
        {{'1', '2', '3', '4', '5', '6', '7', '8', '9'}, 0x37, 0x4B},
        {{}, 0xFF, 0xFF},
        {{0x01, 0x90, 0x06}, 0xCC, 0x02},
    };
    for (const auto& c : cases) {
        const CrcBytes crc = ModbusCrc(c.data);
        EXPECT_EQ(crc.first, c.first);
        EXPECT_EQ(crc.second, c.second);
    }
}

TEST(ModbusCrc, MatchesBitwiseImplementationOnRandomData) {
    std::mt19937 random(20261222);
    std::uniform_int_distribution<int> byte(0, 255);
    std::uniform_int_distribution<std::size_t> length(0, 255);
    for (int round = 0; round < 2000; ++round) {
        std::vector<std::uint8_t> data(length(random));
        for (auto& b : data) {
            b = static_cast<std::uint8_t>(byte(random));
        }
        ASSERT_EQ(ModbusCrcValue(data), BitwiseCrc(data)) << "length " << data.size();
    }
}

TEST(ModbusCrc, LengthIsCountedInOneByte) {
    // 257 bytes count as 1: only the first byte is summed.
    std::vector<std::uint8_t> data(257, 0x5A);
    EXPECT_EQ(ModbusCrcValue(data), BitwiseCrc({0x5A}));
}

}  // namespace
}  // namespace mzr::comm
