// MZR-F02, relay type 9: a directional ground relay (DGR) with a time element (Time DGR, TDGR)
// and an instantaneous element (Inst. DGR, IDGR), each with a zero-sequence voltage pickup Vo,
// a zero-sequence current pickup Io and a reference phase angle; five T/S output contacts, the
// relay's own Modbus address and baud rate, ground PT and CT ratios and the system frequency.
// Its measurements and fault values are phasors.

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
using pages::DgrBlock;
using pages::Slot;
using pages::SlotRef;

// The fields, in the order of the register map.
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
    kModbusAddress,
    kBaudRate,
    kFieldCount
};

constexpr std::array<std::string_view, 3> kCurveList = {"OFF", "NI", "DT"};
constexpr std::array<std::string_view, 3> kModeList = {"OFF", "Inst.", "DT"};
constexpr std::array<std::string_view, 4> kContactList = {"OFF", "PROT_OR", "IDGR", "TDGR"};
constexpr std::array<std::string_view, 2> kResetList = {"Self", "Manual"};
constexpr std::array<std::string_view, 2> kFrequencyList = {"50", "60"};
constexpr std::array<std::string_view, 7> kBaudList = {
    "300", "600", "1200", "2400", "4800", "9600", "19200",
};

constexpr int kCurveOff = 0;
constexpr int kCurveNi = 1;
constexpr int kModeOff = 0;
constexpr int kModeInst = 1;

// The page does not redisplay on entry, so the edits without an initial text of their own
// show the plain number texts of the first exchange ("45", "1", "5", "0") until a download
// or an upload redisplays them. Every edit reports its changes, the Ground CT Ratio and the
// Inst. DGR DT Time included.
constexpr std::array<FieldDescription, kFieldCount> kFields = {{
    ListField("tdgrCurve", kCurveList, 1, 1229),
    RealField("tdgrVoPickup", 5.0, 100.0, 1.0, 1, 15.0, "15.0", 1230),
    // Accepted up to 10 A, although its range text says 5 A.
    RealField("tdgrIoPickup", 0.1, 10.0, 0.1, 1, 0.5, "0.5", 1231),
    // Read as an integer and tested against 0..60 before it is held in 16 bits, so that a
    // typed 65581 is refused rather than wrapped to 45.
    Int16Field("tdgrRefPhase", 0, 60, 1, 45, "45", 1232),
    RealField("tdgrTimeDial", 0.1, 10.0, 0.1, 1, 10.0, "10.0", 1052),
    RealField("tdgrDtTime", 0.04, 60.0, 0.01, 2, 0.04, "0.04", 1233),
    ListField("idgrMode", kModeList, 2, 1240),
    RealField("idgrVoPickup", 5.0, 100.0, 1.0, 1, 15.0, "15.0", 1234),
    // Snapped to 0.1 A, although its range text says 0.5 A steps.
    RealField("idgrIoPickup", 0.5, 50.0, 0.1, 1, 5.0, "5.0", 1241),
    Int16Field("idgrRefPhase", 0, 60, 1, 45, "45", 1235),
    RealField("idgrDtTime", 0.04, 60.0, 0.01, 2, 0.04, "0.04", 1236),
    ListField("frequency", kFrequencyList, 1, 1044),
    // Tested as a double: 3200.0001 is 3200 in single precision and must still be refused.
    RealField("groundPtRatio", 0.1, 3200.0, 0.1, 1, 1.0, "1", 1202).TestedInDoublePrecision(),
    IntField("groundCtRatio", 5, 10000, 5, 5, "5", 1058),
    ListField("tsContact[1]", kContactList, 1, 1190),
    ListField("tsReset[1]", kResetList, 0, 1194),
    RealField("tsDelay[1]", 0.0, 60.0, 0.01, 2, 0.0, "0", 1195),
    ListField("tsContact[2]", kContactList, 2, 1191),
    ListField("tsReset[2]", kResetList, 0, 1197),
    RealField("tsDelay[2]", 0.0, 60.0, 0.01, 2, 0.0, "0", 1196),
    ListField("tsContact[3]", kContactList, 3, 1192),
    ListField("tsReset[3]", kResetList, 0, 1199),
    RealField("tsDelay[3]", 0.0, 60.0, 0.01, 2, 0.0, "0", 1198),
    ListField("tsContact[4]", kContactList, 1, 1193),
    ListField("tsReset[4]", kResetList, 0, 1201),
    RealField("tsDelay[4]", 0.0, 60.0, 0.01, 2, 0.0, "0", 1200),
    ListField("tsContact[5]", kContactList, 1, 1203),
    ListField("tsReset[5]", kResetList, 0, 1204),
    RealField("tsDelay[5]", 0.0, 60.0, 0.01, 2, 0.0, "0", 1205),
    IntField("modbusAddress", 1, 254, 1, 1, "1", 1242),
    // The baud rate reports its changes like an edit, also while a document loads.
    ListField("baudRate", kBaudList, 6, 1212).NotifyingAlways(),
}};

