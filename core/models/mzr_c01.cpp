// MZR-C01, relay type 3: an overvoltage relay with one time-delayed element (OVR) and no
// instantaneous element, five T/S output contacts, the relay's own Modbus address and baud
// rate, a phase PT ratio and the system frequency.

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
constexpr ReportSlot kC01OvrSlot = SlotOf<OvrBlock>("C01Ovr", SlotStart::kNone, SlotReset::kNone);

constexpr std::array<std::string_view, 2> kContactList = {"OFF", "OVR"};

// Form template 141.
constexpr auto kOvr = OvrElementFrom(0);
constexpr SingleVoltageLayout kLayout = SingleVoltageLayoutAfter(kOvr);

constexpr auto kRows = SingleVoltageRows(
    kLayout,
    OvrRows(kOvr, kC01OvrSlot,
            VoltagePickupSetting("ovrPickup", 65, 170, 130.0, "130.0", "65 ~ 170V (1 step)")),
    kContactList);

// The curve rule.
constexpr std::array kOvrRules = {OvrEnablingRule(kOvr, &OvrCurveRule<kOvr>)};

// The document: 128 bytes, T/S 1..5 (80), frequency and PT ratio (12), the OVR (4 + 3 x 8),
// address and baud rate (8); 23 registers.
using Relay = SingleVoltageRelay<kRows, kOvr, kOvrRules, kLayout>;

// --- Status page (template 140) and report layout ---

constexpr auto kLamps = Joined(kSelfTestLamps, std::array<StatusLamp, 2>{{
                                                   OvrStartLamp(0),
                                                   {"OVR Fault", 1, 1, 1078, 1079, 1080, false},
                                               }});

constexpr std::array<CodeText, 2> kFaultElements = {{{0, "None"}, {1, "OVR"}}};

constexpr OneValueRecord kVp = PhaseVoltageRecord(kFaultElements, {kOvrHeading, &kC01OvrSlot});

constexpr std::array<std::string_view, 1> kAcceptedModels = {"MZR-C01"};

constexpr ModelDescription kDescription = Relay::Describe(OneValueRelay<kVp>::Describe({
    .type = 3,
    .modelName = "MZR-C01",
    .classPrefix = "C",
    .acceptedModels = kAcceptedModels,
    .modelChars = 7,
    .lamps = kLamps,
}));

}  // namespace

const ModelDescription& MzrC01Description() {
    return kDescription;
}

}  // namespace mzr::models
