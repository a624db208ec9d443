// MZR-CD01, relay type 11: a three-phase over- and undervoltage relay with one OVR and one UVR
// element (the UVR with its operating mode and automatic reset), seven T/S output contacts,
// the relay's own Modbus address and baud rate, the PT connection, a phase PT ratio and the
// system frequency. Its Status page shows the three line voltages.

#include <array>
#include <string_view>

#include "models/joined_tables.h"
#include "models/model_catalogue.h"
#include "models/pt_connection.h"
#include "models/setting_tables.h"
#include "models/system_settings.h"
#include "models/ts_and_modbus.h"
#include "models/voltage_element.h"
#include "models/voltage_status.h"

namespace mzr::models {
namespace {

// The report slots the model writes and prints its elements in.
constexpr ReportSlot kCd01OvrSlot = SlotOf<OvrBlock>("Cd01Ovr");
constexpr ReportSlot kCd01UvrSlot = SlotOf<UvrBlock>("Cd01Uvr");

// The fields in the order of the form, the record and the register block.
enum Field : FieldIndex {
    kOvrFirst,                               // curve, pickup, time dial, DT time
    kUvrFirst = kOvrFirst + kOvrFieldCount,  // the same, then OP Mode, RST Mode, RST Time
    kFrequency = kUvrFirst + kUvrFieldCount,
    kPtConnection,
    kPtRatio,
    kTsFirst,  // T/S 1 to 7, then the Modbus address and baud rate
};

constexpr std::array<std::string_view, 10> kContactList = {
    "OFF", "PROT_OR", "OVR_OR", "OVR_A", "OVR_B", "OVR_C", "UVR_OR", "UVR_A", "UVR_B", "UVR_C",
};

constexpr auto kOvr = OvrElementFrom(kOvrFirst);
constexpr auto kUvr = UvrElementFrom(kUvrFirst);
constexpr auto kTail = TsAndModbusFrom<7>(kTsFirst);

// The PT ratio and the reset time are tested in double precision, every other real in single
// precision. The ratio and the delays show their plain values ("1", "0") until the first entry.
constexpr auto kRows = Joined(
    OvrRows(kOvr, kCd01OvrSlot,
            VoltagePickupSetting("ovrPickup", 65, 170, 130.0, "130.0", "65 ~ 170V (1 step)")),
    UvrRows(kUvr, kCd01UvrSlot,
            VoltagePickupSetting("uvrPickup", 30, 105, 90.0, "90.0", "30 ~ 105V (1 step)")),
    std::array{FrequencySetting(kFrequency), PtConnectionSetting(kPtConnection),
               PhasePtRatioSetting(kPtRatio, "ptRatio")},
    TsAndModbusRows(kTail, kContactList, {1, 2, 6, 1, 1, 1, 1}));

// Register 4000 + k (download) and 1200 + k (upload): 37 registers, the baud rate before the
// address.
constexpr auto kRegisterOrder =
    Joined(OvrFieldsInOrder(kOvr), UvrFieldsInOrder(kUvr),
           Order(kFrequency, kPtConnection, kPtRatio), TsAndModbusRegisters(kTail));

// 208 bytes: T/S 1..7 (112), frequency, PT connection and PT ratio (16), the OVR (28), the UVR
// (28 + 16), address and baud rate (8).
constexpr auto kPayloadOrder =
    DocumentAround(kTail, Joined(Order(kFrequency, kPtConnection, kPtRatio), OvrFieldsInOrder(kOvr),
                                 UvrFieldsInOrder(kUvr)));

// Each list is read at its place among the edits, so that a failing edit leaves the lists
// after it unread: the T/S outputs, the frequency, the address, the baud rate, each element's
// edits followed by its curve, the PT connection and ratio, then the UVR's mode and reset.
constexpr auto kExchangeOrder = Joined(
    TsContacts(kTail.outputs), TsResets(kTail.outputs), TsDelays(kTail),
    Order(kFrequency, kTail.address, kTail.baudRate), VoltageEdits(kOvr.timed),
    Order(kOvr.timed.curve), VoltageEdits(kUvr.timed),
    Order(kUvr.timed.curve, kPtConnection, kPtRatio, kUvr.opMode, kUvr.rstMode, kUvr.rstTime));

// The Modbus address and the lists are not redisplayed.
constexpr auto kRedisplayOrder = Joined(VoltageEdits(kOvr.timed), VoltageEdits(kUvr.timed),
                                        Order(kUvr.rstTime, kPtRatio), TsDelays(kTail));

// The OVR curve, the UVR curve (whose handler ends with the RST Mode handler), then the T/S
// outputs. The frequency, the PT connection and OP Mode have no rule.
constexpr auto kEnablingRules =
    Joined(std::array{OvrEnablingRule(kOvr, &OvrCurveRule<kOvr>)},
           UvrEnablingRules<kUvr>(RstModeAfterCurve::kHandler), TsEnablingRules<kTail>());

// --- Form (template 150) ---

constexpr auto kGroupRuns = Joined(std::array<GroupRun, 3>{{
                                       OvrGroupRun(kOvr),
                                       UvrGroupRun(kUvr),
                                       PowerSystemGroup(kFrequency, kPtRatio),
                                   }},
                                   TsAndModbusGroupRuns(kTail));

using Tables = SettingTables<kRows, kRegisterOrder, kPayloadOrder, kExchangeOrder, kRedisplayOrder,
                             kGroupRuns>;
using Relay = TablesWithRules<Tables, kEnablingRules, kTail>;

// --- Status page (template 149) ---

// Register 1101: bit 0 and bit 4 start the OVR and the UVR (amber), bits 1 to 3 and 5 to 7 are
// their trips in the three phases. Only the low byte of each state register is used.
constexpr auto kLamps = Joined(kSelfTestLamps, kOvrLineVoltageLamps,
                               std::array<StatusLamp, 4>{{
                                   UvrStartLamp(4),
                                   {"UVR A(B)", 1, 5, 1171, 1177, 1174, false},
                                   {"UVR B(C)", 1, 6, 1172, 1178, 1175, false},
                                   {"UVR C(A)", 1, 7, 1173, 1179, 1176, false},
                               }});

// Registers 1000..1002: the line voltages in units of 0.01 kV.
constexpr auto kMeasurements = LineVoltageMeasurements(0);

constexpr auto kFaultElements =
    Joined(std::array<CodeText, 1>{{{0, "None"}}}, OvrUvrPhaseFaultCodes(1));

// Registers 1300..1305: count, element, time in 0.01 s shown with two decimals, the three line
// voltages of the fault in 0.1 V.
constexpr auto kFaultValues = Joined(
    std::array{kFaultCountValue, FaultElementValue(1, kFaultElements), FaultTimeValue(2, "%.2f")},
    LineVoltageFaultValues(3));

// --- Report layout ---

constexpr std::array<SettingBlock, 2> kReportBlocks = {
    {{kOvrHeading, &kCd01OvrSlot}, {kUvrHeading, &kCd01UvrSlot}}};
constexpr std::array<RatioLine, 2> kRatioLines = {PtConnectionLine(kMoreRatios),
                                                  PhasePtLine(kLastRatio)};
constexpr auto kFaultLabels = Joined(kFaultHeadLabels, kLineVoltageFaultLabels);

// Eight characters read from registers 1 to 9 (C = 9): register 9 carries a zero low byte.
constexpr std::array<std::string_view, 1> kAcceptedModels = {"MZR-CD01"};

constexpr ModelDescription kDescription = Relay::Describe({
    .type = 11,
    .modelName = "MZR-CD01",
    .classPrefix = "CD",
    .acceptedModels = kAcceptedModels,
    .modelChars = 9,
    .lamps = kLamps,
    .measurements = kMeasurements,
    .faultValues = kFaultValues,
    .reportLayout = {kReportBlocks, kRatioLines, kFaultLabels},
    .titleRule = TitleRule::kModelNameTitle,
});

}  // namespace

const ModelDescription& MzrCd01Description() {
    return kDescription;
}

}  // namespace mzr::models
