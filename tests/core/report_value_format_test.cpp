#include "pages/report_value_format.h"

#include <gtest/gtest.h>

#include <clocale>
#include <string>

namespace mzr::pages {
namespace {

TEST(FormatReportValue, FormatsTheModelsReportTexts) {
    struct Case {
        const char* format;
        ReportValue value;
        const char* text;
    };
    const Case cases[] = {
        {"%.1f A", 5.0, "5.0 A"},
        {"%.1f", 10.0, "10.0"},
        {"%.2f sec", 0.04, "0.04 sec"},
        {"%.2f sec", 0.0, "0.00 sec"},
        {"%d : 5", std::int64_t{5}, "5 : 5"},
        {"%d : 5", std::int64_t{10000}, "10000 : 5"},
        {"%d", std::int64_t{254}, "254"},
        {"%d A", std::int64_t{-3}, "-3 A"},
        {"%.1f : 1", 3200.0, "3200.0 : 1"},
        // The PT secondary keeps its trailing blank; the report line adds "V".
        {"%.1f ", 110.0, "110.0 "},
        // The degree sign is a UTF-8 text inside the program.
        {"%d \xC2\xB0", std::int64_t{90}, "90 \xC2\xB0"},
        // List texts and texts already shown on the Status page go in as text.
        {"%s", std::string_view("KVI"), "KVI"},
        {"%sV", std::string_view("110.5"), "110.5V"},
        {"%s Watt", std::string_view("-0.1"), "-0.1 Watt"},
        {"%s sec", std::string_view("1.23"), "1.23 sec"},
        {"%s sec", std::string_view(""), " sec"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(FormatReportValue(c.format, c.value), c.text) << c.format;
    }
}

TEST(FormatReportValue, RoundsRealsToTheNearestDecimal) {
    // 0.04 as a float is 0.039999999105930328; "%.2f" still gives 0.04.
    EXPECT_EQ(FormatReportValue("%.2f sec", static_cast<double>(0.04f)), "0.04 sec");
    // 2.35 is held as 2.35000000000000008882, so it rounds up; 0.125 is exact and goes to even.
    EXPECT_EQ(FormatReportValue("%.1f", 2.35), "2.4");
    EXPECT_EQ(FormatReportValue("%.2f", 0.125), "0.12");
    EXPECT_EQ(FormatReportValue("%.1f", -0.04), "-0.0");
    EXPECT_EQ(FormatReportValue("%f", 1.5), "1.500000") << "six decimals without a precision";
    EXPECT_EQ(FormatReportValue("%.0f", 7.0), "7");
    EXPECT_EQ(FormatReportValue("%.f", 7.0), "7") << "an empty precision is 0, as in printf";
}

TEST(FormatReportValue, ValueOfAnotherKindThanTheConversion) {
    // MZR-E01's Inst. OVGR pickup is an integer printed with "%.1f V".
    EXPECT_EQ(FormatReportValue("%.1f V", std::int64_t{120}), "120.0 V");
    EXPECT_EQ(FormatReportValue("%d", 2.7), "2") << "cut toward zero";
    EXPECT_EQ(FormatReportValue("%d", -2.7), "-2");
    EXPECT_EQ(FormatReportValue("%s", std::int64_t{19200}), "19200");
    EXPECT_EQ(FormatReportValue("%s", 0.5), "0.5");
    EXPECT_EQ(FormatReportValue("%d W", std::string_view("abc")), "abc W");
    EXPECT_EQ(FormatReportValue("%.2f sec", std::string_view("1.5")), "1.5 sec");
}

TEST(FormatReportValue, PercentSignsThatAreNoConversion) {
    // The power factor's "%s %": the lone '%' at the end stands as it is.
    EXPECT_EQ(FormatReportValue("%s %", std::string_view("98.5")), "98.5 %");
    EXPECT_EQ(FormatReportValue("%d%%", std::int64_t{50}), "50%");
    EXPECT_EQ(FormatReportValue("%5d|%x|%.2d", std::int64_t{1}), "%5d|%x|%.2d");
    EXPECT_EQ(FormatReportValue("", std::int64_t{1}), "");
    EXPECT_EQ(FormatReportValue("no conversion", std::int64_t{1}), "no conversion");
    EXPECT_EQ(FormatReportValue("%d-%d", std::int64_t{4}), "4-4") << "each prints the value";
}

TEST(FormatReportValue, ExtremeRealsStayDefined) {
    EXPECT_EQ(FormatReportValue("%d", 1e300), "9200000000000000000");
    EXPECT_EQ(FormatReportValue("%.1f", 1e300).size(), 303u);
    EXPECT_EQ(FormatReportValue("%.99f", 1.0).size(), 62u) << "precision capped at 60";
}

TEST(FormatReportValue, DecimalPointDoesNotFollowTheLocale) {
    const char* before = std::setlocale(LC_NUMERIC, nullptr);
    const std::string saved = before != nullptr ? before : "C";
    if (std::setlocale(LC_NUMERIC, "de_DE.UTF-8") == nullptr) {
        GTEST_SKIP() << "no German locale on this machine";
    }
    const std::string text = FormatReportValue("%.2f sec", 0.04);
    std::setlocale(LC_NUMERIC, saved.c_str());
    EXPECT_EQ(text, "0.04 sec");
}

}  // namespace
}  // namespace mzr::pages
