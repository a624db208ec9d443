/*
 * Builds the printed report as one text from the fields of a ReportFields record. BuildReport
 * empties the record's text, stamps the date, and lets a ReportWriter append to that same text
 * while one function after another writes its numbered section. Which setting blocks, ratio lines,
 * outputs and fault labels appear depends on reportRelayType, looked up in layout tables, so the
 * functions here mostly join a label from a table with a value from the record. The order of the
 * calls is the order on paper.
 */
#include "pages/report_builder.h"

#include <array>
#include <cstdio>
#include <string_view>

#include "pages/report_header.h"
#include "pages/report_layout.h"
#include "text/control_escapes.h"

namespace mzr::pages {
namespace {

constexpr std::string_view kStar =
    "******************************************************************";
constexpr std::string_view kRule =
    "==================================================================";
// Stops the build if either line is edited to another length, so the frame and the section rules
// stay equally wide.
static_assert(kStar.size() == 66 && kRule.size() == 66);

// Sunday comes first because tm_wday counts from 0 at Sunday: 3 gives "Wed".
constexpr std::array<const char*, 7> kDayNames = {"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};

// Appends lines to the report text; every line ends with the record's line end.
class ReportWriter {
  public:
    // Keeps a reference, so the text must outlive the writer and grows in place.
    explicit ReportWriter(std::string& text) : text_(text) {}

    void Line(std::string_view text) { text_.append(text).append(ReportFields::lineEnd); }
    void Line(std::string_view label, std::string_view value) {
        text_.append(label).append(value).append(ReportFields::lineEnd);
    }
    void Blank() { text_.append(ReportFields::lineEnd); }
    // Adds no line end of its own, which is why the header lines are built with the record's
    // lineEnd.
    void Text(std::string_view lines) { text_.append(lines); }

    void SectionTitle(std::string_view title) {
        Line(kRule);
        Line(title);
        Line(kRule);
    }

  private:
    std::string& text_;
};

void WriteRelayInformation(ReportWriter& out, const ReportFields& fields,
                           const ReportHeader& header) {
    out.SectionTitle(" 1. Relay Information  ");
    out.Line("     Date         : ", fields.reportDate);
    out.Blank();
    out.Line("     Manufacturer : Quenwal Co., Ltd.");
    out.Blank();
    std::string type = fields.modelName;
    type.append(" (ver ").append(fields.firmwareVersion).append(")");
    // The version is the relay's own four bytes: shown, never obeyed, wherever the report goes.
    out.Line("     TYPE         : ", text::EscapeControls(type));
    out.Blank();
    out.Text(ReportHeaderLines(header, ReportFields::lineEnd));
}

void WriteSettingData(ReportWriter& out, const ReportFields& fields) {
    out.SectionTitle(" 2. Setting Data  ");
    for (const SettingBlock& block : SettingBlocks(fields.reportRelayType)) {
        out.Line(block.heading.title);
        out.Line(block.heading.underline);
        // The kind of the slot chooses the labels, and a label's position is also the number by
        // which SlotFieldRef finds its value. Reordering the lines of a kind therefore changes
        // which value each label gets.
        const auto lines = BlockLines(KindOf(*block.slot));
        for (std::size_t i = 0; i < lines.size(); ++i) {
            const std::string* text = fields.Find(SlotFieldRef(*block.slot, static_cast<int>(i)));
            // A value that isn't found still prints its label with nothing after it, so the block
            // keeps its shape.
            out.Line(lines[i].label, text != nullptr ? *text : std::string_view{});
            if (lines[i].blankAfter) {
                out.Blank();
            }
        }
    }
}

void WriteSystemConfiguration(ReportWriter& out, const ReportFields& fields) {
    out.SectionTitle(" 3. System Configuration  ");
    std::string frequency = fields.frequency;
    frequency.append(" Hz");
    out.Line("     Frequency               : ", frequency);
    for (const RatioLine& ratio : RatioLines(fields.reportRelayType)) {
        // Unlike the setting lines, this takes the result of Find without a test: each field that
        // RatioLines names must be one the record knows. The suffix goes onto a copy, so the
        // record keeps the bare number.
        std::string value = *fields.Find(CommonRef(ratio.field));
        value.append(ratio.suffix);
        out.Line(ratio.label, value);
        if (ratio.blankAfter) {
            out.Blank();
        }
    }
    out.Line("     MODBUS - Baudrate       : ", fields.modbusBaudrate);
    out.Line("            - Address        : ", fields.modbusAddress);
    out.Blank();

    const int outputCount = OutputCount(fields.reportRelayType);
    for (int k = 1; k <= outputCount; ++k) {
        // Outputs are numbered from 1 on paper and from 0 in the record: "T/S 1" reads outputs[0].
        // OutputCount must not exceed the size of fields.outputs.
        const OutputFields& output = fields.outputs[static_cast<std::size_t>(k - 1)];
        std::string contactLabel = "     T/S ";
        contactLabel.append(std::to_string(k)).append(" Output  - Contact : ");
        out.Line(contactLabel, output.contact);
        out.Line("                       Reset : ", output.reset);
        // A manual reset has no delay. The comparison is exact: "manual" prints its delay.
        if (output.reset != "Manual") {
            out.Line("                  Delay Time : ", output.delay);
        }
        out.Blank();
    }
}

void WriteFaultRecord(ReportWriter& out, const ReportFields& fields) {
    out.SectionTitle(" 4. Fault Record  ");
    const auto labels = FaultLabels(fields.reportRelayType);
    // Labels and values are matched by position alone, so faultFields must be filled in the order
    // of FaultLabels and hold at least as many entries. A relay type without labels gets the
    // section title and nothing below it.
    for (std::size_t i = 0; i < labels.size(); ++i) {
        out.Line(labels[i], fields.faultFields[i]);
    }
    if (!labels.empty()) {
        out.Blank();
    }
}

// The lines to sign, after the fault record; nothing when no role signs.
void WriteSignatures(ReportWriter& out, const ReportHeader& header) {
    if (header.signatures.empty()) {
        return;
    }
    out.SectionTitle(" 5. Signatures  ");
    for (const std::string& role : header.signatures) {
        out.Line(SignatureLine(role));
        out.Blank();
    }
}

}  // namespace

std::string FormatReportDate(const std::tm& localTime) {
    // A weekday outside 0 to 6 prints as empty brackets instead of reading past the table.
    const bool knownDay = localTime.tm_wday >= 0 && localTime.tm_wday < 7;
    const char* dayName = knownDay ? kDayNames[static_cast<std::size_t>(localTime.tm_wday)] : "";
    // The year is counted from 1900 in a std::tm; widened so that no year can overflow.
    const long long year = static_cast<long long>(localTime.tm_year) + 1900;
    // At most 20 characters for the year and 11 for each other number, with the separators
    // and the day name, fit in 128.
    char text[128];
    // tm_mon counts from 0, so January is printed as 01; a tm_year of 124 is printed as 2024.
    const int length = std::snprintf(text, sizeof text, "%lld.%02d.%02d (%s) %02d:%02d:%02d", year,
                                     localTime.tm_mon + 1, localTime.tm_mday, dayName,
                                     localTime.tm_hour, localTime.tm_min, localTime.tm_sec);
    // snprintf returns a negative number when formatting fails; the date is then empty.
    if (length < 0) {
        return {};
    }
    // snprintf returns the length the full text needs, even when it was cut. A result of 128 or
    // more means only 127 characters and the closing null were written, so the length is held to
    // 127 to stay inside the buffer.
    return std::string(text, static_cast<std::size_t>(length) < sizeof text
                                 ? static_cast<std::size_t>(length)
                                 : sizeof text - 1);
}

std::string BuildReport(ReportFields& fields, const std::tm& now) {
    return BuildReport(fields, now, ReportHeader{});
}

std::string BuildReport(ReportFields& fields, const std::tm& now, const ReportHeader& header) {
    // The writer only appends, so without this a second report would follow the first in the same
    // record. The date must be set before the sections are written, because the first one prints
    // it.
    fields.reportText.clear();
    fields.reportDate = FormatReportDate(now);
    ReportWriter out(fields.reportText);

    out.Line(kStar);
    out.Line("*                         R E P O R T                            *");
    out.Line(kStar);
    out.Blank();
    // The sections receive the same record whose reportText is growing under the writer, so none
    // of them should keep a view into that text: an append may move it.
    WriteRelayInformation(out, fields, header);
    WriteSettingData(out, fields);
    WriteSystemConfiguration(out, fields);
    WriteFaultRecord(out, fields);
    WriteSignatures(out, header);
    // The caller gets a copy; the record keeps the same text in reportText.
    return fields.reportText;
}

}  // namespace mzr::pages
