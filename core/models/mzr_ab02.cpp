// MZR-AB02, relay type 8: the five-output member of the MZR-AB01 design (mzr_ab01.h), with the
// same protection, system settings, lists, rules and Status page, an Inst. OCR pickup from 5 A
// and its own model string. Its report lists T/S 1 to T/S 5.

#include <algorithm>
#include <array>
#include <string_view>

#include "models/model_catalogue.h"
#include "models/mzr_ab01.h"
#include "models/phase_ground_relay.h"

namespace mzr::models {
namespace {

constexpr auto kLayout = PhaseGroundLayoutOf<5>(kInverseCurveList, ab01::kFirstOutputTitle);

// MZR-AB01's pairs but for the Inst. OCR pickup, which starts at 5 A.
constexpr PhaseGroundSettings kPairSettings = [] {
    PhaseGroundSettings settings = ab01::kPairSettings;
    settings.ocr.instPickup =
        PickupSetting(IntField("iocrPickup", 5, 90, 1, 50, "50"), "5 ~ 90A (1 step)", "%d A");
    return settings;
}();

// The first contacts of MZR-AB01's T/S 1 to 5.
constexpr std::array<int, 5> kInitialContacts = [] {
    std::array<int, 5> contacts{};
    std::copy_n(ab01::kInitialContacts.begin(), contacts.size(), contacts.begin());
    return contacts;
}();

constexpr auto kRows = PhaseGroundRows(kLayout, ab01::kAbOcrSlot, ab01::kAbOcgrSlot, kPairSettings,
                                       ab01::kContactList, kInitialContacts);

// The document: 188 bytes, twenty-one 4-byte ints and thirteen 8-byte doubles.
using Relay = PhaseGroundRelay<kRows, kLayout>;

constexpr std::array<std::string_view, 1> kAcceptedModels = {"MZR-AB02"};

constexpr ModelDescription kDescription = Relay::Describe(ab01::Describe({
    .type = 8,
    .modelName = "MZR-AB02",
    .classPrefix = "OLTC",
    .acceptedModels = kAcceptedModels,
}));

}  // namespace

const ModelDescription& MzrAb02Description() {
    return kDescription;
}

}  // namespace mzr::models
