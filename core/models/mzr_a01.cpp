// MZR-A01, relay type 1: a phase overcurrent relay with a time element (Time OCR, TOCR) and an
// instantaneous element (Inst. OCR, IOCR), five T/S output contacts, the relay's own Modbus
// address and baud rate, a phase CT ratio and the system frequency.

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
constexpr ReportSlot kA01OcrSlot =
    SlotOf<OcrBlock>("A01Ocr", SlotStart::kNoneButInstDefiniteTime, SlotReset::kNone);

constexpr auto kRows = SinglePairRows(
    a01::kLayout, kA01OcrSlot,
    {.initialCurve = 6,
     .timedPickup = PickupSetting(RealField("tocrPickup", 2.0, 12.5, 0.1, 1, 5.0, "5.0"),
                                  "2.0 ~ 12.5A (0.1 step)", "%.1f A"),
     .instPickup =
         PickupSetting(IntField("iocrPickup", 10, 90, 1, 50, "50"), "10 ~ 90A (1 step)", "%d A")},
    PhaseCtRatioSetting(a01::kLayout.ratio), a01::kContactList, a01::kInitialContacts);

// The document: 140 bytes, seventeen 4-byte ints and nine 8-byte doubles.
using Relay = SinglePairRelay<kRows, a01::kLayout>;

// --- Status page (template 182) and report layout ---

// Ip in units of 0.001 kA; at a fault (register 1303) in 0.01 A.
constexpr OneValueRecord kIp = {
    .label = "Ip",
    .measured = {0.001, "%.3f", "kA"},
    .atFault = {0.01, "%.2f", "A"},
    .faultElements = kOcrPairNames.faultElements,
    .reportBlock = {kOcrHeading, &kA01OcrSlot},
    .ratioLine = PhaseCtLine(kLastRatio),
};

constexpr std::array<std::string_view, 1> kAcceptedModels = {"MZR-A01"};

constexpr ModelDescription kDescription = Relay::Describe(OneValueRelay<kIp>::Describe({
    .type = 1,
    .modelName = "MZR-A01",
    .classPrefix = "A",
    .acceptedModels = kAcceptedModels,
    .modelChars = 7,
    .lamps = a01::kLamps,
}));

}  // namespace

const ModelDescription& MzrA01Description() {
    return kDescription;
}

}  // namespace mzr::models
