// MZR-C01, relay type 3: an overvoltage relay with one time-delayed element (OVR) and no
// instantaneous element, five T/S output contacts, the relay's own Modbus address and baud
// rate, a phase PT ratio and the system frequency.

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
    kOvrFirst,  // curve, pickup, time dial, DT time
    kFrequency = kOvrFirst + kOvrFieldCount,
    kPtRatio,
    kTsFirst,  // T/S 1 to 5, then the Modbus address and baud rate
};

constexpr std::array<std::string_view, 2> kContactList = {"OFF", "OVR"};

constexpr auto kOvr = OvrElementFrom(kOvrFirst);
constexpr auto kTail = TsAndModbusFrom<5>(kTsFirst);

// Every real of this form is tested in single precision, the PT ratio too: 3200.0001 is
// 3200.0f and is taken (it goes out as 32000). The ratio shows "1" until the first entry.
constexpr auto kRows = Joined(
    OvrRows(kOvr, Slot::kC01Ovr,
            VoltagePickupSetting("ovrPickup", 65, 170, 130.0, "130.0", "65 ~ 170V (1 step)")),
    std::array{FrequencySetting(kFrequency),
               PhasePtRatioSetting(kPtRatio, "ptRatio").TestedInSinglePrecision()},
    TsAndModbusRows(kTail, kContactList, {1, 1, 1, 1, 1}));

// Register 4000 + k (download) and 1200 + k (upload): 23 registers, the baud rate before the
// address.
constexpr auto kRegisterOrder =
    Joined(OvrFieldsInOrder(kOvr), Order(kFrequency, kPtRatio), TsAndModbusRegisters(kTail));

// 128 bytes: T/S 1..5 (80), frequency and PT ratio (12), the OVR (4 + 3 x 8), address and baud
// rate (8).
constexpr auto kPayloadOrder =
    DocumentAround(kTail, Joined(Order(kFrequency, kPtRatio), OvrFieldsInOrder(kOvr)));

// The lists are read first (they cannot fail), then the edits in the order of their tests:
// the delays, the PT ratio, the address, the OVR.
constexpr auto kExchangeOrder =
    Joined(Order(kOvr.timed.curve, kFrequency), TsAndModbusLists(kTail), TsDelays(kTail),
           Order(kPtRatio, kTail.address), VoltageEdits(kOvr.timed));

// The Modbus address is not redisplayed.
constexpr auto kRedisplayOrder = Joined(VoltageEdits(kOvr.timed), Order(kPtRatio), TsDelays(kTail));

// The curve, then the T/S outputs; the frequency has no rule.
constexpr auto kEnablingRules =
    Joined(std::array{OvrEnablingRule(kOvr, &OvrCurveRule<kOvr>)}, TsEnablingRules<kTail>());

// --- Form (template 141) ---

constexpr auto kGroupRuns = Joined(std::array<GroupRun, 2>{{
                                       {"OVR", 0, kOvr.timed.curve, kOvr.timed.dtTime},
                                       PowerSystemGroup(kFrequency, kPtRatio),
                                   }},
                                   TsAndModbusGroupRuns(kTail));

using Tables = SettingTables<kRows, kRegisterOrder, kPayloadOrder, kExchangeOrder, kRedisplayOrder,
                             kGroupRuns>;

// --- Status page (template 140) ---

constexpr auto kLamps = Joined(kSelfTestLamps, std::array<StatusLamp, 2>{{
                                                   {"OVR Start", 1, 0, 1063, 1137, 1064, true},
                                                   {"OVR Fault", 1, 1, 1078, 1079, 1080, false},
                                               }});

// Vp in units of 0.01 kV.
constexpr std::array<Measurement, 1> kMeasurements = {{
    {"Vp", ScaledText({0, RegisterDecoding::kUnsigned16, 0.01}, "%.2f"), "kV", "0.00"},
}};

constexpr std::array<CodeText, 2> kFaultElements = {{{0, "None"}, {1, "OVR"}}};

// Registers 1300..1303: count, element, time in 0.01 s, Vp of the fault in 0.1 V.
constexpr std::array<FaultValue, 4> kFaultValues = {{
    kFaultCountValue,
    FaultElementValue(1, kFaultElements),
    FaultTimeValue(2, "%.3f"),
    {"Vp", ScaledText({3, RegisterDecoding::kUnsigned16, 0.1}, "%.1f"), "V", "%s V"},
}};

// --- Report layout ---

constexpr std::array<SettingBlock, 1> kReportBlocks = {{{kOvrHeading, Slot::kC01Ovr}}};
constexpr std::array<RatioLine, 1> kRatioLines = {PhasePtLine(kLastRatio)};
constexpr auto kFaultLabels =
    Joined(kFaultHeadLabels, std::array<std::string_view, 1>{"     Vp            : "});

constexpr std::array<std::string_view, 1> kAcceptedModels = {"MZR-C01"};

constexpr ModelDescription kDescription = Tables::Describe({
    .type = 3,
    .modelName = "MZR-C01",
    .classPrefix = "C",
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

const ModelDescription& MzrC01Description() {
    return kDescription;
}

}  // namespace mzr::models
