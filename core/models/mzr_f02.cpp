// MZR-F02, relay type 9: a directional ground relay (DGR) with a time element (Time DGR, TDGR)
// and an instantaneous element (Inst. DGR, IDGR), each with a zero-sequence voltage pickup Vo,
// a zero-sequence current pickup Io and a reference phase angle; five T/S output contacts, the
// relay's own Modbus address and baud rate, ground PT and CT ratios and the system frequency.
// Its measurements and fault values are phasors.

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
constexpr ReportSlot kF02DgrSlot =
    SlotOf<DgrBlock>("F02Dgr", SlotStart::kNoneButInstDefiniteTime, SlotReset::kNone);

// The fields in the order of the form, the record and the register block.
enum Field : FieldIndex {
    kTdgrCurve,
    kTdgrVoPickup,
    kTdgrIoPickup,
    kTdgrRefPhase,
    kTdgrTimeDial,
    kTdgrDtTime,
    kIdgrMode,
    kIdgrVoPickup,
    kIdgrIoPickup,
    kIdgrRefPhase,
    kIdgrDtTime,
    kFrequency,
    kGroundPtRatio,
    kGroundCtRatio,
    kTsFirst,  // T/S 1 to 5, then the Modbus address and baud rate
};

constexpr std::array<std::string_view, 4> kContactList = {"OFF", "PROT_OR", "IDGR", "TDGR"};

constexpr int kCurveOff = IndexIn(kShortCurveList, "OFF");
constexpr int kCurveNi = IndexIn(kShortCurveList, "NI");
constexpr int kModeOff = IndexIn(kInstModeList, "OFF");
constexpr int kModeInst = IndexIn(kInstModeList, "Inst.");
constexpr auto kTail = TsAndModbusFrom<5>(kTsFirst);

// The Vo pickup of both elements: 5 to 100 V in whole volts, held as a real.
constexpr SettingRow VoPickupSetting(FieldIndex key, std::string_view name) {
    return Setting(key, RealField(name, 5.0, 100.0, 1.0, 1, 15.0, "15.0"), "Vo Pickup",
                   "5 ~ 100V (1 step)")
        .Format("%.1f V");
}

// Read as an integer and tested against 0..60 before it is held in 16 bits, so that a typed
// 65581 is refused rather than wrapped to 45.
constexpr SettingRow RefPhaseSetting(FieldIndex key, std::string_view name) {
    return Setting(key, Int16Field(name, 0, 60, 1, 45, "45"), "REF Phase", "0 ~ 60 degree (1 step)")
        .Format("%d °");
}

// The page does not redisplay on entry, so the edits without an initial text of their own
// show the plain number texts of the first exchange ("45", "1", "5", "0") until a download
// or an upload redisplays them. Every edit reports its changes, the Ground CT Ratio and the
// Inst. DGR DT Time included.
constexpr auto kRows =
    Joined(PrintedIn<DgrBlock>(
               kF02DgrSlot,
               std::array{
                   CurveSetting(kTdgrCurve, ListField("tdgrCurve", kShortCurveList, 1)),
                   VoPickupSetting(kTdgrVoPickup, "tdgrVoPickup"),
                   // Accepted up to 10 A, although its range text says 5 A.
                   Setting(kTdgrIoPickup, RealField("tdgrIoPickup", 0.1, 10.0, 0.1, 1, 0.5, "0.5"),
                           "Io Pickup", "0.1 ~ 5A (0.1 step)")
                       .RangeTextDiffers()
                       .Format("%.1f A"),
                   RefPhaseSetting(kTdgrRefPhase, "tdgrRefPhase"),
                   // This model's time dial carries the unit "sec" in the report.
                   TimeDialSetting(kTdgrTimeDial, "tdgrTimeDial").Format("%.1f sec"),
                   DtTimeSetting(kTdgrDtTime, "tdgrDtTime"),
                   ModeSetting(kIdgrMode, ListField("idgrMode", kInstModeList, 2)),
                   VoPickupSetting(kIdgrVoPickup, "idgrVoPickup"),
                   // Snapped to 0.1 A, although its range text says 0.5 A steps.
                   Setting(kIdgrIoPickup, RealField("idgrIoPickup", 0.5, 50.0, 0.1, 1, 5.0, "5.0"),
                           "Io Pickup", "0.5 ~ 50A (0.5 step)")
                       .RangeTextDiffers()
                       .Format("%.1f A"),
                   RefPhaseSetting(kIdgrRefPhase, "idgrRefPhase"),
                   DtTimeSetting(kIdgrDtTime, "idgrDtTime"),
               }),
           std::array{FrequencySetting(kFrequency), GroundPtRatioSetting(kGroundPtRatio),
                      GroundCtRatioSetting(kGroundCtRatio)},
           TsAndModbusRows(kTail, kContactList, {1, 2, 3, 1, 1}));

