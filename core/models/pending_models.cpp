#include "models/pending_models.h"

#include <array>
#include <string_view>

#include "models/joined_tables.h"

namespace mzr::models::pending {
namespace {

using Labels1 = std::array<std::string_view, 1>;

// ---- MZR-C01 (3) and MZR-D01 (4): one voltage block on the phase PT ----
constexpr std::array<SettingBlock, 1> kC01Blocks = {{{kOvrHeading, Slot::kC01Ovr}}};
constexpr std::array<SettingBlock, 1> kD01Blocks = {{{kUvrHeading, Slot::kD01Uvr}}};
constexpr std::array<RatioLine, 1> kPhasePtRatios = {PhasePtLine(kLastRatio)};
constexpr auto kVpFaults = Joined(kFaultHeadLabels, Labels1{"     Vp            : "});

// ---- MZR-CD01 (11) and MZR-JD01 (12): line voltages ----
constexpr auto kLineVoltageFaults =
    Joined(kFaultHeadLabels,
           std::array<std::string_view, 3>{
               "     Va(b)         : ", "     Vb(c)         : ", "     Vc(a)         : "});
constexpr std::array<SettingBlock, 2> kCd01Blocks = {
    {{kOvrHeading, Slot::kCd01Ovr}, {kUvrHeading, Slot::kCd01Uvr}}};
constexpr std::array<RatioLine, 2> kCd01Ratios = {PtConnectionLine(kMoreRatios),
                                                  PhasePtLine(kLastRatio)};
constexpr std::array<SettingBlock, 3> kJd01Blocks = {
    {{kUvrHeading, Slot::kJd01Uvr}, {kPorHeading, Slot::kJd01Por}, {kRprHeading, Slot::kJd01Rpr}}};
// Two groups: the PT lines, then the rated voltage, each followed by a blank line.
constexpr std::array<RatioLine, 3> kJd01Ratios = {
    PtConnectionLine(kMoreRatios), PhasePtLine(kLastRatio), RatedVoltageLine(kLastRatio)};

// ---- MZR-ACD01 (13) ----
constexpr std::array<SettingBlock, 3> kAcd01Blocks = {{{kOcrHeading, Slot::kAcd01Ocr},
                                                       {kOvrHeading, Slot::kAcd01Ovr},
                                                       {kUvrHeading, Slot::kAcd01Uvr}}};
constexpr std::array<RatioLine, 2> kAcd01Ratios = {PhaseCtLine(kMoreRatios),
                                                   PhasePtLine(kLastRatio)};
constexpr auto kAcd01Faults = Joined(
    kFaultHeadLabels, std::array<std::string_view, 5>{
                          "     Ia            : ", "     Ic            : ", "     Vab           : ",
                          "     Vbc           : ", "     Vca           : "});

}  // namespace

// C: the seven-character names are read from seven registers; CD01 and JD01 from
// nine, so their relays send a zero in register 9; ACD01, AEF01 and CDE01 from eleven, a zero
// in register 10.
const PendingModel kMzrC01 = {"C", "MZR-C01", 7, 23, {kC01Blocks, kPhasePtRatios, kVpFaults, 5}};
const PendingModel kMzrD01 = {"D", "MZR-D01", 7, 26, {kD01Blocks, kPhasePtRatios, kVpFaults, 5}};
const PendingModel kMzrCd01 = {
    "CD", "MZR-CD01", 9, 37, {kCd01Blocks, kCd01Ratios, kLineVoltageFaults, 7}};
const PendingModel kMzrJd01 = {
    "JD", "MZR-JD01", 9, 39, {kJd01Blocks, kJd01Ratios, kLineVoltageFaults, 7}};
const PendingModel kMzrAcd01 = {
    "ACD", "MZR-ACD01", 11, 44, {kAcd01Blocks, kAcd01Ratios, kAcd01Faults, 7}};

}  // namespace mzr::models::pending
