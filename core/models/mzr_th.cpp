// MZR-TH, relay type 17: one catalogue entry for the four relays MZR-TH03, MZR-TH05, MZR-TH07
// and MZR-TH09, which share one settings record and one register map. It is MZR-A01 with a
// lower Time OCR pickup range, a real-valued Inst. OCR pickup and the current called Ia; the
// lists, rules, form, lamps and Status page are MZR-A01's. The device check accepts any of the
// four variants, and the one found becomes the report's model name (the status bar shows
// "MZR-TH00" until then); the Report page leaves that name alone.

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
    kTocrCurve,
    kTocrPickup,
    kTocrTimeDial,
    kTocrDtTime,
    kIocrMode,
    kIocrPickup,
    kIocrDtTime,
    kFrequency,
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
    kModbusAddress,
    kBaudRate,
    kFieldCount
};

constexpr std::array<std::string_view, 10> kCurveList = {
    "OFF", "NI", "VI", "EI", "LI", "DT", "KVI", "KNI", "KLVI", "KLNI",
};
constexpr std::array<std::string_view, 3> kModeList = {"OFF", "Inst.", "DT"};
constexpr std::array<std::string_view, 4> kContactList = {"OFF", "PROT_OR", "IOCR", "TOCR"};
constexpr std::array<std::string_view, 2> kResetList = {"Self", "Manual"};
constexpr std::array<std::string_view, 2> kFrequencyList = {"50", "60"};
constexpr std::array<std::string_view, 7> kBaudList = {
    "300", "600", "1200", "2400", "4800", "9600", "19200",
};

constexpr int kCurveOff = 0;
constexpr int kCurveDt = 5;
constexpr int kModeOff = 0;
constexpr int kModeInst = 1;

