// MZR-AEF01, relay type 14: a composite relay with a phase overcurrent pair (Time OCR, TOCR and
// Inst. OCR, IOCR on phases A and C), a ground overvoltage pair (Time OVGR, TOVGR and Inst.
// OVGR, IOVGR) and a selective ground element (SGR, on Vo and Io with a reference phase); seven
// T/S output contacts, the relay's own Modbus address and baud rate, a ground PT ratio, a phase
// CT ratio and the system frequency. Its Status page shows Ia, Ic and the Vo and Io phasors.

#include <array>
#include <string_view>

#include "models/element_settings.h"
#include "models/joined_tables.h"
#include "models/model_catalogue.h"
#include "models/overcurrent_pair.h"
#include "models/selective_ground_element.h"
#include "models/setting_tables.h"
#include "models/system_settings.h"
#include "models/ts_and_modbus.h"

namespace mzr::models {
namespace {

// The report slots the model writes and prints its elements in.
constexpr ReportSlot kAef01OcrSlot = SlotOf<OcrBlock>("Aef01Ocr");
constexpr ReportSlot kAef01OvgrSlot = SlotOf<OcrBlock>("Aef01Ovgr");
constexpr ReportSlot kAef01SgrSlot = SlotOf<SgrBlock>("Aef01Sgr");

// The fields in the order of the form, the record and the register block.
enum Field : FieldIndex {
    kOcrFirst,                                            // the OCR pair: seven fields
    kOvgrFirst = kOcrFirst + kOvercurrentPairFieldCount,  // the OVGR pair: seven fields
    kSgrFirst = kOvgrFirst + kOvercurrentPairFieldCount,  // the SGR element: six fields
    kFrequency = kSgrFirst + 6,
    kGroundPtRatio,
    kPhaseCtRatio,
    kTsFirst,  // T/S 1 to 7, then the Modbus address and baud rate
};

constexpr std::array<std::string_view, 12> kContactList = {
    "OFF", "PROT_OR", "IOCR",        "TOCR",     "IOVGR",   "TOVGR",
    "SGR", "OCR_OR",  "IOVGR+TOVGR", "OCR+OVGR", "OCR+SGR", "OVGR+SGR",
};

// "DT" is index 5 of the OCR curves but index 2 of the OVGR and SGR curves; each rule reads
// the index in its own list.
constexpr OvercurrentPair kOcr = OvercurrentPairFrom(kOcrFirst, kOcrPairNames, kInverseCurveList);
constexpr OvercurrentPair kOvgr = OvercurrentPairFrom(kOvgrFirst, kOvgrPairNames, kShortCurveList);
constexpr SgrElementFields kSgr = SgrElementFrom(kSgrFirst);
constexpr auto kTail = TsAndModbusFrom<7>(kTsFirst);

// Form template 187. The Inst. OVGR pickup is a real here (an integer on MZR-E01); it shows its
// plain value "120", the PT ratio "1", the CT ratio "5" and the delays "0" until the first
// entry redisplays them, and the ratios and the SGR time dial keep what was typed.
constexpr auto kRows = Joined(
    OvercurrentPairRows(
        kOcr, kAef01OcrSlot,
        {.initialCurve = IndexIn(kInverseCurveList, "KVI"),
         .timedPickup = PickupSetting(RealField("tocrPickup", 2.0, 12.5, 0.1, 1, 5.0, "5.0"),
                                      "2.0 ~ 12.5A (0.1 step)", "%.1f A"),
         .instPickup = PickupSetting(IntField("iocrPickup", 10, 90, 1, 50, "50"),
                                     "10 ~ 90A (1 step)", "%d A")}),
    OvercurrentPairRows(
        kOvgr, kAef01OvgrSlot,
        {.initialCurve = IndexIn(kShortCurveList, "NI"),
         .timedPickup = PickupSetting(RealField("tovgrPickup", 5.0, 100.0, 1.0, 1, 60.0, "60.0"),
                                      "5 ~ 100V (1 step)", "%.1f V"),
         .instPickup = PickupSetting(RealField("iovgrPickup", 110.0, 160.0, 1.0, 1, 120.0, "120"),
                                     "110 ~ 160V (1 step)", "%.1f V")}),
    SgrElementRows(kSgr, kAef01SgrSlot, "Curve"),
    std::array{FrequencySetting(kFrequency),
               // Tested in single precision like the other reals of this form: 3200.0001 is
               // 3200.0f and passes, unlike on the forms that test the ratio as a double.
               GroundPtRatioSetting(kGroundPtRatio).TestedInSinglePrecision(),
               PhaseCtRatioSetting(kPhaseCtRatio)},
    TsAndModbusRows(kTail, kContactList, {1, 2, 3, 4, 5, 6, 1}));

// Register 4000 + k (download) and 1200 + k (upload): 46, the largest block of the family.
constexpr auto kRegisterOrder =
    Joined(PairFieldsInOrder(kOcr), PairFieldsInOrder(kOvgr), SgrFieldsInOrder(kSgr),
           Order(kFrequency, kGroundPtRatio, kPhaseCtRatio), TsAndModbusRegisters(kTail));

// 268 bytes: twenty-five 4-byte ints and twenty-one 8-byte doubles. Each pair holds its
// instantaneous element first; the SGR time dial, which the first files did not hold, comes
// last, after the Modbus fields.
constexpr auto kPayloadOrder =
    Joined(DocumentAround(kTail, Joined(Order(kFrequency, kGroundPtRatio, kPhaseCtRatio),
                                        PairInstThenTimed(kOcr), PairInstThenTimed(kOvgr),
                                        SgrFieldsButTheTimeDial(kSgr))),
           Order(kSgr.timeDial));

// The lists are read first (they cannot fail), then the edits in the order of their tests:
// the delays, the address, each pair's instantaneous element before its time element, the SGR
// element, the PT ratio and the CT ratio.
constexpr auto kExchangeOrder =
    Joined(PairLists(kOcr), PairLists(kOvgr), Order(kSgr.curve, kFrequency),
           TsAndModbusLists(kTail), TsDelays(kTail), Order(kTail.address), PairEditsInstFirst(kOcr),
           PairEditsInstFirst(kOvgr), SgrEdits(kSgr), Order(kGroundPtRatio, kPhaseCtRatio));

// The SGR time dial, both ratios and the Modbus address are not redisplayed.
constexpr auto kRedisplayOrder =
    Joined(PairEditsTimedFirst(kOcr), PairEditsTimedFirst(kOvgr),
           Order(kSgr.voPickup, kSgr.ioPickup, kSgr.refPhase, kSgr.dtTime), TsDelays(kTail));

// Inst. OCR mode, Time OCR curve, Inst. OVGR mode, Time OVGR curve, SGR curve, then the
// outputs.
constexpr auto kEnablingRules = Joined(
    PairEnablingRules<kOcr>(), PairEnablingRules<kOvgr>(),
    std::array<EnablingRule, 1>{{{kSgr.curve, &SgrCurveRule<kSgr>}}}, TsEnablingRules<kTail>());

// One group box per function, each pair's two elements in one box.
constexpr auto kGroupRuns = Joined(std::array<GroupRun, 4>{{
                                       {"OCR", 0, kOcr.timed.curve, kOcr.inst.dtTime},
                                       {"OVGR", 0, kOvgr.timed.curve, kOvgr.inst.dtTime},
                                       {"SGR", 0, kSgr.curve, kSgr.dtTime},
                                       PowerSystemGroup(kFrequency, kPhaseCtRatio),
                                   }},
                                   TsAndModbusGroupRuns(kTail));

using Tables = SettingTables<kRows, kRegisterOrder, kPayloadOrder, kExchangeOrder, kRedisplayOrder,
                             kGroupRuns>;
using Relay = TablesWithRules<Tables, kEnablingRules, kTail>;

// --- Status page (template 161) ---

// Register 1101 bits 0 to 9, both bytes: the three Start lamps amber, the trip lamps of the
// grid "OCR A", "OCR C", "OVGR", "SGR" under "Inst." and "Time'd" (SGR has only Time'd).
constexpr auto kLamps = Joined(kSelfTestLamps, std::array<StatusLamp, 10>{{
                                                   {"OCR Start", 1, 0, 1119, 1133, 1145, true},
                                                   {"OCR A Time'd", 1, 1, 1097, 1118, 1112, false},
                                                   {"OCR C Time'd", 1, 2, 1127, 1139, 1132, false},
                                                   {"OCR A Inst.", 1, 3, 1122, 1136, 1099, false},
                                                   {"OCR C Inst.", 1, 4, 1124, 1138, 1130, false},
                                                   {"OVGR Start", 1, 5, 1120, 1134, 1066, true},
                                                   {"OVGR Time'd", 1, 6, 1142, 1147, 1144, false},
                                                   {"OVGR Inst.", 1, 7, 1137, 1146, 1140, false},
                                                   {"SGR Start", 1, 8, 1121, 1135, 1069, true},
                                                   {"SGR Time'd", 1, 9, 1150, 1153, 1151, false},
                                               }});

constexpr FactorPrecision kSingle = FactorPrecision::kSingle;
constexpr FactorPrecision kDouble = FactorPrecision::kDouble;

constexpr Quantity Scaled(std::uint16_t offset, double factor, FactorPrecision precision) {
    return {offset, RegisterDecoding::kUnsigned16, factor, precision};
}

// Registers 1000..1005, scaled by single-precision constants: Ia and Ic in 0.001 kA, Vo in
// 0.01 kV and Io in 0.01 mA, each phasor followed by its angle in 0.1 degree.
constexpr std::array<Measurement, 4> kMeasurements = {{
    {"Ia", ScaledText(Scaled(0, 0.001, kSingle), "%.3f"), "kA", "0.00"},
    {"Ic", ScaledText(Scaled(1, 0.001, kSingle), "%.3f"), "kA", "0.00"},
    {"Vo", PhasorText(Scaled(2, 0.01, kSingle), Scaled(3, 0.1, kSingle), "%.2f ∠ %3.1f ˚"), "kV",
     "0.0 ∠ 0.0 ˚"},
    {"Io", PhasorText(Scaled(4, 0.01, kSingle), Scaled(5, 0.1, kSingle), "%.2f ∠ %3.1f ˚"), "mA",
     "0.00 ∠ 0.0 ˚"},
}};

constexpr std::array<CodeText, 8> kFaultElements = {{
    {0, "None"},
    {1, "TOCR A"},
    {2, "IOCR A"},
    {3, "TOCR C"},
    {4, "IOCR C"},
    {5, "TOVGR"},
    {6, "IOVGR"},
    {7, "SGR"},
}};

// Registers 1300..1308: count, element, time in 0.01 s (shown with three decimals), Ia and Ic
// in 0.01 A, Vo in 0.1 V and Io in 0.01 mA, then the two angles in 0.1 degree. Io goes into the
// report in mA, the unit of its register and of the form (in A it would read a thousand times
// too large).
constexpr std::array<FaultValue, 7> kFaultValues = {{
    kFaultCountValue,
    FaultElementValue(1, kFaultElements),
    FaultTimeValue(2, "%.3f"),
    {"Ia", ScaledText(Scaled(3, 0.01, kDouble), "%.2f"), "A", "%s A"},
    {"Ic", ScaledText(Scaled(4, 0.01, kDouble), "%.2f"), "A", "%s A"},
    {"Vo", PhasorText(Scaled(5, 0.1, kDouble), Scaled(7, 0.1, kDouble), "%.1f ∠ %3.1f ˚"), "V",
     "%s V"},
    {"Io", PhasorText(Scaled(6, 0.01, kDouble), Scaled(8, 0.1, kDouble), "%.2f ∠ %3.1f ˚"), "mA",
     "%s mA"},
}};

// --- Report layout: its fault labels stand three blanks further in than the others ---

constexpr std::array<SettingBlock, 3> kReportBlocks = {{{kOcrHeading, &kAef01OcrSlot},
                                                        {kOvgrHeading, &kAef01OvgrSlot},
                                                        {kSgrHeading, &kAef01SgrSlot}}};
constexpr std::array<RatioLine, 2> kRatioLines = {PhaseCtLine(kMoreRatios),
                                                  GroundPtLine(kLastRatio)};
constexpr std::array<std::string_view, 7> kFaultLabels = {
    "        Fault Count       : ", "        Fault Element     : ", "        Fault Time        : ",
    "        Ia                : ", "        Ic                : ", "        Vo                : ",
    "        Io                : "};

// Nine characters of eleven: register 10 carries a zero low byte that ends the text.
constexpr std::array<std::string_view, 1> kAcceptedModels = {"MZR-AEF01"};

constexpr ModelDescription kDescription = Relay::Describe({
    .type = 14,
    .modelName = "MZR-AEF01",
    .classPrefix = "AEF",
    .acceptedModels = kAcceptedModels,
    .modelChars = 11,
    .lamps = kLamps,
    .measurements = kMeasurements,
    .faultValues = kFaultValues,
    .reportLayout = {kReportBlocks, kRatioLines, kFaultLabels},
});

}  // namespace

const ModelDescription& MzrAef01Description() {
    return kDescription;
}

}  // namespace mzr::models
