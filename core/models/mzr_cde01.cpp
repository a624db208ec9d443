// MZR-CDE01, relay type 15: an over- and undervoltage relay on the line voltages (OVR, and UVR
// with its operating mode and automatic reset) with a ground overvoltage pair on Vo (Time OVGR,
// TOVGR and Inst. OVGR, IOVGR); seven T/S output contacts, the relay's own Modbus address and
// baud rate, the PT connection, a phase PT ratio, a ground PT ratio and the system frequency.
// Its Status page shows the three line voltages and Vo.

#include <array>
#include <string_view>

#include "models/element_settings.h"
#include "models/joined_tables.h"
#include "models/model_catalogue.h"
#include "models/overcurrent_pair.h"
#include "models/pt_connection.h"
#include "models/setting_tables.h"
#include "models/system_settings.h"
#include "models/ts_and_modbus.h"
#include "models/voltage_element.h"
#include "models/voltage_status.h"

namespace mzr::models {
namespace {

// The report slots the model writes and prints its elements in.
constexpr ReportSlot kCde01OvrSlot = SlotOf<OvrBlock>("Cde01Ovr");
constexpr ReportSlot kCde01UvrSlot = SlotOf<UvrBlock>("Cde01Uvr");
constexpr ReportSlot kCde01OvgrSlot = SlotOf<OcrBlock>("Cde01Ovgr");

// The fields in the order of the form, the record and the register block.
enum Field : FieldIndex {
    kOvrFirst,                                // curve, pickup, time dial, DT time
    kUvrFirst = kOvrFirst + kOvrFieldCount,   // the same, OP Mode, RST Mode, RST Time
    kOvgrFirst = kUvrFirst + kUvrFieldCount,  // the OVGR pair: seven fields
    kFrequency = kOvgrFirst + kOvercurrentPairFieldCount,
    kPtConnection,
    kPtRatio,
    kGroundPtRatio,
    kTsFirst,  // T/S 1 to 7, then the Modbus address and baud rate
};

constexpr std::array<std::string_view, 14> kContactList = {
    "OFF",   "PROT_OR", "OVR_OR", "OVR_A",   "OVR_B", "OVR_C", "UVR_OR",
    "UVR_A", "UVR_B",   "UVR_C",  "OVR+UVR", "IOVGR", "TOVGR", "IOVGR+TOVGR",
};

constexpr auto kOvr = OvrElementFrom(kOvrFirst);
constexpr auto kUvr = UvrElementFrom(kUvrFirst);
constexpr OvercurrentPair kOvgr = OvercurrentPairFrom(kOvgrFirst, kOvgrPairNames, kShortCurveList);
constexpr auto kTail = TsAndModbusFrom<7>(kTsFirst);

// A label as this form has always written it: the ground ratio spelled "Gruond" (the report's
// line reads "Ground PT Ratio"), RST Mode on two lines.
constexpr SettingRow LabelledAsOnTheForm(SettingRow row, std::string_view label) {
    row.form.label = label;
    return row;
}

constexpr auto UvrRowsOfThisForm(std::array<SettingRow, kUvrFieldCount> rows) {
    rows[5] = LabelledAsOnTheForm(rows[5], "RST\nMode");
    return rows;
}

// Form template 165. Both PT ratios are tested in double precision and keep what was typed;
// they, the Inst. OVGR pickup ("120"), the address and the delays show their plain values until
// the first entry redisplays the ones that are redisplayed.
constexpr auto kRows = Joined(
    OvrRows(kOvr, kCde01OvrSlot,
            VoltagePickupSetting("ovrPickup", 65, 170, 130.0, "130.0", "65 ~ 170V (1 step)")),
    UvrRowsOfThisForm(
        UvrRows(kUvr, kCde01UvrSlot,
                VoltagePickupSetting("uvrPickup", 30, 105, 90.0, "90.0", "30 ~ 105V (1 step)"))),
    OvercurrentPairRows(
        kOvgr, kCde01OvgrSlot,
        {.initialCurve = IndexIn(kShortCurveList, "NI"),
         .timedPickup = PickupSetting(RealField("tovgrPickup", 5.0, 100.0, 1.0, 1, 60.0, "60.0"),
                                      "5 ~ 100V (1 step)", "%.1f V"),
         .instPickup = PickupSetting(RealField("iovgrPickup", 110.0, 160.0, 1.0, 1, 120.0, "120"),
                                     "110 ~ 160V (1 step)", "%.1f V")}),
    std::array{FrequencySetting(kFrequency), PtConnectionSetting(kPtConnection),
               PhasePtRatioSetting(kPtRatio, "ptRatio"),
               LabelledAsOnTheForm(GroundPtRatioSetting(kGroundPtRatio), "Gruond PT Ratio")},
    TsAndModbusRows(kTail, kContactList, {1, 2, 6, 11, 12, 10, 13}));

// Register 4000 + n (download) and 1200 + n (upload): 45, the baud rate before the address.
constexpr auto kRegisterOrder =
    Joined(OvrFieldsInOrder(kOvr), UvrFieldsInOrder(kUvr), PairFieldsInOrder(kOvgr),
           Order(kFrequency, kPtConnection, kPtRatio, kGroundPtRatio), TsAndModbusRegisters(kTail));

// 264 bytes: twenty-four 4-byte ints and twenty-one 8-byte doubles. The UVR's mode and reset
// controls come after the OVGR pair, whose instantaneous element comes first.
constexpr auto kPayloadOrder = DocumentAround(
    kTail,
    Joined(Order(kFrequency, kPtConnection, kPtRatio, kGroundPtRatio), OvrFieldsInOrder(kOvr),
           Order(kUvr.timed.curve, kUvr.timed.pickup, kUvr.timed.timeDial, kUvr.timed.dtTime),
           PairInstThenTimed(kOvgr), Order(kUvr.opMode, kUvr.rstMode, kUvr.rstTime)));

// Each list is read at its place among the edits, each element's edits before its lists: a
// refused edit leaves the lists after it unread.
constexpr auto kExchangeOrder =
    Joined(TsContacts(kTail.outputs), TsResets(kTail.outputs), TsDelays(kTail),
           Order(kFrequency, kTail.address, kTail.baudRate), VoltageEdits(kOvr.timed),
           Order(kOvr.timed.curve), VoltageEdits(kUvr.timed), Order(kUvr.timed.curve, kUvr.opMode),
           PairEditsInstFirst(kOvgr),
           Order(kOvgr.inst.mode, kOvgr.timed.curve, kPtConnection, kGroundPtRatio, kPtRatio,
                 kUvr.rstMode, kUvr.rstTime));

// Both PT ratios and the Modbus address are not redisplayed.
constexpr auto kRedisplayOrder =
    Joined(VoltageEdits(kOvr.timed), VoltageEdits(kUvr.timed), Order(kUvr.rstTime),
           PairEditsTimedFirst(kOvgr), TsDelays(kTail));

// OVR curve, UVR curve (whose handler ends with the RST Mode handler), Inst. OVGR mode, Time
// OVGR curve, then the outputs. The frequency, the PT connection and OP Mode have no rule.
constexpr auto kEnablingRules = Joined(std::array{OvrEnablingRule(kOvr, &OvrCurveRule<kOvr>)},
                                       UvrEnablingRules<kUvr>(RstModeAfterCurve::kHandler),
                                       PairEnablingRules<kOvgr>(), TsEnablingRules<kTail>());

constexpr auto kGroupRuns =
    Joined(std::array<GroupRun, 2>{{
               OvrGroupRun(kOvr),
               UvrGroupRun(kUvr),
           }},
           PairGroupRuns(kOvgr), std::array{PowerSystemGroup(kFrequency, kGroundPtRatio)},
           TsAndModbusGroupRuns(kTail));

using Tables = SettingTables<kRows, kRegisterOrder, kPayloadOrder, kExchangeOrder, kRedisplayOrder,
                             kGroupRuns>;
using Relay = TablesWithRules<Tables, kEnablingRules, kTail>;

// --- Status page (template 164) ---

// Register 1101 bits 0 to 10, the high byte too: the three Start lamps amber, the phase rows
// "A(B)", "B(C)", "C(A)" under "OVR" and "UVR", the row "N" under "IOVGR" and "TOVGR".
constexpr auto kLamps = Joined(kSelfTestLamps, kOvrLineVoltageLamps,
                               std::array<StatusLamp, 7>{{
                                   UvrStartLamp(4),
                                   {"UVR A(B)", 1, 5, 1182, 1175, 1172, false},
                                   {"UVR B(C)", 1, 6, 1183, 1176, 1173, false},
                                   {"UVR C(A)", 1, 7, 1171, 1177, 1174, false},
                                   {"OVGR Start", 1, 8, 1120, 1134, 1066, true},
                                   {"TOVGR N", 1, 9, 1185, 1189, 1187, false},
                                   {"IOVGR N", 1, 10, 1184, 1188, 1186, false},
                               }});

constexpr Quantity Scaled(std::uint16_t offset, double factor) {
    return {offset, RegisterDecoding::kUnsigned16, factor};
}

// Registers 1000..1003: Va(b), Vb(c), Vc(a) and Vo in 0.01 kV.
constexpr auto kMeasurements =
    Joined(LineVoltageMeasurements(0),
           std::array<Measurement, 1>{{{"Vo", ScaledText(Scaled(3, 0.01), "%.2f"), "kV", "0.0"}}});

constexpr auto kFaultElements =
    Joined(std::array<CodeText, 1>{{{0, "None"}}}, OvrUvrPhaseFaultCodes(1),
           std::array<CodeText, 2>{{{7, "TOVGR"}, {8, "IOVGR"}}});

// Registers 1300..1306: count, element, time in 0.01 s (shown with three decimals), then
// Va(b), Vb(c), Vc(a) and Vo in 0.1 V.
constexpr auto kFaultValues = Joined(
    std::array{kFaultCountValue, FaultElementValue(1, kFaultElements), FaultTimeValue(2, "%.3f")},
    LineVoltageFaultValues(3), std::array{FaultVolts("Vo", 6)});

// --- Report layout ---

constexpr std::array<SettingBlock, 3> kReportBlocks = {{{kOvrHeading, &kCde01OvrSlot},
                                                        {kUvrHeading, &kCde01UvrSlot},
                                                        {kOvgrHeading, &kCde01OvgrSlot}}};
constexpr std::array<RatioLine, 3> kRatioLines = {
    PtConnectionLine(kMoreRatios), PhasePtLine(kMoreRatios), GroundPtLine(kLastRatio)};
constexpr auto kFaultLabels = Joined(kFaultHeadLabels, kLineVoltageFaultLabels,
                                     std::array<std::string_view, 1>{"     Vo            : "});

// Nine characters of eleven: register 10 carries a zero low byte that ends the text.
constexpr std::array<std::string_view, 1> kAcceptedModels = {"MZR-CDE01"};

constexpr ModelDescription kDescription = Relay::Describe({
    .type = 15,
    .modelName = "MZR-CDE01",
    .classPrefix = "CDE",
    .acceptedModels = kAcceptedModels,
    .modelChars = 11,
    .lamps = kLamps,
    .measurements = kMeasurements,
    .faultValues = kFaultValues,
    .reportLayout = {kReportBlocks, kRatioLines, kFaultLabels},
    .titleRule = TitleRule::kModelNameTitle,
});

}  // namespace

const ModelDescription& MzrCde01Description() {
    return kDescription;
}

}  // namespace mzr::models