constexpr bool FieldsFollowTheEnum() {
    return kFields[kTdgrCurve].name == "tdgrCurve" &&
           kFields[kTdgrRefPhase].name == "tdgrRefPhase" && kFields[kIdgrMode].name == "idgrMode" &&
           kFields[kIdgrDtTime].name == "idgrDtTime" &&
           kFields[kGroundCtRatio].name == "groundCtRatio" &&
           kFields[kTsContact1].name == "tsContact[1]" && kFields[kTsDelay5].name == "tsDelay[5]" &&
           kFields[kBaudRate].name == "baudRate";
}
static_assert(FieldsFollowTheEnum());

// Register 4000 + n (download) and 1200 + n (upload); the baud rate precedes the address.
constexpr std::array<RegisterSlot, 31> kRegisters = {{
    {kTdgrCurve},
    {kTdgrVoPickup, RegisterEncoding::kTimes10},
    {kTdgrIoPickup, RegisterEncoding::kTimes10},
    {kTdgrRefPhase},
    {kTdgrTimeDial, RegisterEncoding::kTimes10},
    {kTdgrDtTime, RegisterEncoding::kTimes100},
    {kIdgrMode},
    {kIdgrVoPickup, RegisterEncoding::kTimes10},
    {kIdgrIoPickup, RegisterEncoding::kTimes10},
    {kIdgrRefPhase},
    {kIdgrDtTime, RegisterEncoding::kTimes100},
    {kFrequency},
    {kGroundPtRatio, RegisterEncoding::kTimes10},
    {kGroundCtRatio},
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
    {kBaudRate},
    {kModbusAddress},
}};

// 172 bytes: sixteen 4-byte ints, thirteen 8-byte doubles and the two 2-byte phase angles.
// The Inst. DGR definite time comes before its Io pickup, unlike the register order.
constexpr std::array<FieldIndex, 31> kPayloadOrder = {
    kTsContact1, kTsReset1,     kTsDelay1,     kTsContact2,   kTsReset2,      kTsDelay2,
    kTsContact3, kTsReset3,     kTsDelay3,     kTsContact4,   kTsReset4,      kTsDelay4,
    kTsContact5, kTsReset5,     kTsDelay5,     kFrequency,    kGroundPtRatio, kGroundCtRatio,
    kTdgrCurve,  kTdgrVoPickup, kTdgrIoPickup, kTdgrRefPhase, kTdgrTimeDial,  kTdgrDtTime,
    kIdgrMode,   kIdgrVoPickup, kIdgrDtTime,   kIdgrIoPickup, kIdgrRefPhase,  kModbusAddress,
    kBaudRate,
};

// Each list is read at its place among the edits: a failing edit leaves the lists after it
// unread.
constexpr std::array<FieldIndex, 31> kExchangeOrder = {
    kTsContact1,    kTsContact2, kTsContact3, kTsContact4,   kTsContact5,    kTsReset1,
    kTsReset2,      kTsReset3,   kTsReset4,   kTsReset5,     kTsDelay1,      kTsDelay2,
    kTsDelay3,      kTsDelay4,   kTsDelay5,   kFrequency,    kGroundPtRatio, kGroundCtRatio,
    kModbusAddress, kBaudRate,   kTdgrCurve,  kTdgrVoPickup, kTdgrIoPickup,  kTdgrRefPhase,
    kTdgrTimeDial,  kTdgrDtTime, kIdgrMode,   kIdgrVoPickup, kIdgrIoPickup,  kIdgrRefPhase,
    kIdgrDtTime,
};

// The Modbus address is not redisplayed.
constexpr std::array<RedisplayEntry, 16> kRedisplay = {{
    {kTdgrVoPickup, RedisplayFormat::kStepValue},
    {kIdgrVoPickup, RedisplayFormat::kStepValue},
    {kTdgrIoPickup, RedisplayFormat::kStepValue},
    {kIdgrIoPickup, RedisplayFormat::kStepValue},
    {kTdgrTimeDial, RedisplayFormat::kStepValue},
    {kGroundPtRatio, RedisplayFormat::kStepValue},
    {kTdgrDtTime, RedisplayFormat::kStepValue},
    {kIdgrDtTime, RedisplayFormat::kStepValue},
    {kTsDelay1, RedisplayFormat::kStepValue},
    {kTsDelay2, RedisplayFormat::kStepValue},
    {kTsDelay3, RedisplayFormat::kStepValue},
    {kTsDelay4, RedisplayFormat::kStepValue},
    {kTsDelay5, RedisplayFormat::kStepValue},
    {kTdgrRefPhase, RedisplayFormat::kStepInt},
    {kIdgrRefPhase, RedisplayFormat::kStepInt},
    {kGroundCtRatio, RedisplayFormat::kStepInt},
}};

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

