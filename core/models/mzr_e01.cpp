// MZR-E01, relay type 5: a ground overvoltage relay on the residual voltage Vo, with a time
// element (Time OVGR, TOVGR) and an instantaneous element (Inst. OVGR, IOVGR), five T/S output
// contacts, the relay's own Modbus address and baud rate, a ground PT ratio and the system
// frequency.

#include <array>
#include <string_view>

#include "models/joined_tables.h"
#include "models/model_catalogue.h"
#include "models/model_description.h"
#include "models/overcurrent_rules.h"
#include "models/ts_output_rules.h"

namespace mzr::models {
namespace {

using pages::CommonField;
using pages::CommonRef;
using pages::OcrBlock;
using pages::Slot;
using pages::SlotRef;

// The fields, in the order of the table below.
enum Field : FieldIndex {
    kTovgrCurve,
    kTovgrPickup,
    kTovgrTimeDial,
    kTovgrDtTime,
    kIovgrMode,
    kIovgrPickup,
    kIovgrDtTime,
    kFrequency,
    kGroundPtRatio,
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
constexpr std::array<std::string_view, 4> kContactList = {"OFF", "PROT_OR", "IOVGR", "TOVGR"};
constexpr std::array<std::string_view, 2> kResetList = {"Self", "Manual"};
constexpr std::array<std::string_view, 2> kFrequencyList = {"50", "60"};
constexpr std::array<std::string_view, 7> kBaudList = {
    "300", "600", "1200", "2400", "4800", "9600", "19200",
};

constexpr int kCurveOff = 0;
constexpr int kCurveDt = 2;
constexpr int kModeOff = 0;
constexpr int kModeInst = 1;

constexpr std::array<FieldDescription, kFieldCount> kFields = {{
    ListField("tovgrCurve", kCurveList, 1, 1072),
    // Snapped to whole volts when shown, although it is held as a real: 57.8 shows as "57.0".
    RealField("tovgrPickup", 5.0, 100.0, 1.0, 1, 60.0, "60.0", 1082),
    RealField("tovgrTimeDial", 0.1, 10.0, 0.1, 1, 10.0, "10.0", 1081),
    RealField("tovgrDtTime", 0.04, 60.0, 0.01, 2, 0.04, "0.04", 1085),
    ListField("iovgrMode", kModeList, 2, 1073),
    // An integer that the relay takes in tenths of a volt and the page shows as a real
    // ("120.0"); reading it back takes the digits before the point.
    IntField("iovgrPickup", 110, 160, 1, 120, "120", 1087)
        .ShownWithDecimals(1)
        .ReadingDigitsBeforePoint(),
    RealField("iovgrDtTime", 0.04, 60.0, 0.01, 2, 0.04, "0.04", 1086),
    ListField("frequency", kFrequencyList, 1, 1044),
    // Tested as a double: 3200.0001 is 3200 in single precision and must still be refused.
    RealField("groundPtRatio", 0.1, 3200.0, 0.1, 1, 1.0, "1", 1202).TestedInDoublePrecision(),
    // The delays, the ratio and the Inst. OVGR pickup show the plain number texts of the
    // first exchange ("0", "1", "120") until the first entry redisplays them.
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
    return kFields[kTovgrCurve].name == "tovgrCurve" && kFields[kIovgrMode].name == "iovgrMode" &&
           kFields[kIovgrPickup].name == "iovgrPickup" &&
           kFields[kGroundPtRatio].name == "groundPtRatio" &&
           kFields[kTsContact1].name == "tsContact[1]" && kFields[kTsDelay5].name == "tsDelay[5]" &&
           kFields[kBaudRate].name == "baudRate";
}
static_assert(FieldsFollowTheEnum());

// Register 4000 + k (download) and 1200 + k (upload).
constexpr std::array<RegisterSlot, 26> kRegisters = {{
    {kTovgrCurve},
    {kTovgrPickup, RegisterEncoding::kTimes10},
    {kTovgrTimeDial, RegisterEncoding::kTimes10},
    {kTovgrDtTime, RegisterEncoding::kTimes100},
    {kIovgrMode},
    // 125 V goes out as 1250; 1259 comes back as 1259 / 10 = 125 in integer arithmetic.
    {kIovgrPickup, RegisterEncoding::kTimes10},
    {kIovgrDtTime, RegisterEncoding::kTimes100},
    {kFrequency},
    {kGroundPtRatio, RegisterEncoding::kTimes10},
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

// 144 bytes: sixteen 4-byte ints and ten 8-byte doubles.
constexpr std::array<FieldIndex, 26> kPayloadOrder = {
    kTsContact1,    kTsReset1,    kTsDelay1,   kTsContact2,  kTsReset2,      kTsDelay2,
    kTsContact3,    kTsReset3,    kTsDelay3,   kTsContact4,  kTsReset4,      kTsDelay4,
    kTsContact5,    kTsReset5,    kTsDelay5,   kFrequency,   kGroundPtRatio, kIovgrMode,
    kIovgrPickup,   kIovgrDtTime, kTovgrCurve, kTovgrPickup, kTovgrTimeDial, kTovgrDtTime,
    kModbusAddress, kBaudRate,
};

// The lists are read first (they cannot fail), then the edits in the order of their tests;
// the PT ratio, tested last, is the one tested in double precision.
constexpr std::array<FieldIndex, 26> kExchangeOrder = {
    kTovgrCurve,  kIovgrMode,     kFrequency,   kTsContact1,  kTsContact2,  kTsContact3,
    kTsContact4,  kTsContact5,    kTsReset1,    kTsReset2,    kTsReset3,    kTsReset4,
    kTsReset5,    kBaudRate,      kTsDelay1,    kTsDelay2,    kTsDelay3,    kTsDelay4,
    kTsDelay5,    kModbusAddress, kIovgrPickup, kIovgrDtTime, kTovgrPickup, kTovgrTimeDial,
    kTovgrDtTime, kGroundPtRatio,
};

// Every entry with FormatStepValue, the integer pickup taken as a real; the Modbus address is
// not redisplayed.
constexpr std::array<RedisplayEntry, 11> kRedisplay = {{
    {kTovgrPickup, RedisplayFormat::kStepValue},
    {kTovgrTimeDial, RedisplayFormat::kStepValue},
    {kTovgrDtTime, RedisplayFormat::kStepValue},
    {kIovgrPickup, RedisplayFormat::kStepValue},
    {kIovgrDtTime, RedisplayFormat::kStepValue},
    {kGroundPtRatio, RedisplayFormat::kStepValue},
    {kTsDelay1, RedisplayFormat::kStepValue},
    {kTsDelay2, RedisplayFormat::kStepValue},
    {kTsDelay3, RedisplayFormat::kStepValue},
    {kTsDelay4, RedisplayFormat::kStepValue},
    {kTsDelay5, RedisplayFormat::kStepValue},
}};

// --- Enabling rules ---

constexpr TimedElementFields kTimedElement = {kTovgrCurve,  kTovgrPickup, kTovgrTimeDial,
                                              kTovgrDtTime, kCurveOff,    kCurveDt};
constexpr InstElementFields kInstElement = {kIovgrMode, kIovgrPickup, kIovgrDtTime, kModeOff,
                                            kModeInst};

void CurveRule(const FormValues& form, EnableStates& enables) {
    ApplyTimedCurveRule(form, enables, kTimedElement);
}

void ModeRule(const FormValues& form, EnableStates& enables) {
    ApplyInstModeRule(form, enables, kInstElement);
}

constexpr std::array<TsOutputFields, 5> kTsOutputs = {{
    {kTsContact1, kTsReset1, kTsDelay1},
    {kTsContact2, kTsReset2, kTsDelay2},
    {kTsContact3, kTsReset3, kTsDelay3},
    {kTsContact4, kTsReset4, kTsDelay4},
    {kTsContact5, kTsReset5, kTsDelay5},
}};

constexpr std::array<EnablingRule, 2> kElementRules = {{
    {kIovgrMode, &ModeRule},
    {kTovgrCurve, &CurveRule},
}};
constexpr auto kEnablingRules = Joined(kElementRules, TsEnablingRules<kTsOutputs>());

// --- Form (template 184) ---

constexpr std::array<FormRow, 4> kTimeOvgrRows = {{
    {"Curve", kTovgrCurve, "", ""},
    {"Pickup", kTovgrPickup, "5 ~ 100V (1 step)", ""},
    {"Time Dial", kTovgrTimeDial, "0.1 ~ 10.0 (0.1 step)", ""},
    {"DT Time", kTovgrDtTime, "0.04 ~ 60.0sec (0.01 step)", ""},
}};
constexpr std::array<FormRow, 3> kInstOvgrRows = {{
    {"Mode", kIovgrMode, "", ""},
    {"Pickup", kIovgrPickup, "110 ~ 160V (1 step)", ""},
    {"DT Time", kIovgrDtTime, "0.04 ~ 60.0sec (0.01 step)", ""},
}};
constexpr std::array<FormRow, 2> kPowerSystemRows = {{
    {"Frequency", kFrequency, "", "Hz"},
    {"Ground PT Ratio", kGroundPtRatio, "0.1 ~ 3200 (0.1 step) : 1", ""},
}};

constexpr std::array<FormRow, 2> kModbusRows = {{
    {"Address", kModbusAddress, "", ""},
    {"Baudrate", kBaudRate, "", "bps"},
}};

constexpr std::array<FormGroup, 3> kElementGroups = {{
    {"Time OVGR", 0, kTimeOvgrRows},
    {"Inst. OVGR", 0, kInstOvgrRows},
    {"Power System", 1, kPowerSystemRows},
}};
constexpr std::array<FormGroup, 1> kModbusGroup = {{{"Modbus", 1, kModbusRows}}};
constexpr auto kFormGroups = Joined(kElementGroups, TsFormGroups<kTsOutputs>(), kModbusGroup);

// --- Status page (template 185) ---

constexpr std::array<StatusLamp, 7> kLamps = {{
    {"Power Fail", 0, 0, 1113, 1126, 1114, false},
    {"CPU", 0, 1, 1117, 1131, 1143, false},
    {"Memory", 0, 2, 1115, 1128, 1125, false},
    {"Setting", 0, 3, 1116, 1129, 1141, false},
    {"OVGR Start", 1, 0, 1120, 1134, 1066, true},
    {"OVGR Time'd", 1, 1, 1151, 1160, 1156, false},
    {"OVGR Inst.", 1, 2, 1124, 1138, 1152, false},
}};

// Vo in units of 0.01 kV.
constexpr std::array<Measurement, 1> kMeasurements = {{
    {"Vo", 1059, ScaledText({0, RegisterDecoding::kUnsigned16, 0.01}, "%.2f"), "kV", "0.00"},
}};

constexpr std::array<CodeText, 3> kFaultElements = {{
    {0, "None"},
    {1, "TOVGR"},
    {2, "IOVGR"},
}};

// Registers 1300..1303: count, element, time in 0.01 s, Vo in 0.1 V.
constexpr std::array<FaultValue, 4> kFaultValues = {{
    {"Fault Count", CountText(0), "time(s)", "%s"},
    {"Fault Element", CodedText(1, kFaultElements), "", "%s"},
    {"Fault Time", ScaledText({2, RegisterDecoding::kUnsigned16, 0.01}, "%.3f"), "sec", "%s sec"},
    {"Vo", ScaledText({3, RegisterDecoding::kUnsigned16, 0.1}, "%.1f"), "V", "%s V"},
}};

// --- Report ---

constexpr std::array<ReportRow, 11> kSettingReport = {{
    {SlotRef(Slot::kE01Ovgr, &OcrBlock::timedCurve), kTovgrCurve, "%s"},
    {SlotRef(Slot::kE01Ovgr, &OcrBlock::timedPickup), kTovgrPickup, "%.1f V"},
    {SlotRef(Slot::kE01Ovgr, &OcrBlock::timedTimedial), kTovgrTimeDial, "%.1f"},
    {SlotRef(Slot::kE01Ovgr, &OcrBlock::timedDefiniteTime), kTovgrDtTime, "%.2f sec"},
    {SlotRef(Slot::kE01Ovgr, &OcrBlock::instMode), kIovgrMode, "%s"},
    // A real format over the integer pickup: 120 is reported as "120.0 V".
    {SlotRef(Slot::kE01Ovgr, &OcrBlock::instPickup), kIovgrPickup, "%.1f V"},
    {SlotRef(Slot::kE01Ovgr, &OcrBlock::instDefiniteTime), kIovgrDtTime, "%.2f sec"},
    {CommonRef(CommonField::kFrequency), kFrequency, "%s"},
    {CommonRef(CommonField::kGroundPtRatio), kGroundPtRatio, "%.1f : 1"},
    {CommonRef(CommonField::kModbusBaudrate), kBaudRate, "%s"},
    {CommonRef(CommonField::kModbusAddress), kModbusAddress, "%d"},
}};
constexpr auto kReport = Joined(kSettingReport, TsReportRows<kTsOutputs>());

constexpr std::array<std::string_view, 1> kAcceptedModels = {"MZR-E01"};

constexpr ModelDescription kDescription = {
    .type = 5,
    .modelName = "MZR-E01",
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
    .measurementRegisters = 1,
    .measurements = kMeasurements,
    .faultRegisters = 4,
    .faultValues = kFaultValues,
    .report = kReport,
    .titleRule = TitleRule::kKeepTitle,
    .switches = {},
};

}  // namespace

const ModelDescription& MzrE01Description() {
    return kDescription;
}

}  // namespace mzr::models
