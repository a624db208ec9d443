// MZR-JD01, relay type 12: a three-phase undervoltage relay (UVR, with its operating mode and
// automatic reset) with a phase-angle element (POR) and a reverse-power element (RPR), seven
// T/S output contacts, the relay's own Modbus address and baud rate, the PT connection, a
// phase PT ratio, the PT secondary (rated) voltage and the system frequency. Its measurements
// and fault voltages carry a phase angle.

#include <array>
#include <string_view>

#include "models/element_settings.h"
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
constexpr ReportSlot kJd01PorSlot = SlotOf<PorBlock>("Jd01Por");
constexpr ReportSlot kJd01RprSlot = SlotOf<RprBlock>("Jd01Rpr");
constexpr ReportSlot kJd01UvrSlot = SlotOf<UvrBlock>("Jd01Uvr");

// The fields in the order of the form, the record and the register block.
enum Field : FieldIndex {
    kUvrFirst,  // curve, pickup, time dial, DT time, OP Mode, RST Mode, RST Time
    kPorMode = kUvrFirst + kUvrFieldCount,
    kPorAngle,
    kPorDtTime,
    kRprMode,
    kRprDtTime,
    kFrequency,
    kPtConnection,
    kPtRatio,
    kPtSecondary,
    kTsFirst,  // T/S 1 to 7, then the Modbus address and baud rate
};

constexpr std::array<std::string_view, 2> kModeList = {"OFF", "DT"};
constexpr std::array<std::string_view, 8> kContactList = {
    "OFF", "PROT_OR", "UVR", "POR", "RPR", "UVR+POR", "UVR+RPR", "POR+RPR",
};

constexpr int kModeOff = IndexIn(kModeList, "OFF");
constexpr auto kUvr = UvrElementFrom(kUvrFirst);
constexpr auto kTail = TsAndModbusFrom<7>(kTsFirst);

// A new page shows the record's values as the framework writes numbers ("90", "0.5"); the
// first entry redisplays them with their decimals. The RST Time edit reports its changes
// through the list boxes' handler, so not while a document loads.
constexpr std::array<SettingRow, kUvrFieldCount> JdUvrRows() {
    auto rows =
        UvrRows(kUvr, kJd01UvrSlot,
                VoltagePickupSetting("uvrPickup", 30, 180, 90.0, "90", "30 ~ 180V (1 step)"));
    rows[kUvr.timed.timeDial] = rows[kUvr.timed.timeDial].FirstShowing("10");
    rows[kUvr.rstTime] = rows[kUvr.rstTime].FirstShowing("60");
    rows[kUvr.rstTime].field = rows[kUvr.rstTime].field.NotifyingUnlessLoading();
    return rows;
}

// The PT ratio, the PT secondary and the reset time are tested in double precision, the POR
// angle as an integer, every other real in single precision.
constexpr auto kRows = Joined(
    JdUvrRows(),
    // The angle is whole degrees on steps of 2 ("%d °": the degree sign is CP949 A1 C6).
    PrintedIn<PorBlock>(
        kJd01PorSlot,
        std::array{
            ModeSetting(kPorMode, ListField("porMode", kModeList, IndexIn(kModeList, "DT"))),
            Setting(kPorAngle, IntField("porAngle", 2, 90, 2, 20, "20"), "Angle",
                    "2 ~ 90 degree (2 step)")
                .Format("%d °"),
            DtTimeSetting(kPorDtTime, RealField("porDtTime", 0.04, 60.0, 0.01, 2, 2.0, "2")),
        }),
    PrintedIn<RprBlock>(
        kJd01RprSlot,
        std::array{
            ModeSetting(kRprMode, ListField("rprMode", kModeList, IndexIn(kModeList, "DT"))),
            DtTimeSetting(kRprDtTime, RealField("rprDtTime", 0.04, 60.0, 0.01, 2, 0.5, "0.5")),
        }),
    std::array{
        FrequencySetting(kFrequency),
        PtConnectionSetting(kPtConnection),
        PhasePtRatioSetting(kPtRatio, "ptRatio"),
        // The secondary voltage of the PTs: the report's rated voltage, "110.0 " with the
        // blank before the unit the report adds. Its edit reports its changes through the list
        // boxes' handler, so not while a document loads.
        Setting(kPtSecondary,
                RealField("ptSecondary", 63.5, 190.0, 0.1, 1, 110.0, "110")
                    .TestedInDoublePrecision()
                    .NotifyingUnlessLoading(),
                "PT Secondary", "63.5 ~ 190V (0.1 step) ")
            .Reported(CommonRef(CommonField::kRatedVoltage), "%.1f "),
    },
    TsAndModbusRows(kTail, kContactList, {1, 2, 4, 3, 1, 1, 1}));

