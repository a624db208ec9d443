// MZR-HG01, relay type 7: a ground relay with one definite-time ground overcurrent element (GR)
// measured on the zero-sequence current Io, five T/S output contacts, the relay's own Modbus
// address and baud rate and the system frequency. It has no CT or PT ratio, and its fault
// record has no fault element.

#include <array>
#include <string_view>

#include "models/element_settings.h"
#include "models/joined_tables.h"
#include "models/model_catalogue.h"
#include "models/setting_tables.h"
#include "models/system_settings.h"
#include "models/ts_and_modbus.h"

namespace mzr::models {
namespace {

// The report slot the model writes and prints its element in.
constexpr ReportSlot kHg01GrSlot = SlotOf<GrBlock>("Hg01Gr", SlotStart::kNone, SlotReset::kKept);

// The fields in the order of the form, the record and the register block.
enum Field : FieldIndex {
    kGrMode,
    kGrIoPickup,
    kGrDtTime,
    kFrequency,
    kTsFirst,  // T/S 1 to 5, then the Modbus address and baud rate
};

constexpr std::array<std::string_view, 2> kModeList = {"OFF", "DT"};
constexpr std::array<std::string_view, 2> kContactList = {"OFF", "GR"};

constexpr int kModeOff = 0;
constexpr auto kTail = TsAndModbusFrom<5>(kTsFirst);

constexpr auto kRows = Joined(
    PrintedIn<GrBlock>(
        kHg01GrSlot,
        std::array{
            ModeSetting(kGrMode, ListField("grMode", kModeList, 1)),
            Setting(kGrIoPickup, RealField("grIoPickup", 0.1, 10.0, 0.1, 1, 0.2, "0.2"),
                    "Io Pickup", "0.1 ~ 10.0A (0.1 step)")
                .Format("%.1f A"),
            // The usual definite time, first 0.15 s.
            DtTimeSetting(kGrDtTime, RealField("grDtTime", 0.04, 60.0, 0.01, 2, 0.15, "0.15")),
        }),
    std::array{FrequencySetting(kFrequency)},
    // Every contact starts on "GR".
    TsAndModbusRows(kTail, kContactList, {1, 1, 1, 1, 1}));

// Register 4000 + k (download) and 1200 + k (upload): the fields in order, the baud rate
// before the address.
constexpr auto kRegisterOrder =
    Joined(Order(kGrMode, kGrIoPickup, kGrDtTime, kFrequency), TsAndModbusRegisters(kTail));

// 108 bytes: thirteen 4-byte ints and seven 8-byte doubles (13 x 4 + 7 x 8). The mode is not
// among them: files of this model have always held these 20 values only.
constexpr auto kPayloadOrder = DocumentAround(kTail, Order(kFrequency, kGrIoPickup, kGrDtTime));

// The mode follows the report text, so that a file without it (every older one) still reads;
// such a file leaves the mode at its initial value.
constexpr auto kTrailingFields = Order(kGrMode);

// The lists are read first (they cannot fail), then the edits in the order of their tests.
constexpr auto kExchangeOrder =
    Joined(Order(kGrMode, kFrequency), TsAndModbusLists(kTail), TsDelays(kTail),
           Order(kTail.address, kGrIoPickup, kGrDtTime));

// The Modbus address is not redisplayed.
constexpr auto kRedisplayOrder = Joined(Order(kGrIoPickup, kGrDtTime), TsDelays(kTail));

// --- Enabling rules ---

// "OFF" disables both GR edits, "DT" enables them; their values are still tested, sent and
// saved while disabled.
void ModeRule(const FormValues& form, EnableStates& enables) {
    const bool on = form.Selection(kGrMode) != kModeOff;
    enables.Enable(kGrIoPickup, on);
    enables.Enable(kGrDtTime, on);
}

// The frequency has no rule.
constexpr auto kEnablingRules =
    Joined(std::array<EnablingRule, 1>{{{kGrMode, &ModeRule}}}, TsEnablingRules<kTail>());

// --- Form (template 220) ---

constexpr auto kGroupRuns = Joined(std::array<GroupRun, 2>{{
                                       {"GR Setting", 0, kGrMode, kGrDtTime},
                                       PowerSystemGroup(kFrequency, kFrequency),
                                   }},
                                   TsAndModbusGroupRuns(kTail));

using Tables = SettingTables<kRows, kRegisterOrder, kPayloadOrder, kExchangeOrder, kRedisplayOrder,
                             kGroupRuns, kTrailingFields>;
using Relay = TablesWithRules<Tables, kEnablingRules, kTail>;

// --- Status page (template 221) ---

constexpr auto kLamps = Joined(kSelfTestLamps, std::array<StatusLamp, 2>{{
                                                   {"GR Start", 1, 0, 1256, 1255, 1254, true},
                                                   {"GR Fault", 1, 1, 1257, 1259, 1258, false},
                                               }});

// Io in units of 0.01 A.
constexpr std::array<Measurement, 1> kMeasurements = {{
    {"Io", ScaledText({0, RegisterDecoding::kUnsigned16, 0.01}, "%.2f"), "A", "0.00"},
}};

// Registers 1300..1302: count, time in 0.01 s, Io in 0.01 A; no fault element.
constexpr std::array<FaultValue, 3> kFaultValues = {{
    kFaultCountValue,
    FaultTimeValue(1, "%.3f"),
    {"Io", ScaledText({2, RegisterDecoding::kUnsigned16, 0.01}, "%.2f"), "A", "%s A"},
}};

// --- Report layout: the GR block, no ratio lines, three fault lines ---

constexpr std::array<SettingBlock, 1> kReportBlocks = {{{kGrHeading, &kHg01GrSlot}}};
constexpr std::array<std::string_view, 3> kFaultLabels = {
    "     Fault Count       : ", "     Fault Time        : ", "     Io                : "};

// Eight characters, read from registers 1 to 8 (C = 8).
constexpr std::array<std::string_view, 1> kAcceptedModels = {"MZR-HG01"};

constexpr ModelDescription kDescription = Relay::Describe({
    .type = 7,
    .modelName = "MZR-HG01",
    .classPrefix = "HG",
    .acceptedModels = kAcceptedModels,
    .modelChars = 8,
    .lamps = kLamps,
    .measurements = kMeasurements,
    .faultValues = kFaultValues,
    .reportLayout = {kReportBlocks, {}, kFaultLabels},
    .titleRule = TitleRule::kModelNameTitle,
    // A change marks the document modified as on every other model's pages, so that closing
    // asks to save it. A click on the Setting page's empty area takes the focus from every
    // control instead of giving it to a focus sink.
    .switches = {.changesMarkModified = true, .settingPageFocusSink = false},
});

}  // namespace

const ModelDescription& MzrHg01Description() {
    return kDescription;
}

}  // namespace mzr::models
