#include "pages/report_print.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace mzr::pages {
namespace {

TEST(ReportPrint, ReportLinesEndAtEveryKindOfLineEnd) {
    struct Case {
        const char* text;
        std::vector<std::string> lines;
    };
    const Case cases[] = {
        {"", {}},
        {"one", {"one"}},
        {"one\r\ntwo\r\n", {"one", "two"}},
        {"one\ntwo", {"one", "two"}},
        // A blank line of the report stays a line; only the last end adds none.
        {"one\r\n\r\ntwo\r\n", {"one", "", "two"}},
        {"\r\n", {""}},
        // A carriage return inside a line is not a line end of the text box's.
        {"a\rb\n", {"a\rb"}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ReportLines(c.text), c.lines) << c.text;
    }
}

TEST(ReportPrint, SuggestedFileNameIsTheModelAndTheTitleMadeSafe) {
    struct Case {
        const char* title;
        const char* name;
    };
    const Case cases[] = {
        {"feeder 3.mzr", "MZR-AB01 feeder 3.pdf"},
        {"FEEDER.MZR", "MZR-AB01 FEEDER.pdf"},
        {"notes.txt", "MZR-AB01 notes.txt.pdf"},
        {"제목 없음", "MZR-AB01 report.pdf"},
        {"", "MZR-AB01 report.pdf"},
        {".mzr", "MZR-AB01 report.pdf"},
        {"MZR-AB01", "MZR-AB01 report.pdf"},
        {"변전소 1.mzr", "MZR-AB01 변전소 1.pdf"},
        // A title is a file's name, but one from another system may hold a separator.
        {"a/b\\c:d*e?f\"g<h>i|j.mzr", "MZR-AB01 a_b_c_d_e_f_g_h_i_j.pdf"},
        {"tab\there.mzr", "MZR-AB01 tab_here.pdf"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(SuggestedReportFileName("MZR-AB01", c.title, "제목 없음", ".pdf"), c.name)
            << c.title;
    }
}

// What Save As offers before the document has a file: its title as a file of its own.
TEST(ReportPrint, SuggestedSettingsFileNameIsTheTitleOrTheModel) {
    EXPECT_EQ(SuggestedSettingsFileName("MZR-AB01", "MZR-AB01", "제목 없음"), "MZR-AB01.mzr");
    EXPECT_EQ(SuggestedSettingsFileName("MZR-TH00", "제목 없음", "제목 없음"), "MZR-TH00.mzr");
    EXPECT_EQ(SuggestedSettingsFileName("", "제목 없음", "제목 없음"), "settings.mzr");
    EXPECT_EQ(SuggestedSettingsFileName("MZR-A01", "bay 3.MZR", "제목 없음"), "bay 3.mzr");
    EXPECT_EQ(SuggestedSettingsFileName("MZR-A01", "a/b:c", "제목 없음"), "a_b_c.mzr");
}

}  // namespace
}  // namespace mzr::pages
