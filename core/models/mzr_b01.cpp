// MZR-B01, relay type 2: the ground-fault counterpart of MZR-A01, with a time ground
// overcurrent element (Time OCGR, TOCGR) and an instantaneous one (Inst. OCGR, IOCGR), five T/S
// output contacts, the relay's own Modbus address and baud rate, a ground CT ratio and the
// system frequency. Its record, registers, document and rules are laid out as MZR-A01's.

#include <array>
#include <string_view>

#include "models/joined_tables.h"
#include "models/model_catalogue.h"
#include "models/overcurrent_pair.h"
#include "models/single_pair_relay.h"
#include "models/system_settings.h"

namespace mzr::models {
namespace {

constexpr std::array<std::string_view, 4> kContactList = {"OFF", "PROT_OR", "IOCGR", "TOCGR"};

// Form template 127. The CT ratio is tested before the Modbus address and redisplayed first.
constexpr SinglePairLayout kLayout =
    SinglePairLayoutOf(kOcgrPairNames, kInverseCurveList, RatioPlace::kBeforeTheAddress);

constexpr auto kRows = SinglePairRows(
    kLayout, Slot::kB01Ocgr,
    {.initialCurve = 6,
     .timedPickup = PickupSetting(RealField("tocgrPickup", 0.2, 2.5, 0.1, 1, 0.5, "0.5"),
                                  "0.2 ~ 2.5A (0.1 step)", "%.1f A"),
     .instPickup =
         PickupSetting(IntField("iocgrPickup", 2, 50, 1, 5, "5"), "2 ~ 50A (1 step)", "%d A")},
    GroundCtRatioSetting(kLayout.ratio), kContactList, {1, 2, 3, 1, 1});

// The document: 140 bytes, seventeen 4-byte ints and nine 8-byte doubles.
using Relay = SinglePairRelay<kRows, kLayout>;

// --- Status page (template 183) ---

constexpr auto kLamps = Joined(kSelfTestLamps, PairLamps(kLayout.pair, {1120, 1134, 1146},
                                                         {1151, 1160, 1156}, {1124, 1138, 1152}));

// In in units of 0.001 kA.
constexpr std::array<Measurement, 1> kMeasurements = {{
    {"In", ScaledText({0, RegisterDecoding::kUnsigned16, 0.001}, "%.3f"), "kA", "0.00"},
}};

// Registers 1300..1303: count, element, time in 0.01 s, In in 0.01 A.
constexpr std::array<FaultValue, 4> kFaultValues = {{
    kFaultCountValue,
    FaultElementValue(1, kOcgrPairNames.faultElements),
    FaultTimeValue(2, "%.3f"),
    {"In", ScaledText({3, RegisterDecoding::kUnsigned16, 0.01}, "%.2f"), "A", "%s A"},
}};

// --- Report layout ---

constexpr std::array<SettingBlock, 1> kReportBlocks = {{{kOcgrHeading, Slot::kB01Ocgr}}};
constexpr std::array<RatioLine, 1> kRatioLines = {GroundCtLine(kLastRatio)};
constexpr auto kFaultLabels =
    Joined(kFaultHeadLabels, std::array<std::string_view, 1>{"     In            : "});

constexpr std::array<std::string_view, 1> kAcceptedModels = {"MZR-B01"};

constexpr ModelDescription kDescription = Relay::Describe({
    .type = 2,
    .modelName = "MZR-B01",
    .classPrefix = "B",
    .acceptedModels = kAcceptedModels,
    .modelChars = 7,
    .lamps = kLamps,
    .measurementRegisters = 1,
    .measurements = kMeasurements,
    .faultRegisters = 4,
    .faultValues = kFaultValues,
    .reportLayout = {kReportBlocks, kRatioLines, kFaultLabels},
});

}  // namespace

const ModelDescription& MzrB01Description() {
    return kDescription;
}

}  // namespace mzr::models