// Register 4000 + n (download) and 1200 + n (upload): the fields in order, the baud rate
// before the address.
constexpr auto kRegisterOrder =
    Joined(Order(kTdgrCurve, kTdgrVoPickup, kTdgrIoPickup, kTdgrRefPhase, kTdgrTimeDial,
                 kTdgrDtTime, kIdgrMode, kIdgrVoPickup, kIdgrIoPickup, kIdgrRefPhase, kIdgrDtTime,
                 kFrequency, kGroundPtRatio, kGroundCtRatio),
           TsAndModbusRegisters(kTail));

// 172 bytes: sixteen 4-byte ints, thirteen 8-byte doubles and the two 2-byte phase angles.
// The Inst. DGR definite time comes before its Io pickup, unlike the register order.
constexpr auto kPayloadOrder = DocumentAround(
    kTail, Order(kFrequency, kGroundPtRatio, kGroundCtRatio, kTdgrCurve, kTdgrVoPickup,
                 kTdgrIoPickup, kTdgrRefPhase, kTdgrTimeDial, kTdgrDtTime, kIdgrMode, kIdgrVoPickup,
                 kIdgrDtTime, kIdgrIoPickup, kIdgrRefPhase));

// Each list is read at its place among the edits: a failing edit leaves the lists after it
// unread.
constexpr auto kExchangeOrder =
    Joined(TsContacts(kTail.outputs), TsResets(kTail.outputs), TsDelays(kTail),
           Order(kFrequency, kGroundPtRatio, kGroundCtRatio, kTail.address, kTail.baudRate,
                 kTdgrCurve, kTdgrVoPickup, kTdgrIoPickup, kTdgrRefPhase, kTdgrTimeDial,
                 kTdgrDtTime, kIdgrMode, kIdgrVoPickup, kIdgrIoPickup, kIdgrRefPhase, kIdgrDtTime));

// The Modbus address is not redisplayed.
constexpr auto kRedisplayOrder =
    Joined(Order(kTdgrVoPickup, kIdgrVoPickup, kTdgrIoPickup, kIdgrIoPickup, kTdgrTimeDial,
                 kGroundPtRatio, kTdgrDtTime, kIdgrDtTime),
           TsDelays(kTail), Order(kTdgrRefPhase, kIdgrRefPhase, kGroundCtRatio));

// --- Enabling rules ---

// "OFF" disables the whole element; "NI" has a time dial and no definite time; "DT", and any
// index above it, a definite time and no time dial.
void CurveRule(const FormValues& form, EnableStates& enables) {
    const int curve = form.Selection(kTdgrCurve);
    const bool on = curve != kCurveOff;
    enables.Enable(kTdgrVoPickup, on);
    enables.Enable(kTdgrIoPickup, on);
    enables.Enable(kTdgrRefPhase, on);
    enables.Enable(kTdgrTimeDial, on && curve == kCurveNi);
    enables.Enable(kTdgrDtTime, on && curve != kCurveNi);
}

// "OFF" disables the element; "Inst." all but the definite time; "DT" and above all four.
void ModeRule(const FormValues& form, EnableStates& enables) {
    const int mode = form.Selection(kIdgrMode);
    const bool on = mode != kModeOff;
    enables.Enable(kIdgrVoPickup, on);
    enables.Enable(kIdgrIoPickup, on);
    enables.Enable(kIdgrRefPhase, on);
    enables.Enable(kIdgrDtTime, on && mode != kModeInst);
}

constexpr auto kEnablingRules = Joined(std::array<EnablingRule, 2>{{
                                           {kTdgrCurve, &CurveRule},
                                           {kIdgrMode, &ModeRule},
                                       }},
                                       TsEnablingRules<kTail>());

