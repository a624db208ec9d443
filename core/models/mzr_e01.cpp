// MZR-E01, relay type 5: a ground overvoltage relay on the residual voltage Vo, with a time
// element (Time OVGR, TOVGR) and an instantaneous element (Inst. OVGR, IOVGR), five T/S output
// contacts, the relay's own Modbus address and baud rate, a ground PT ratio and the system
// frequency.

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
    kTovgrCurve,
    kTovgrPickup,
    kTovgrTimeDial,
    kTovgrDtTime,
    kIovgrMode,
    kIovgrPickup,
    kIovgrDtTime,
    kFrequency,
    kGroundPtRatio,
    kTsFirst,  // T/S 1 to 5: contact, reset, delay each
    kModbusAddress = kTsFirst + 3 * 5,
    kBaudRate,
    kFieldCount
};

constexpr std::array<std::string_view, 3> kCurveList = {"OFF", "NI", "DT"};
constexpr std::array<std::string_view, 3> kModeList = {"OFF", "Inst.", "DT"};
constexpr std::array<std::string_view, 4> kContactList = {"OFF", "PROT_OR", "IOVGR", "TOVGR"};

constexpr TimedElementFields kTovgr = {kTovgrCurve,    kTovgrPickup, kTovgrTimeDial, kTovgrDtTime,
                                       /*curveOff=*/0, /*curveDt=*/2};
constexpr InstElementFields kIovgr = {kIovgrMode, kIovgrPickup, kIovgrDtTime, /*modeOff=*/0,
                                      /*modeInst=*/1};
constexpr auto kTs = TsOutputsFrom<5>(kTsFirst);

constexpr auto kRows = Joined(
    PrintedIn<OcrBlock>(
        Slot::kE01Ovgr,
        std::array{
            CurveSetting(kTovgrCurve, ListField("tovgrCurve", kCurveList, 1, 1072)),
            // Snapped to whole volts when shown, although it is held as a real: 57.8 shows as
            // "57.0".
            Setting(kTovgrPickup, RealField("tovgrPickup", 5.0, 100.0, 1.0, 1, 60.0, "60.0", 1082),
                    "Pickup", "5 ~ 100V (1 step)")
                .Format("%.1f V"),
            TimeDialSetting(kTovgrTimeDial, "tovgrTimeDial", 1081),
            DtTimeSetting(kTovgrDtTime, "tovgrDtTime", 1085),
            ModeSetting(kIovgrMode, ListField("iovgrMode", kModeList, 2, 1073)),
            // An integer that the relay takes in tenths of a volt and the page shows as a real
            // ("120.0"); reading it back takes the digits before the point. 125 V goes out as
            // 1250; 1259 comes back as 1259 / 10 = 125 in integer arithmetic. A real format
            // over the integer: 120 is reported as "120.0 V".
            Setting(kIovgrPickup,
                    IntField("iovgrPickup", 110, 160, 1, 120, "120", 1087)
                        .ShownWithDecimals(1)
                        .ReadingDigitsBeforePoint()
                        .SentAs(RegisterEncoding::kTimes10),
                    "Pickup", "110 ~ 160V (1 step)")
                .Format("%.1f V"),
            DtTimeSetting(kIovgrDtTime, "iovgrDtTime", 1086),
        }),
    std::array{FrequencySetting(kFrequency), GroundPtRatioSetting(kGroundPtRatio, 1202)},
    TsSettingRows(kTs, kContactList, {1, 2, 3, 1, 1}, kFiveTsControls),
    std::array{ModbusAddressSetting(kModbusAddress), BaudRateSetting(kBaudRate, 1212)});
static_assert(KeysFollowPositions(kRows) && kRows.size() == kFieldCount);

constexpr auto kFields = FieldsOf(kRows);
constexpr auto kFormRows = FormRowsOf(kRows);
constexpr auto kReport = ReportRowsOf<kRows>();

// Register 4000 + k (download) and 1200 + k (upload): the fields in order, the baud rate
// before the address.
constexpr auto kRegisterOrder =
    Joined(Order(kTovgrCurve, kTovgrPickup, kTovgrTimeDial, kTovgrDtTime, kIovgrMode, kIovgrPickup,
                 kIovgrDtTime, kFrequency, kGroundPtRatio),
           TsFieldsInOrder(kTs), Order(kBaudRate, kModbusAddress));
constexpr auto kRegisters = RegisterMap(kFields, kRegisterOrder);

