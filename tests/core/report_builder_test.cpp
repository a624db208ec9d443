/*
 * Checks the report text that BuildReport makes from a ReportFields and a time, where
 * reportRelayType picks the layout. One test compares the complete text for type 1. Another goes
 * through the relay types, fills the fault fields with numbered marks, and has Parse turn the text
 * back into headings, counts and labels to hold against a table. The remaining report tests
 * compare exact stretches of text, built with JoinLines and cut out with Excerpt, for details that
 * Parse does not keep, such as indents and blank lines. Each test builds its own fields, so the
 * tests do not depend on their order.
 */
#include "pages/report_builder.h"
#include "report_slots.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace mzr::pages {
namespace {

// Tuesday 5 March 2024, 09:07:03.
std::tm ReportTime() {
    // A tm counts years from 1900 and months from 0, so March is 2. The weekday has to be set by
    // hand, since nothing here derives it from the date.
    std::tm time{};
    time.tm_year = 2024 - 1900;
    time.tm_mon = 2;
    time.tm_mday = 5;
    time.tm_wday = 2;
    time.tm_hour = 9;
    time.tm_min = 7;
    time.tm_sec = 3;
    return time;
}

// Puts CR LF after each line, the last one included, so "" gives a blank line and the result can
// be compared directly with a piece of the report.
std::string JoinLines(std::initializer_list<const char*> lines) {
    std::string text;
    for (const char* line : lines) {
        text.append(line).append("\r\n");
    }
    return text;
}

// The reverse of JoinLines: cuts at each CR LF and adds no empty entry after the last one.
// "a\r\n\r\n" gives "a" and "".
std::vector<std::string> SplitLines(const std::string& text) {
    std::vector<std::string> lines;
    std::size_t start = 0;
    for (std::size_t end; (end = text.find("\r\n", start)) != std::string::npos; start = end + 2) {
        lines.push_back(text.substr(start, end - start));
    }
    // Text without a closing CR LF is not returned as a line; this check keeps it from going
    // unnoticed.
    EXPECT_EQ(start, text.size()) << "text after the last line end";
    return lines;
}

// A new MZR-A01 view (reset) whose Setting page was left with its initial settings and whose
// Report page was then shown; no device check and no fault read yet.
ReportFields A01Initial() {
    ReportFields fields;
    // Comes first, so that the values set below are not wiped by the reset.
    ResetReportFields(fields);
    fields.reportRelayType = 1;
    // The values are in the order the report prints them: the four of the timed element, then the
    // three of the instantaneous one. They carry their own units.
    SetSlotBlock(fields, "A01Ocr",
                 OcrBlock{"KVI", "5.0 A", "10.0", "0.04 sec", "DT", "50 A", "0.04 sec"});
    // Given without its unit, because the report adds " Hz" itself.
    fields.frequency = "60";
    fields.phaseCtRatio = "5 : 5";
    fields.modbusBaudrate = "19200";
    fields.modbusAddress = "1";
    const char* contacts[] = {"PROT_OR", "IOCR", "TOCR", "PROT_OR", "PROT_OR"};
    for (std::size_t k = 0; k < 5; ++k) {
        // Contact, reset and delay of one output. "Self" keeps the delay line in the report.
        fields.outputs[k] = {contacts[k], "Self", "0.00 sec"};
    }
    fields.modelName = "MZR-A01";
    return fields;
}

TEST(BuildReport, GoldenReportOfMzrA01WithItsInitialSettings) {
    // Blanks at line ends belong to the text, as after the section titles and after the colons of
    // empty fault fields. With no device check the version reads "none", and with no fault read
    // the count does too, while element, time and Ip stay empty.
    const std::string expected = JoinLines({
        "******************************************************************",
        "*                         R E P O R T                            *",
        "******************************************************************",
        "",
        "==================================================================",
        " 1. Relay Information  ",
        "==================================================================",
        "     Date         : 2024.03.05 (Tue) 09:07:03",
        "",
        "     Manufacturer : Quenwal Co., Ltd.",
        "",
        "     TYPE         : MZR-A01 (ver none)",
        "",
        "==================================================================",
        " 2. Setting Data  ",
        "==================================================================",
        "     O C R ",
        "     -----",
        "     Timed  Curve         : KVI",
        "            Pickup        : 5.0 A",
        "            Timedial      : 10.0",
        "            Definite Time : 0.04 sec",
        "",
        "     Inst.  Mode          : DT",
        "            Pickup        : 50 A",
        "            Definite Time : 0.04 sec",
        "",
        "==================================================================",
        " 3. System Configuration  ",
        "==================================================================",
        "     Frequency               : 60 Hz",
        "     Phase CT Ratio          : 5 : 5",
        "",
        "     MODBUS - Baudrate       : 19200",
        "            - Address        : 1",
        "",
        "     T/S 1 Output  - Contact : PROT_OR",
        "                       Reset : Self",
        "                  Delay Time : 0.00 sec",
        "",
        "     T/S 2 Output  - Contact : IOCR",
        "                       Reset : Self",
        "                  Delay Time : 0.00 sec",
        "",
        "     T/S 3 Output  - Contact : TOCR",
        "                       Reset : Self",
        "                  Delay Time : 0.00 sec",
        "",
        "     T/S 4 Output  - Contact : PROT_OR",
        "                       Reset : Self",
        "                  Delay Time : 0.00 sec",
        "",
        "     T/S 5 Output  - Contact : PROT_OR",
        "                       Reset : Self",
        "                  Delay Time : 0.00 sec",
        "",
        "==================================================================",
        " 4. Fault Record  ",
        "==================================================================",
        "     Fault Count   : none",
        "     Fault Element : ",
        "     Fault Time    : ",
        "     Ip            : ",
        "",
    });
    ReportFields fields = A01Initial();
    const std::string report = BuildReport(fields, ReportTime());
    EXPECT_EQ(report, expected);
    // BuildReport also writes to its argument: the text and the date are kept in the fields
    // besides the text being returned.
    EXPECT_EQ(fields.reportText, expected);
    EXPECT_EQ(fields.reportDate, "2024.03.05 (Tue) 09:07:03");
    // The second call starts with reportText already filled. If the builder appended to it without
    // clearing, the report would appear twice.
    EXPECT_EQ(BuildReport(fields, ReportTime()), expected) << "a rebuild starts from nothing";
}

// The day name comes from tm_wday and is not worked out from the date: 9 March 2024 is used with
// weekday 6, which gives "Sat", and with 7, which is outside 0 to 6 and leaves the brackets empty.
// Tuesday is covered by the complete report above.
TEST(FormatReportDate, DayNamesAndZeroPadding) {
    struct Case {
        int year, month, day, weekday, hour, minute, second;
        const char* text;
    };
    const Case cases[] = {
        {2023, 12, 31, 0, 0, 0, 0, "2023.12.31 (Sun) 00:00:00"},
        {2024, 1, 1, 1, 23, 59, 59, "2024.01.01 (Mon) 23:59:59"},
        {2024, 3, 6, 3, 12, 5, 9, "2024.03.06 (Wed) 12:05:09"},
        {2024, 3, 7, 4, 1, 2, 3, "2024.03.07 (Thu) 01:02:03"},
        {2024, 3, 8, 5, 1, 2, 3, "2024.03.08 (Fri) 01:02:03"},
        {2024, 3, 9, 6, 1, 2, 3, "2024.03.09 (Sat) 01:02:03"},
        {2024, 3, 9, 7, 1, 2, 3, "2024.03.09 () 01:02:03"},
    };
    for (const auto& c : cases) {
        std::tm time{};
        time.tm_year = c.year - 1900;
        time.tm_mon = c.month - 1;
        time.tm_mday = c.day;
        time.tm_wday = c.weekday;
        time.tm_hour = c.hour;
        time.tm_min = c.minute;
        time.tm_sec = c.second;
        EXPECT_EQ(FormatReportDate(time), c.text);
    }
}

// ---- The layout of every relay type, read back from the text. ----

// The text before the colon, without the blanks around it; "" for a blank line.
std::string LabelOf(const std::string& line) {
    // Without a colon, find returns npos and substr takes the whole line, which is how headings
    // are read too.
    const std::string head = line.substr(0, line.find(':'));
    const auto first = head.find_first_not_of(' ');
    // An empty or blank line has to leave here, because substr would throw for a start of npos.
    if (first == std::string::npos) {
        return {};
    }
    // From the first to the last character that is not a blank, so inner blanks survive: in "
    // O C R " these are positions 5 and 9, which gives 5 characters, "O C R".
    return head.substr(first, head.find_last_not_of(' ') - first + 1);
}

// What Parse reads back from a report, to be compared with the TypeLayout of the same relay type.
// Fault lines are kept unshortened, because the test looks at their values as well as their
// labels.
struct ReportParts {
    std::vector<std::string> headings;     // section 2: lines above an underline
    std::size_t settingLines = 0;          // section 2: lines that are not blank
    std::vector<std::string> ratioLabels;  // section 3: between Frequency and MODBUS
    std::vector<std::string> faultLines;   // section 4
    int outputs = 0;
};

// Walks through the report with one index that only moves forward. A section that is missing or
// out of order therefore makes a later skipTo run to the end and fail, which is how the order of
// the sections is tested.
ReportParts Parse(const std::string& report) {
    const std::vector<std::string> lines = SplitLines(report);
    ReportParts parts;
    std::size_t i = 0;
    // Stops on the line that matches exactly, or at the end with a failed expectation. The
    // expectation does not end the function, so the loops that follow check the index themselves.
    const auto skipTo = [&](const std::string& line) {
        while (i < lines.size() && lines[i] != line) {
            ++i;
        }
        EXPECT_LT(i, lines.size()) << "no line " << line;
    };
    skipTo(" 2. Setting Data  ");
    // Two steps pass the title and the rule below it; the loop ends at the rule that opens section
    // 3. Reading [0] of a blank line is valid, as a std::string yields a null character there.
    for (i += 2; i < lines.size() && lines[i][0] != '='; ++i) {
        // A heading is known by the underline after it. Only the start of the underline is
        // compared, since its length varies with the heading.
        if (i + 1 < lines.size() && lines[i + 1].starts_with("     -")) {
            parts.headings.push_back(LabelOf(lines[i]));
        }
        // Headings and underlines count along with the field lines. Blank lines do not, so this
        // number says nothing about the spacing between blocks.
        if (!lines[i].empty()) {
            ++parts.settingLines;
        }
    }
    skipTo(" 3. System Configuration  ");
    // Found only if the frequency was left unset, as the layout test does; a report with "60 Hz"
    // has no such line.
    skipTo("     Frequency               : none Hz");
    // Blank lines are recorded as "", so the expected lists also state where the ratio block has
    // its gaps.
    for (++i; i < lines.size() && !lines[i].starts_with("     MODBUS"); ++i) {
        parts.ratioLabels.push_back(LabelOf(lines[i]));
    }
    // Counts the first line of each output. The reset and delay lines begin with more blanks and
    // are passed over.
    for (; i < lines.size() && lines[i][0] != '='; ++i) {
        parts.outputs += lines[i].starts_with("     T/S ") ? 1 : 0;
    }
    skipTo(" 4. Fault Record  ");
    // Takes everything after the title and its rule up to the end, including the closing blank
    // line.
    parts.faultLines.assign(lines.begin() + static_cast<std::ptrdiff_t>(i) + 2, lines.end());
    return parts;
}

// The expected layout of one relay type, one row of the table below. An empty string in
// ratioLabels stands for a blank line.
struct TypeLayout {
    int type;
    std::vector<std::string> headings;
    std::size_t settingLines;  // headings, underlines and field lines
    std::vector<std::string> ratioLabels;
    std::vector<std::string> faultLabels;
    int outputs;
};

const std::vector<std::string> kFirstFaults = {"Fault Count", "Fault Element", "Fault Time"};

// Works on a copy, so the shared labels stay as they are. Type 7 has no "Fault Element" and so
// spells out its list in the table.
std::vector<std::string> FirstFaultsAnd(std::initializer_list<std::string> more) {
    std::vector<std::string> labels = kFirstFaults;
    labels.insert(labels.end(), more);
    return labels;
}

// The counts can be checked by adding up the blocks. Type 12 has UVR, POR and RPR: 7 + 3 + 2
// fields, plus a heading and an underline for each of the three, is 12 + 6 = 18.
TEST(BuildReport, EveryTypeHasItsSectionsInOrder) {
    // Line counts: a block prints a heading, an underline and one line per field
    // (OCR 7, OVR 4, UVR 7, SGR 6, GR 3, DGR 11, POR 3, RPR 2, directional 5, UPR 8).
    const TypeLayout layouts[] = {
        {1, {"O C R"}, 9, {"Phase CT Ratio", ""}, FirstFaultsAnd({"Ip"}), 5},
        {2, {"O C G R"}, 9, {"Ground CT Ratio", ""}, FirstFaultsAnd({"In"}), 5},
        {3, {"O V R"}, 6, {"Phase PT Ratio", ""}, FirstFaultsAnd({"Vp"}), 5},
        {4, {"U V R"}, 9, {"Phase PT Ratio", ""}, FirstFaultsAnd({"Vp"}), 5},
        {5, {"O V G R"}, 9, {"Ground PT Ratio", ""}, FirstFaultsAnd({"Vo"}), 5},
        {6, {"S G R"}, 8, {"Ground PT Ratio", ""}, FirstFaultsAnd({"Vo", "Io"}), 5},
        {7, {"G   R"}, 5, {}, {"Fault Count", "Fault Time", "Io"}, 5},
        {8,
         {"O C R", "O C G R"},
         18,
         {"Phase CT Ratio", "Ground CT Ratio", ""},
         FirstFaultsAnd({"Ia", "Ib", "Ic", "In"}),
         5},
        {9,
         {"D G R"},
         13,
         {"Ground CT Ratio", "Ground PT Ratio", ""},
         FirstFaultsAnd({"Vo", "In"}),
         5},
        {10,
         {"O C R", "O C G R"},
         18,
         {"Phase CT Ratio", "Ground CT Ratio", ""},
         FirstFaultsAnd({"Ia", "Ib", "Ic", "In"}),
         7},
        {11,
         {"O V R", "U V R"},
         15,
         {"PT Connection", "Phase PT Ratio", ""},
         FirstFaultsAnd({"Va(b)", "Vb(c)", "Vc(a)"}),
         7},
        {12,
         {"U V R", "P O R", "R P R"},
         18,
         {"PT Connection", "Phase PT Ratio", "", "Rated Voltage", ""},
         FirstFaultsAnd({"Va(b)", "Vb(c)", "Vc(a)"}),
         7},
        {13,
         {"O C R", "O V R", "U V R"},
         24,
         {"Phase CT Ratio", "Phase PT Ratio", ""},
         FirstFaultsAnd({"Ia", "Ic", "Vab", "Vbc", "Vca"}),
         7},
        {14,
         {"O C R", "O V G R", "S G R"},
         26,
         {"Phase CT Ratio", "Ground PT Ratio", ""},
         FirstFaultsAnd({"Ia", "Ic", "Vo", "Io"}),
         7},
        {15,
         {"O V R", "U V R", "O V G R"},
         24,
         {"PT Connection", "Phase PT Ratio", "Ground PT Ratio", ""},
         FirstFaultsAnd({"Va(b)", "Vb(c)", "Vc(a)", "Vo"}),
         7},
        {16,
         {"O(R) P R", "U P R", "R e P R"},
         24,
         {"Phase PT Ratio", "Phase CT Ratio", ""},
         FirstFaultsAnd({"Direction", "Vp", "Ip", "Watt", "Var", "VA", "PF"}),
         7},
        // MZR-TH has five T/S outputs and prints five, although its number is above 9.
        {17, {"O C R"}, 9, {"Phase CT Ratio", ""}, FirstFaultsAnd({"Ia"}), 5},
        // Outside 1..17: no setting and no fault section, no ratio lines; the T/S outputs
        // follow the general rule (seven above 9).
        {0, {}, 0, {}, {}, 5},
        {-1, {}, 0, {}, {}, 5},
        {18, {}, 0, {}, {}, 7},
    };
    for (const TypeLayout& layout : layouts) {
        SCOPED_TRACE("relay type " + std::to_string(layout.type));
        // New fields for each type, so nothing is carried over from the row before and the
        // frequency stays at the "none" that Parse looks for.
        ReportFields fields;
        fields.reportRelayType = layout.type;
        // Marks each fault field with its own number, f1 onwards, so the text shows which field
        // was printed behind which label.
        for (int n = 1; n <= kFaultFieldCount; ++n) {
            fields.faultFields[static_cast<std::size_t>(n - 1)] = "f" + std::to_string(n);
        }
        const ReportParts parts = Parse(BuildReport(fields, ReportTime()));
        EXPECT_EQ(parts.headings, layout.headings);
        EXPECT_EQ(parts.settingLines, layout.settingLines);
        EXPECT_EQ(parts.ratioLabels, layout.ratioLabels);
        EXPECT_EQ(parts.outputs, layout.outputs);

        // The fault fields in order behind their labels, then one blank line.
        std::vector<std::string> faultLabels;
        // For a type outside the table's 1 to 17 nothing follows the rule, so the loop does not
        // run and the label list stays empty, as expected there.
        for (std::size_t n = 0; n < parts.faultLines.size(); ++n) {
            const std::string& line = parts.faultLines[n];
            // The last entry must be the closing blank line. It is checked and left out of the
            // labels.
            if (n + 1 == parts.faultLines.size()) {
                EXPECT_EQ(line, "") << "the last fault line is followed by a blank line";
                break;
            }
            faultLabels.push_back(LabelOf(line));
            // Line n has to show field n + 1, counted without gaps: type 7, which prints no
            // element, still uses f1, f2 and f3.
            EXPECT_TRUE(line.ends_with(" : f" + std::to_string(n + 1))) << line;
        }
        EXPECT_EQ(faultLabels, layout.faultLabels);
    }
}

// ---- Quirks. ----

std::string Excerpt(const std::string& report, const std::string& from, std::size_t length) {
    // Cuts out as many characters as the caller's expected text has. When the start is not found,
    // a readable marker is returned instead of letting substr throw, so the failed comparison says
    // what was missing.
    const auto start = report.find(from);
    return start == std::string::npos ? std::string("<no " + from + ">")
                                      : report.substr(start, length);
}

TEST(BuildReport, GroundRelayHasNoRatioLinesAndNoFaultElement) {
    ReportFields fields;
    fields.reportRelayType = 7;
    fields.frequency = "60";
    fields.modbusBaudrate = "19200";
    SetSlotBlock(fields, "Hg01Gr", GrBlock{"DT", "0.5 mA", "1.00 sec"});
    // Type 7 has no element field, so the time is in second place and Io in third. The fourth
    // value is there to show that it is not printed.
    fields.faultFields = {"3", "0.15 sec", "2.0 mA", "unused"};
    const std::string report = BuildReport(fields, ReportTime());
    const std::string setting = JoinLines({
        "     G   R ",
        "     -----",
        "            Mode          : DT",
        "            Io Pickup     : 0.5 mA",
        "            Definite Time : 1.00 sec",
        "",
        "==================================================================",
    });
    // The expected text runs on into the rule of section 3, so an extra line in the block would be
    // noticed.
    EXPECT_EQ(Excerpt(report, "     G   R ", setting.size()), setting);
    const std::string system = JoinLines({
        "     Frequency               : 60 Hz",
        "     MODBUS - Baudrate       : 19200",
    });
    // MODBUS follows the frequency directly; the blank line that other types have after their
    // ratios is missing as well.
    EXPECT_EQ(Excerpt(report, "     Frequency", system.size()), system);
    const std::string fault = JoinLines({
        " 4. Fault Record  ",
        "==================================================================",
        "     Fault Count       : 3",
        "     Fault Time        : 0.15 sec",
        "     Io                : 2.0 mA",
        "",
    });
    // Comparing the end of the report also proves that nothing comes after Io and its blank line.
    EXPECT_TRUE(report.ends_with(fault)) << report;
}

// The two directional blocks run straight into the next heading or rule, and only the U P R block
// ends with a blank line. The layout test cannot see this, because its line count leaves blank
// lines out.
TEST(BuildReport, PowerRelayDirectionalBlocksEndWithoutBlankLine) {
    ReportFields fields;
    fields.reportRelayType = 16;
    // The three slots get different values, so a block that was printed from the wrong slot would
    // show.
    SetSlotBlock(fields, "P01Orpr",
                 DirectionalBlock{"NI-1", "Forward", "750 W", "10.0", "0.04 sec"});
    SetSlotBlock(fields, "P01Upr",
                 UprBlock{"NI", "Reverse", "5 W", "1.0", "0.10 sec", "Mode1", "ON", "2.0 sec"});
    SetSlotBlock(fields, "P01Repr",
                 DirectionalBlock{"DT", "Forward", "100 Var", "5.0", "0.50 sec"});
    const std::string report = BuildReport(fields, ReportTime());
    const std::string setting = JoinLines({
        " 2. Setting Data  ",
        "==================================================================",
        "     O(R) P R ",
        "     --------",
        "            Curve         : NI-1",
        "            Direction     : Forward",
        "            Pickup        : 750 W",
        "            Timedial      : 10.0",
        "            Definite Time : 0.04 sec",
        "     U P R ",
        "     -----",
        "            Curve         : NI",
        "            Direction     : Reverse",
        "            Pickup        : 5 W",
        "            Timedial      : 1.0",
        "            Definite Time : 0.10 sec",
        "            Manual Reset  : Mode1",
        "            RST Mode      : ON",
        "            RST Time      : 2.0 sec",
        "",
        "     R e P R ",
        "     -------",
        "            Curve         : DT",
        "            Direction     : Forward",
        "            Pickup        : 100 Var",
        "            Timedial      : 5.0",
        "            Definite Time : 0.50 sec",
        "==================================================================",
        " 3. System Configuration  ",
    });
    EXPECT_EQ(Excerpt(report, " 2. Setting Data  ", setting.size()), setting);
}

// The match is exact: another case or a trailing blank keeps the delay line. All five outputs have
// the same contact and delay, so a missing line can only be due to the reset text.
TEST(BuildReport, OnlyTheExactManualResetDropsTheDelay) {
    ReportFields fields;
    const char* resets[] = {"Manual", "manual", "Manual ", "MANUAL", "Self"};
    for (std::size_t k = 0; k < 5; ++k) {
        fields.outputs[k] = {"PROT_OR", resets[k], "1.00 sec"};
    }
    const std::string report = BuildReport(fields, ReportTime());
    const std::string outputs = JoinLines({
        "     T/S 1 Output  - Contact : PROT_OR",
        "                       Reset : Manual",
        "",
        "     T/S 2 Output  - Contact : PROT_OR",
        "                       Reset : manual",
        "                  Delay Time : 1.00 sec",
        "",
        "     T/S 3 Output  - Contact : PROT_OR",
        "                       Reset : Manual ",
        "                  Delay Time : 1.00 sec",
        "",
        "     T/S 4 Output  - Contact : PROT_OR",
        "                       Reset : MANUAL",
        "                  Delay Time : 1.00 sec",
        "",
        "     T/S 5 Output  - Contact : PROT_OR",
        "                       Reset : Self",
        "                  Delay Time : 1.00 sec",
        "",
        "==================================================================",
    });
    // The excerpt ends with the rule after T/S 5, so a sixth output would make it differ.
    EXPECT_EQ(Excerpt(report, "     T/S 1", outputs.size()), outputs);
}

TEST(BuildReport, SevenOutputsPrintTheSixthAndSeventh) {
    ReportFields fields;
    fields.reportRelayType = 10;
    // T/S 6 is element 5, as the array counts from 0. Its 9.99 sec must not appear, because the
    // reset is "Manual".
    fields.outputs[5] = {"OCGR", "Manual", "9.99 sec"};
    fields.outputs[6] = {"OFF", "Self", "0.00 sec"};
    const std::string report = BuildReport(fields, ReportTime());
    const std::string outputs = JoinLines({
        "     T/S 6 Output  - Contact : OCGR",
        "                       Reset : Manual",
        "",
        "     T/S 7 Output  - Contact : OFF",
        "                       Reset : Self",
        "                  Delay Time : 0.00 sec",
        "",
        "==================================================================",
        " 4. Fault Record  ",
    });
    // The excerpt reaches the title of section 4, which shows that there is no eighth output.
    EXPECT_EQ(Excerpt(report, "     T/S 6", outputs.size()), outputs);
}

TEST(BuildReport, RatedVoltageOfMzrJd01CarriesItsUnit) {
    ReportFields fields;
    fields.reportRelayType = 12;
    fields.frequency = "60";
    fields.ptConnection = "3P4W";
    fields.phasePtRatio = "1.0 : 1";
    // The blank before the unit is part of the value here: the report adds just "V", so "110.0 "
    // becomes "110.0 V". The frequency differs, being stored as plain "60".
    fields.ratedVoltage = "110.0 ";
    fields.modbusBaudrate = "9600";
    const std::string report = BuildReport(fields, ReportTime());
    const std::string system = JoinLines({
        "     Frequency               : 60 Hz",
        "     PT Connection           : 3P4W",
        "     Phase PT Ratio          : 1.0 : 1",
        "",
        "     Rated Voltage           : 110.0 V",
        "",
        "     MODBUS - Baudrate       : 9600",
    });
    EXPECT_EQ(Excerpt(report, "     Frequency", system.size()), system);
}

// Type 14 indents its fault lines by eight blanks, where type 1 uses five. LabelOf strips the
// indent, so only a comparison of the raw text can hold it in place.
TEST(BuildReport, SelectiveGroundAndMixedRelaysKeepTheirFaultIndent) {
    ReportFields fields;
    fields.reportRelayType = 14;
    // Seven values in the order of printing: count, element and time, then Ia, Ic, Vo and Io.
    fields.faultFields = {"1", "OVGR", "0.50 sec", "1.0 A", "2.0 A", "30.0 V", "5.0 mA"};
    const std::string report = BuildReport(fields, ReportTime());
    const std::string fault = JoinLines({
        "        Fault Count       : 1",
        "        Fault Element     : OVGR",
        "        Fault Time        : 0.50 sec",
        "        Ia                : 1.0 A",
        "        Ic                : 2.0 A",
        "        Vo                : 30.0 V",
        "        Io                : 5.0 mA",
        "",
    });
    EXPECT_TRUE(report.ends_with(fault)) << report;
}

TEST(BuildReport, TypeOutsideTheCatalogueHasNoSettingOrFaultSection) {
    // The nearest numbers on either side of the valid range 1 to 17.
    for (int type : {0, 18}) {
        ReportFields fields;
        fields.reportRelayType = type;
        const std::string report = BuildReport(fields, ReportTime());
        // Section 2 is empty, so the rule under its title meets the rule that opens section 3. The
        // "none" values are what untouched fields hold.
        const std::string setting = JoinLines({
            " 2. Setting Data  ",
            "==================================================================",
            "==================================================================",
            " 3. System Configuration  ",
            "==================================================================",
            "     Frequency               : none Hz",
            "     MODBUS - Baudrate       : none",
        });
        EXPECT_EQ(Excerpt(report, " 2. Setting Data  ", setting.size()), setting) << type;
        // The blank line at the top closes the last T/S output. After the title of section 4 and
        // its rule the report ends.
        const std::string fault = JoinLines({
            "",
            "==================================================================",
            " 4. Fault Record  ",
            "==================================================================",
        });
        EXPECT_TRUE(report.ends_with(fault)) << type;
    }
}

TEST(BuildReport, LayoutFollowsTheRecordedTypeNotTheLastWriter) {
    // MZR-A01 shown right after MZR-AB01: the AB slots and the ground CT ratio are still
    // filled, but type 1 prints its own section and ratio line only.
    ReportFields fields;
    fields.reportRelayType = 10;
    // Stops the test if the value could not be stored, since the search for "EI" below would then
    // pass without proving anything.
    ASSERT_TRUE(fields.Set(SlotFieldOf(fields, "AbOcr", &OcrBlock::timedCurve), "EI"));
    fields.groundCtRatio = "100 : 5";
    ResetReportFields(fields);
    // The type is recorded after the reset, in the same order as A01Initial uses.
    fields.reportRelayType = 1;
    const std::string report = BuildReport(fields, ReportTime());
    EXPECT_EQ(report.find("O C G R"), std::string::npos);
    EXPECT_EQ(report.find("Ground CT Ratio"), std::string::npos);
    EXPECT_EQ(report.find("EI"), std::string::npos);
    // The one check for text that must be present. An empty report would pass the three searches
    // above but not this one.
    EXPECT_NE(report.find("     Phase CT Ratio          : none\r\n"), std::string::npos);
}

}  // namespace
}  // namespace mzr::pages
