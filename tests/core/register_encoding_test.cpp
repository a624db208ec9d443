/*
 * Pins down the conversion between physical values and 16-bit register words. Encoding adds
 * 0.0005, multiplies by the scale and cuts toward zero; decoding multiplies the word by 0.1, 0.01
 * or 0.001.
 */
#include "comm/register_encoding.h"

#include <gtest/gtest.h>

namespace mzr::comm {
namespace {

TEST(RegisterEncoding, EncodeAddsHalfAThousandthBeforeCutting) {
    struct Case {
        double value;
        Scale scale;
        std::uint16_t word;
    };
    // For 0.29 the sum 0.2905 x 100 = 29.05 is cut to 29; for 2.99 the sum 2.9905 x 10 = 29.905 is
    // also cut to 29.
    const Case cases[] = {
        {0.29, Scale::kHundredths, 29},  // 0.29 x 100 alone would be 28
        {2.9, Scale::kTenths, 29},
        {2.99, Scale::kTenths, 29},  // cut, never rounded up
        {60.004, Scale::kHundredths, 6000},
        {0.04, Scale::kHundredths, 4},
        {1.2346, Scale::kThousandths, 1235},
        {1.2345, Scale::kThousandths, 1234},  // held as 1.23449999..., + 0.0005 stays below
        {0.0, Scale::kThousandths, 0},
        {655.35, Scale::kHundredths, 65535},
        {-1.0, Scale::kTenths, 0xFFF7},  // (-1 + 0.0005) x 10 = -9.995, toward zero -9
    };
    for (const auto& c : cases) {
        EXPECT_EQ(EncodeScaled(c.value, c.scale), c.word) << c.value;
    }
}

TEST(RegisterEncoding, DecodeMultipliesByTheFactor) {
    EXPECT_EQ(DecodeScaled(3, Scale::kTenths), 3 * 0.1);
    // In doubles 3 * 0.1 is slightly above 0.3, so exact comparison tells the two methods apart.
    EXPECT_NE(DecodeScaled(3, Scale::kTenths), 0.3) << "multiplied, not divided";
    EXPECT_EQ(DecodeScaled(29, Scale::kHundredths), 29 * 0.01);
    EXPECT_EQ(DecodeScaled(65535, Scale::kThousandths), 65535 * 0.001);
}

TEST(RegisterEncoding, NonsenseValuesStayDefined) {
    // Converting NaN or an out-of-range double to an integer is undefined in C++, so the encoder
    // must settle these inputs itself.
    EXPECT_EQ(EncodeScaled(1e300, Scale::kThousandths), 0xFFFF);
    EXPECT_EQ(EncodeScaled(-1e300, Scale::kThousandths), 0x0000);
    EXPECT_EQ(EncodeScaled(std::numeric_limits<double>::quiet_NaN(), Scale::kTenths), 0);
    EXPECT_EQ(EncodeInteger(-1), 0xFFFF);
    // The low 16 bits are kept: 65581 - 65536 = 45.
    EXPECT_EQ(EncodeInteger(65581), 45);
}

}  // namespace
}  // namespace mzr::comm
