// MZR-F01, relay type 6: a selective ground relay (SGR) on the zero-sequence voltage Vo and
// current Io with a reference phase angle, five T/S output contacts, the relay's own Modbus
// address and baud rate, a ground PT ratio and the system frequency. Its Status page shows Vo
// and Io as phasors.

#include <array>
#include <string_view>

#include "models/joined_tables.h"
#include "models/model_catalogue.h"
#include "models/selective_ground_element.h"
#include "models/setting_tables.h"
#include "models/system_settings.h"
#include "models/ts_and_modbus.h"

namespace mzr::models {
namespace {

// The report slot the model writes and prints its element in.
constexpr ReportSlot kF01SgrSlot = SlotOf<SgrBlock>("F01Sgr", SlotStart::kNone, SlotReset::kNone);

// The fields in the order of the form, the record and the register block.
enum Field : FieldIndex {
    kSgrFirst,  // curve, Vo, Io, REF phase, time dial, DT time
    kFrequency = kSgrFirst + 6,
    kGroundPtRatio,
    kTsFirst,  // T/S 1 to 5, then the Modbus address and baud rate
};

constexpr std::array<std::string_view, 2> kContactList = {"OFF", "SGR"};

constexpr SgrElementFields kSgr = SgrElementFrom(kSgrFirst);
constexpr auto kTail = TsAndModbusFrom<5>(kTsFirst);

// Form template 147: the element's curve is labelled "Mode" here. The PT ratio and the delays
// show their plain values ("1", "0") until the first entry redisplays them.
constexpr auto kRows =
    Joined(SgrElementRows(kSgr, kF01SgrSlot, "Mode"),
           std::array{FrequencySetting(kFrequency), GroundPtRatioSetting(kGroundPtRatio)},
           TsAndModbusRows(kTail, kContactList, {1, 1, 1, 1, 1}));

// Register 4000 + k (download) and 1200 + k (upload): the fields in order, the baud rate
// before the address.
constexpr auto kRegisterOrder =
    Joined(SgrFieldsInOrder(kSgr), Order(kFrequency, kGroundPtRatio), TsAndModbusRegisters(kTail));

// 140 bytes: fifteen 4-byte ints and ten 8-byte doubles. The time dial, which the first files
// did not hold, comes last, after the Modbus fields.
constexpr auto kPayloadOrder = Joined(
    DocumentAround(kTail, Joined(Order(kFrequency, kGroundPtRatio), SgrFieldsButTheTimeDial(kSgr))),
    Order(kSgr.timeDial));

// The T/S lists and delays, the power system, the Modbus fields, then the element: each list
// is read at its place, so a refused PT ratio leaves the baud rate and the curve unread. The
// PT ratio is the one edit tested in double precision.
constexpr auto kExchangeOrder = Joined(
    TsContacts(kTail.outputs), TsResets(kTail.outputs), TsDelays(kTail),
    Order(kFrequency, kGroundPtRatio, kTail.address, kTail.baudRate), SgrFieldsInOrder(kSgr));

// The Modbus address is not redisplayed.
constexpr auto kRedisplayOrder = Joined(SgrEdits(kSgr), Order(kGroundPtRatio), TsDelays(kTail));

constexpr auto kEnablingRules = Joined(
    std::array<EnablingRule, 1>{{{kSgr.curve, &SgrCurveRule<kSgr>}}}, TsEnablingRules<kTail>());

// T/S 1 and 2, T/S 3 and 4, then T/S 5 beside the Modbus box, under the right heading.
constexpr auto kGroupRuns = Joined(std::array<GroupRun, 2>{{
                                       {"SGR Setting", 0, kSgr.curve, kSgr.dtTime},
                                       PowerSystemGroup(kFrequency, kGroundPtRatio),
                                   }},
                                   TsAndModbusGroupRuns(kTail));

using Tables = SettingTables<kRows, kRegisterOrder, kPayloadOrder, kExchangeOrder, kRedisplayOrder,
                             kGroupRuns>;
using Relay = TablesWithRules<Tables, kEnablingRules, kTail>;

// --- Status page (template 146) ---

constexpr auto kLamps = Joined(kSelfTestLamps, std::array<StatusLamp, 2>{{
                                                   {"SGR Start", 1, 0, 1121, 1135, 1069, true},
                                                   {"SGR Fault", 1, 1, 1150, 1153, 1151, false},
                                               }});

constexpr FactorPrecision kSingle = FactorPrecision::kSingle;

constexpr Quantity Tenths(std::uint16_t offset, FactorPrecision precision) {
    return {offset, RegisterDecoding::kUnsigned16, 0.1, precision};
}

// Registers 1000..1003, scaled by single-precision constants: Vo in 0.01 kV and Io in 0.01 mA,
// each followed by its angle in 0.1 degree.
constexpr std::array<Measurement, 2> kMeasurements = {{
    {"Vo",
     PhasorText({0, RegisterDecoding::kUnsigned16, 0.01, kSingle}, Tenths(1, kSingle),
                "%.2f ∠ %3.1f ˚"),
     "kV", "0.0 ∠ 0.0 ˚"},
    {"Io",
     PhasorText({2, RegisterDecoding::kUnsigned16, 0.01, kSingle}, Tenths(3, kSingle),
                "%.2f ∠ %3.1f ˚"),
     "mA", "0.00 ∠ 0.0 ˚"},
}};

constexpr std::array<CodeText, 2> kFaultElements = {{{0, "None"}, {1, "SGR"}}};

// Registers 1300..1306: count, element, time in 0.01 s (shown with three decimals), Vo in
// 0.1 V and Io in 0.01 mA, then their angles in 0.1 degree. Io goes into the report in mA, the
// unit of its register and of the form (in A it would read a thousand times too large).
constexpr FactorPrecision kDouble = FactorPrecision::kDouble;
constexpr std::array<FaultValue, 5> kFaultValues = {{
    kFaultCountValue,
    FaultElementValue(1, kFaultElements),
    FaultTimeValue(2, "%.3f"),
    {"Vo", PhasorText(Tenths(3, kDouble), Tenths(5, kDouble), "%.1f ∠ %3.1f ˚"), "V", "%s V"},
    {"Io",
     PhasorText({4, RegisterDecoding::kUnsigned16, 0.01}, Tenths(6, kDouble), "%.2f ∠ %3.1f ˚"),
     "mA", "%s mA"},
}};

// --- Report layout ---

constexpr std::array<SettingBlock, 1> kReportBlocks = {{{kSgrHeading, &kF01SgrSlot}}};
constexpr std::array<RatioLine, 1> kRatioLines = {GroundPtLine(kLastRatio)};
constexpr auto kFaultLabels = Joined(
    kWideFaultHeadLabels,
    std::array<std::string_view, 2>{"     Vo                : ", "     Io                : "});

constexpr std::array<std::string_view, 1> kAcceptedModels = {"MZR-F01"};

constexpr ModelDescription kDescription = Relay::Describe({
    .type = 6,
    .modelName = "MZR-F01",
    .classPrefix = "F",
    .acceptedModels = kAcceptedModels,
    .modelChars = 7,
    .lamps = kLamps,
    .measurements = kMeasurements,
    .faultValues = kFaultValues,
    .reportLayout = {kReportBlocks, kRatioLines, kFaultLabels},
});

}  // namespace

const ModelDescription& MzrF01Description() {
    return kDescription;
}

}  // namespace mzr::models
