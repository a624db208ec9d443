/*
 * Holds the constant report tables of four relays and ties them into the constants that the header
 * declares. Each relay has up to three tables, setting blocks with their headings and slots, ratio
 * lines and fault labels, and its constant at the end gathers them with its names and numbers. The
 * header must be included: its extern declarations give the constants external linkage, where a
 * plain const at namespace scope would stay local to this source.
 */
#include "models/pending_models.h"

#include <array>
#include <string_view>

#include "models/joined_tables.h"

namespace mzr::models::pending {
namespace {

// ---- MZR-F01 (6): one SGR block ----
constexpr std::array<SettingBlock, 1> kF01Blocks = {{{kSgrHeading, Slot::kF01Sgr}}};
// The last ratio line of a table takes kLastRatio and the ones before it kMoreRatios, so a line
// appended here changes the mark of the one above.
constexpr std::array<RatioLine, 1> kF01Ratios = {GroundPtLine(kLastRatio)};
// These labels are 25 characters: five blanks, the name padded to 18, then a colon and a blank.
// The narrow ones have 21, hence the wide head labels.
constexpr auto kF01Faults = Joined(
    kWideFaultHeadLabels,
    std::array<std::string_view, 2>{"     Vo                : ", "     Io                : "});

// ---- MZR-ACD01 (13) ----
constexpr std::array<SettingBlock, 3> kAcd01Blocks = {{{kOcrHeading, Slot::kAcd01Ocr},
                                                       {kOvrHeading, Slot::kAcd01Ovr},
                                                       {kUvrHeading, Slot::kAcd01Uvr}}};
// The phase CT ratio belongs to the OCR block, the phase PT ratio to the OVR and UVR blocks.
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
// Written out whole because the head labels must share the deeper indent: 8 + 18 + 2 = 28
// characters in each label. Count, element and time still come first.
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

// C: the seven-character names are read from seven registers; ACD01, AEF01 and CDE01 from
// eleven, so their relays send a zero in register 10.
const PendingModel kMzrF01 = {"F", "MZR-F01", 7, 25, {kF01Blocks, kF01Ratios, kF01Faults, 5}};
// The closing number is not the label count: the three head labels and five values make eight
// here, beside a 7.
const PendingModel kMzrAcd01 = {
    "ACD", "MZR-ACD01", 11, 44, {kAcd01Blocks, kAcd01Ratios, kAcd01Faults, 7}};
const PendingModel kMzrAef01 = {
    "AEF", "MZR-AEF01", 11, 46, {kAef01Blocks, kAef01Ratios, kAef01Faults, 7}};
const PendingModel kMzrCde01 = {
    "CDE", "MZR-CDE01", 11, 45, {kCde01Blocks, kCde01Ratios, kCde01Faults, 7}};

}  // namespace mzr::models::pending
