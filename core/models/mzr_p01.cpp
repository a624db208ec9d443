// MZR-P01, relay type 16: a power relay with three directional power elements, each with its
// own curve, direction, pickup, time dial and definite time: O(R)PR (pickup in W), UPR (pickup
// in W, with an operating mode, a reset mode and a reset time) and RePR (pickup in Var); seven
// T/S output contacts, the relay's own Modbus address and baud rate, a phase PT ratio, a phase
// CT ratio and the system frequency. Its Status page shows the voltage and current phasors,
// the three powers and the power factor.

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

// The report slots the model writes and prints its elements in.
constexpr ReportSlot kP01OrprSlot = SlotOf<DirectionalBlock>("P01Orpr");
constexpr ReportSlot kP01UprSlot = SlotOf<UprBlock>("P01Upr");
constexpr ReportSlot kP01ReprSlot = SlotOf<DirectionalBlock>("P01Repr");

// The fields in the order of the form, the record and the register block.
enum Field : FieldIndex {
    kOrprCurve,
    kOrprDirection,
    kOrprPickup,
    kOrprTimeDial,
    kOrprDtTime,
    kUprCurve,
    kUprDirection,
    kUprPickup,
    kUprTimeDial,
    kUprDtTime,
    kOpMode,
    kRstMode,
    kRstTime,
    kReprCurve,
    kReprDirection,
    kReprPickup,
    kReprTimeDial,
    kReprDtTime,
    kFrequency,
    kPtRatio,
    kPhaseCtRatio,
    kTsFirst,  // T/S 1 to 7, then the Modbus address and baud rate
};

// "DT" is index 3 here but index 2 in the UPR/RePR list: the rules below follow each list.
constexpr std::array<std::string_view, 4> kOrprCurveList = {"OFF", "NI-1", "NI-2", "DT"};
constexpr std::array<std::string_view, 2> kDirectionList = {"Forward", "Reverse"};
constexpr std::array<std::string_view, 2> kOpModeList = {"DIGITAL", "INDUCTION"};
constexpr std::array<std::string_view, 2> kRstModeList = {"ON", "OFF"};
constexpr std::array<std::string_view, 8> kContactList = {
    "OFF", "PROT_OR", "O(R)PR", "UPR", "RePR", "O(R)PR+UPR", "O(R)PR+RePR", "UPR+RePR",
};

constexpr int kCurveOff = 0;
constexpr int kOrprCurveDt = IndexIn(kOrprCurveList, "DT");
constexpr int kCurveDt = IndexIn(kShortCurveList, "DT");
constexpr int kRstModeOn = 0;

constexpr auto kTail = TsAndModbusFrom<7>(kTsFirst);

// The curve, direction, pickup, time dial and definite time of one directional element; the
// names are those of its direction, time dial and definite time. The time dials and definite
// times are single-precision floats. The pickups are tested from 2, although their range
// texts on the form begin at 5.
constexpr std::array<SettingRow, 5> DirectionalRows(
    std::array<FieldIndex, 5> keys, FieldDescription curve, std::array<std::string_view, 3> names,
    FieldDescription pickup, std::string_view pickupRange, std::string_view pickupFormat) {
    return {
        CurveSetting(keys[0], curve),
        Setting(keys[1], ListField(names[0], kDirectionList, 0), "Direction"),
        Setting(keys[2], pickup, "Pickup", pickupRange).RangeTextDiffers().Format(pickupFormat),
        TimeDialSetting(keys[3], HeldAsFloat(TimeDialField(names[1]))),
        DtTimeSetting(keys[4], HeldAsFloat(DtTimeField(names[2]))),
    };
}

