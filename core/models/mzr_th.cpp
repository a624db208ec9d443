// MZR-TH, relay type 17: one catalogue entry for the four relays MZR-TH03, MZR-TH05, MZR-TH07
// and MZR-TH09, which share one settings record and one register map. It is MZR-A01 with a
// lower Time OCR pickup range, a real-valued Inst. OCR pickup and the current called Ia; the
// lists, rules, form, lamps and Status page are MZR-A01's. The device check accepts any of the
// four variants, and the one found becomes the report's model name (the status bar shows
// "MZR-TH00" until then); the Report page leaves that name alone.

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
        Slot::kThOcr,
        std::array{
            CurveSetting(kTocrCurve, ListField("tocrCurve", kCurveList, 6, 1045)),
            Setting(kTocrPickup, RealField("tocrPickup", 0.2, 5.0, 0.1, 1, 5.0, "5.0", 1053),
                    "Pickup", "0.2 ~ 5.0A (0.1 step)")
                .Format("%.1f A"),
            TimeDialSetting(kTocrTimeDial, "tocrTimeDial", 1057),
            DtTimeSetting(kTocrDtTime, "tocrDtTime", 1058),
            ModeSetting(kIocrMode, ListField("iocrMode", kModeList, 2, 1046)),
            // A double shown, sent and reported to one decimal. Its range is tested as the
            // form's text "0.5 ~ 10.0A" says, in single precision like the other reals;
            // testing its whole part against 0..10 instead would let 0.3 and 10.9 pass. The
            // text's "(1 step)" is the form's own: the value is snapped to 0.1 A.
            Setting(kIocrPickup, RealField("iocrPickup", 0.5, 10.0, 0.1, 1, 0.5, "0.5", 1060),
                    "Pickup", "0.5 ~ 10.0A (1 step)")
                .RangeTextDiffers()
                .Format("%.1f A"),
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

// 144 bytes: sixteen 4-byte ints and ten 8-byte doubles (16 x 4 + 10 x 8), in MZR-A01's order;
// 4 bytes more than MZR-A01's because the Inst. OCR pickup is a double here.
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

// --- Form (MZR-A01's, with the two pickup ranges of this model) ---

constexpr auto kGroupRuns =
    Joined(std::array<GroupRun, 3>{{
               {"Time OCR", 0, kTocrCurve, kTocrDtTime},
               {"Inst. OCR", 0, kIocrMode, kIocrDtTime},
               PowerSystemGroup(kFrequency, kPhaseCtRatio),
           }},
           TsGroupRuns(kTs), std::array{ModbusGroup(kModbusAddress, kBaudRate)});
static_assert(RunsTileTheFields(kGroupRuns, kFieldCount));
constexpr auto kFormGroups = FormGroupsOf<kFormRows>(kGroupRuns);

// --- Status page (MZR-A01's lamps; the current is Ia) ---

constexpr auto kLamps = Joined(kSelfTestLamps, std::array<StatusLamp, 3>{{
                                                   {"OCR Start", 1, 0, 1119, 1133, 1145, true},
                                                   {"OCR Time'd", 1, 1, 1130, 1139, 1153, false},
                                                   {"OCR Inst.", 1, 2, 1121, 1135, 1147, false},
                                               }});

// Ia in units of 0.001 kA.
constexpr std::array<Measurement, 1> kMeasurements = {{
    {"Ia", 1065, ScaledText({0, RegisterDecoding::kUnsigned16, 0.001}, "%.3f"), "kA", "0.00"},
}};

constexpr std::array<CodeText, 3> kFaultElements = {{{0, "None"}, {1, "TOCR"}, {2, "IOCR"}}};

// Registers 1300..1303: count, element, time in 0.01 s, Ia in 0.01 A.
constexpr std::array<FaultValue, 4> kFaultValues = {{
    kFaultCountValue,
    FaultElementValue(1, kFaultElements),
    FaultTimeValue(2, "%.3f"),
    {"Ia", ScaledText({3, RegisterDecoding::kUnsigned16, 0.01}, "%.2f"), "A", "%s A"},
}};

// --- Report layout ---

constexpr std::array<SettingBlock, 1> kReportBlocks = {{{kOcrHeading, Slot::kThOcr}}};
constexpr std::array<RatioLine, 1> kRatioLines = {PhaseCtLine(kLastRatio)};
constexpr auto kFaultLabels =
    Joined(kFaultHeadLabels, std::array<std::string_view, 1>{"     Ia            : "});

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
    .classPrefix = "TH",
    // The document title stays as it is: it names no variant.
    .selectionSetsTitle = false,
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
    .reportLayout = {kReportBlocks, kRatioLines, kFaultLabels, kTs.size()},
    .titleRule = TitleRule::kKeepTitle,
    .switches = {.identifiedVariantIsModelName = true, .reportPageSetsModelName = false},
};

}  // namespace

const ModelDescription& MzrThDescription() {
    return kDescription;
}

}  // namespace mzr::models
