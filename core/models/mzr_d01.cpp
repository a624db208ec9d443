// MZR-D01, relay type 4: an undervoltage relay with one time-delayed element (UVR) with its
// operating mode (digital or induction characteristic) and its automatic reset, five T/S output
// contacts, the relay's own Modbus address and baud rate, a phase PT ratio and the system
// frequency.

#include <array>
#include <string_view>

#include "models/joined_tables.h"
#include "models/model_catalogue.h"
#include "models/setting_tables.h"
#include "models/system_settings.h"
#include "models/ts_and_modbus.h"
#include "models/voltage_element.h"

namespace mzr::models {
namespace {

// The fields in the order of the form, the record and the register block.
enum Field : FieldIndex {
    kUvrFirst,  // curve, pickup, time dial, DT time, OP Mode, RST Mode, RST Time
    kFrequency = kUvrFirst + kUvrFieldCount,
    kPtRatio,
    kTsFirst,  // T/S 1 to 5, then the Modbus address and baud rate
};

constexpr std::array<std::string_view, 2> kContactList = {"OFF", "UVR"};

constexpr auto kUvr = UvrElementFrom(kUvrFirst);
constexpr auto kTail = TsAndModbusFrom<5>(kTsFirst);

// The reals are tested in single precision, the PT ratio too; only the reset time is tested in
// double precision, so 180.000001 (180.0f) is refused there.
constexpr auto kRows =
    Joined(UvrRows(kUvr, Slot::kD01Uvr,
                   VoltagePickupSetting("uvrPickup", 30, 105, 90.0, "90.0", "30 ~ 105V (1 step)")),
           std::array{FrequencySetting(kFrequency),
                      PhasePtRatioSetting(kPtRatio, "ptRatio").TestedInSinglePrecision()},
           TsAndModbusRows(kTail, kContactList, {1, 1, 1, 1, 1}));

// Register 4000 + k (download) and 1200 + k (upload): 26 registers, the baud rate before the
// address.
constexpr auto kRegisterOrder =
    Joined(UvrFieldsInOrder(kUvr), Order(kFrequency, kPtRatio), TsAndModbusRegisters(kTail));

// 144 bytes: T/S 1..5 (80), frequency and PT ratio (12), curve and three doubles (28), OP mode,
// RST mode and RST time (16), address and baud rate (8).
constexpr auto kPayloadOrder =
    DocumentAround(kTail, Joined(Order(kFrequency, kPtRatio), UvrFieldsInOrder(kUvr)));

// The lists are read first (they cannot fail), then the edits in the order of their tests:
// the delays, the PT ratio, the address, the UVR edits, the reset time.
constexpr auto kExchangeOrder = Joined(
    Order(kUvr.timed.curve, kUvr.opMode, kUvr.rstMode, kFrequency), TsAndModbusLists(kTail),
    TsDelays(kTail), Order(kPtRatio, kTail.address), VoltageEdits(kUvr.timed), Order(kUvr.rstTime));

// The Modbus address is not redisplayed.
constexpr auto kRedisplayOrder =
    Joined(VoltageEdits(kUvr.timed), Order(kUvr.rstTime, kPtRatio), TsDelays(kTail));

// The curve (which ends with the RST Mode rule), then the T/S outputs. OP Mode and the
// frequency have no rule.
constexpr auto kEnablingRules =
    Joined(UvrEnablingRules<kUvr>(RstModeAfterCurve::kRule), TsEnablingRules<kTail>());

// --- Form (template 144) ---

constexpr auto kGroupRuns = Joined(std::array<GroupRun, 2>{{
                                       {"UVR", 0, kUvr.timed.curve, kUvr.rstTime},
                                       PowerSystemGroup(kFrequency, kPtRatio),
                                   }},
                                   TsAndModbusGroupRuns(kTail));

using Tables = SettingTables<kRows, kRegisterOrder, kPayloadOrder, kExchangeOrder, kRedisplayOrder,
                             kGroupRuns>;

// --- Status page (template 143) ---

constexpr auto kLamps = Joined(kSelfTestLamps, std::array<StatusLamp, 2>{{
                                                   {"UVR Start", 1, 0, 1127, 1135, 1161, true},
                                                   {"UVR Fault", 1, 1, 1069, 1071, 1070, false},
                                               }});

// Vp in units of 0.01 kV.
constexpr std::array<Measurement, 1> kMeasurements = {{
    {"Vp", ScaledText({0, RegisterDecoding::kUnsigned16, 0.01}, "%.2f"), "kV", "0.00"},
}};

constexpr std::array<CodeText, 2> kFaultElements = {{{0, "None"}, {1, "UVR"}}};

// Registers 1300..1303: count, element, time in 0.01 s, Vp of the fault in 0.1 V.
constexpr std::array<FaultValue, 4> kFaultValues = {{
    kFaultCountValue,
    FaultElementValue(1, kFaultElements),
    FaultTimeValue(2, "%.3f"),
    {"Vp", ScaledText({3, RegisterDecoding::kUnsigned16, 0.1}, "%.1f"), "V", "%s V"},
}};

// --- Report layout ---

constexpr std::array<SettingBlock, 1> kReportBlocks = {{{kUvrHeading, Slot::kD01Uvr}}};
constexpr std::array<RatioLine, 1> kRatioLines = {PhasePtLine(kLastRatio)};
constexpr auto kFaultLabels =
    Joined(kFaultHeadLabels, std::array<std::string_view, 1>{"     Vp            : "});

constexpr std::array<std::string_view, 1> kAcceptedModels = {"MZR-D01"};

constexpr ModelDescription kDescription = Tables::Describe({
    .type = 4,
    .modelName = "MZR-D01",
    .classPrefix = "D",
    .acceptedModels = kAcceptedModels,
    .modelChars = 7,
    .enablingRules = kEnablingRules,
    .lamps = kLamps,
    .measurementRegisters = 1,
    .measurements = kMeasurements,
    .faultRegisters = 4,
    .faultValues = kFaultValues,
    .reportLayout = {kReportBlocks, kRatioLines, kFaultLabels, kTail.outputs.size()},
    .titleRule = TitleRule::kKeepTitle,
});

}  // namespace

const ModelDescription& MzrD01Description() {
    return kDescription;
}

}  // namespace mzr::models
