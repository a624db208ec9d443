// The commissioning header of a report: its lines in section 1 and its signature section,
// the report without one unchanged, and the header file's text read and written.
#include <gtest/gtest.h>

#include <string>
#include <variant>

#include "pages/report_builder.h"
#include "pages/report_header.h"
#include "pages/report_header_format.h"

namespace mzr::pages {
namespace {

// A fixed moment, Saturday 2 January 2027 at 14:00, so that two builds of a report can differ only
// by their header. std::tm counts years from 1900 and months from 0, and the weekday is set by
// hand because nothing here derives it from the date.
std::tm ReportTime() {
    std::tm time{};
    time.tm_year = 2027 - 1900;
    time.tm_mon = 0;
    time.tm_mday = 2;
    time.tm_wday = 6;
    time.tm_hour = 14;
    return time;
}

// Sets every text and two signatures, so the tests that use it see each kind of header line as
// well as the order of repeated signatures.
ReportHeader FullHeader() {
    ReportHeader header;
    header.substation = "North 154 kV";
    header.bay = "Feeder 1";
    header.relayName = "F1";
    header.engineer = "J. Kim";
    header.date = "2027-01-02";
    header.signatures = {"Tested by", "Witnessed by"};
    return header;
}

// The reset comes first so that it cannot undo the two values set after it. The model name is what
// the TYPE line of the report prints.
ReportFields A01Fields() {
    ReportFields fields;
    ResetReportFields(fields);
    fields.reportRelayType = 1;
    fields.modelName = "MZR-A01";
    return fields;
}

// Each build gets a record of its own because BuildReport also leaves its result in the record's
// reportText.
TEST(ReportHeaderTest, AnEmptyHeaderLeavesTheReportAsItWas) {
    ReportFields plain = A01Fields();
    ReportFields headed = A01Fields();
    EXPECT_TRUE(ReportHeader{}.IsEmpty());
    EXPECT_EQ(BuildReport(headed, ReportTime(), ReportHeader{}), BuildReport(plain, ReportTime()));
    // The blank line that closes the field block must be missing too, not only the fields.
    EXPECT_EQ(ReportHeaderLines(ReportHeader{}, "\r\n"), "");
}

TEST(ReportHeaderTest, FieldsFollowTheTypeLineAndSignaturesEndTheReport) {
    ReportFields plain = A01Fields();
    const std::string without = BuildReport(plain, ReportTime());
    ReportFields headed = A01Fields();
    const std::string with = BuildReport(headed, ReportTime(), FullHeader());
    EXPECT_EQ(headed.reportText, with);

    // The anchor includes the blank line after TYPE, so the fields land below it and bring their
    // own closing blank line.
    const std::string typeLine = "     TYPE         : MZR-A01 (ver none)\r\n\r\n";
    const std::string fieldLines =
        "     Substation   : North 154 kV\r\n"
        "     Bay          : Feeder 1\r\n"
        "     Relay Name   : F1\r\n"
        "     Engineer     : J. Kim\r\n"
        "     Test Date    : 2027-01-02\r\n"
        "\r\n";
    const std::string rule(66, '=');
    const std::string signatures =
        rule + "\r\n 5. Signatures  \r\n" + rule + "\r\n" +
        "     Tested by    : ______________________________  Date : ____________\r\n\r\n"
        "     Witnessed by : ______________________________  Date : ____________\r\n\r\n";
    // The report with a header is the one without, with these two pieces put in.
    std::string expected = without;
    // Without a match, npos plus the anchor's length would wrap to a small offset and the insert
    // would land in the wrong place.
    const std::size_t type = expected.find(typeLine);
    ASSERT_NE(type, std::string::npos);
    expected.insert(type + typeLine.size(), fieldLines);
    expected += signatures;
    EXPECT_EQ(with, expected);
}

TEST(ReportHeaderTest, OnlyTheFieldsSetArePrintedAndControlsAreEscaped) {
    ReportHeader header;
    header.bay = "배전반 3";
    // The escape byte comes out as the four visible characters \x1b, while the "[2J" after it is
    // plain text and stays.
    header.engineer = "A\x1b[2JB";
    EXPECT_EQ(ReportHeaderLines(header, "\r\n"),
              "     Bay          : 배전반 3\r\n"
              "     Engineer     : A\\x1b[2JB\r\n"
              "\r\n");
    // A Hangul role pads as wide as it shows; a role longer than the column is not cut.
    EXPECT_EQ(SignatureLabel("시험자"), "     시험자       : ");
    // The label column is 12 wide before " : ". Three Hangul syllables show as 6 columns and get 6
    // blanks; these 21 characters get none.
    EXPECT_EQ(SignatureLabel("Approved by (QA lead)"), "     Approved by (QA lead) : ");

    // Signatures alone: no field lines, only section 5.
    ReportFields fields = A01Fields();
    // One signature is enough to bring in the section, though every field is empty.
    ReportHeader signaturesOnly;
    signaturesOnly.signatures = {"Tested by"};
    const std::string report = BuildReport(fields, ReportTime(), signaturesOnly);
    EXPECT_EQ(report.find("Substation"), std::string::npos);
    EXPECT_NE(report.find(" 5. Signatures  \r\n"), std::string::npos);
}

TEST(ReportHeaderTest, TheHeaderFileReadsBackWhatWasWritten) {
    const ReportHeader header = FullHeader();
    // The file name goes only into the leading "#" line, which the parser skips, so it does not
    // come back in the header.
    const std::string text = FormatReportHeader(header, "feeder1.mzr");
    EXPECT_EQ(text,
              "# Report header of feeder1.mzr\n"
              "substation = North 154 kV\n"
              "bay = Feeder 1\n"
              "name = F1\n"
              "engineer = J. Kim\n"
              "date = 2027-01-02\n"
              "signature = Tested by\n"
              "signature = Witnessed by\n");
    const auto read = ParseReportHeader(text);
    ASSERT_TRUE(std::holds_alternative<ReportHeader>(read));
    EXPECT_EQ(std::get<ReportHeader>(read), header);

    // A line break typed into a value cannot make a second line of the file.
    ReportHeader broken;
    // Each control character becomes one blank, so "\n" gives one and "\r\n" two. The file name
    // needs the same care: a break in it would leave "b.mzr" as a line with no "=", which the
    // parser refuses.
    broken.bay = "F\n1\r\nx";
    const auto again = ParseReportHeader(FormatReportHeader(broken, "a\nb.mzr"));
    ASSERT_TRUE(std::holds_alternative<ReportHeader>(again));
    EXPECT_EQ(std::get<ReportHeader>(again).bay, "F 1  x");
    // The suffix follows the whole name, ".mzr" included.
    EXPECT_EQ(ReportHeaderPath("/site/feeder1.mzr"), "/site/feeder1.mzr.header");
}

TEST(ReportHeaderTest, AHandWrittenFileIsReadAsAnEditorWritesIt) {
    // A byte-order mark, CRLF, blanks and tabs around keys and values, comments, empty lines,
    // "=" inside a value and an empty signature.
    const auto read = ParseReportHeader(
        "\xEF\xBB\xBF# site\r\n\r\n  substation\t=  North = 2  \r\nsignature =\r\n"
        "signature = 시험자\r\n# bay = not this\r\nbay=\r\n");
    ASSERT_TRUE(std::holds_alternative<ReportHeader>(read));
    const ReportHeader& header = std::get<ReportHeader>(read);
    // Only the first "=" separates key from value; the later one belongs to the text.
    EXPECT_EQ(header.substation, "North = 2");
    // The commented-out bay does not count as given, so the real "bay=" is no duplicate, and its
    // empty value is accepted.
    EXPECT_EQ(header.bay, "");
    // The empty signature is dropped rather than kept as a blank entry.
    EXPECT_EQ(header.signatures, std::vector<std::string>{"시험자"});
}

TEST(ReportHeaderTest, AFaultyFileIsRefusedAtItsLine) {
    const struct {
        const char* text;
        std::size_t line;
        const char* what;
    } cases[] = {
        {"substation = a\nbays = b\n", 2, "unknown key \"bays\""},
        {"# c\nengineer J. Kim\n", 2, "a line is \"key = value\""},
        {"bay = 1\nbay = 2\n", 2, "\"bay\" is given twice"},
        {"\n\nname = \xff\xfe\n", 3, "the line is not UTF-8 text"},
    };
    for (const auto& c : cases) {
        const auto read = ParseReportHeader(c.text);
        // A failed ASSERT leaves the test here, before std::get could throw on the wrong
        // alternative.
        ASSERT_TRUE(std::holds_alternative<ReportHeaderError>(read)) << c.text;
        const auto& error = std::get<ReportHeaderError>(read);
        EXPECT_EQ(error.line, c.line) << c.text;
        EXPECT_NE(error.what.find(c.what), std::string::npos) << error.what;
    }
}

}  // namespace
}  // namespace mzr::pages