// 144 bytes: sixteen 4-byte ints and ten 8-byte doubles.
constexpr auto kPayloadOrder =
    Joined(TsFieldsInOrder(kTs),
           Order(kFrequency, kGroundPtRatio, kIovgrMode, kIovgrPickup, kIovgrDtTime, kTovgrCurve,
                 kTovgrPickup, kTovgrTimeDial, kTovgrDtTime, kModbusAddress, kBaudRate));

// The lists are read first (they cannot fail), then the edits in the order of their tests;
// the PT ratio, tested last, is the one tested in double precision.
constexpr auto kExchangeOrder =
    Joined(Order(kTovgrCurve, kIovgrMode, kFrequency), TsContacts(kTs), TsResets(kTs),
           Order(kBaudRate), TsDelays(kTs),
           Order(kModbusAddress, kIovgrPickup, kIovgrDtTime, kTovgrPickup, kTovgrTimeDial,
                 kTovgrDtTime, kGroundPtRatio));

// Every entry with FormatStepValue, the integer pickup taken as a real; the Modbus address is
// not redisplayed.
constexpr auto kRedisplayOrder = Joined(
    Order(kTovgrPickup, kTovgrTimeDial, kTovgrDtTime, kIovgrPickup, kIovgrDtTime, kGroundPtRatio),
    TsDelays(kTs));
constexpr auto kRedisplay = RedisplayOf(kFields, kRedisplayOrder);

static_assert(EachFieldOnce(kRegisterOrder, kFieldCount) &&
              EachFieldOnce(kPayloadOrder, kFieldCount) &&
              EachFieldOnce(kExchangeOrder, kFieldCount) &&
              SteppedEditsAtMostOnce(kFields, kRedisplayOrder));

constexpr auto kEnablingRules = Joined(std::array<EnablingRule, 2>{{
                                           {kIovgrMode, &InstModeRule<kIovgr>},
                                           {kTovgrCurve, &TimedCurveRule<kTovgr>},
                                       }},
                                       TsEnablingRules<kTs>());

// --- Form (template 184) ---

constexpr auto kGroupRuns =
    Joined(std::array<GroupRun, 3>{{
               {"Time OVGR", 0, kTovgrCurve, kTovgrDtTime},
               {"Inst. OVGR", 0, kIovgrMode, kIovgrDtTime},
               PowerSystemGroup(kFrequency, kGroundPtRatio),
           }},
           TsGroupRuns(kTs), std::array{ModbusGroup(kModbusAddress, kBaudRate)});
static_assert(RunsTileTheFields(kGroupRuns, kFieldCount));
constexpr auto kFormGroups = FormGroupsOf<kFormRows>(kGroupRuns);

// --- Status page (template 185) ---

constexpr auto kLamps = Joined(kSelfTestLamps, std::array<StatusLamp, 3>{{
                                                   {"OVGR Start", 1, 0, 1120, 1134, 1066, true},
                                                   {"OVGR Time'd", 1, 1, 1151, 1160, 1156, false},
                                                   {"OVGR Inst.", 1, 2, 1124, 1138, 1152, false},
                                               }});

// Vo in units of 0.01 kV.
constexpr std::array<Measurement, 1> kMeasurements = {{
    {"Vo", 1059, ScaledText({0, RegisterDecoding::kUnsigned16, 0.01}, "%.2f"), "kV", "0.00"},
}};

constexpr std::array<CodeText, 3> kFaultElements = {{{0, "None"}, {1, "TOVGR"}, {2, "IOVGR"}}};

// Registers 1300..1303: count, element, time in 0.01 s, Vo in 0.1 V.
constexpr std::array<FaultValue, 4> kFaultValues = {{
    kFaultCountValue,
    FaultElementValue(1, kFaultElements),
    FaultTimeValue(2, "%.3f"),
    {"Vo", ScaledText({3, RegisterDecoding::kUnsigned16, 0.1}, "%.1f"), "V", "%s V"},
}};

// --- Report layout ---

constexpr std::array<SettingBlock, 1> kReportBlocks = {{{kOvgrHeading, Slot::kE01Ovgr}}};
constexpr std::array<RatioLine, 1> kRatioLines = {GroundPtLine(kLastRatio)};
constexpr auto kFaultLabels =
    Joined(kFaultHeadLabels, std::array<std::string_view, 1>{"     Vo            : "});

constexpr std::array<std::string_view, 1> kAcceptedModels = {"MZR-E01"};

constexpr ModelDescription kDescription = {
    .type = 5,
    .modelName = "MZR-E01",
    .classPrefix = "E",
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

const ModelDescription& MzrE01Description() {
    return kDescription;
}

}  // namespace mzr::models
