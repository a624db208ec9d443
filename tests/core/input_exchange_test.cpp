/*
 * Checks both directions between edit-field text and numbers: ParseNumberText reads what a user
 * typed, while ExchangeText, the range messages and the status formats write numbers out. Parsing
 * takes the whole text or nothing. In the writing direction the number of significant digits
 * depends on the storage type, six for a float and fifteen for a double.
 */
#include "pages/input_exchange.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "pages/value_text_format.h"

namespace mzr::pages {
namespace {

TEST(ParseNumberText, TakesTheFrameworksNumberSyntax) {
    struct Case {
        const char* text;
        double value;
    };
    const Case cases[] = {
        {"5", 5.0},  {" 2.5\t", 2.5}, {"1e1", 10.0},  {"+0.04", 0.04},  {"-3", -3.0},
        {".5", 0.5}, {"5.", 5.0},     {"1E-2", 0.01}, {"2.5e+1", 25.0},
    };
    for (const auto& c : cases) {
        const auto value = ParseNumberText(c.text);
        ASSERT_TRUE(value.has_value()) << c.text;
        // Exact comparison on purpose: the parser must give the same double as the compiler does
        // for the literal.
        EXPECT_EQ(*value, c.value) << c.text;
    }
}

// Numbers with something left over, such as "2.5A", are refused rather than cut to their valid
// start.
TEST(ParseNumberText, RefusesWhatIsNotWhollyANumber) {
    for (const char* text :
         {"", " ", "-", "1e", "2.5A", "1,5", "inf", "nan", "0x10", "--1", "+-1", "1 2", "e5"}) {
        EXPECT_FALSE(ParseNumberText(text).has_value()) << '"' << text << '"';
    }
}

// The syntax is valid, so a value comes back even when it is out of range; an empty optional would
// fail these comparisons.
TEST(ParseNumberText, NumbersPastADoubleReadAsInfinityOrZero) {
    EXPECT_EQ(ParseNumberText("1e999"), std::numeric_limits<double>::infinity());
    EXPECT_EQ(ParseNumberText("-1e999"), -std::numeric_limits<double>::infinity());
    EXPECT_EQ(ParseNumberText("1e-999"), 0.0);
}

TEST(RangeTexts, BoundsPrintedAsTheFrameworkPrintsThem) {
    EXPECT_EQ(FloatRangeText(0.04f, 60.0f), "Please enter a number between 0.04 and 60.");
    EXPECT_EQ(FloatRangeText(0.1f, 3200.0f), "Please enter a number between 0.1 and 3200.");
    EXPECT_EQ(DoubleRangeText(0.1, 3200.0), "Please enter a number between 0.1 and 3200.");
    // 15 digits of a double show what 6 digits of a float hide.
    EXPECT_EQ(FloatRangeText(0.1234567f, 1.0f), "Please enter a number between 0.123457 and 1.");
    EXPECT_EQ(DoubleRangeText(0.1234567, 1.0), "Please enter a number between 0.1234567 and 1.");
}

TEST(ExchangeText, NumbersAsTheFrameworkWritesThemIntoAnEdit) {
    EXPECT_EQ(ExchangeText(models::Storage::kDouble, 5.0), "5");
    EXPECT_EQ(ExchangeText(models::Storage::kDouble, 0.04), "0.04");
    // 3 * 0.1 is 0.30000000000000004 as a double; fifteen digits round that to 0.3.
    EXPECT_EQ(ExchangeText(models::Storage::kDouble, 3 * 0.1), "0.3");
    EXPECT_EQ(ExchangeText(models::Storage::kFloat, 0.04f), "0.04");
    EXPECT_EQ(ExchangeText(models::Storage::kInt32, std::int32_t{-12}), "-12");
    EXPECT_EQ(ExchangeText(models::Storage::kInt16, std::int16_t{45}), "45");
}

// The whole text, and its numbers one by one as the text shows them (without their widths).
TEST(FormatValueText, StatusFormats) {
    struct Case {
        const char* format;
        std::vector<double> values;
        const char* text;
        std::vector<std::string> numbers;
    };
    // A width pads the whole text but not the separate number: %5.1f of 9 gives "  9.0" in one and
    // "9.0" in the other. An unsupported %s and a lone % stay as written, %% becomes one %, and a
    // placeholder without a value left prints nothing.
    const Case cases[] = {
        {"%.3f", {12.345}, "12.345", {"12.345"}},
        {"%d", {7.0}, "7", {"7"}},
        {"%.2f", {-0.001}, "-0.00", {"-0.00"}},
        {"%.1f ∠ %3.1f ˚", {123.4, 90.0}, "123.4 ∠ 90.0 ˚", {"123.4", "90.0"}},
        {"%.1f ∠ %5.1f", {1.0, 9.0}, "1.0 ∠   9.0", {"1.0", "9.0"}},
        {"%.6f", {-0.000001}, "-0.000001", {"-0.000001"}},
        {"%f", {1.5}, "1.500000", {"1.500000"}},
        {"%s %", {1.0}, "%s %", {}},
        {"100%%", {}, "100%", {}},
        {"%.2f and %.2f", {1.0}, "1.00 and ", {"1.00"}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(FormatValueText(c.format, c.values), c.text) << c.format;
        EXPECT_EQ(FormatValueNumbers(c.format, c.values), c.numbers) << c.format;
    }
}

}  // namespace
}  // namespace mzr::pages