constexpr std::array<FieldDescription, kFieldCount> kFields = {{
    ListField("tocrCurve", kCurveList, 6, 1045),
    RealField("tocrPickup", 0.2, 5.0, 0.1, 1, 5.0, "5.0", 1053),
    RealField("tocrTimeDial", 0.1, 10.0, 0.1, 1, 10.0, "10.0", 1057),
    RealField("tocrDtTime", 0.04, 60.0, 0.01, 2, 0.04, "0.04", 1058),
    ListField("iocrMode", kModeList, 2, 1046),
    // A double shown, sent and reported to one decimal. Its range is tested as the form's
    // text "0.5 ~ 10.0A" says, in single precision like the other reals; testing its whole
    // part against 0..10 instead would let 0.3 and 10.9 pass.
    RealField("iocrPickup", 0.5, 10.0, 0.1, 1, 0.5, "0.5", 1060),
    RealField("iocrDtTime", 0.04, 60.0, 0.01, 2, 0.04, "0.04", 1074),
    ListField("frequency", kFrequencyList, 1, 1044),
    IntField("phaseCtRatio", 5, 10000, 5, 5, "5", 1055),
    // The delays show "0" until the first entry redisplays them as "0.00".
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
    return kFields[kTocrCurve].name == "tocrCurve" && kFields[kIocrMode].name == "iocrMode" &&
           kFields[kPhaseCtRatio].name == "phaseCtRatio" &&
           kFields[kTsContact1].name == "tsContact[1]" && kFields[kTsDelay5].name == "tsDelay[5]" &&
           kFields[kBaudRate].name == "baudRate";
}
static_assert(FieldsFollowTheEnum());

// Register 4000 + k (download) and 1200 + k (upload).
constexpr std::array<RegisterSlot, 26> kRegisters = {{
    {kTocrCurve},
    {kTocrPickup, RegisterEncoding::kTimes10},
    {kTocrTimeDial, RegisterEncoding::kTimes10},
    {kTocrDtTime, RegisterEncoding::kTimes100},
    {kIocrMode},
    {kIocrPickup, RegisterEncoding::kTimes10},
    {kIocrDtTime, RegisterEncoding::kTimes100},
    {kFrequency},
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
    {kBaudRate},
    {kModbusAddress},
}};

// 144 bytes: sixteen 4-byte ints and ten 8-byte doubles (16 x 4 + 10 x 8), in MZR-A01's order;
// 4 bytes more than MZR-A01's because the Inst. OCR pickup is a double here.
constexpr std::array<FieldIndex, 26> kPayloadOrder = {
    kTsContact1,    kTsReset1,   kTsDelay1,  kTsContact2, kTsReset2,     kTsDelay2,
    kTsContact3,    kTsReset3,   kTsDelay3,  kTsContact4, kTsReset4,     kTsDelay4,
    kTsContact5,    kTsReset5,   kTsDelay5,  kFrequency,  kPhaseCtRatio, kIocrMode,
    kIocrPickup,    kIocrDtTime, kTocrCurve, kTocrPickup, kTocrTimeDial, kTocrDtTime,
    kModbusAddress, kBaudRate,
};

// The lists are read first (they cannot fail), then the edits in the order of their tests.
constexpr std::array<FieldIndex, 26> kExchangeOrder = {
    kTocrCurve,    kIocrMode,     kFrequency,     kTsContact1, kTsContact2, kTsContact3,
    kTsContact4,   kTsContact5,   kTsReset1,      kTsReset2,   kTsReset3,   kTsReset4,
    kTsReset5,     kBaudRate,     kTsDelay1,      kTsDelay2,   kTsDelay3,   kTsDelay4,
    kTsDelay5,     kPhaseCtRatio, kModbusAddress, kIocrPickup, kIocrDtTime, kTocrPickup,
    kTocrTimeDial, kTocrDtTime,
};

// The Modbus address is not redisplayed.
constexpr std::array<RedisplayEntry, 11> kRedisplay = {{
    {kPhaseCtRatio, RedisplayFormat::kStepInt},
    {kTocrPickup, RedisplayFormat::kStepValue},
    {kTocrTimeDial, RedisplayFormat::kStepValue},
    {kTocrDtTime, RedisplayFormat::kStepValue},
    {kIocrPickup, RedisplayFormat::kStepValue},
    {kIocrDtTime, RedisplayFormat::kStepValue},
    {kTsDelay1, RedisplayFormat::kStepValue},
    {kTsDelay2, RedisplayFormat::kStepValue},
    {kTsDelay3, RedisplayFormat::kStepValue},
    {kTsDelay4, RedisplayFormat::kStepValue},
    {kTsDelay5, RedisplayFormat::kStepValue},
}};

// --- Enabling rules ---

constexpr TimedElementFields kTimedElement = {kTocrCurve,  kTocrPickup, kTocrTimeDial,
                                              kTocrDtTime, kCurveOff,   kCurveDt};
constexpr InstElementFields kInstElement = {kIocrMode, kIocrPickup, kIocrDtTime, kModeOff,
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
    {kIocrMode, &ModeRule},
    {kTocrCurve, &CurveRule},
}};
constexpr auto kEnablingRules = Joined(kElementRules, TsEnablingRules<kTsOutputs>());

// --- Form (MZR-A01's, with the two pickup ranges of this model) ---

constexpr std::array<FormRow, 4> kTimeOcrRows = {{
    {"Curve", kTocrCurve, "", ""},
    {"Pickup", kTocrPickup, "0.2 ~ 5.0A (0.1 step)", ""},
    {"Time Dial", kTocrTimeDial, "0.1 ~ 10.0 (0.1 step)", ""},
    {"DT Time", kTocrDtTime, "0.04 ~ 60.0sec (0.01 step)", ""},
}};
constexpr std::array<FormRow, 3> kInstOcrRows = {{
    {"Mode", kIocrMode, "", ""},
    {"Pickup", kIocrPickup, "0.5 ~ 10.0A (1 step)", ""},
    {"DT Time", kIocrDtTime, "0.04 ~ 60.0sec (0.01 step)", ""},
}};
constexpr std::array<FormRow, 2> kPowerSystemRows = {{
    {"Frequency", kFrequency, "", "Hz"},
    {"Phase CT Ratio", kPhaseCtRatio, "5 ~ 10000 (5 step) : 5", ""},
}};

constexpr std::array<FormRow, 2> kModbusRows = {{
    {"Address", kModbusAddress, "", ""},
    {"Baudrate", kBaudRate, "", "bps"},
}};

