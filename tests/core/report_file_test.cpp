#include "pages/report_file.h"

#include <gtest/gtest.h>

namespace mzr::pages {
namespace {

TEST(ReportFileTest, EveryKindOfLineEndBecomesCrlfAndNothingElseChanges) {
    struct Case {
        std::string_view shown;
        std::string_view written;
    };
    const Case cases[] = {
        {"", ""},
        {"no line end", "no line end"},
        {"a\nb\n", "a\r\nb\r\n"},
        {"a\r\nb\r\n", "a\r\nb\r\n"},
        {"a\rb", "a\r\nb"},
        // Blank lines stay blank lines: "\n\n" is two line ends, "\r\n\r\n" too, "\n\r" too.
        {"a\n\nb", "a\r\n\r\nb"},
        {"a\r\n\r\nb", "a\r\n\r\nb"},
        {"a\n\rb", "a\r\n\r\nb"},
        {"\n", "\r\n"},
        // Multi-byte texts pass through byte for byte.
        {"Angle : 30.0˚\n", "Angle : 30.0˚\r\n"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(WithCrlfLineEnds(c.shown), c.written) << c.shown;
    }
}

}  // namespace
}  // namespace mzr::pages