constexpr auto kRows = Joined(
    PrintedIn<DirectionalBlock>(
        kP01OrprSlot,
        DirectionalRows({kOrprCurve, kOrprDirection, kOrprPickup, kOrprTimeDial, kOrprDtTime},
                        ListField("orprCurve", kOrprCurveList, 1),
                        {"orprDirection", "orprTimeDial", "orprDtTime"},
                        IntField("orprPickup", 2, 1500, 1, 750, "750"), "5 ~ 1500W (1 step)",
                        "%d W")),
    // The UPR block's "Manual Reset" line carries the OP Mode text.
    PrintedIn<UprBlock>(
        kP01UprSlot,
        Joined(DirectionalRows({kUprCurve, kUprDirection, kUprPickup, kUprTimeDial, kUprDtTime},
                               ListField("uprCurve", kShortCurveList, 1),
                               {"uprDirection", "uprTimeDial", "uprDtTime"},
                               IntField("uprPickup", 2, 900, 1, 450, "450"), "5 ~ 900W (1 step)",
                               "%d W"),
               // OP Mode and RST Mode stand side by side on one line of the group box.
               std::array{
                   Setting(kOpMode, ListField("opMode", kOpModeList, 0), "OP Mode"),
                   Setting(kRstMode, ListField("rstMode", kRstModeList, 1), " RST\nMode"),
                   Setting(kRstTime,
                           RealField("rstTime", 0.1, 180.0, 0.1, 1, 60.0, "60.0")
                               .TestedInDoublePrecision(),
                           "RST Time", "0.1 ~ 180sec (0.1 step)")
                       .Format("%.1f sec"),
               })),
    PrintedIn<DirectionalBlock>(
        kP01ReprSlot,
        DirectionalRows({kReprCurve, kReprDirection, kReprPickup, kReprTimeDial, kReprDtTime},
                        ListField("reprCurve", kShortCurveList, 1),
                        {"reprDirection", "reprTimeDial", "reprDtTime"},
                        IntField("reprPickup", 2, 900, 1, 450, "450"), "5 ~ 900Var (1 step)",
                        "%d Var")),
    // The PT ratio, the CT ratio and the delays show their plain values ("1", "5", "0") until
    // the first entry redisplays them.
    std::array{FrequencySetting(kFrequency), PhasePtRatioSetting(kPtRatio, "ptRatio"),
               PhaseCtRatioSetting(kPhaseCtRatio)},
    TsAndModbusRows(kTail, kContactList, {1, 2, 3, 4, 1, 1, 1}));

// Register 4000 + k (download) and 1200 + k (upload): the fields in order, the baud rate
// before the address.
constexpr auto kRegisterOrder =
    Joined(Order(kOrprCurve, kOrprDirection, kOrprPickup, kOrprTimeDial, kOrprDtTime, kUprCurve,
                 kUprDirection, kUprPickup, kUprTimeDial, kUprDtTime, kOpMode, kRstMode, kRstTime,
                 kReprCurve, kReprDirection, kReprPickup, kReprTimeDial, kReprDtTime, kFrequency,
                 kPtRatio, kPhaseCtRatio),
           TsAndModbusRegisters(kTail));

// 212 bytes: T/S 1..7 (4 + 4 + 8 each: 112), frequency, PT ratio, CT ratio (16), O(R)PR and
// UPR (five 4-byte values each: 40), OP Mode, RST Mode, RST Time (16), RePR (20), address and
// baud rate (8).
constexpr auto kPayloadOrder = DocumentAround(
    kTail, Order(kFrequency, kPtRatio, kPhaseCtRatio, kOrprCurve, kOrprDirection, kOrprPickup,
                 kOrprTimeDial, kOrprDtTime, kUprCurve, kUprDirection, kUprPickup, kUprTimeDial,
                 kUprDtTime, kOpMode, kRstMode, kRstTime, kReprCurve, kReprDirection, kReprPickup,
                 kReprTimeDial, kReprDtTime));

// The lists are read first (they cannot fail), then the edits in the order of their tests.
constexpr auto kExchangeOrder =
    Joined(Order(kOrprCurve, kOrprDirection, kUprCurve, kUprDirection, kOpMode, kRstMode,
                 kReprCurve, kReprDirection, kFrequency),
           TsAndModbusLists(kTail), Order(kPtRatio, kPhaseCtRatio), TsDelays(kTail),
           Order(kTail.address, kOrprPickup, kOrprTimeDial, kOrprDtTime, kUprPickup, kUprTimeDial,
                 kUprDtTime, kRstTime, kReprPickup, kReprTimeDial, kReprDtTime));

// The Modbus address is not redisplayed; the floats are widened to double first.
constexpr auto kRedisplayOrder =
    Joined(Order(kOrprPickup, kOrprTimeDial, kOrprDtTime, kUprPickup, kUprTimeDial, kUprDtTime,
                 kRstTime, kReprPickup, kReprTimeDial, kReprDtTime, kPtRatio, kPhaseCtRatio),
           TsDelays(kTail));

// --- Enabling rules ---

// The controls of one directional element.
struct ElementFields {
    FieldIndex curve;
    FieldIndex direction;
    FieldIndex pickup;
    FieldIndex timeDial;
    FieldIndex dtTime;
};

constexpr ElementFields kOrpr = {kOrprCurve, kOrprDirection, kOrprPickup, kOrprTimeDial,
                                 kOrprDtTime};
constexpr ElementFields kUpr = {kUprCurve, kUprDirection, kUprPickup, kUprTimeDial, kUprDtTime};
constexpr ElementFields kRepr = {kReprCurve, kReprDirection, kReprPickup, kReprTimeDial,
                                 kReprDtTime};

