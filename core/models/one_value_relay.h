#pragma once

#include <array>
#include <cstddef>
#include <span>
#include <string_view>

#include "models/joined_tables.h"
#include "models/model_description.h"
#include "models/report_layout_rows.h"
#include "models/system_settings.h"

// The Status page and report tail of a relay that measures one value (Ip, In, Ia, Vo, Vp): the
// value in register 1000, a four-register fault record (count, element, time in 0.01 s, the
// value at the fault), one element block in the report, one ratio line and one fault label
// after the usual three. The model gives the value's name, its two scales, its element codes,
// its report block and its ratio line; every table of the tail follows from them.
namespace mzr::models {

// A register read as an unsigned count of `factor` units, shown under `format` in `unit`.
struct ScaledReading {
    double factor;
    std::string_view format;  // "%.3f"
    std::string_view unit;    // "kA"
};

struct OneValueRecord {
    std::string_view label;  // "Ip": on the Status page, in the fault record and the report
    ScaledReading measured;  // register 1000
    ScaledReading atFault;   // register 1303
    std::span<const CodeText> faultElements;
    SettingBlock reportBlock;
    RatioLine ratioLine;
};

namespace one_value_detail {

// The report's narrow fault labels: five blanks, the name padded to fourteen, ": ".
inline constexpr std::size_t kLabelIndent = 5;
inline constexpr std::size_t kLabelWidth = 14;
inline constexpr std::size_t kFaultLabelSize = kLabelIndent + kLabelWidth + 2;
static_assert(kFaultLabelSize == kFaultHeadLabels[0].size(),
              "the value's label lines up with the first three");

constexpr std::array<char, kFaultLabelSize> FaultLabel(std::string_view name) {
    std::array<char, kFaultLabelSize> label{};
    label.fill(' ');
    for (std::size_t i = 0; i < name.size(); ++i) {
        label[kLabelIndent + i] = name[i];
    }
    label[kFaultLabelSize - 2] = ':';
    return label;
}

// "%s A": the shown text followed by its unit.
template <std::size_t kSize>
constexpr std::array<char, kSize> ReportFormat(std::string_view unit) {
    std::array<char, kSize> format{'%', 's', ' '};
    for (std::size_t i = 0; i < unit.size(); ++i) {
        format[3 + i] = unit[i];
    }
    return format;
}

}  // namespace one_value_detail

template <const OneValueRecord& kValue>
struct OneValueRelay {
    static_assert(kValue.label.size() < one_value_detail::kLabelWidth,
                  "the label leaves a blank before its colon");

    static constexpr std::array<Measurement, 1> kMeasurements = {{
        {kValue.label,
         ScaledText({0, RegisterDecoding::kUnsigned16, kValue.measured.factor},
                    kValue.measured.format),
         kValue.measured.unit, "0.00"},
    }};

    static constexpr auto kReportFormatText =
        one_value_detail::ReportFormat<3 + kValue.atFault.unit.size()>(kValue.atFault.unit);
    static constexpr std::array<FaultValue, 4> kFaultValues = {{
        kFaultCountValue,
        FaultElementValue(1, kValue.faultElements),
        FaultTimeValue(2, "%.3f"),
        {kValue.label,
         ScaledText({3, RegisterDecoding::kUnsigned16, kValue.atFault.factor},
                    kValue.atFault.format),
         kValue.atFault.unit, std::string_view(kReportFormatText.data(), kReportFormatText.size())},
    }};

    static constexpr std::array<SettingBlock, 1> kReportBlocks = {kValue.reportBlock};
    static constexpr std::array<RatioLine, 1> kRatioLines = {kValue.ratioLine};
    static constexpr auto kFaultLabelText = one_value_detail::FaultLabel(kValue.label);
    static constexpr auto kFaultLabels =
        Joined(kFaultHeadLabels, std::array<std::string_view, 1>{std::string_view(
                                     kFaultLabelText.data(), kFaultLabelText.size())});

    // The model's own choices with the Status page and the report layout put in; the output
    // count is left to the block that makes the settings.
    static constexpr ModelDescription Describe(ModelDescription model) {
        model.measurements = kMeasurements;
        model.faultValues = kFaultValues;
        model.reportLayout.settingBlocks = kReportBlocks;
        model.reportLayout.ratioLines = kRatioLines;
        model.reportLayout.faultLabels = kFaultLabels;
        return model;
    }
};

}  // namespace mzr::models
