// MZR-B01, relay type 2: the ground-fault counterpart of MZR-A01, with a time ground
// overcurrent element (Time OCGR, TOCGR) and an instantaneous one (Inst. OCGR, IOCGR), five T/S
// output contacts, the relay's own Modbus address and baud rate, a ground CT ratio and the
// system frequency. Its record, registers, document and rules are laid out as MZR-A01's.

#include <array>
#include <string_view>

#include "models/joined_tables.h"
#include "models/model_catalogue.h"
#include "models/one_value_relay.h"
#include "models/overcurrent_pair.h"
#include "models/single_pair_relay.h"
#include "models/system_settings.h"

namespace mzr::models {
namespace {

// The report slot the model writes and prints its element in.
constexpr ReportSlot kB01OcgrSlot =
    SlotOf<OcrBlock>("B01Ocgr", SlotStart::kNoneButInstDefiniteTime, SlotReset::kNone);

constexpr std::array<std::string_view, 4> kContactList = {"OFF", "PROT_OR", "IOCGR", "TOCGR"};

// Form template 127. The CT ratio is tested before the Modbus address and redisplayed first.
constexpr SinglePairLayout kLayout =
    SinglePairLayoutOf(kOcgrPairNames, kInverseCurveList, RatioPlace::kBeforeTheAddress);

constexpr auto kRows = SinglePairRows(
    kLayout, kB01OcgrSlot,
    {.initialCurve = 6,
     .timedPickup = PickupSetting(RealField("tocgrPickup", 0.2, 2.5, 0.1, 1, 0.5, "0.5"),
                                  "0.2 ~ 2.5A (0.1 step)", "%.1f A"),
     .instPickup =
         PickupSetting(IntField("iocgrPickup", 2, 50, 1, 5, "5"), "2 ~ 50A (1 step)", "%d A")},
    GroundCtRatioSetting(kLayout.ratio), kContactList, {1, 2, 3, 1, 1});

// The document: 140 bytes, seventeen 4-byte ints and nine 8-byte doubles.
using Relay = SinglePairRelay<kRows, kLayout>;

// --- Status page (template 183) and report layout ---

constexpr auto kLamps = Joined(kSelfTestLamps, PairLamps(kLayout.pair, {1120, 1134, 1146},
                                                         {1151, 1160, 1156}, {1124, 1138, 1152}));

// In in units of 0.001 kA; at a fault (register 1303) in 0.01 A.
constexpr OneValueRecord kIn = {
    .label = "In",
    .measured = {0.001, "%.3f", "kA"},
    .atFault = {0.01, "%.2f", "A"},
    .faultElements = kOcgrPairNames.faultElements,
    .reportBlock = {kOcgrHeading, &kB01OcgrSlot},
    .ratioLine = GroundCtLine(kLastRatio),
};

constexpr std::array<std::string_view, 1> kAcceptedModels = {"MZR-B01"};

constexpr ModelDescription kDescription = Relay::Describe(OneValueRelay<kIn>::Describe({
    .type = 2,
    .modelName = "MZR-B01",
    .classPrefix = "B",
    .acceptedModels = kAcceptedModels,
    .modelChars = 7,
    .lamps = kLamps,
}));

}  // namespace

const ModelDescription& MzrB01Description() {
    return kDescription;
}

}  // namespace mzr::models