constexpr std::array<TsOutputFields, 5> kTsOutputs = {{
    {kTsContact1, kTsReset1, kTsDelay1},
    {kTsContact2, kTsReset2, kTsDelay2},
    {kTsContact3, kTsReset3, kTsDelay3},
    {kTsContact4, kTsReset4, kTsDelay4},
    {kTsContact5, kTsReset5, kTsDelay5},
}};

constexpr std::array<EnablingRule, 2> kElementRules = {{
    {kTdgrCurve, &CurveRule},
    {kIdgrMode, &ModeRule},
}};
constexpr auto kEnablingRules = Joined(kElementRules, TsEnablingRules<kTsOutputs>());

// --- Form (template 216) ---

constexpr std::array<FormRow, 6> kTimeDgrRows = {{
    {"Curve", kTdgrCurve, "", ""},
    {"Vo Pickup", kTdgrVoPickup, "5 ~ 100V (1 step)", ""},
    {"Io Pickup", kTdgrIoPickup, "0.1 ~ 5A (0.1 step)", ""},
    {"REF Phase", kTdgrRefPhase, "0 ~ 60 degree (1 step)", ""},
    {"Time Dial", kTdgrTimeDial, "0.1 ~ 10.0 (0.1 step)", ""},
    {"DT Time", kTdgrDtTime, "0.04 ~ 60.0sec (0.01 step)", ""},
}};
constexpr std::array<FormRow, 5> kInstDgrRows = {{
    {"Mode", kIdgrMode, "", ""},
    {"Vo Pickup", kIdgrVoPickup, "5 ~ 100V (1 step)", ""},
    {"Io Pickup", kIdgrIoPickup, "0.5 ~ 50A (0.5 step)", ""},
    {"REF Phase", kIdgrRefPhase, "0 ~ 60 degree (1 step)", ""},
    {"DT Time", kIdgrDtTime, "0.04 ~ 60.0sec (0.01 step)", ""},
}};
constexpr std::array<FormRow, 3> kPowerSystemRows = {{
    {"Frequency", kFrequency, "", "Hz"},
    {"Ground PT Ratio", kGroundPtRatio, "0.1 ~ 3200 (0.1 step) : 1", ""},
    {"Ground CT Ratio", kGroundCtRatio, "5 ~ 10000 (5 step) : 5", ""},
}};

constexpr std::array<FormRow, 2> kModbusRows = {{
    {"Address", kModbusAddress, "", ""},
    {"Baudrate", kBaudRate, "", "bps"},
}};

constexpr std::array<FormGroup, 3> kElementGroups = {{
    {"Time DGR", 0, kTimeDgrRows},
    {"Inst. DGR", 0, kInstDgrRows},
    {"Power System", 1, kPowerSystemRows},
}};
constexpr std::array<FormGroup, 1> kModbusGroup = {{{"Modbus", 1, kModbusRows}}};
constexpr auto kFormGroups = Joined(kElementGroups, TsFormGroups<kTsOutputs>(), kModbusGroup);

// --- Status page (template 217) ---

// The icon controls 1234..1242 are form 217's own, not the Setting page's edits.
constexpr std::array<StatusLamp, 7> kLamps = {{
    {"Power Fail", 0, 0, 1113, 1126, 1114, false},
    {"CPU", 0, 1, 1117, 1131, 1143, false},
    {"Memory", 0, 2, 1115, 1128, 1125, false},
    {"Setting", 0, 3, 1116, 1129, 1141, false},
    {"DGR Start", 1, 0, 1235, 1236, 1234, true},
    {"DGR Time'd", 1, 1, 1240, 1242, 1241, false},
    {"DGR Ints.", 1, 2, 1237, 1239, 1238, false},
}};

// Angles in 0.1 degree; Vo in 0.01 kV, In in 0.001 kA.
constexpr Quantity Tenths(std::uint16_t offset) {
    return {offset, RegisterDecoding::kUnsigned16, 0.1};
}