// "OFF" disables the element's controls; a definite-time curve has no time dial, an inverse
// curve no definite time. Returns whether the element is on.
bool ApplyElementCurve(const FormValues& form, EnableStates& enables, const ElementFields& element,
                       int dtIndex) {
    const int curve = form.Selection(element.curve);
    if (curve == kCurveOff) {
        enables.Enable(element.direction, false);
        enables.Enable(element.pickup, false);
        enables.Enable(element.timeDial, false);
        enables.Enable(element.dtTime, false);
        return false;
    }
    const bool definiteTime = curve == dtIndex;
    enables.Enable(element.direction, true);
    enables.Enable(element.pickup, true);
    enables.Enable(element.timeDial, !definiteTime);
    enables.Enable(element.dtTime, definiteTime);
    return true;
}

void RstTimeFollowsRstMode(const FormValues& form, EnableStates& enables) {
    enables.Enable(kRstTime, form.Selection(kRstMode) == kRstModeOn);
}

void OrprCurveRule(const FormValues& form, EnableStates& enables) {
    ApplyElementCurve(form, enables, kOrpr, kOrprCurveDt);
}

// The UPR curve also rules the reset controls: "OFF" disables them, an active curve enables
// RST Mode and lets it decide RST Time.
void UprCurveRule(const FormValues& form, EnableStates& enables) {
    if (!ApplyElementCurve(form, enables, kUpr, kCurveDt)) {
        enables.Enable(kRstMode, false);
        enables.Enable(kRstTime, false);
        return;
    }
    enables.Enable(kRstMode, true);
    RstTimeFollowsRstMode(form, enables);
}

// RST Mode's own rule runs inside the UPR curve rule, not separately in ApplyEnablingRules.
// It stands in the table so that a change of RST Mode runs it; the guard makes its turn in
// ApplyEnablingRules a repetition of what the UPR curve rule just did (with the curve "OFF"
// the RST Mode combo is disabled, so no change of it can come from the user then).
void RstModeRule(const FormValues& form, EnableStates& enables) {
    if (form.Selection(kUprCurve) != kCurveOff) {
        RstTimeFollowsRstMode(form, enables);
    }
}

void ReprCurveRule(const FormValues& form, EnableStates& enables) {
    ApplyElementCurve(form, enables, kRepr, kCurveDt);
}

// The three direction combos, OP Mode and the frequency have no rule.
constexpr auto kEnablingRules = Joined(std::array<EnablingRule, 4>{{
                                           {kOrprCurve, &OrprCurveRule},
                                           {kUprCurve, &UprCurveRule},
                                           {kRstMode, &RstModeRule},
                                           {kReprCurve, &ReprCurveRule},
                                       }},
                                       TsEnablingRules<kTail>());

// --- Form (template 212) ---

// T/S 1 to T/S 7 stand in two columns under the right heading.
constexpr auto kGroupRuns = Joined(std::array<GroupRun, 4>{{
                                       {"O(R)PR Setting", 0, kOrprCurve, kOrprDtTime},
                                       {"UPR Setting", 0, kUprCurve, kRstTime},
                                       {"RePR Setting", 0, kReprCurve, kReprDtTime},
                                       PowerSystemGroup(kFrequency, kPhaseCtRatio),
                                   }},
                                   TsAndModbusGroupRuns(kTail));

using Tables = SettingTables<kRows, kRegisterOrder, kPayloadOrder, kExchangeOrder, kRedisplayOrder,
                             kGroupRuns>;
using Relay = TablesWithRules<Tables, kEnablingRules, kTail>;

// --- Status page (template 213) ---

// The self-test lamps have other icons on this form than on most others.
constexpr auto kLamps =
    Joined(kSelfTestLampsInTurn, std::array<StatusLamp, 6>{{
                                     {"O(R)PR Start", 1, 0, 1208, 1210, 1209, true},
                                     {"O(R)PR Fault", 1, 1, 1217, 1219, 1218, false},
                                     {"UPR Start", 1, 2, 1211, 1213, 1212, true},
                                     {"UPR Fault", 1, 3, 1220, 1222, 1221, false},
                                     {"RePR Start", 1, 4, 1214, 1216, 1215, true},
                                     {"RePR Fault", 1, 5, 1223, 1225, 1224, false},
                                 }});

