// MZR-A01, relay type 1: a phase overcurrent relay with a time element (Time OCR, TOCR) and an
// instantaneous element (Inst. OCR, IOCR), five T/S output contacts, the relay's own Modbus
// address and baud rate, a phase CT ratio and the system frequency.

#include <array>
#include <string_view>

#include "models/element_settings.h"
#include "models/joined_tables.h"
#include "models/model_catalogue.h"
#include "models/overcurrent_rules.h"
#include "models/system_settings.h"
#include "models/ts_output_rules.h"

namespace mzr::models {
namespace {

// The fields in the order of the form, the record and the register block.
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
    kTsFirst,  // T/S 1 to 5: contact, reset, delay each
    kModbusAddress = kTsFirst + 3 * 5,
    kBaudRate,
    kFieldCount
};

constexpr std::array<std::string_view, 10> kCurveList = {
    "OFF", "NI", "VI", "EI", "LI", "DT", "KVI", "KNI", "KLVI", "KLNI",
};
constexpr std::array<std::string_view, 3> kModeList = {"OFF", "Inst.", "DT"};
constexpr std::array<std::string_view, 4> kContactList = {"OFF", "PROT_OR", "IOCR", "TOCR"};

constexpr TimedElementFields kTocr = {kTocrCurve,     kTocrPickup,  kTocrTimeDial, kTocrDtTime,
                                      /*curveOff=*/0, /*curveDt=*/5};
constexpr InstElementFields kIocr = {kIocrMode, kIocrPickup, kIocrDtTime, /*modeOff=*/0,
                                     /*modeInst=*/1};
constexpr auto kTs = TsOutputsFrom<5>(kTsFirst);

constexpr auto kRows = Joined(
    PrintedIn<OcrBlock>(
        Slot::kA01Ocr,
        std::array{
            CurveSetting(kTocrCurve, ListField("tocrCurve", kCurveList, 6, 1045)),
            Setting(kTocrPickup, RealField("tocrPickup", 2.0, 12.5, 0.1, 1, 5.0, "5.0", 1053),
                    "Pickup", "2.0 ~ 12.5A (0.1 step)")
                .Format("%.1f A"),
            TimeDialSetting(kTocrTimeDial, "tocrTimeDial", 1057),
            DtTimeSetting(kTocrDtTime, "tocrDtTime", 1058),
            ModeSetting(kIocrMode, ListField("iocrMode", kModeList, 2, 1046)),
            Setting(kIocrPickup, IntField("iocrPickup", 10, 90, 1, 50, "50", 1060), "Pickup",
                    "10 ~ 90A (1 step)")
                .Format("%d A"),
            DtTimeSetting(kIocrDtTime, "iocrDtTime", 1074),
        }),
    std::array{FrequencySetting(kFrequency), PhaseCtRatioSetting(kPhaseCtRatio, 1055)},
    TsSettingRows(kTs, kContactList, {1, 2, 3, 1, 1}, kFiveTsControls),
    std::array{ModbusAddressSetting(kModbusAddress), BaudRateSetting(kBaudRate, 1212)});
static_assert(KeysFollowPositions(kRows) && kRows.size() == kFieldCount);

constexpr auto kFields = FieldsOf(kRows);
constexpr auto kFormRows = FormRowsOf(kRows);
constexpr auto kReport = ReportRowsOf<kRows>();

// Register 4000 + k (download) and 1200 + k (upload): the fields in order, the baud rate
// before the address.
constexpr auto kRegisterOrder =
    Joined(Order(kTocrCurve, kTocrPickup, kTocrTimeDial, kTocrDtTime, kIocrMode, kIocrPickup,
                 kIocrDtTime, kFrequency, kPhaseCtRatio),
           TsFieldsInOrder(kTs), Order(kBaudRate, kModbusAddress));
constexpr auto kRegisters = RegisterMap(kFields, kRegisterOrder);

// 140 bytes: seventeen 4-byte ints and nine 8-byte doubles.
constexpr auto kPayloadOrder =
    Joined(TsFieldsInOrder(kTs),
           Order(kFrequency, kPhaseCtRatio, kIocrMode, kIocrPickup, kIocrDtTime, kTocrCurve,
                 kTocrPickup, kTocrTimeDial, kTocrDtTime, kModbusAddress, kBaudRate));

// The lists are read first (they cannot fail), then the edits in the order of their tests.
constexpr auto kExchangeOrder = Joined(Order(kTocrCurve, kIocrMode, kFrequency), TsContacts(kTs),
                                       TsResets(kTs), Order(kBaudRate), TsDelays(kTs),
                                       Order(kPhaseCtRatio, kModbusAddress, kIocrPickup,
                                             kIocrDtTime, kTocrPickup, kTocrTimeDial, kTocrDtTime));

// The Modbus address is not redisplayed.
constexpr auto kRedisplayOrder =
    Joined(Order(kPhaseCtRatio, kTocrPickup, kTocrTimeDial, kTocrDtTime, kIocrPickup, kIocrDtTime),
           TsDelays(kTs));
constexpr auto kRedisplay = RedisplayOf(kFields, kRedisplayOrder);

static_assert(EachFieldOnce(kRegisterOrder, kFieldCount) &&
              EachFieldOnce(kPayloadOrder, kFieldCount) &&
              EachFieldOnce(kExchangeOrder, kFieldCount) &&
              SteppedEditsAtMostOnce(kFields, kRedisplayOrder));

constexpr auto kEnablingRules = Joined(std::array<EnablingRule, 2>{{
                                           {kIocrMode, &InstModeRule<kIocr>},
                                           {kTocrCurve, &TimedCurveRule<kTocr>},
                                       }},
                                       TsEnablingRules<kTs>());

// --- Form (template 125) ---

constexpr auto kGroupRuns =
    Joined(std::array<GroupRun, 3>{{
               {"Time OCR", 0, kTocrCurve, kTocrDtTime},
               {"Inst. OCR", 0, kIocrMode, kIocrDtTime},
               PowerSystemGroup(kFrequency, kPhaseCtRatio),
           }},
           TsGroupRuns(kTs), std::array{ModbusGroup(kModbusAddress, kBaudRate)});
static_assert(RunsTileTheFields(kGroupRuns, kFieldCount));
constexpr auto kFormGroups = FormGroupsOf<kFormRows>(kGroupRuns);

// --- Status page (template 182) ---

constexpr auto kLamps = Joined(kSelfTestLamps, std::array<StatusLamp, 3>{{
                                                   {"OCR Start", 1, 0, 1119, 1133, 1145, true},
                                                   {"OCR Time'd", 1, 1, 1130, 1139, 1153, false},
                                                   {"OCR Inst.", 1, 2, 1121, 1135, 1147, false},
                                               }});

// Ip in units of 0.001 kA.
constexpr std::array<Measurement, 1> kMeasurements = {{
    {"Ip", 1065, ScaledText({0, RegisterDecoding::kUnsigned16, 0.001}, "%.3f"), "kA", "0.00"},
}};

constexpr std::array<CodeText, 3> kFaultElements = {{{0, "None"}, {1, "TOCR"}, {2, "IOCR"}}};

// Registers 1300..1303: count, element, time in 0.01 s, Ip in 0.01 A.
constexpr std::array<FaultValue, 4> kFaultValues = {{
    kFaultCountValue,
    FaultElementValue(1, kFaultElements),
    FaultTimeValue(2, "%.3f"),
    {"Ip", ScaledText({3, RegisterDecoding::kUnsigned16, 0.01}, "%.2f"), "A", "%s A"},
}};

// --- Report layout ---

constexpr std::array<SettingBlock, 1> kReportBlocks = {{{kOcrHeading, Slot::kA01Ocr}}};
constexpr std::array<RatioLine, 1> kRatioLines = {PhaseCtLine(kLastRatio)};
constexpr auto kFaultLabels =
    Joined(kFaultHeadLabels, std::array<std::string_view, 1>{"     Ip            : "});

constexpr std::array<std::string_view, 1> kAcceptedModels = {"MZR-A01"};

constexpr ModelDescription kDescription = {
    .type = 1,
    .modelName = "MZR-A01",
    .classPrefix = "A",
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
    .reportLayout = {kReportBlocks, kRatioLines, kFaultLabels, kTs.size()},
    .titleRule = TitleRule::kKeepTitle,
    .switches = {},
};

}  // namespace

const ModelDescription& MzrA01Description() {
    return kDescription;
}

}  // namespace mzr::models
