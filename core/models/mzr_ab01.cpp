// MZR-AB01, relay type 10: a three-phase overcurrent (OCR) and ground-overcurrent (OCGR) relay
// with a time and an instantaneous element for each (TOCR, IOCR, TOCGR, IOCGR), seven T/S
// output contacts, the relay's own Modbus address and baud rate, phase and ground CT ratios and
// the system frequency. The design's choices are in mzr_ab01.h.

#include <array>
#include <string_view>

#include "models/model_catalogue.h"
#include "models/mzr_ab01.h"
#include "models/phase_ground_relay.h"

namespace mzr::models {
namespace {

constexpr auto kLayout = PhaseGroundLayoutOf<7>(kInverseCurveList, ab01::kFirstOutputTitle);

constexpr auto kRows =
    PhaseGroundRows(kLayout, ab01::kAbOcrSlot, ab01::kAbOcgrSlot, ab01::kPairSettings,
                    ab01::kContactList, ab01::kInitialContacts);

// The document: 220 bytes, twenty-five 4-byte ints and fifteen 8-byte doubles.
using Relay = PhaseGroundRelay<kRows, kLayout>;

constexpr std::array<std::string_view, 1> kAcceptedModels = {"MZR-AB01"};

constexpr ModelDescription kDescription = Relay::Describe(ab01::Describe({
    .type = 10,
    .modelName = "MZR-AB01",
    .classPrefix = "AB",
    .acceptedModels = kAcceptedModels,
}));

}  // namespace

const ModelDescription& MzrAb01Description() {
    return kDescription;
}

}  // namespace mzr::models