// --- Form (template 216) ---

constexpr auto kGroupRuns = Joined(std::array<GroupRun, 3>{{
                                       {"Time DGR", 0, kTdgrCurve, kTdgrDtTime},
                                       {"Inst. DGR", 0, kIdgrMode, kIdgrDtTime},
                                       PowerSystemGroup(kFrequency, kGroundCtRatio),
                                   }},
                                   TsAndModbusGroupRuns(kTail));

using Tables = SettingTables<kRows, kRegisterOrder, kPayloadOrder, kExchangeOrder, kRedisplayOrder,
                             kGroupRuns>;
using Relay = TablesWithRules<Tables, kEnablingRules, kTail>;

// --- Status page (template 217) ---

// The icon controls 1234..1242 are form 217's own, not the Setting page's edits.
constexpr auto kLamps = Joined(kSelfTestLamps, std::array<StatusLamp, 3>{{
                                                   {"DGR Start", 1, 0, 1235, 1236, 1234, true},
                                                   {"DGR Time'd", 1, 1, 1240, 1242, 1241, false},
                                                   {"DGR Ints.", 1, 2, 1237, 1239, 1238, false},
                                               }});

// Angles in 0.1 degree; Vo in 0.01 kV, In in 0.001 kA.
constexpr Quantity Tenths(std::uint16_t offset) {
    return {offset, RegisterDecoding::kUnsigned16, 0.1};
}

// Registers 1000..1003: Vo, its angle, In, its angle.
constexpr std::array<Measurement, 2> kMeasurements = {{
    {"Vo", PhasorText({0, RegisterDecoding::kUnsigned16, 0.01}, Tenths(1), "%.2f ∠ %3.1f ˚"), "kV",
     "0.0 ∠ 0.0 ˚"},
    {"In", PhasorText({2, RegisterDecoding::kUnsigned16, 0.001}, Tenths(3), "%.3f ∠ %3.1f ˚"), "kA",
     "0.00 ∠ 0.0 ˚"},
}};

constexpr std::array<CodeText, 3> kFaultElements = {{
    {0, "None"},
    {1, "TDGR"},
    {2, "IDGR"},
}};

// Registers 1300..1306: count, element, time in 0.01 s (shown with three decimals), Vo in
// 0.1 V, In in 0.01 A, then the two angles in 0.1 degree.
constexpr std::array<FaultValue, 5> kFaultValues = {{
    kFaultCountValue,
    FaultElementValue(1, kFaultElements),
    FaultTimeValue(2, "%.3f"),
    {"Vo", PhasorText(Tenths(3), Tenths(5), "%.1f ∠ %3.1f ˚"), "V", "%s V"},
    {"In", PhasorText({4, RegisterDecoding::kUnsigned16, 0.01}, Tenths(6), "%.2f ∠ %3.1f ˚"), "A",
     "%s A"},
}};

// --- Report layout ---

constexpr std::array<SettingBlock, 1> kReportBlocks = {{{kDgrHeading, &kF02DgrSlot}}};
constexpr std::array<RatioLine, 2> kRatioLines = {GroundCtLine(kMoreRatios),
                                                  GroundPtLine(kLastRatio)};
constexpr auto kFaultLabels = Joined(
    kWideFaultHeadLabels,
    std::array<std::string_view, 2>{"     Vo                : ", "     In                : "});

constexpr std::array<std::string_view, 1> kAcceptedModels = {"MZR-F02"};

// Entering the Setting page does not redisplay the settings; it runs the framework's own
// activation, which rewrites the controls from the record on every entry but the first.
constexpr PageSwitches kSwitches = {
    .enterRedisplays = false,
    .enterRewritesControls = true,
};

constexpr ModelDescription kDescription = Relay::Describe({
    .type = 9,
    .modelName = "MZR-F02",
    .classPrefix = "DGR",
    .acceptedModels = kAcceptedModels,
    .modelChars = 7,
    .lamps = kLamps,
    .measurements = kMeasurements,
    .faultValues = kFaultValues,
    .reportLayout = {kReportBlocks, kRatioLines, kFaultLabels},
    .titleRule = TitleRule::kRestoreSavedTitle,
    .switches = kSwitches,
});

}  // namespace

const ModelDescription& MzrF02Description() {
    return kDescription;
}

}  // namespace mzr::models