// Register 4000 + k (download) and 1200 + k (upload): 39 registers, the baud rate before the
// address.
constexpr auto kRegisterOrder = Joined(UvrFieldsInOrder(kUvr),
                                       Order(kPorMode, kPorAngle, kPorDtTime, kRprMode, kRprDtTime,
                                             kFrequency, kPtConnection, kPtRatio, kPtSecondary),
                                       TsAndModbusRegisters(kTail));

// 216 bytes: T/S 1..7 (112), frequency, PT connection, PT ratio, PT secondary (24), the UVR
// (28 + 16), POR mode, angle and definite time (16), RPR mode and definite time (12), address
// and baud rate (8).
constexpr auto kPayloadOrder = DocumentAround(
    kTail, Joined(Order(kFrequency, kPtConnection, kPtRatio, kPtSecondary), UvrFieldsInOrder(kUvr),
                  Order(kPorMode, kPorAngle, kPorDtTime, kRprMode, kRprDtTime)));

// Each list is read at its place among the edits, so that a failing edit leaves the lists
// after it unread.
constexpr auto kExchangeOrder =
    Joined(TsContacts(kTail.outputs), TsResets(kTail.outputs), TsDelays(kTail),
           Order(kFrequency, kPtSecondary, kTail.address, kTail.baudRate), VoltageEdits(kUvr.timed),
           Order(kUvr.timed.curve, kUvr.opMode, kPorAngle, kPorMode, kPorDtTime, kRprMode,
                 kRprDtTime, kPtConnection, kPtRatio, kUvr.rstMode, kUvr.rstTime));

// The Modbus address and the lists are not redisplayed; the angle snaps to its step of 2.
constexpr auto kRedisplayOrder =
    Joined(VoltageEdits(kUvr.timed),
           Order(kUvr.rstTime, kPorAngle, kPorDtTime, kRprDtTime, kPtRatio, kPtSecondary),
           TsDelays(kTail));

// --- Enabling rules ---

// "OFF" disables the element's edits, "DT" enables them; their values are still tested, sent
// and saved while disabled.
void PorModeRule(const FormValues& form, EnableStates& enables) {
    const bool on = form.Selection(kPorMode) != kModeOff;
    enables.Enable(kPorAngle, on);
    enables.Enable(kPorDtTime, on);
}

void RprModeRule(const FormValues& form, EnableStates& enables) {
    enables.Enable(kRprDtTime, form.Selection(kRprMode) != kModeOff);
}

// The UVR curve (whose handler ends with the RST Mode handler), the POR and RPR modes, then the
// T/S outputs. The frequency, the PT connection and OP Mode have no rule.
constexpr auto kEnablingRules =
    Joined(UvrEnablingRules<kUvr>(RstModeAfterCurve::kHandler),
           std::array<EnablingRule, 2>{{{kPorMode, &PorModeRule}, {kRprMode, &RprModeRule}}},
           TsEnablingRules<kTail>());

// --- Form (template 153) ---

constexpr auto kGroupRuns = Joined(std::array<GroupRun, 4>{{
                                       UvrGroupRun(kUvr, "UVR Setting"),
                                       {"POR Setting", 0, kPorMode, kPorDtTime},
                                       {"RPR Setting", 0, kRprMode, kRprDtTime},
                                       PowerSystemGroup(kFrequency, kPtSecondary),
                                   }},
                                   TsAndModbusGroupRuns(kTail));

using Tables = SettingTables<kRows, kRegisterOrder, kPayloadOrder, kExchangeOrder, kRedisplayOrder,
                             kGroupRuns>;
using Relay = TablesWithRules<Tables, kEnablingRules, kTail>;

// --- Status page (template 152) ---

