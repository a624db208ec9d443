#pragma once

#include <array>
#include <string_view>

#include "models/element_settings.h"
#include "models/joined_tables.h"
#include "models/model_description.h"
#include "models/overcurrent_pair.h"
#include "models/phase_ground_relay.h"
#include "models/report_layout_rows.h"
#include "models/system_settings.h"

// The choices of the MZR-AB01 design, as constexpr data: its pickups, contact list and first
// contacts, its Status page and its report layout. MZR-AB01 (mzr_ab01.cpp) is this design with
// seven T/S outputs; MZR-AB02 (mzr_ab02.cpp) is the same design with five and takes from here
// all it does not say otherwise.
namespace mzr::models::ab01 {

// Form template 105: the T/S 1 group box has a trailing blank in its title.
inline constexpr std::string_view kFirstOutputTitle = "T/S 1 ";

inline constexpr PhaseGroundSettings kPairSettings = {
    .ocr = {.initialCurve = 6,
            .timedPickup = PickupSetting(RealField("tocrPickup", 2.0, 12.5, 0.1, 1, 5.0, "5.0"),
                                         "2.0 ~ 12.5A (0.1 step)", "%.1f A"),
            .instPickup = PickupSetting(IntField("iocrPickup", 10, 90, 1, 50, "50"),
                                        "10 ~ 90A (1 step)", "%d A")},
    .ocgr = {.initialCurve = 6,
             .timedPickup = PickupSetting(RealField("tocgrPickup", 0.2, 2.5, 0.1, 1, 0.5, "0.5"),
                                          "0.2 ~ 2.5A (0.1 step)", "%.1f A"),
             .instPickup = PickupSetting(IntField("iocgrPickup", 2, 50, 1, 5, "5"),
                                         "2 ~ 50A (1 step)", "%d A")},
};

// What drives a contact: an element, a phase of one, or a combination.
inline constexpr std::array<std::string_view, 19> kContactList = {
    "OFF",    "PROT_OR",   "IOCR_OR",    "IOCR_A",      "IOCR_B",     "IOCR_C", "TOCR_OR",
    "TOCR_A", "TOCR_B",    "TOCR_C",     "OCR_A",       "OCR_B",      "OCR_C",  "IOCGR",
    "TOCGR",  "IOCR+TOCR", "IOCR+IOCGR", "IOCGR+TOCGR", "TOCR+TOCGR",
};

// PROT_OR, IOCR_OR, TOCR_OR, IOCGR, TOCGR, IOCR+TOCR, IOCGR+TOCGR for T/S 1 to 7.
inline constexpr std::array<int, 7> kInitialContacts = {1, 2, 6, 13, 14, 15, 17};

// --- Status page (template 106) ---

// The self-test lamps, then the start lamps and the trip lamps of the grid (rows A, B, C, N;
// columns Inst. and Time'd) on the bits of register 1101.
inline constexpr auto kLamps =
    Joined(kSelfTestLamps, std::array<StatusLamp, 10>{{
                               {"OCR Start", 1, 0, 1119, 1133, 1145, true},
                               {"A Time'd", 1, 1, 1130, 1139, 1153, false},
                               {"B Time'd", 1, 2, 1142, 1158, 1154, false},
                               {"C Time'd", 1, 3, 1150, 1159, 1155, false},
                               {"A Inst.", 1, 4, 1121, 1135, 1147, false},
                               {"B Inst.", 1, 5, 1122, 1136, 1148, false},
                               {"C Inst.", 1, 6, 1123, 1137, 1149, false},
                               {"OCGR Start", 1, 7, 1120, 1134, 1146, true},
                               {"N Time'd", 1, 8, 1151, 1160, 1156, false},
                               {"N Inst.", 1, 9, 1124, 1138, 1152, false},
                           }});

// Ia, Ib, Ic and In in units of 0.001 kA, registers 1000..1003.
constexpr Measurement CurrentMeasurement(std::string_view label, std::uint16_t offset) {
    return {label, ScaledText({offset, RegisterDecoding::kUnsigned16, 0.001}, "%.3f"), "kA",
            "0.00"};
}
inline constexpr std::array<Measurement, 4> kMeasurements = {
    CurrentMeasurement("Ia", 0),
    CurrentMeasurement("Ib", 1),
    CurrentMeasurement("Ic", 2),
    CurrentMeasurement("In", 3),
};

inline constexpr std::array<CodeText, 9> kFaultElements = {{
    {0, "None"},
    {1, "TOCR A"},
    {2, "IOCR A"},
    {3, "TOCR B"},
    {4, "IOCR B"},
    {5, "TOCR C"},
    {6, "IOCR C"},
    {7, "TOCGR"},
    {8, "IOCGR"},
}};

// A current of the fault in units of 0.01 A.
constexpr FaultValue FaultCurrentValue(std::string_view label, std::uint16_t offset) {
    return {label, ScaledText({offset, RegisterDecoding::kUnsigned16, 0.01}, "%.2f"), "A", "%s A"};
}

// Registers 1300..1306: count, element, time in 0.01 s, Ia, Ib, Ic, In.
inline constexpr std::array<FaultValue, 7> kFaultValues = {
    kFaultCountValue,           FaultElementValue(1, kFaultElements), FaultTimeValue(2, "%.3f"),
    FaultCurrentValue("Ia", 3), FaultCurrentValue("Ib", 4),           FaultCurrentValue("Ic", 5),
    FaultCurrentValue("In", 6),
};

// --- Report layout ---

// The report slots of both members of the design: MZR-AB01 and MZR-AB02 write the same two.
inline constexpr ReportSlot kAbOcrSlot = SlotOf<OcrBlock>("AbOcr");
inline constexpr ReportSlot kAbOcgrSlot = SlotOf<OcrBlock>("AbOcgr");

inline constexpr std::array<SettingBlock, 2> kReportBlocks = {
    {{kOcrHeading, &kAbOcrSlot}, {kOcgrHeading, &kAbOcgrSlot}}};
inline constexpr std::array<RatioLine, 2> kRatioLines = {PhaseCtLine(kMoreRatios),
                                                         GroundCtLine(kLastRatio)};
inline constexpr auto kFaultLabels =
    Joined(kFaultHeadLabels,
           std::array<std::string_view, 4>{"     Ia            : ", "     Ib            : ",
                                           "     Ic            : ", "     In            : "});

// The eight-character model strings are read over nine registers: the relay sends a zero low
// byte in register 9.
inline constexpr std::size_t kModelChars = 9;

// A model's identity with the design's device check, Status page and report layout put in; the
// output count is the relay block's.
constexpr ModelDescription Describe(ModelDescription model) {
    model.modelChars = kModelChars;
    model.lamps = kLamps;
    model.measurements = kMeasurements;
    model.faultValues = kFaultValues;
    model.reportLayout.settingBlocks = kReportBlocks;
    model.reportLayout.ratioLines = kRatioLines;
    model.reportLayout.faultLabels = kFaultLabels;
    return model;
}

}  // namespace mzr::models::ab01
