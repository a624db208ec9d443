/*
 * Checks the two formatters that cut a value down to a multiple of its step and return it as text.
 * Arguments they cannot use give an empty string, not an error.
 */
#include "pages/step_format.h"

#include <gtest/gtest.h>

#include <clocale>

namespace mzr::pages {
namespace {

TEST(FormatStepValue, SnapsDownToTheStep) {
    struct Case {
        double value;
        double step;
        int decimals;
        const char* text;
    };
    // For 1.2345 with step 0.005, 246 whole steps fit, giving 1.230. Values such as 2.3 and 0.29
    // already lie on a step but have no exact double, so plain truncation of the quotient could
    // lose one step.
    const Case cases[] = {
        {2.35, 0.1, 1, "2.3"},      {0.04, 0.01, 2, "0.04"},     {2.99, 0.1, 1, "2.9"},
        {60.004, 0.01, 2, "60.00"}, {2.3, 0.1, 1, "2.3"},        {0.29, 0.01, 2, "0.29"},
        {7.0, 0.5, 1, "7.0"},       {7.4, 0.5, 1, "7.0"},        {7.5, 0.5, 1, "7.5"},
        {12.0, 1.0, 1, "12.0"},     {1.2345, 0.005, 3, "1.230"}, {0.0, 0.1, 1, "0.0"},
        {-0.06, 0.05, 2, "-0.05"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(FormatStepValue(c.value, c.step, c.decimals), c.text)
            << c.value << " step " << c.step;
    }
}

TEST(FormatStepValue, UnusableArgumentsGiveEmptyText) {
    EXPECT_EQ(FormatStepValue(1.0, 0.1, 0), "");
    EXPECT_EQ(FormatStepValue(1.0, 0.1, 4), "");
    EXPECT_EQ(FormatStepValue(1.0, 0.001, 2), "") << "a step under one hundredth";
    EXPECT_EQ(FormatStepValue(1.0, 0.0, 1), "");
}

TEST(FormatStepValue, DecimalPointDoesNotFollowTheLocale) {
    const char* before = std::setlocale(LC_NUMERIC, nullptr);
    // Copied because the next setlocale call may overwrite the returned buffer. The locale is
    // process-wide and must be restored for later tests.
    const std::string saved = before != nullptr ? before : "C";
    if (std::setlocale(LC_NUMERIC, "de_DE.UTF-8") == nullptr) {
        GTEST_SKIP() << "no German locale on this machine";
    }
    EXPECT_EQ(FormatStepValue(2.35, 0.1, 1), "2.3");
    std::setlocale(LC_NUMERIC, saved.c_str());
}

TEST(FormatStepInt, SnapsTowardZero) {
    EXPECT_EQ(FormatStepInt(13, 5), "10");
    EXPECT_EQ(FormatStepInt(15, 5), "15");
    EXPECT_EQ(FormatStepInt(4, 5), "0");
    // Rounding down would give -15 here.
    EXPECT_EQ(FormatStepInt(-13, 5), "-10");
    EXPECT_EQ(FormatStepInt(13, 1), "13");
    EXPECT_EQ(FormatStepInt(13, 0), "");
}

}  // namespace
}  // namespace mzr::pages
