#include "models/pending_models.h"

#include <array>
#include <string_view>

#include "models/joined_tables.h"

namespace mzr::models::pending {
namespace {

using Labels1 = std::array<std::string_view, 1>;

// ---- MZR-B01 (2): one OCGR block ----
constexpr std::array<SettingBlock, 1> kB01Blocks = {{{kOcgrHeading, Slot::kB01Ocgr}}};
constexpr std::array<RatioLine, 1> kB01Ratios = {GroundCtLine(kLastRatio)};
constexpr auto kB01Faults = Joined(kFaultHeadLabels, Labels1{"     In            : "});

// ---- MZR-F01 (6): one SGR block ----
constexpr std::array<SettingBlock, 1> kF01Blocks = {{{kSgrHeading, Slot::kF01Sgr}}};
constexpr std::array<RatioLine, 1> kF01Ratios = {GroundPtLine(kLastRatio)};
constexpr auto kF01Faults = Joined(
    kWideFaultHeadLabels,
    std::array<std::string_view, 2>{"     Vo                : ", "     Io                : "});

// ---- MZR-AB02 (8) and MZR-AB01 (10): the same OCR and OCGR slots ----
constexpr std::array<SettingBlock, 2> kAbBlocks = {
    {{kOcrHeading, Slot::kAbOcr}, {kOcgrHeading, Slot::kAbOcgr}}};
constexpr std::array<RatioLine, 2> kAbRatios = {PhaseCtLine(kMoreRatios), GroundCtLine(kLastRatio)};
constexpr auto kAbFaults =
    Joined(kFaultHeadLabels,
           std::array<std::string_view, 4>{"     Ia            : ", "     Ib            : ",
                                           "     Ic            : ", "     In            : "});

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

// ---- MZR-AEF01 (14): its fault labels stand three blanks further in ----
constexpr std::array<SettingBlock, 3> kAef01Blocks = {{{kOcrHeading, Slot::kAef01Ocr},
                                                       {kOvgrHeading, Slot::kAef01Ovgr},
                                                       {kSgrHeading, Slot::kAef01Sgr}}};
constexpr std::array<RatioLine, 2> kAef01Ratios = {PhaseCtLine(kMoreRatios),
                                                   GroundPtLine(kLastRatio)};
constexpr std::array<std::string_view, 7> kAef01Faults = {
    "        Fault Count       : ", "        Fault Element     : ", "        Fault Time        : ",
    "        Ia                : ", "        Ic                : ", "        Vo                : ",
    "        Io                : "};

// ---- MZR-CDE01 (15) ----
constexpr std::array<SettingBlock, 3> kCde01Blocks = {{{kOvrHeading, Slot::kCde01Ovr},
                                                       {kUvrHeading, Slot::kCde01Uvr},
                                                       {kOvgrHeading, Slot::kCde01Ovgr}}};
constexpr std::array<RatioLine, 3> kCde01Ratios = {
    PtConnectionLine(kMoreRatios), PhasePtLine(kMoreRatios), GroundPtLine(kLastRatio)};
constexpr auto kCde01Faults =
    Joined(kFaultHeadLabels,
           std::array<std::string_view, 4>{"     Va(b)         : ", "     Vb(c)         : ",
                                           "     Vc(a)         : ", "     Vo            : "});

}  // namespace

// C: the seven-character names are read from seven registers; AB01, AB02, CD01 and JD01 from
// nine, so their relays send a zero in register 9; ACD01, AEF01 and CDE01 from eleven, a zero
// in register 10.
const PendingModel kMzrB01 = {"B", "MZR-B01", 7, 26, {kB01Blocks, kB01Ratios, kB01Faults, 5}};
const PendingModel kMzrF01 = {"F", "MZR-F01", 7, 25, {kF01Blocks, kF01Ratios, kF01Faults, 5}};
const PendingModel kMzrAb02 = {"OLTC", "MZR-AB02", 9, 34, {kAbBlocks, kAbRatios, kAbFaults, 5}};
const PendingModel kMzrAb01 = {"AB", "MZR-AB01", 9, 40, {kAbBlocks, kAbRatios, kAbFaults, 7}};
const PendingModel kMzrAcd01 = {
    "ACD", "MZR-ACD01", 11, 44, {kAcd01Blocks, kAcd01Ratios, kAcd01Faults, 7}};
const PendingModel kMzrAef01 = {
    "AEF", "MZR-AEF01", 11, 46, {kAef01Blocks, kAef01Ratios, kAef01Faults, 7}};
const PendingModel kMzrCde01 = {
    "CDE", "MZR-CDE01", 11, 45, {kCde01Blocks, kCde01Ratios, kCde01Faults, 7}};

}  // namespace mzr::models::pending