// Registers 1000..1010, scaled by single-precision constants: Vp in 0.01 kV and Ip in
// 0.001 kA with their angles in 0.1 degree, the three powers as signed 32-bit values in
// 0.000001 M(W, Var, VA) with the low word first, the power factor signed in 0.1 %.
constexpr FactorPrecision kSingle = FactorPrecision::kSingle;
constexpr std::array<Measurement, 6> kMeasurements = {{
    {"Vp",
     PhasorText({0, RegisterDecoding::kUnsigned16, 0.01, kSingle},
                {2, RegisterDecoding::kUnsigned16, 0.1, kSingle}, "%.2f ∠ %.1f˚"),
     "kV", "0.0"},
    {"Ip",
     PhasorText({1, RegisterDecoding::kUnsigned16, 0.001, kSingle},
                {3, RegisterDecoding::kUnsigned16, 0.1, kSingle}, "%.3f ∠ %.1f˚"),
     "kA", "0.0"},
    {"Watt", ScaledText({4, RegisterDecoding::kSigned32LowWordFirst, 0.000001, kSingle}, "%.6f"),
     "MWatt", "0.0"},
    {"Var", ScaledText({6, RegisterDecoding::kSigned32LowWordFirst, 0.000001, kSingle}, "%.6f"),
     "MVar", "0.0"},
    {"VA", ScaledText({8, RegisterDecoding::kSigned32LowWordFirst, 0.000001, kSingle}, "%.6f"),
     "MVA", "0.0"},
    {"PF", ScaledText({10, RegisterDecoding::kSigned16, 0.1, kSingle}, "%.1f"), "%", "0.0"},
}};

constexpr std::array<CodeText, 4> kFaultElements = {{
    {0, "None"},
    {1, "O(R)PR"},
    {2, "UPR"},
    {3, "RePR"},
}};
constexpr std::array<CodeText, 2> kFaultDirections = {{{0, "Forward"}, {1, "Reverse"}}};

// Registers 1300..1311: count, element, time in 0.01 s, direction, Vp in 0.1 V and Ip in
// 0.01 A with their angles in 0.1 degree (all unsigned), then the powers in 0.1 W, Var, VA and
// the power factor in 0.01 %, signed.
constexpr std::array<FaultValue, 10> kFaultValues = {{
    kFaultCountValue,
    FaultElementValue(1, kFaultElements),
    FaultTimeValue(2, "%.2f"),
    {"Direction", CodedText(3, kFaultDirections), "", "%s"},
    {"Vp",
     PhasorText({4, RegisterDecoding::kUnsigned16, 0.1}, {6, RegisterDecoding::kUnsigned16, 0.1},
                "%.1f ∠ %3.1f˚"),
     "V", "%sV"},
    {"Ip",
     PhasorText({5, RegisterDecoding::kUnsigned16, 0.01}, {7, RegisterDecoding::kUnsigned16, 0.1},
                "%.2f ∠ %3.1f˚"),
     "A", "%sA"},
    {"Watt", ScaledText({8, RegisterDecoding::kSigned16, 0.1}, "%.1f"), "W", "%s Watt"},
    {"Var", ScaledText({9, RegisterDecoding::kSigned16, 0.1}, "%.1f"), "Var", "%s VAR"},
    {"VA", ScaledText({10, RegisterDecoding::kSigned16, 0.1}, "%.1f"), "VA", "%s VA"},
    // The trailing '%' is no conversion: the report shows the value, a blank and '%'.
    {"PF", ScaledText({11, RegisterDecoding::kSigned16, 0.01}, "%.2f"), "%", "%s %"},
}};

// --- Report layout: the directional blocks end without a blank line ---

constexpr std::array<SettingBlock, 3> kReportBlocks = {
    {{kOrprHeading, &kP01OrprSlot}, {kUprHeading, &kP01UprSlot}, {kReprHeading, &kP01ReprSlot}}};
constexpr std::array<RatioLine, 2> kRatioLines = {PhasePtLine(kMoreRatios),
                                                  PhaseCtLine(kLastRatio)};
constexpr auto kFaultLabels = Joined(
    kFaultHeadLabels, std::array<std::string_view, 7>{
                          "     Direction     : ", "     Vp            : ", "     Ip            : ",
                          "     Watt          : ", "     Var           : ", "     VA            : ",
                          "     PF            : "});

constexpr std::array<std::string_view, 1> kAcceptedModels = {"MZR-P01"};

// The view restores the saved title; entering the Setting page again also rewrites the
// controls from the record after the redisplay.
constexpr PageSwitches P01Switches() {
    PageSwitches switches;
    switches.enterRewritesControls = true;
    return switches;
}

constexpr ModelDescription kDescription = Relay::Describe({
    .type = 16,
    .modelName = "MZR-P01",
    .classPrefix = "P",
    .acceptedModels = kAcceptedModels,
    .modelChars = 7,
    .lamps = kLamps,
    .measurements = kMeasurements,
    .faultValues = kFaultValues,
    .reportLayout = {kReportBlocks, kRatioLines, kFaultLabels},
    .titleRule = TitleRule::kRestoreSavedTitle,
    .switches = P01Switches(),
});

}  // namespace

const ModelDescription& MzrP01Description() {
    return kDescription;
}

}  // namespace mzr::models
