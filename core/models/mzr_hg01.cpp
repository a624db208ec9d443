// MZR-HG01, relay type 7: a ground relay with one definite-time ground overcurrent element (GR)
// measured on the zero-sequence current Io, five T/S output contacts, the relay's own Modbus
// address and baud rate and the system frequency. It has no CT or PT ratio, and its fault
// record has no fault element.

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
using pages::GrBlock;
using pages::Slot;
using pages::SlotRef;

// The fields, in the order of the table below.
enum Field : FieldIndex {
    kGrMode,
    kGrIoPickup,
    kGrDtTime,
    kFrequency,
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

constexpr std::array<std::string_view, 2> kModeList = {"OFF", "DT"};
constexpr std::array<std::string_view, 2> kContactList = {"OFF", "GR"};
constexpr std::array<std::string_view, 2> kResetList = {"Self", "Manual"};
constexpr std::array<std::string_view, 2> kFrequencyList = {"50", "60"};
constexpr std::array<std::string_view, 7> kBaudList = {
    "300", "600", "1200", "2400", "4800", "9600", "19200",
};

constexpr int kModeOff = 0;

constexpr std::array<FieldDescription, kFieldCount> kFields = {{
    ListField("grMode", kModeList, 1, 1260),
    RealField("grIoPickup", 0.1, 10.0, 0.1, 1, 0.2, "0.2", 1252),
    RealField("grDtTime", 0.04, 60.0, 0.01, 2, 0.15, "0.15", 1253),
    ListField("frequency", kFrequencyList, 1, 1044),
    // Every contact starts on "GR"; the delays show "0" until the first entry redisplays them
    // as "0.00".
    ListField("tsContact[1]", kContactList, 1, 1190),
    ListField("tsReset[1]", kResetList, 0, 1194),
    RealField("tsDelay[1]", 0.0, 60.0, 0.01, 2, 0.0, "0", 1195),
    ListField("tsContact[2]", kContactList, 1, 1191),
    ListField("tsReset[2]", kResetList, 0, 1197),
    RealField("tsDelay[2]", 0.0, 60.0, 0.01, 2, 0.0, "0", 1196),
    ListField("tsContact[3]", kContactList, 1, 1192),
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
    return kFields[kGrMode].name == "grMode" && kFields[kFrequency].name == "frequency" &&
           kFields[kTsContact1].name == "tsContact[1]" && kFields[kTsDelay5].name == "tsDelay[5]" &&
           kFields[kBaudRate].name == "baudRate";
}
static_assert(FieldsFollowTheEnum());

// Register 4000 + k (download) and 1200 + k (upload).
constexpr std::array<RegisterSlot, 21> kRegisters = {{
    {kGrMode},
    {kGrIoPickup, RegisterEncoding::kTimes10},
    {kGrDtTime, RegisterEncoding::kTimes100},
    {kFrequency},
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

// 108 bytes: thirteen 4-byte ints and seven 8-byte doubles (13 x 4 + 7 x 8). The mode is not
// among them: files of this model have always held these 20 values only.
constexpr std::array<FieldIndex, 20> kPayloadOrder = {
    kTsContact1, kTsReset1,  kTsDelay1,   kTsContact2, kTsReset2,      kTsDelay2,   kTsContact3,
    kTsReset3,   kTsDelay3,  kTsContact4, kTsReset4,   kTsDelay4,      kTsContact5, kTsReset5,
    kTsDelay5,   kFrequency, kGrIoPickup, kGrDtTime,   kModbusAddress, kBaudRate,
};

// The mode follows the report text, so that a file without it (every older one) still reads;
// such a file leaves the mode at its initial value.
constexpr std::array<FieldIndex, 1> kTrailingFields = {kGrMode};

// The lists are read first (they cannot fail), then the edits in the order of their tests.
constexpr std::array<FieldIndex, 21> kExchangeOrder = {
    kGrMode,   kFrequency, kTsContact1, kTsContact2, kTsContact3,    kTsContact4, kTsContact5,
    kTsReset1, kTsReset2,  kTsReset3,   kTsReset4,   kTsReset5,      kBaudRate,   kTsDelay1,
    kTsDelay2, kTsDelay3,  kTsDelay4,   kTsDelay5,   kModbusAddress, kGrIoPickup, kGrDtTime,
};

// The Modbus address is not redisplayed.
constexpr std::array<RedisplayEntry, 7> kRedisplay = {{
    {kGrIoPickup, RedisplayFormat::kStepValue},
    {kGrDtTime, RedisplayFormat::kStepValue},
    {kTsDelay1, RedisplayFormat::kStepValue},
    {kTsDelay2, RedisplayFormat::kStepValue},
    {kTsDelay3, RedisplayFormat::kStepValue},
    {kTsDelay4, RedisplayFormat::kStepValue},
    {kTsDelay5, RedisplayFormat::kStepValue},
}};

// --- Enabling rules ---

// "OFF" disables both GR edits, "DT" enables them; their values are still tested, sent and
// saved while disabled.
void ModeRule(const FormValues& form, EnableStates& enables) {
    const bool on = form.Selection(kGrMode) != kModeOff;
    enables.Enable(kGrIoPickup, on);
    enables.Enable(kGrDtTime, on);
}

constexpr std::array<TsOutputFields, 5> kTsOutputs = {{
    {kTsContact1, kTsReset1, kTsDelay1},
    {kTsContact2, kTsReset2, kTsDelay2},
    {kTsContact3, kTsReset3, kTsDelay3},
    {kTsContact4, kTsReset4, kTsDelay4},
    {kTsContact5, kTsReset5, kTsDelay5},
}};

// The frequency has no rule.
constexpr std::array<EnablingRule, 1> kElementRules = {{
    {kGrMode, &ModeRule},
}};
constexpr auto kEnablingRules = Joined(kElementRules, TsEnablingRules<kTsOutputs>());

// --- Form (template 220) ---

constexpr std::array<FormRow, 3> kGrRows = {{
    {"Mode", kGrMode, "", ""},
    {"Io Pickup", kGrIoPickup, "0.1 ~ 10.0A (0.1 step)", ""},
    {"DT Time", kGrDtTime, "0.04 ~ 60.0sec (0.01 step)", ""},
}};
constexpr std::array<FormRow, 1> kPowerSystemRows = {{
    {"Frequency", kFrequency, "", "Hz"},
}};

constexpr std::array<FormRow, 2> kModbusRows = {{
    {"Address", kModbusAddress, "", ""},
    {"Baudrate", kBaudRate, "", "bps"},
}};

constexpr std::array<FormGroup, 2> kElementGroups = {{
    {"GR Setting", 0, kGrRows},
    {"Power System", 1, kPowerSystemRows},
}};
constexpr std::array<FormGroup, 1> kModbusGroup = {{{"Modbus", 1, kModbusRows}}};
constexpr auto kFormGroups = Joined(kElementGroups, TsFormGroups<kTsOutputs>(), kModbusGroup);

// --- Status page (template 221) ---

constexpr std::array<StatusLamp, 6> kLamps = {{
    {"Power Fail", 0, 0, 1113, 1126, 1114, false},
    {"CPU", 0, 1, 1117, 1131, 1143, false},
    {"Memory", 0, 2, 1115, 1128, 1125, false},
    {"Setting", 0, 3, 1116, 1129, 1141, false},
    {"GR Start", 1, 0, 1256, 1255, 1254, true},
    {"GR Fault", 1, 1, 1257, 1259, 1258, false},
}};

// Io in units of 0.01 A.
constexpr std::array<Measurement, 1> kMeasurements = {{
    {"Io", 1068, ScaledText({0, RegisterDecoding::kUnsigned16, 0.01}, "%.2f"), "A", "0.00"},
}};

// Registers 1300..1302: count, time in 0.01 s, Io in 0.01 A; no fault element.
constexpr std::array<FaultValue, 3> kFaultValues = {{
    {"Fault Count", CountText(0), "time(s)", "%s"},
    {"Fault Time", ScaledText({1, RegisterDecoding::kUnsigned16, 0.01}, "%.3f"), "sec", "%s sec"},
    {"Io", ScaledText({2, RegisterDecoding::kUnsigned16, 0.01}, "%.2f"), "A", "%s A"},
}};

// --- Report: the GR block, the frequency and Modbus lines and T/S 1 to 5; no ratio lines ---

constexpr std::array<ReportRow, 6> kSettingReport = {{
    {SlotRef(Slot::kHg01Gr, &GrBlock::mode), kGrMode, "%s"},
    {SlotRef(Slot::kHg01Gr, &GrBlock::ioPickup), kGrIoPickup, "%.1f A"},
    {SlotRef(Slot::kHg01Gr, &GrBlock::definiteTime), kGrDtTime, "%.2f sec"},
    {CommonRef(CommonField::kFrequency), kFrequency, "%s"},
    {CommonRef(CommonField::kModbusBaudrate), kBaudRate, "%s"},
    {CommonRef(CommonField::kModbusAddress), kModbusAddress, "%d"},
}};
constexpr auto kReport = Joined(kSettingReport, TsReportRows<kTsOutputs>());

// Eight characters, read from registers 1 to 8 (C = 8).
constexpr std::array<std::string_view, 1> kAcceptedModels = {"MZR-HG01"};

constexpr ModelDescription kDescription = {
    .type = 7,
    .modelName = "MZR-HG01",
    .acceptedModels = kAcceptedModels,
    .modelChars = 8,
    .fields = kFields,
    .registers = kRegisters,
    .payloadOrder = kPayloadOrder,
    .notInDocument = {},
    .trailingFields = kTrailingFields,
    .exchangeOrder = kExchangeOrder,
    .redisplay = kRedisplay,
    .enablingRules = kEnablingRules,
    .form = {{"Protection", "System Configuration"}, kFormGroups},
    .lamps = kLamps,
    .measurementRegisters = 1,
    .measurements = kMeasurements,
    .faultRegisters = 3,
    .faultValues = kFaultValues,
    .report = kReport,
    .titleRule = TitleRule::kModelNameTitle,
    // A change marks the document modified as on every other model's pages, so that closing
    // asks to save it. A click on the Setting page's empty area takes the focus from every
    // control instead of giving it to a focus sink.
    .switches = {.changesMarkModified = true, .settingPageFocusSink = false},
};

}  // namespace

const ModelDescription& MzrHg01Description() {
    return kDescription;
}

}  // namespace mzr::models
