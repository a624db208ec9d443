// MZR-P01, relay type 16: a power relay with three directional power elements, each with its
// own curve, direction, pickup, time dial and definite time: O(R)PR (pickup in W), UPR (pickup
// in W, with an operating mode, a reset mode and a reset time) and RePR (pickup in Var); seven
// T/S output contacts, the relay's own Modbus address and baud rate, a phase PT ratio, a phase
// CT ratio and the system frequency. Its Status page shows the voltage and current phasors,
// the three powers and the power factor.

#include <array>
#include <string_view>

#include "models/joined_tables.h"
#include "models/model_catalogue.h"
#include "models/model_description.h"
#include "models/ts_output_rules.h"

namespace mzr::models {
namespace {

using pages::CommonField;
using pages::CommonRef;
using pages::DirectionalBlock;
using pages::Slot;
using pages::SlotRef;
using pages::UprBlock;

// The fields, in the order of the table below.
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
    kTsContact1,
    kTsReset1,
    kTsDelay1,
    kTsContact2,
    kTsReset2,
    kTsDelay2,
    kTsContact3,
    kTsReset3,
    kTsDelay3,
    kTsContact4,
    kTsReset4,
    kTsDelay4,
    kTsContact5,
    kTsReset5,
    kTsDelay5,
    kTsContact6,
    kTsReset6,
    kTsDelay6,
    kTsContact7,
    kTsReset7,
    kTsDelay7,
    kModbusAddress,
    kBaudRate,
    kFieldCount
};

// "DT" is index 3 here but index 2 in the UPR/RePR list: the rules below follow each list.
constexpr std::array<std::string_view, 4> kOrprCurveList = {"OFF", "NI-1", "NI-2", "DT"};
constexpr std::array<std::string_view, 3> kCurveList = {"OFF", "NI", "DT"};
constexpr std::array<std::string_view, 2> kDirectionList = {"Forward", "Reverse"};
constexpr std::array<std::string_view, 2> kOpModeList = {"DIGITAL", "INDUCTION"};
constexpr std::array<std::string_view, 2> kRstModeList = {"ON", "OFF"};
constexpr std::array<std::string_view, 8> kContactList = {
    "OFF", "PROT_OR", "O(R)PR", "UPR", "RePR", "O(R)PR+UPR", "O(R)PR+RePR", "UPR+RePR",
};
constexpr std::array<std::string_view, 2> kResetList = {"Self", "Manual"};
constexpr std::array<std::string_view, 2> kFrequencyList = {"50", "60"};
constexpr std::array<std::string_view, 7> kBaudList = {
    "300", "600", "1200", "2400", "4800", "9600", "19200",
};

constexpr int kCurveOff = 0;
constexpr int kOrprCurveDt = 3;
constexpr int kCurveDt = 2;
constexpr int kRstModeOn = 0;

// The time dials and definite times are single-precision floats; the reset time, the PT ratio
// and the delays are doubles. The three pickups are tested from 2, although their range texts
// on the form begin at 5.
constexpr std::array<FieldDescription, kFieldCount> kFields = {{
    ListField("orprCurve", kOrprCurveList, 1, 1204),
    ListField("orprDirection", kDirectionList, 0, 1208),
    IntField("orprPickup", 2, 1500, 1, 750, "750", 1205),
    FloatField("orprTimeDial", 0.1, 10.0, 0.1, 1, 10.0, "10.0", 1206),
    FloatField("orprDtTime", 0.04, 60.0, 0.01, 2, 0.04, "0.04", 1207),
    ListField("uprCurve", kCurveList, 1, 1209),
    ListField("uprDirection", kDirectionList, 0, 1213),
    IntField("uprPickup", 2, 900, 1, 450, "450", 1210),
    FloatField("uprTimeDial", 0.1, 10.0, 0.1, 1, 10.0, "10.0", 1211),
    FloatField("uprDtTime", 0.04, 60.0, 0.01, 2, 0.04, "0.04", 1212),
    ListField("opMode", kOpModeList, 0, 1045),
    ListField("rstMode", kRstModeList, 1, 1249),
    RealField("rstTime", 0.1, 180.0, 0.1, 1, 60.0, "60.0", 1250).TestedInDoublePrecision(),
    ListField("reprCurve", kCurveList, 1, 1214),
    ListField("reprDirection", kDirectionList, 0, 1218),
    IntField("reprPickup", 2, 900, 1, 450, "450", 1215),
    FloatField("reprTimeDial", 0.1, 10.0, 0.1, 1, 10.0, "10.0", 1216),
    FloatField("reprDtTime", 0.04, 60.0, 0.01, 2, 0.04, "0.04", 1217),
    ListField("frequency", kFrequencyList, 1, 1044),
    // The PT ratio, the CT ratio and the delays show their plain values ("1", "5", "0") until
    // the first entry redisplays them.
    RealField("ptRatio", 0.1, 3200.0, 0.1, 1, 1.0, "1", 1202).TestedInDoublePrecision(),
    IntField("phaseCtRatio", 5, 10000, 5, 5, "5", 1056),
    ListField("tsContact[1]", kContactList, 1, 1190),
    ListField("tsReset[1]", kResetList, 0, 1194),
    RealField("tsDelay[1]", 0.0, 60.0, 0.01, 2, 0.0, "0", 1195),
    ListField("tsContact[2]", kContactList, 2, 1191),
    ListField("tsReset[2]", kResetList, 0, 1197),
    RealField("tsDelay[2]", 0.0, 60.0, 0.01, 2, 0.0, "0", 1196),
    ListField("tsContact[3]", kContactList, 3, 1192),
    ListField("tsReset[3]", kResetList, 0, 1199),
    RealField("tsDelay[3]", 0.0, 60.0, 0.01, 2, 0.0, "0", 1198),
    ListField("tsContact[4]", kContactList, 4, 1193),
    ListField("tsReset[4]", kResetList, 0, 1201),
    RealField("tsDelay[4]", 0.0, 60.0, 0.01, 2, 0.0, "0", 1200),
    ListField("tsContact[5]", kContactList, 1, 1203),
    ListField("tsReset[5]", kResetList, 0, 1219),
    RealField("tsDelay[5]", 0.0, 60.0, 0.01, 2, 0.0, "0", 1220),
    ListField("tsContact[6]", kContactList, 1, 1221),
    ListField("tsReset[6]", kResetList, 0, 1222),
    RealField("tsDelay[6]", 0.0, 60.0, 0.01, 2, 0.0, "0", 1223),
    ListField("tsContact[7]", kContactList, 1, 1224),
    ListField("tsReset[7]", kResetList, 0, 1225),
    RealField("tsDelay[7]", 0.0, 60.0, 0.01, 2, 0.0, "0", 1226),
    IntField("modbusAddress", 1, 254, 1, 1, "1", 1242),
    // The baud rate reports its changes like an edit, also while a document loads.
    ListField("baudRate", kBaudList, 6, 1227).NotifyingAlways(),
}};

constexpr bool FieldsFollowTheEnum() {
    return kFields[kOrprCurve].name == "orprCurve" && kFields[kUprCurve].name == "uprCurve" &&
           kFields[kRstTime].name == "rstTime" && kFields[kReprDtTime].name == "reprDtTime" &&
           kFields[kPhaseCtRatio].name == "phaseCtRatio" &&
           kFields[kTsContact1].name == "tsContact[1]" && kFields[kTsDelay7].name == "tsDelay[7]" &&
           kFields[kBaudRate].name == "baudRate";
}
static_assert(FieldsFollowTheEnum());

// Register 4000 + k (download) and 1200 + k (upload). The baud rate comes before the address.
constexpr std::array<RegisterSlot, 44> kRegisters = {{
    {kOrprCurve},
    {kOrprDirection},
    {kOrprPickup},
    {kOrprTimeDial, RegisterEncoding::kTimes10},
    {kOrprDtTime, RegisterEncoding::kTimes100},
    {kUprCurve},
    {kUprDirection},
    {kUprPickup},
    {kUprTimeDial, RegisterEncoding::kTimes10},
    {kUprDtTime, RegisterEncoding::kTimes100},
    {kOpMode},
    {kRstMode},
    {kRstTime, RegisterEncoding::kTimes10},
    {kReprCurve},
    {kReprDirection},
    {kReprPickup},
    {kReprTimeDial, RegisterEncoding::kTimes10},
    {kReprDtTime, RegisterEncoding::kTimes100},
    {kFrequency},
    {kPtRatio, RegisterEncoding::kTimes10},
    {kPhaseCtRatio},
    {kTsContact1},
    {kTsReset1},
    {kTsDelay1, RegisterEncoding::kTimes100},
    {kTsContact2},
    {kTsReset2},
    {kTsDelay2, RegisterEncoding::kTimes100},
    {kTsContact3},
    {kTsReset3},
    {kTsDelay3, RegisterEncoding::kTimes100},
    {kTsContact4},
    {kTsReset4},
    {kTsDelay4, RegisterEncoding::kTimes100},
    {kTsContact5},
    {kTsReset5},
    {kTsDelay5, RegisterEncoding::kTimes100},
    {kTsContact6},
    {kTsReset6},
    {kTsDelay6, RegisterEncoding::kTimes100},
    {kTsContact7},
    {kTsReset7},
    {kTsDelay7, RegisterEncoding::kTimes100},
    {kBaudRate},
    {kModbusAddress},
}};

// 212 bytes: T/S 1..7 (4 + 4 + 8 each: 112), frequency, PT ratio, CT ratio (16), O(R)PR and
// UPR (five 4-byte values each: 40), OP Mode, RST Mode, RST Time (16), RePR (20), address and
// baud rate (8).
constexpr std::array<FieldIndex, 44> kPayloadOrder = {
    kTsContact1,    kTsReset1,      kTsDelay1,      kTsContact2,   kTsReset2,     kTsDelay2,
    kTsContact3,    kTsReset3,      kTsDelay3,      kTsContact4,   kTsReset4,     kTsDelay4,
    kTsContact5,    kTsReset5,      kTsDelay5,      kTsContact6,   kTsReset6,     kTsDelay6,
    kTsContact7,    kTsReset7,      kTsDelay7,      kFrequency,    kPtRatio,      kPhaseCtRatio,
    kOrprCurve,     kOrprDirection, kOrprPickup,    kOrprTimeDial, kOrprDtTime,   kUprCurve,
    kUprDirection,  kUprPickup,     kUprTimeDial,   kUprDtTime,    kOpMode,       kRstMode,
    kRstTime,       kReprCurve,     kReprDirection, kReprPickup,   kReprTimeDial, kReprDtTime,
    kModbusAddress, kBaudRate,
};

// The lists are read first (they cannot fail), then the edits in the order of their tests.
constexpr std::array<FieldIndex, 44> kExchangeOrder = {
    kOrprCurve,    kOrprDirection, kUprCurve,    kUprDirection,  kOpMode,     kRstMode,
    kReprCurve,    kReprDirection, kFrequency,   kTsContact1,    kTsContact2, kTsContact3,
    kTsContact4,   kTsContact5,    kTsContact6,  kTsContact7,    kTsReset1,   kTsReset2,
    kTsReset3,     kTsReset4,      kTsReset5,    kTsReset6,      kTsReset7,   kBaudRate,
    kPtRatio,      kPhaseCtRatio,  kTsDelay1,    kTsDelay2,      kTsDelay3,   kTsDelay4,
    kTsDelay5,     kTsDelay6,      kTsDelay7,    kModbusAddress, kOrprPickup, kOrprTimeDial,
    kOrprDtTime,   kUprPickup,     kUprTimeDial, kUprDtTime,     kRstTime,    kReprPickup,
    kReprTimeDial, kReprDtTime,
};

// The Modbus address is not redisplayed; the floats are widened to double first.
constexpr std::array<RedisplayEntry, 19> kRedisplay = {{
    {kOrprPickup, RedisplayFormat::kStepInt},     {kOrprTimeDial, RedisplayFormat::kStepValue},
    {kOrprDtTime, RedisplayFormat::kStepValue},   {kUprPickup, RedisplayFormat::kStepInt},
    {kUprTimeDial, RedisplayFormat::kStepValue},  {kUprDtTime, RedisplayFormat::kStepValue},
    {kRstTime, RedisplayFormat::kStepValue},      {kReprPickup, RedisplayFormat::kStepInt},
    {kReprTimeDial, RedisplayFormat::kStepValue}, {kReprDtTime, RedisplayFormat::kStepValue},
    {kPtRatio, RedisplayFormat::kStepValue},      {kPhaseCtRatio, RedisplayFormat::kStepInt},
    {kTsDelay1, RedisplayFormat::kStepValue},     {kTsDelay2, RedisplayFormat::kStepValue},
    {kTsDelay3, RedisplayFormat::kStepValue},     {kTsDelay4, RedisplayFormat::kStepValue},
    {kTsDelay5, RedisplayFormat::kStepValue},     {kTsDelay6, RedisplayFormat::kStepValue},
    {kTsDelay7, RedisplayFormat::kStepValue},
}};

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

constexpr std::array<TsOutputFields, 7> kTsOutputs = {{
    {kTsContact1, kTsReset1, kTsDelay1},
    {kTsContact2, kTsReset2, kTsDelay2},
    {kTsContact3, kTsReset3, kTsDelay3},
    {kTsContact4, kTsReset4, kTsDelay4},
    {kTsContact5, kTsReset5, kTsDelay5},
    {kTsContact6, kTsReset6, kTsDelay6},
    {kTsContact7, kTsReset7, kTsDelay7},
}};

// The three direction combos, OP Mode and the frequency have no rule.
constexpr std::array<EnablingRule, 4> kElementRules = {{
    {kOrprCurve, &OrprCurveRule},
    {kUprCurve, &UprCurveRule},
    {kRstMode, &RstModeRule},
    {kReprCurve, &ReprCurveRule},
}};
constexpr auto kEnablingRules = Joined(kElementRules, TsEnablingRules<kTsOutputs>());

// --- Form (template 212) ---

constexpr std::array<FormRow, 5> kOrprRows = {{
    {"Curve", kOrprCurve, "", ""},
    {"Direction", kOrprDirection, "", ""},
    {"Pickup", kOrprPickup, "5 ~ 1500W (1 step)", ""},
    {"Time Dial", kOrprTimeDial, "0.1 ~ 10.0 (0.1 step)", ""},
    {"DT Time", kOrprDtTime, "0.04 ~ 60.0sec (0.01 step)", ""},
}};
// OP Mode and RST Mode stand side by side on one line of the group box.
constexpr std::array<FormRow, 8> kUprRows = {{
    {"Curve", kUprCurve, "", ""},
    {"Direction", kUprDirection, "", ""},
    {"Pickup", kUprPickup, "5 ~ 900W (1 step)", ""},
    {"Time Dial", kUprTimeDial, "0.1 ~ 10.0 (0.1 step)", ""},
    {"DT Time", kUprDtTime, "0.04 ~ 60.0sec (0.01 step)", ""},
    {"OP Mode", kOpMode, "", ""},
    {" RST\nMode", kRstMode, "", ""},
    {"RST Time", kRstTime, "0.1 ~ 180sec (0.1 step)", ""},
}};
constexpr std::array<FormRow, 5> kReprRows = {{
    {"Curve", kReprCurve, "", ""},
    {"Direction", kReprDirection, "", ""},
    {"Pickup", kReprPickup, "5 ~ 900Var (1 step)", ""},
    {"Time Dial", kReprTimeDial, "0.1 ~ 10.0 (0.1 step)", ""},
    {"DT Time", kReprDtTime, "0.04 ~ 60.0sec (0.01 step)", ""},
}};
constexpr std::array<FormRow, 3> kPowerSystemRows = {{
    {"Frequency", kFrequency, "", "Hz"},
    {"Phase PT Ratio", kPtRatio, "0.1 ~ 3200 (0.1 step) : 1", ""},
    {"Phase CT Ratio", kPhaseCtRatio, "5 ~ 10000 (5 step) : 5", ""},
}};

constexpr std::array<FormRow, 2> kModbusRows = {{
    {"Address", kModbusAddress, "", ""},
    {"Baudrate", kBaudRate, "", "bps"},
}};

constexpr std::array<FormGroup, 4> kElementGroups = {{
    {"O(R)PR Setting", 0, kOrprRows},
    {"UPR Setting", 0, kUprRows},
    {"RePR Setting", 0, kReprRows},
    {"Power System", 1, kPowerSystemRows},
}};
constexpr std::array<FormGroup, 1> kModbusGroup = {{{"Modbus", 1, kModbusRows}}};
// T/S 1 to T/S 7 stand in two columns under the right heading.
constexpr auto kFormGroups = Joined(kElementGroups, TsFormGroups<kTsOutputs>(), kModbusGroup);

// --- Status page (template 213) ---

constexpr std::array<StatusLamp, 10> kLamps = {{
    {"Power Fail", 0, 0, 1113, 1126, 1114, false},
    {"CPU", 0, 1, 1115, 1128, 1125, false},
    {"Memory", 0, 2, 1116, 1129, 1141, false},
    {"Setting", 0, 3, 1117, 1131, 1143, false},
    {"O(R)PR Start", 1, 0, 1208, 1210, 1209, true},
    {"O(R)PR Fault", 1, 1, 1217, 1219, 1218, false},
    {"UPR Start", 1, 2, 1211, 1213, 1212, true},
    {"UPR Fault", 1, 3, 1220, 1222, 1221, false},
    {"RePR Start", 1, 4, 1214, 1216, 1215, true},
    {"RePR Fault", 1, 5, 1223, 1225, 1224, false},
}};

// Registers 1000..1010, scaled by single-precision constants: Vp in 0.01 kV and Ip in
// 0.001 kA with their angles in 0.1 degree, the three powers as signed 32-bit values in
// 0.000001 M(W, Var, VA) with the low word first, the power factor signed in 0.1 %.
constexpr FactorPrecision kSingle = FactorPrecision::kSingle;
constexpr std::array<Measurement, 6> kMeasurements = {{
    {"Vp", 1226,
     PhasorText({0, RegisterDecoding::kUnsigned16, 0.01, kSingle},
                {2, RegisterDecoding::kUnsigned16, 0.1, kSingle}, "%.2f ∠ %.1f˚"),
     "kV", "0.0"},
    {"Ip", 1007,
     PhasorText({1, RegisterDecoding::kUnsigned16, 0.001, kSingle},
                {3, RegisterDecoding::kUnsigned16, 0.1, kSingle}, "%.3f ∠ %.1f˚"),
     "kA", "0.0"},
    {"Watt", 1228,
     ScaledText({4, RegisterDecoding::kSigned32LowWordFirst, 0.000001, kSingle}, "%.6f"), "MWatt",
     "0.0"},
    {"Var", 1008,
     ScaledText({6, RegisterDecoding::kSigned32LowWordFirst, 0.000001, kSingle}, "%.6f"), "MVar",
     "0.0"},
    {"VA", 1059,
     ScaledText({8, RegisterDecoding::kSigned32LowWordFirst, 0.000001, kSingle}, "%.6f"), "MVA",
     "0.0"},
    {"PF", 1227, ScaledText({10, RegisterDecoding::kSigned16, 0.1, kSingle}, "%.1f"), "%", "0.0"},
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
    {"Fault Count", CountText(0), "time(s)", "%s"},
    {"Fault Element", CodedText(1, kFaultElements), "", "%s"},
    {"Fault Time", ScaledText({2, RegisterDecoding::kUnsigned16, 0.01}, "%.2f"), "sec", "%s sec"},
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

// --- Report ---

// The UPR block's "Manual Reset" line carries the OP Mode text.
constexpr std::array<ReportRow, 23> kSettingReport = {{
    {SlotRef(Slot::kP01Orpr, &DirectionalBlock::curve), kOrprCurve, "%s"},
    {SlotRef(Slot::kP01Orpr, &DirectionalBlock::direction), kOrprDirection, "%s"},
    {SlotRef(Slot::kP01Orpr, &DirectionalBlock::pickup), kOrprPickup, "%d W"},
    {SlotRef(Slot::kP01Orpr, &DirectionalBlock::timedial), kOrprTimeDial, "%.1f"},
    {SlotRef(Slot::kP01Orpr, &DirectionalBlock::definiteTime), kOrprDtTime, "%.2f sec"},
    {SlotRef(Slot::kP01Upr, &UprBlock::curve), kUprCurve, "%s"},
    {SlotRef(Slot::kP01Upr, &UprBlock::direction), kUprDirection, "%s"},
    {SlotRef(Slot::kP01Upr, &UprBlock::pickup), kUprPickup, "%d W"},
    {SlotRef(Slot::kP01Upr, &UprBlock::timedial), kUprTimeDial, "%.1f"},
    {SlotRef(Slot::kP01Upr, &UprBlock::definiteTime), kUprDtTime, "%.2f sec"},
    {SlotRef(Slot::kP01Upr, &UprBlock::manualReset), kOpMode, "%s"},
    {SlotRef(Slot::kP01Upr, &UprBlock::rstMode), kRstMode, "%s"},
    {SlotRef(Slot::kP01Upr, &UprBlock::rstTime), kRstTime, "%.1f sec"},
    {SlotRef(Slot::kP01Repr, &DirectionalBlock::curve), kReprCurve, "%s"},
    {SlotRef(Slot::kP01Repr, &DirectionalBlock::direction), kReprDirection, "%s"},
    {SlotRef(Slot::kP01Repr, &DirectionalBlock::pickup), kReprPickup, "%d Var"},
    {SlotRef(Slot::kP01Repr, &DirectionalBlock::timedial), kReprTimeDial, "%.1f"},
    {SlotRef(Slot::kP01Repr, &DirectionalBlock::definiteTime), kReprDtTime, "%.2f sec"},
    {CommonRef(CommonField::kFrequency), kFrequency, "%s"},
    {CommonRef(CommonField::kPhasePtRatio), kPtRatio, "%.1f : 1"},
    {CommonRef(CommonField::kPhaseCtRatio), kPhaseCtRatio, "%d : 5"},
    {CommonRef(CommonField::kModbusBaudrate), kBaudRate, "%s"},
    {CommonRef(CommonField::kModbusAddress), kModbusAddress, "%d"},
}};
constexpr auto kReport = Joined(kSettingReport, TsReportRows<kTsOutputs>());

constexpr std::array<std::string_view, 1> kAcceptedModels = {"MZR-P01"};

// The view restores the saved title; entering the Setting page again also rewrites the
// controls from the record after the redisplay.
constexpr PageSwitches P01Switches() {
    PageSwitches switches;
    switches.enterRewritesControls = true;
    return switches;
}

constexpr ModelDescription kDescription = {
    .type = 16,
    .modelName = "MZR-P01",
    .acceptedModels = kAcceptedModels,
    .modelChars = 7,
    .fields = kFields,
    .registers = kRegisters,
    .payloadOrder = kPayloadOrder,
    .notInDocument = {},
    .exchangeOrder = kExchangeOrder,
    .redisplay = kRedisplay,
    .enablingRules = kEnablingRules,
    .form = {{"Protection", "System Configuration"}, kFormGroups},
    .lamps = kLamps,
    .measurementRegisters = 11,
    .measurements = kMeasurements,
    .faultRegisters = 12,
    .faultValues = kFaultValues,
    .report = kReport,
    .titleRule = TitleRule::kRestoreSavedTitle,
    .switches = P01Switches(),
};

}  // namespace

const ModelDescription& MzrP01Description() {
    return kDescription;
}

}  // namespace mzr::models
