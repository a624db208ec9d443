#include "models/pending_models.h"

#include <array>
#include <string_view>

#include "models/joined_tables.h"

namespace mzr::models::pending {
namespace {

using Labels1 = std::array<std::string_view, 1>;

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
const PendingModel kMzrAcd01 = {
    "ACD", "MZR-ACD01", 11, 44, {kAcd01Blocks, kAcd01Ratios, kAcd01Faults, 7}};

}  // namespace mzr::models::pending
