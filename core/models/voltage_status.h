#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string_view>

#include "models/model_description.h"
#include "models/one_value_relay.h"
#include "models/report_layout_rows.h"

// What the Status pages and reports of the voltage relays share: the lamps the forms give the
// OVR and the UVR, the three line voltages as measured and as recorded at a fault, the codes of
// the elements that trip on them and their labels in the report's fault record.
namespace mzr::models {

// ---- Lamps of register 1101, with the icons every form gives them ----

// The start lamps (amber), at the bit the model puts them.
constexpr StatusLamp OvrStartLamp(int bit) {
    return {"OVR Start", 1, bit, 1063, 1137, 1064, true};
}
constexpr StatusLamp UvrStartLamp(int bit) {
    return {"UVR Start", 1, bit, 1127, 1135, 1161, true};
}

// The one trip lamp of a relay whose UVR trips as one element, right after its start lamp.
constexpr StatusLamp UvrFaultLamp(int bit) {
    return {"UVR Fault", 1, bit, 1069, 1071, 1070, false};
}

// The OVR's start and its trips in the three phases, bits 0 to 3, on the forms that show the
// phases as "A(B)", "B(C)", "C(A)".
inline constexpr std::array<StatusLamp, 4> kOvrLineVoltageLamps = {{
    OvrStartLamp(0),
    {"OVR A(B)", 1, 1, 1180, 1166, 1165, false},
    {"OVR B(C)", 1, 2, 1181, 1168, 1167, false},
    {"OVR C(A)", 1, 3, 1164, 1170, 1169, false},
}};

// ---- The line voltages ----

inline constexpr std::array<std::string_view, 3> kLineVoltageLabels = {"Va(b)", "Vb(c)", "Vc(a)"};

// Registers 1000 + first.. in 0.01 kV, shown with two decimals; a new page shows "0.0".
constexpr std::array<Measurement, 3> LineVoltageMeasurements(std::uint16_t first) {
    std::array<Measurement, 3> measurements{};
    for (std::uint16_t i = 0; i < measurements.size(); ++i) {
        measurements[i] = {
            kLineVoltageLabels[i],
            ScaledText({static_cast<std::uint16_t>(first + i), RegisterDecoding::kUnsigned16, 0.01},
                       "%.2f"),
            "kV", "0.0"};
    }
    return measurements;
}

// A voltage of the fault record (register 1300 + offset) in 0.1 V.
constexpr FaultValue FaultVolts(std::string_view label, std::uint16_t offset) {
    return {label, ScaledText({offset, RegisterDecoding::kUnsigned16, 0.1}, "%.1f"), "V", "%s V"};
}

// The three line voltages of the fault record from register 1300 + first on.
constexpr std::array<FaultValue, 3> LineVoltageFaultValues(std::uint16_t first) {
    return {FaultVolts(kLineVoltageLabels[0], first),
            FaultVolts(kLineVoltageLabels[1], static_cast<std::uint16_t>(first + 1)),
            FaultVolts(kLineVoltageLabels[2], static_cast<std::uint16_t>(first + 2))};
}

// The OVR's and then the UVR's trip in each phase, coded from `first` on.
constexpr std::array<CodeText, 6> OvrUvrPhaseFaultCodes(int first) {
    constexpr std::array<std::string_view, 6> kTexts = {"OVR_A(B)", "OVR_B(C)", "OVR_C(A)",
                                                        "UVR_A(B)", "UVR_B(C)", "UVR_C(A)"};
    std::array<CodeText, 6> codes{};
    for (std::size_t i = 0; i < codes.size(); ++i) {
        codes[i] = {first + static_cast<int>(i), kTexts[i]};
    }
    return codes;
}

// The one value of a relay with one voltage element: the phase voltage Vp, in units of 0.01 kV
// and, at a fault (register 1303), of 0.1 V, reported with the phase PT ratio.
constexpr OneValueRecord PhaseVoltageRecord(std::span<const CodeText> faultElements,
                                            SettingBlock reportBlock) {
    return {.label = "Vp",
            .measured = {0.01, "%.2f", "kV"},
            .atFault = {0.1, "%.1f", "V"},
            .faultElements = faultElements,
            .reportBlock = reportBlock,
            .ratioLine = PhasePtLine(kLastRatio)};
}

// The line voltages after the first three lines of a fault record in the report.
inline constexpr std::array<std::string_view, 3> kLineVoltageFaultLabels = {
    "     Va(b)         : ",
    "     Vb(c)         : ",
    "     Vc(a)         : ",
};

}  // namespace mzr::models
