// MZR-TH, relay type 17: one catalogue entry for the four relays MZR-TH03, MZR-TH05, MZR-TH07
// and MZR-TH09, which share one settings record and one register map. It is MZR-A01 with a
// lower Time OCR pickup range, a real-valued Inst. OCR pickup and the current called Ia; the
// lists, rules, form, lamps and Status page are MZR-A01's. The device check accepts any of the
// four variants, and the one found becomes the report's model name (the status bar shows
// "MZR-TH00" until then); the Report page leaves that name alone.

#include <array>
#include <string_view>

#include "models/model_catalogue.h"
#include "models/mzr_a01.h"
#include "models/one_value_relay.h"
#include "models/overcurrent_pair.h"
#include "models/single_pair_relay.h"
#include "models/system_settings.h"

namespace mzr::models {
namespace {

// The report slot the model writes and prints its element in.
constexpr ReportSlot kThOcrSlot =
    SlotOf<OcrBlock>("ThOcr", SlotStart::kNoneButInstDefiniteTime, SlotReset::kNone);

// MZR-A01's layout and form, with the two pickup ranges of this model.
constexpr auto kRows = SinglePairRows(
    a01::kLayout, kThOcrSlot,
    {.initialCurve = 6,
     .timedPickup = PickupSetting(RealField("tocrPickup", 0.2, 5.0, 0.1, 1, 5.0, "5.0"),
                                  "0.2 ~ 5.0A (0.1 step)", "%.1f A"),
     // A double shown, sent and reported to one decimal. Its range is tested as the form's
     // text "0.5 ~ 10.0A" says, in single precision like the other reals; testing its whole
     // part against 0..10 instead would let 0.3 and 10.9 pass. The text's "(1 step)" is the
     // form's own: the value is snapped to 0.1 A.
     .instPickup = PickupSetting(RealField("iocrPickup", 0.5, 10.0, 0.1, 1, 0.5, "0.5"),
                                 "0.5 ~ 10.0A (1 step)", "%.1f A")
                       .RangeTextDiffers()},
    PhaseCtRatioSetting(a01::kLayout.ratio), a01::kContactList, a01::kInitialContacts);

// The document: 144 bytes, sixteen 4-byte ints and ten 8-byte doubles (16 x 4 + 10 x 8), in
// MZR-A01's order; 4 bytes more than MZR-A01's because the Inst. OCR pickup is a double here.
using Relay = SinglePairRelay<kRows, a01::kLayout>;

// --- Status page and report layout (MZR-A01's lamps; the current is Ia) ---

// Ia in units of 0.001 kA; at a fault (register 1303) in 0.01 A.
constexpr OneValueRecord kIa = {
    .label = "Ia",
    .measured = {0.001, "%.3f", "kA"},
    .atFault = {0.01, "%.2f", "A"},
    .faultElements = kOcrPairNames.faultElements,
    .reportBlock = {kOcrHeading, &kThOcrSlot},
    .ratioLine = PhaseCtLine(kLastRatio),
};

constexpr std::array<std::string_view, 4> kAcceptedModels = {
    "MZR-TH03",
    "MZR-TH05",
    "MZR-TH07",
    "MZR-TH09",
};

constexpr ModelDescription kDescription = Relay::Describe(OneValueRelay<kIa>::Describe({
    .type = 17,
    // What the status bar shows until a device check has found the variant.
    .modelName = "MZR-TH00",
    .classPrefix = "TH",
    // The document title stays as it is: it names no variant.
    .selectionSetsTitle = false,
    .acceptedModels = kAcceptedModels,
    .modelChars = 8,
    .lamps = a01::kLamps,
    .switches = {.identifiedVariantIsModelName = true, .reportPageSetsModelName = false},
}));

}  // namespace

const ModelDescription& MzrThDescription() {
    return kDescription;
}

}  // namespace mzr::models