// Registers 1000..1003: Vo, its angle, In, its angle.
constexpr std::array<Measurement, 2> kMeasurements = {{
    {"Vo", 1062, PhasorText({0, RegisterDecoding::kUnsigned16, 0.01}, Tenths(1), "%.2f ∠ %3.1f ˚"),
     "kV", "0.0 ∠ 0.0 ˚"},
    {"In", 1068, PhasorText({2, RegisterDecoding::kUnsigned16, 0.001}, Tenths(3), "%.3f ∠ %3.1f ˚"),
     "kA", "0.00 ∠ 0.0 ˚"},
}};

constexpr std::array<CodeText, 3> kFaultElements = {{
    {0, "None"},
    {1, "TDGR"},
    {2, "IDGR"},
}};

// Registers 1300..1306: count, element, time in 0.01 s (shown with three decimals), Vo in
// 0.1 V, In in 0.01 A, then the two angles in 0.1 degree.
constexpr std::array<FaultValue, 5> kFaultValues = {{
    {"Fault Count", CountText(0), "time(s)", "%s"},
    {"Fault Element", CodedText(1, kFaultElements), "", "%s"},
    {"Fault Time", ScaledText({2, RegisterDecoding::kUnsigned16, 0.01}, "%.3f"), "sec", "%s sec"},
    {"Vo", PhasorText(Tenths(3), Tenths(5), "%.1f ∠ %3.1f ˚"), "V", "%s V"},
    {"In", PhasorText({4, RegisterDecoding::kUnsigned16, 0.01}, Tenths(6), "%.2f ∠ %3.1f ˚"), "A",
     "%s A"},
}};

// --- Report ---

constexpr std::array<ReportRow, 16> kSettingReport = {{
    {SlotRef(Slot::kF02Dgr, &DgrBlock::timedCurve), kTdgrCurve, "%s"},
    {SlotRef(Slot::kF02Dgr, &DgrBlock::timedVoPickup), kTdgrVoPickup, "%.1f V"},
    {SlotRef(Slot::kF02Dgr, &DgrBlock::timedIoPickup), kTdgrIoPickup, "%.1f A"},
    {SlotRef(Slot::kF02Dgr, &DgrBlock::timedRefPhase), kTdgrRefPhase, "%d °"},
    // This model's time dial carries the unit "sec" in the report.
    {SlotRef(Slot::kF02Dgr, &DgrBlock::timedTimedial), kTdgrTimeDial, "%.1f sec"},
    {SlotRef(Slot::kF02Dgr, &DgrBlock::timedDefiniteTime), kTdgrDtTime, "%.2f sec"},
    {SlotRef(Slot::kF02Dgr, &DgrBlock::instMode), kIdgrMode, "%s"},
    {SlotRef(Slot::kF02Dgr, &DgrBlock::instVoPickup), kIdgrVoPickup, "%.1f V"},
    {SlotRef(Slot::kF02Dgr, &DgrBlock::instIoPickup), kIdgrIoPickup, "%.1f A"},
    {SlotRef(Slot::kF02Dgr, &DgrBlock::instRefPhase), kIdgrRefPhase, "%d °"},
    {SlotRef(Slot::kF02Dgr, &DgrBlock::instDefiniteTime), kIdgrDtTime, "%.2f sec"},
    {CommonRef(CommonField::kFrequency), kFrequency, "%s"},
    {CommonRef(CommonField::kGroundPtRatio), kGroundPtRatio, "%.1f : 1"},
    {CommonRef(CommonField::kGroundCtRatio), kGroundCtRatio, "%d : 5"},
    {CommonRef(CommonField::kModbusBaudrate), kBaudRate, "%s"},
    {CommonRef(CommonField::kModbusAddress), kModbusAddress, "%d"},
}};
constexpr auto kReport = Joined(kSettingReport, TsReportRows<kTsOutputs>());

constexpr std::array<std::string_view, 1> kAcceptedModels = {"MZR-F02"};

// Entering the Setting page does not redisplay the settings; it runs the framework's own
// activation, which rewrites the controls from the record on every entry but the first.
constexpr PageSwitches kSwitches = {
    .enterRedisplays = false,
    .enterRewritesControls = true,
};

constexpr ModelDescription kDescription = {
    .type = 9,
    .modelName = "MZR-F02",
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
    .measurementRegisters = 4,
    .measurements = kMeasurements,
    .faultRegisters = 7,
    .faultValues = kFaultValues,
    .report = kReport,
    .titleRule = TitleRule::kRestoreSavedTitle,
    .switches = kSwitches,
};

}  // namespace

const ModelDescription& MzrF02Description() {
    return kDescription;
}

}  // namespace mzr::models
