// MZR-ACD01, relay type 13: a composite relay with a phase overcurrent pair on phases A and C
// (Time OCR, TOCR and Inst. OCR, IOCR) and over- and undervoltage elements on the line voltages
// (OVR, and UVR with its operating mode and automatic reset); seven T/S output contacts, the
// relay's own Modbus address and baud rate, a phase PT ratio, a phase CT ratio and the system
// frequency. Its Status page shows Ia, Ic and the three line voltages.

#include <array>
#include <string_view>

#include "models/element_settings.h"
#include "models/joined_tables.h"
#include "models/model_catalogue.h"
#include "models/overcurrent_pair.h"
#include "models/setting_tables.h"
#include "models/system_settings.h"
#include "models/ts_and_modbus.h"
#include "models/voltage_element.h"
#include "models/voltage_status.h"

namespace mzr::models {
namespace {

// The report slots the model writes and prints its elements in.
constexpr ReportSlot kAcd01OcrSlot = SlotOf<OcrBlock>("Acd01Ocr");
constexpr ReportSlot kAcd01OvrSlot = SlotOf<OvrBlock>("Acd01Ovr");
constexpr ReportSlot kAcd01UvrSlot = SlotOf<UvrBlock>("Acd01Uvr");

// The fields in the order of the form, the record and the register block.
enum Field : FieldIndex {
    kOcrFirst,                                           // the OCR pair: seven fields
    kOvrFirst = kOcrFirst + kOvercurrentPairFieldCount,  // curve, pickup, time dial, DT time
    kUvrFirst = kOvrFirst + kOvrFieldCount,              // the same, OP Mode, RST Mode, RST Time
    kFrequency = kUvrFirst + kUvrFieldCount,
    kPtRatio,
    kPhaseCtRatio,
    kTsFirst,  // T/S 1 to 7, then the Modbus address and baud rate
};

constexpr std::array<std::string_view, 10> kContactList = {
    "OFF", "PROT_OR", "IOCR", "TOCR", "OVR_OR", "UVR_OR", "OCR_OR", "OCR+OVR", "OCR+UVR", "OVR+UVR",
};

// "DT" is index 5 of the OCR curves, index 2 of the voltage curves; each rule reads its own.
constexpr OvercurrentPair kOcr = OvercurrentPairFrom(kOcrFirst, kOcrPairNames, kInverseCurveList);
constexpr auto kOvr = OvrElementFrom(kOvrFirst);
constexpr auto kUvr = UvrElementFrom(kUvrFirst);
constexpr auto kTail = TsAndModbusFrom<7>(kTsFirst);

// Form template 188. The PT ratio (tested in double precision) and the CT ratio keep what was
// typed: the CT ratio's step of 5 in its range text is not enforced, 12 stays 12 : 5. They, the
// Inst. OCR pickup and the delays show their plain values ("1", "5", "50", "0") until the first
// entry redisplays the ones that are redisplayed.
constexpr auto kRows = Joined(
    OvercurrentPairRows(
        kOcr, kAcd01OcrSlot,
        {.initialCurve = IndexIn(kInverseCurveList, "KVI"),
         .timedPickup = PickupSetting(RealField("tocrPickup", 2.0, 12.5, 0.1, 1, 5.0, "5.0"),
                                      "2.0 ~ 12.5A (0.1 step)", "%.1f A"),
         // The form writes this range text without a blank before the step.
         .instPickup = PickupSetting(IntField("iocrPickup", 10, 90, 1, 50, "50"),
                                     "10 ~ 90A(1 step)", "%d A")}),
    OvrRows(kOvr, kAcd01OvrSlot,
            VoltagePickupSetting("ovrPickup", 65, 170, 130.0, "130.0", "65 ~ 170V (1 step)")),
    UvrRows(kUvr, kAcd01UvrSlot,
            VoltagePickupSetting("uvrPickup", 30, 105, 90.0, "90.0", "30 ~ 105V (1 step)")),
    std::array{FrequencySetting(kFrequency), PhasePtRatioSetting(kPtRatio, "ptRatio"),
               PhaseCtRatioSetting(kPhaseCtRatio)},
    TsAndModbusRows(kTail, kContactList, {1, 2, 3, 4, 5, 6, 9}));

// Register 4000 + n (download) and 1200 + n (upload): 44, the baud rate before the address.
constexpr auto kRegisterOrder =
    Joined(PairFieldsInOrder(kOcr), OvrFieldsInOrder(kOvr), UvrFieldsInOrder(kUvr),
           Order(kFrequency, kPtRatio, kPhaseCtRatio), TsAndModbusRegisters(kTail));

// 252 bytes: twenty-five 4-byte ints and nineteen 8-byte doubles. The pair holds its
// instantaneous element first.
constexpr auto kPayloadOrder = DocumentAround(
    kTail, Joined(Order(kFrequency, kPtRatio, kPhaseCtRatio), PairInstThenTimed(kOcr),
                  OvrFieldsInOrder(kOvr), UvrFieldsInOrder(kUvr)));

// Each list is read at its place among the edits, each element's edits before its lists: a
// refused edit leaves the lists after it unread.
constexpr auto kExchangeOrder = Joined(
    TsContacts(kTail.outputs), TsResets(kTail.outputs), TsDelays(kTail),
    Order(kFrequency, kTail.address, kTail.baudRate), PairEditsInstFirst(kOcr),
    Order(kOcr.inst.mode, kOcr.timed.curve), VoltageEdits(kOvr.timed), Order(kOvr.timed.curve),
    VoltageEdits(kUvr.timed),
    Order(kUvr.timed.curve, kPtRatio, kPhaseCtRatio, kUvr.opMode, kUvr.rstMode, kUvr.rstTime));

// The PT ratio, the CT ratio and the Modbus address are not redisplayed.
constexpr auto kRedisplayOrder =
    Joined(PairEditsTimedFirst(kOcr), VoltageEdits(kOvr.timed), VoltageEdits(kUvr.timed),
           Order(kUvr.rstTime), TsDelays(kTail));

// Inst. OCR mode, Time OCR curve, OVR curve, UVR curve (whose handler ends with the RST Mode
// handler), then the outputs. The frequency and OP Mode have no rule.
constexpr auto kEnablingRules =
    Joined(PairEnablingRules<kOcr>(), std::array{OvrEnablingRule(kOvr, &OvrCurveRule<kOvr>)},
           UvrEnablingRules<kUvr>(RstModeAfterCurve::kHandler), TsEnablingRules<kTail>());

constexpr auto kGroupRuns = Joined(PairGroupRuns(kOcr),
                                   std::array<GroupRun, 3>{{
                                       OvrGroupRun(kOvr),
                                       UvrGroupRun(kUvr),
                                       PowerSystemGroup(kFrequency, kPhaseCtRatio),
                                   }},
                                   TsAndModbusGroupRuns(kTail));

using Tables = SettingTables<kRows, kRegisterOrder, kPayloadOrder, kExchangeOrder, kRedisplayOrder,
                             kGroupRuns>;
using Relay = TablesWithRules<Tables, kEnablingRules, kTail>;

// --- Status page (template 158) ---

// Register 1101 bits 0 to 12, the high byte too: the three Start lamps amber, the rows "A" and
// "C" under "IOCR" and "TOCR", the rows "AB", "BC", "CA" under "OVR" and "UVR".
constexpr auto kLamps = Joined(kSelfTestLamps, std::array<StatusLamp, 13>{{
                                                   {"OCR Start", 1, 0, 1119, 1133, 1145, true},
                                                   {"TOCR A", 1, 1, 1142, 1152, 1148, false},
                                                   {"TOCR C", 1, 2, 1146, 1154, 1150, false},
                                                   {"IOCR A", 1, 3, 1140, 1151, 1147, false},
                                                   {"IOCR C", 1, 4, 1144, 1153, 1149, false},
                                                   OvrStartLamp(5),
                                                   {"OVR AB", 1, 6, 1182, 1171, 1166, false},
                                                   {"OVR BC", 1, 7, 1156, 1159, 1158, false},
                                                   {"OVR CA", 1, 8, 1163, 1172, 1167, false},
                                                   UvrStartLamp(9),
                                                   {"UVR AB", 1, 10, 1165, 1173, 1169, false},
                                                   {"UVR BC", 1, 11, 1155, 1164, 1162, false},
                                                   {"UVR CA", 1, 12, 1168, 1174, 1170, false},
                                               }});

constexpr Quantity Scaled(std::uint16_t offset, double factor) {
    return {offset, RegisterDecoding::kUnsigned16, factor};
}

// Registers 1000..1004: Ia and Ic in 0.001 kA with three decimals, Vab, Vbc and Vca in 0.01 kV
// with two.
constexpr std::array<Measurement, 5> kMeasurements = {{
    {"Ia", ScaledText(Scaled(0, 0.001), "%.3f"), "kA", "0.00"},
    {"Ic", ScaledText(Scaled(1, 0.001), "%.3f"), "kA", "0.00"},
    {"Vab", ScaledText(Scaled(2, 0.01), "%.2f"), "kV", "0.00"},
    {"Vbc", ScaledText(Scaled(3, 0.01), "%.2f"), "kV", "0.00"},
    {"Vca", ScaledText(Scaled(4, 0.01), "%.2f"), "kV", "0.00"},
}};

constexpr auto kFaultElements = Joined(std::array<CodeText, 5>{{
                                           {0, "None"},
                                           {1, "TOCR A"},
                                           {2, "IOCR A"},
                                           {3, "TOCR C"},
                                           {4, "IOCR C"},
                                       }},
                                       OvrUvrPhaseFaultCodes(5));

// Registers 1300..1307: count, element, time in 0.01 s (shown with three decimals), Ia and Ic
// in 0.01 A, then Vab, Vbc and Vca in 0.1 V.
constexpr FaultValue Amperes(std::string_view label, std::uint16_t offset) {
    return {label, ScaledText(Scaled(offset, 0.01), "%.2f"), "A", "%s A"};
}
constexpr std::array<FaultValue, 8> kFaultValues = {{
    kFaultCountValue,
    FaultElementValue(1, kFaultElements),
    FaultTimeValue(2, "%.3f"),
    Amperes("Ia", 3),
    Amperes("Ic", 4),
    FaultVolts("Vab", 5),
    FaultVolts("Vbc", 6),
    FaultVolts("Vca", 7),
}};

// --- Report layout ---

constexpr std::array<SettingBlock, 3> kReportBlocks = {
    {{kOcrHeading, &kAcd01OcrSlot}, {kOvrHeading, &kAcd01OvrSlot}, {kUvrHeading, &kAcd01UvrSlot}}};
constexpr std::array<RatioLine, 2> kRatioLines = {PhaseCtLine(kMoreRatios),
                                                  PhasePtLine(kLastRatio)};
constexpr auto kFaultLabels = Joined(
    kFaultHeadLabels, std::array<std::string_view, 5>{
                          "     Ia            : ", "     Ic            : ", "     Vab           : ",
                          "     Vbc           : ", "     Vca           : "});

// Nine characters of eleven: register 10 carries a zero low byte that ends the text.
constexpr std::array<std::string_view, 1> kAcceptedModels = {"MZR-ACD01"};

constexpr ModelDescription kDescription = Relay::Describe({
    .type = 13,
    .modelName = "MZR-ACD01",
    .classPrefix = "ACD",
    .acceptedModels = kAcceptedModels,
    .modelChars = 11,
    .lamps = kLamps,
    .measurements = kMeasurements,
    .faultValues = kFaultValues,
    .reportLayout = {kReportBlocks, kRatioLines, kFaultLabels},
});

}  // namespace

const ModelDescription& MzrAcd01Description() {
    return kDescription;
}

}  // namespace mzr::models
