// MZR-E01, relay type 5: a ground overvoltage relay on the residual voltage Vo, with a time
// element (Time OVGR, TOVGR) and an instantaneous element (Inst. OVGR, IOVGR), five T/S output
// contacts, the relay's own Modbus address and baud rate, a ground PT ratio and the system
// frequency.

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
constexpr ReportSlot kE01OvgrSlot =
    SlotOf<OcrBlock>("E01Ovgr", SlotStart::kNoneButInstDefiniteTime, SlotReset::kNone);

constexpr std::array<std::string_view, 4> kContactList = {"OFF", "PROT_OR", "IOVGR", "TOVGR"};

// Form template 184. The PT ratio, the one edit tested in double precision, is tested last and
// redisplayed after the pair (every entry with FormatStepValue, the integer pickup taken as a
// real).
constexpr SinglePairLayout kLayout =
    SinglePairLayoutOf(kOvgrPairNames, kShortCurveList, RatioPlace::kLast);

constexpr auto kRows = SinglePairRows(
    kLayout, kE01OvgrSlot,
    {.initialCurve = 1,
     // Snapped to whole volts when shown, although it is held as a real: 57.8 shows as "57.0".
     .timedPickup = PickupSetting(RealField("tovgrPickup", 5.0, 100.0, 1.0, 1, 60.0, "60.0"),
                                  "5 ~ 100V (1 step)", "%.1f V"),
     // An integer that the relay takes in tenths of a volt and the page shows as a real
     // ("120.0"); reading it back takes the digits before the point. 125 V goes out as 1250;
     // 1259 comes back as 1259 / 10 = 125 in integer arithmetic. A real format over the
     // integer: 120 is reported as "120.0 V".
     .instPickup = PickupSetting(IntField("iovgrPickup", 110, 160, 1, 120, "120")
                                     .ShownWithDecimals(1)
                                     .ReadingDigitsBeforePoint()
                                     .SentAs(RegisterEncoding::kTimes10),
                                 "110 ~ 160V (1 step)", "%.1f V")},
    GroundPtRatioSetting(kLayout.ratio), kContactList, {1, 2, 3, 1, 1});

// The document: 144 bytes, sixteen 4-byte ints and ten 8-byte doubles.
using Relay = SinglePairRelay<kRows, kLayout>;

// --- Status page (template 185) and report layout ---

constexpr auto kLamps = Joined(kSelfTestLamps, PairLamps(kLayout.pair, {1120, 1134, 1066},
                                                         {1151, 1160, 1156}, {1124, 1138, 1152}));

// Vo in units of 0.01 kV; at a fault (register 1303) in 0.1 V.
constexpr OneValueRecord kVo = {
    .label = "Vo",
    .measured = {0.01, "%.2f", "kV"},
    .atFault = {0.1, "%.1f", "V"},
    .faultElements = kOvgrPairNames.faultElements,
    .reportBlock = {kOvgrHeading, &kE01OvgrSlot},
    .ratioLine = GroundPtLine(kLastRatio),
};

constexpr std::array<std::string_view, 1> kAcceptedModels = {"MZR-E01"};

constexpr ModelDescription kDescription = Relay::Describe(OneValueRelay<kVo>::Describe({
    .type = 5,
    .modelName = "MZR-E01",
    .classPrefix = "E",
    .acceptedModels = kAcceptedModels,
    .modelChars = 7,
    .lamps = kLamps,
}));

}  // namespace

const ModelDescription& MzrE01Description() {
    return kDescription;
}

}  // namespace mzr::models