// Register 1101 bits 0 to 5: start (amber) and trip of the UVR, the POR and the RPR; bits 6 and
// 7 are not shown. Only the low byte of each state register is used.
constexpr auto kLamps =
    Joined(kSelfTestLampsInTurn, std::array<StatusLamp, 6>{{
                                     UvrStartLamp(0),
                                     UvrFaultLamp(1),
                                     {"POR Start", 1, 2, 1130, 1136, 1162, true},
                                     {"POR Fault", 1, 3, 1072, 1074, 1073, false},
                                     {"RPR Start", 1, 4, 1132, 1137, 1163, true},
                                     {"RPR Fault", 1, 5, 1075, 1077, 1076, false},
                                 }});

// Registers 1000..1005: each line voltage in 0.01 kV followed by its angle in 0.1 degree. The
// magnitude has two decimals here ("%.2f ∠ %.1f ˚"; "∠" and "˚" are CP949 A1 D0 and A2 AA).
constexpr Measurement LineVoltagePhasor(std::string_view label, std::uint16_t magnitude) {
    return {
        label,
        PhasorText({magnitude, RegisterDecoding::kUnsigned16, 0.01},
                   {static_cast<std::uint16_t>(magnitude + 1), RegisterDecoding::kUnsigned16, 0.1},
                   "%.2f ∠ %.1f ˚"),
        "kV", "0.0 ∠ 0.0 ˚"};
}
constexpr std::array<Measurement, 3> kMeasurements = {
    LineVoltagePhasor("Va(b)", 0), LineVoltagePhasor("Vb(c)", 2), LineVoltagePhasor("Vc(a)", 4)};

constexpr std::array<CodeText, 4> kFaultElements = {
    {{0, "None"}, {1, "UVR"}, {2, "POR"}, {3, "RPR"}}};

// Registers 1300..1308: count, element, time in 0.01 s, the three magnitudes in 0.1 V, then
// their three angles in 0.1 degree: Va(b) is 1303 with 1306, Vb(c) 1304 with 1307, Vc(a) 1305
// with 1308.
constexpr FaultValue FaultLineVoltage(std::string_view label, std::uint16_t magnitude) {
    return {
        label,
        PhasorText({magnitude, RegisterDecoding::kUnsigned16, 0.1},
                   {static_cast<std::uint16_t>(magnitude + 3), RegisterDecoding::kUnsigned16, 0.1},
                   "%.1f ∠ %3.1f ˚"),
        "V", "%s V"};
}
constexpr std::array<FaultValue, 6> kFaultValues = {{
    kFaultCountValue,
    FaultElementValue(1, kFaultElements),
    FaultTimeValue(2, "%.2f"),
    FaultLineVoltage("Va(b)", 3),
    FaultLineVoltage("Vb(c)", 4),
    FaultLineVoltage("Vc(a)", 5),
}};

// --- Report layout ---

constexpr std::array<SettingBlock, 3> kReportBlocks = {
    {{kUvrHeading, &kJd01UvrSlot}, {kPorHeading, &kJd01PorSlot}, {kRprHeading, &kJd01RprSlot}}};
// Two groups: the PT lines, then the rated voltage, each followed by a blank line.
constexpr std::array<RatioLine, 3> kRatioLines = {
    PtConnectionLine(kMoreRatios), PhasePtLine(kLastRatio), RatedVoltageLine(kLastRatio)};
constexpr auto kFaultLabels = Joined(kFaultHeadLabels, kLineVoltageFaultLabels);

// Eight characters read from registers 1 to 9 (C = 9): register 9 carries a zero low byte.
constexpr std::array<std::string_view, 1> kAcceptedModels = {"MZR-JD01"};

constexpr ModelDescription kDescription = Relay::Describe({
    .type = 12,
    .modelName = "MZR-JD01",
    .classPrefix = "JD",
    .acceptedModels = kAcceptedModels,
    .modelChars = 9,
    .lamps = kLamps,
    .measurements = kMeasurements,
    .faultValues = kFaultValues,
    .reportLayout = {kReportBlocks, kRatioLines, kFaultLabels},
});

}  // namespace

const ModelDescription& MzrJd01Description() {
    return kDescription;
}

}  // namespace mzr::models
