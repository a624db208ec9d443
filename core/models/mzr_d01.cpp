// MZR-D01, relay type 4: an undervoltage relay with one time-delayed element (UVR) with its
// operating mode (digital or induction characteristic) and its automatic reset, five T/S output
// contacts, the relay's own Modbus address and baud rate, a phase PT ratio and the system
// frequency.

#include <array>
#include <string_view>

#include "models/joined_tables.h"
#include "models/model_catalogue.h"
#include "models/one_value_relay.h"
#include "models/single_voltage_relay.h"
#include "models/system_settings.h"
#include "models/voltage_element.h"
#include "models/voltage_status.h"

namespace mzr::models {
namespace {

// The report slot the model writes and prints its element in.
constexpr ReportSlot kD01UvrSlot = SlotOf<UvrBlock>("D01Uvr", SlotStart::kNone, SlotReset::kNone);

constexpr std::array<std::string_view, 2> kContactList = {"OFF", "UVR"};

// Form template 144.
constexpr auto kUvr = UvrElementFrom(0);
constexpr SingleVoltageLayout kLayout = SingleVoltageLayoutAfter(kUvr);

constexpr auto kRows = SingleVoltageRows(
    kLayout,
    UvrRows(kUvr, kD01UvrSlot,
            VoltagePickupSetting("uvrPickup", 30, 105, 90.0, "90.0", "30 ~ 105V (1 step)")),
    kContactList);

// The curve (which ends with the RST Mode rule), then RST Mode; OP Mode has no rule.
constexpr auto kUvrRules = UvrEnablingRules<kUvr>(RstModeAfterCurve::kRule);

// The document: 144 bytes, T/S 1..5 (80), frequency and PT ratio (12), curve and three doubles
// (28), OP mode, RST mode and RST time (16), address and baud rate (8); 26 registers.
using Relay = SingleVoltageRelay<kRows, kUvr, kUvrRules, kLayout>;

// --- Status page (template 143) and report layout ---

constexpr auto kLamps = Joined(kSelfTestLamps, std::array<StatusLamp, 2>{{
                                                   UvrStartLamp(0),
                                                   UvrFaultLamp(1),
                                               }});

constexpr std::array<CodeText, 2> kFaultElements = {{{0, "None"}, {1, "UVR"}}};

constexpr OneValueRecord kVp = PhaseVoltageRecord(kFaultElements, {kUvrHeading, &kD01UvrSlot});

constexpr std::array<std::string_view, 1> kAcceptedModels = {"MZR-D01"};

constexpr ModelDescription kDescription = Relay::Describe(OneValueRelay<kVp>::Describe({
    .type = 4,
    .modelName = "MZR-D01",
    .classPrefix = "D",
    .acceptedModels = kAcceptedModels,
    .modelChars = 7,
    .lamps = kLamps,
}));

}  // namespace

const ModelDescription& MzrD01Description() {
    return kDescription;
}

}  // namespace mzr::models