constexpr std::array<FormGroup, 3> kElementGroups = {{
    {"Time OCR", 0, kTimeOcrRows},
    {"Inst. OCR", 0, kInstOcrRows},
    {"Power System", 1, kPowerSystemRows},
}};
constexpr std::array<FormGroup, 1> kModbusGroup = {{{"Modbus", 1, kModbusRows}}};
constexpr auto kFormGroups = Joined(kElementGroups, TsFormGroups<kTsOutputs>(), kModbusGroup);

// --- Status page (MZR-A01's lamps; the current is Ia) ---

constexpr std::array<StatusLamp, 7> kLamps = {{
    {"Power Fail", 0, 0, 1113, 1126, 1114, false},
    {"CPU", 0, 1, 1117, 1131, 1143, false},
    {"Memory", 0, 2, 1115, 1128, 1125, false},
    {"Setting", 0, 3, 1116, 1129, 1141, false},
    {"OCR Start", 1, 0, 1119, 1133, 1145, true},
    {"OCR Time'd", 1, 1, 1130, 1139, 1153, false},
    {"OCR Inst.", 1, 2, 1121, 1135, 1147, false},
}};

// Ia in units of 0.001 kA.
constexpr std::array<Measurement, 1> kMeasurements = {{
    {"Ia", 1065, ScaledText({0, RegisterDecoding::kUnsigned16, 0.001}, "%.3f"), "kA", "0.00"},
}};

constexpr std::array<CodeText, 3> kFaultElements = {{
    {0, "None"},
    {1, "TOCR"},
    {2, "IOCR"},
}};

// Registers 1300..1303: count, element, time in 0.01 s, Ia in 0.01 A.
constexpr std::array<FaultValue, 4> kFaultValues = {{
    {"Fault Count", CountText(0), "time(s)", "%s"},
    {"Fault Element", CodedText(1, kFaultElements), "", "%s"},
    {"Fault Time", ScaledText({2, RegisterDecoding::kUnsigned16, 0.01}, "%.3f"), "sec", "%s sec"},
    {"Ia", ScaledText({3, RegisterDecoding::kUnsigned16, 0.01}, "%.2f"), "A", "%s A"},
}};

// --- Report ---

constexpr std::array<ReportRow, 11> kSettingReport = {{
    {SlotRef(Slot::kThOcr, &OcrBlock::timedCurve), kTocrCurve, "%s"},
    {SlotRef(Slot::kThOcr, &OcrBlock::timedPickup), kTocrPickup, "%.1f A"},
    {SlotRef(Slot::kThOcr, &OcrBlock::timedTimedial), kTocrTimeDial, "%.1f"},
    {SlotRef(Slot::kThOcr, &OcrBlock::timedDefiniteTime), kTocrDtTime, "%.2f sec"},
    {SlotRef(Slot::kThOcr, &OcrBlock::instMode), kIocrMode, "%s"},
    {SlotRef(Slot::kThOcr, &OcrBlock::instPickup), kIocrPickup, "%.1f A"},
    {SlotRef(Slot::kThOcr, &OcrBlock::instDefiniteTime), kIocrDtTime, "%.2f sec"},
    {CommonRef(CommonField::kFrequency), kFrequency, "%s"},
    {CommonRef(CommonField::kPhaseCtRatio), kPhaseCtRatio, "%d : 5"},
    {CommonRef(CommonField::kModbusBaudrate), kBaudRate, "%s"},
    {CommonRef(CommonField::kModbusAddress), kModbusAddress, "%d"},
}};
constexpr auto kReport = Joined(kSettingReport, TsReportRows<kTsOutputs>());

// Eight characters, read from registers 1 to 8 (C = 8).
constexpr std::array<std::string_view, 4> kAcceptedModels = {
    "MZR-TH03",
    "MZR-TH05",
    "MZR-TH07",
    "MZR-TH09",
};

constexpr ModelDescription kDescription = {
    .type = 17,
    // What the status bar shows until a device check has found the variant.
    .modelName = "MZR-TH00",
    .acceptedModels = kAcceptedModels,
    .modelChars = 8,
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
    .switches = {.identifiedVariantIsModelName = true, .reportPageSetsModelName = false},
};

}  // namespace

const ModelDescription& MzrThDescription() {
    return kDescription;
}

}  // namespace mzr::models
