#include "pages/report_layout.h"

#include <array>
#include <cstddef>

namespace mzr::pages {
namespace {

// ---- Element blocks: the field lines of each kind, in the order of the block's fields. ----

constexpr BlockLine kOcrLines[] = {
    {"     Timed  Curve         : ", false}, {"            Pickup        : ", false},
    {"            Timedial      : ", false}, {"            Definite Time : ", true},
    {"     Inst.  Mode          : ", false}, {"            Pickup        : ", false},
    {"            Definite Time : ", true},
};

constexpr BlockLine kOvrLines[] = {
    {"            Curve         : ", false},
    {"            Pickup        : ", false},
    {"            Timedial      : ", false},
    {"            Definite Time : ", true},
};

constexpr BlockLine kUvrLines[] = {
    {"            Curve         : ", false}, {"            Pickup        : ", false},
    {"            Timedial      : ", false}, {"            Definite Time : ", false},
    {"            Manual Reset  : ", false}, {"            RST Mode      : ", false},
    {"            RST Time      : ", true},
};

constexpr BlockLine kSgrLines[] = {
    {"            Curve         : ", false}, {"            Vo Pickup     : ", false},
    {"            Io Pickup     : ", false}, {"            REF Phase     : ", false},
    {"            Time Dial     : ", false}, {"            Definite Time : ", true},
};

constexpr BlockLine kGrLines[] = {
    {"            Mode          : ", false},
    {"            Io Pickup     : ", false},
    {"            Definite Time : ", true},
};

constexpr BlockLine kDgrLines[] = {
    {"     Timed  Curve         : ", false}, {"            Vo Pickup     : ", false},
    {"            Io Pickup     : ", false}, {"            REF Phase     : ", false},
    {"            Timedial      : ", false}, {"            Definite Time : ", true},
    {"     Inst.  Mode          : ", false}, {"            Vo Pickup     : ", false},
    {"            Io Pickup     : ", false}, {"            REF Phase     : ", false},
    {"            Definite Time : ", true},
};

constexpr BlockLine kPorLines[] = {
    {"            Mode          : ", false},
    {"            Angle         : ", false},
    {"            Definite Time : ", true},
};

constexpr BlockLine kRprLines[] = {
    {"            Mode          : ", false},
    {"            Definite Time : ", true},
};

// No blank line after the last one: in MZR-P01 the next heading or the rule follows directly.
constexpr BlockLine kDirectionalLines[] = {
    {"            Curve         : ", false}, {"            Direction     : ", false},
    {"            Pickup        : ", false}, {"            Timedial      : ", false},
    {"            Definite Time : ", false},
};

constexpr BlockLine kUprLines[] = {
    {"            Curve         : ", false}, {"            Direction     : ", false},
    {"            Pickup        : ", false}, {"            Timedial      : ", false},
    {"            Definite Time : ", false}, {"            Manual Reset  : ", false},
    {"            RST Mode      : ", false}, {"            RST Time      : ", true},
};

// Indexed by BlockKind.
constexpr std::array<std::span<const BlockLine>, 10> kBlockLayouts = {
    kOcrLines, kOvrLines, kUvrLines, kSgrLines,         kGrLines,
    kDgrLines, kPorLines, kRprLines, kDirectionalLines, kUprLines,
};

constexpr bool EveryFieldHasALine() {
    for (std::size_t kind = 0; kind < kBlockLayouts.size(); ++kind) {
        if (kBlockLayouts[kind].size() != kBlockFieldCounts[kind]) {
            return false;
        }
    }
    return true;
}
static_assert(EveryFieldHasALine());

// ---- Setting sections: the blocks each relay type prints. ----

constexpr Heading kOcrHeading = {"     O C R ", "     -----"};
constexpr Heading kOcgrHeading = {"     O C G R ", "     -------"};
constexpr Heading kOvgrHeading = {"     O V G R ", "     -------"};
constexpr Heading kOvrHeading = {"     O V R ", "     -----"};
constexpr Heading kUvrHeading = {"     U V R ", "     -----"};
constexpr Heading kSgrHeading = {"     S G R ", "     -----"};
constexpr Heading kGrHeading = {"     G   R ", "     -----"};
constexpr Heading kDgrHeading = {"     D G R ", "     -----"};
constexpr Heading kPorHeading = {"     P O R ", "     -----"};
constexpr Heading kRprHeading = {"     R P R ", "     -----"};
constexpr Heading kOrprHeading = {"     O(R) P R ", "     --------"};
constexpr Heading kUprHeading = {"     U P R ", "     -----"};
constexpr Heading kReprHeading = {"     R e P R ", "     -------"};

constexpr SettingBlock kA01Blocks[] = {{kOcrHeading, Slot::kA01Ocr}};
constexpr SettingBlock kB01Blocks[] = {{kOcgrHeading, Slot::kB01Ocgr}};
constexpr SettingBlock kC01Blocks[] = {{kOvrHeading, Slot::kC01Ovr}};
constexpr SettingBlock kD01Blocks[] = {{kUvrHeading, Slot::kD01Uvr}};
constexpr SettingBlock kE01Blocks[] = {{kOvgrHeading, Slot::kE01Ovgr}};
constexpr SettingBlock kF01Blocks[] = {{kSgrHeading, Slot::kF01Sgr}};
constexpr SettingBlock kHg01Blocks[] = {{kGrHeading, Slot::kHg01Gr}};
constexpr SettingBlock kAbBlocks[] = {{kOcrHeading, Slot::kAbOcr}, {kOcgrHeading, Slot::kAbOcgr}};
constexpr SettingBlock kF02Blocks[] = {{kDgrHeading, Slot::kF02Dgr}};
constexpr SettingBlock kCd01Blocks[] = {{kOvrHeading, Slot::kCd01Ovr},
                                        {kUvrHeading, Slot::kCd01Uvr}};
constexpr SettingBlock kJd01Blocks[] = {
    {kUvrHeading, Slot::kJd01Uvr}, {kPorHeading, Slot::kJd01Por}, {kRprHeading, Slot::kJd01Rpr}};
constexpr SettingBlock kAcd01Blocks[] = {
    {kOcrHeading, Slot::kAcd01Ocr}, {kOvrHeading, Slot::kAcd01Ovr}, {kUvrHeading, Slot::kAcd01Uvr}};
constexpr SettingBlock kAef01Blocks[] = {{kOcrHeading, Slot::kAef01Ocr},
                                         {kOvgrHeading, Slot::kAef01Ovgr},
                                         {kSgrHeading, Slot::kAef01Sgr}};
constexpr SettingBlock kCde01Blocks[] = {{kOvrHeading, Slot::kCde01Ovr},
                                         {kUvrHeading, Slot::kCde01Uvr},
                                         {kOvgrHeading, Slot::kCde01Ovgr}};
constexpr SettingBlock kP01Blocks[] = {
    {kOrprHeading, Slot::kP01Orpr}, {kUprHeading, Slot::kP01Upr}, {kReprHeading, Slot::kP01Repr}};
constexpr SettingBlock kThBlocks[] = {{kOcrHeading, Slot::kThOcr}};

// Indexed by relay type - 1.
constexpr std::array<std::span<const SettingBlock>, 17> kSettingSections = {
    kA01Blocks,   kB01Blocks,   kC01Blocks,   kD01Blocks, kE01Blocks,  kF01Blocks,
    kHg01Blocks,  kAbBlocks,    kF02Blocks,   kAbBlocks,  kCd01Blocks, kJd01Blocks,
    kAcd01Blocks, kAef01Blocks, kCde01Blocks, kP01Blocks, kThBlocks,
};

// ---- Ratio lines of "3. System Configuration". ----

constexpr std::string_view kPhaseCtLabel = "     Phase CT Ratio          : ";
constexpr std::string_view kGroundCtLabel = "     Ground CT Ratio         : ";
constexpr std::string_view kPhasePtLabel = "     Phase PT Ratio          : ";
constexpr std::string_view kGroundPtLabel = "     Ground PT Ratio         : ";
constexpr std::string_view kPtConnectionLabel = "     PT Connection           : ";
constexpr std::string_view kRatedVoltageLabel = "     Rated Voltage           : ";

constexpr RatioLine PhaseCt(bool blankAfter) {
    return {kPhaseCtLabel, CommonField::kPhaseCtRatio, "", blankAfter};
}
constexpr RatioLine GroundCt(bool blankAfter) {
    return {kGroundCtLabel, CommonField::kGroundCtRatio, "", blankAfter};
}
constexpr RatioLine PhasePt(bool blankAfter) {
    return {kPhasePtLabel, CommonField::kPhasePtRatio, "", blankAfter};
}
constexpr RatioLine GroundPt(bool blankAfter) {
    return {kGroundPtLabel, CommonField::kGroundPtRatio, "", blankAfter};
}
constexpr RatioLine PtConnection(bool blankAfter) {
    return {kPtConnectionLabel, CommonField::kPtConnection, "", blankAfter};
}
// MZR-JD01 writes "110.0 " into ratedVoltage; the line adds the unit.
constexpr RatioLine RatedVoltage(bool blankAfter) {
    return {kRatedVoltageLabel, CommonField::kRatedVoltage, "V", blankAfter};
}

constexpr bool kLast = true;
constexpr bool kMore = false;

constexpr RatioLine kPhaseCtRatios[] = {PhaseCt(kLast)};
constexpr RatioLine kGroundCtRatios[] = {GroundCt(kLast)};
constexpr RatioLine kPhasePtRatios[] = {PhasePt(kLast)};
constexpr RatioLine kGroundPtRatios[] = {GroundPt(kLast)};
constexpr RatioLine kAbRatios[] = {PhaseCt(kMore), GroundCt(kLast)};
constexpr RatioLine kF02Ratios[] = {GroundCt(kMore), GroundPt(kLast)};
constexpr RatioLine kCd01Ratios[] = {PtConnection(kMore), PhasePt(kLast)};
// Two groups: the PT lines, then the rated voltage, each followed by a blank line.
constexpr RatioLine kJd01Ratios[] = {PtConnection(kMore), PhasePt(kLast), RatedVoltage(kLast)};
constexpr RatioLine kAcd01Ratios[] = {PhaseCt(kMore), PhasePt(kLast)};
constexpr RatioLine kAef01Ratios[] = {PhaseCt(kMore), GroundPt(kLast)};
constexpr RatioLine kCde01Ratios[] = {PtConnection(kMore), PhasePt(kMore), GroundPt(kLast)};
constexpr RatioLine kP01Ratios[] = {PhasePt(kMore), PhaseCt(kLast)};

// Indexed by relay type - 1; MZR-HG01 prints no ratio line and no blank line either.
constexpr std::array<std::span<const RatioLine>, 17> kRatioLines = {
    kPhaseCtRatios,
    kGroundCtRatios,
    kPhasePtRatios,
    kPhasePtRatios,
    kGroundPtRatios,
    kGroundPtRatios,
    {},
    kAbRatios,
    kF02Ratios,
    kAbRatios,
    kCd01Ratios,
    kJd01Ratios,
    kAcd01Ratios,
    kAef01Ratios,
    kCde01Ratios,
    kP01Ratios,
    kPhaseCtRatios,
};

// ---- Fault labels of "4. Fault Record". ----

constexpr std::string_view kA01Faults[] = {"     Fault Count   : ", "     Fault Element : ",
                                           "     Fault Time    : ", "     Ip            : "};
constexpr std::string_view kB01Faults[] = {"     Fault Count   : ", "     Fault Element : ",
                                           "     Fault Time    : ", "     In            : "};
constexpr std::string_view kVpFaults[] = {"     Fault Count   : ", "     Fault Element : ",
                                          "     Fault Time    : ", "     Vp            : "};
constexpr std::string_view kE01Faults[] = {"     Fault Count   : ", "     Fault Element : ",
                                           "     Fault Time    : ", "     Vo            : "};
constexpr std::string_view kF01Faults[] = {
    "     Fault Count       : ", "     Fault Element     : ", "     Fault Time        : ",
    "     Vo                : ", "     Io                : "};
// No fault element: the ground relay has only one.
constexpr std::string_view kHg01Faults[] = {
    "     Fault Count       : ", "     Fault Time        : ", "     Io                : "};
constexpr std::string_view kAbFaults[] = {
    "     Fault Count   : ", "     Fault Element : ", "     Fault Time    : ",
    "     Ia            : ", "     Ib            : ", "     Ic            : ",
    "     In            : "};
constexpr std::string_view kF02Faults[] = {
    "     Fault Count       : ", "     Fault Element     : ", "     Fault Time        : ",
    "     Vo                : ", "     In                : "};
constexpr std::string_view kLineVoltageFaults[] = {
    "     Fault Count   : ", "     Fault Element : ", "     Fault Time    : ",
    "     Va(b)         : ", "     Vb(c)         : ", "     Vc(a)         : "};
constexpr std::string_view kAcd01Faults[] = {
    "     Fault Count   : ", "     Fault Element : ", "     Fault Time    : ",
    "     Ia            : ", "     Ic            : ", "     Vab           : ",
    "     Vbc           : ", "     Vca           : "};
constexpr std::string_view kAef01Faults[] = {
    "        Fault Count       : ", "        Fault Element     : ", "        Fault Time        : ",
    "        Ia                : ", "        Ic                : ", "        Vo                : ",
    "        Io                : "};
constexpr std::string_view kCde01Faults[] = {
    "     Fault Count   : ", "     Fault Element : ", "     Fault Time    : ",
    "     Va(b)         : ", "     Vb(c)         : ", "     Vc(a)         : ",
    "     Vo            : "};
constexpr std::string_view kP01Faults[] = {
    "     Fault Count   : ", "     Fault Element : ", "     Fault Time    : ",
    "     Direction     : ", "     Vp            : ", "     Ip            : ",
    "     Watt          : ", "     Var           : ", "     VA            : ",
    "     PF            : "};
constexpr std::string_view kThFaults[] = {"     Fault Count   : ", "     Fault Element : ",
                                          "     Fault Time    : ", "     Ia            : "};

// Indexed by relay type - 1.
constexpr std::array<std::span<const std::string_view>, 17> kFaultLabels = {
    kA01Faults,   kB01Faults,   kVpFaults,    kVpFaults,  kE01Faults,         kF01Faults,
    kHg01Faults,  kAbFaults,    kF02Faults,   kAbFaults,  kLineVoltageFaults, kLineVoltageFaults,
    kAcd01Faults, kAef01Faults, kCde01Faults, kP01Faults, kThFaults,
};

constexpr bool FaultLabelsFitTheFields() {
    for (const auto& labels : kFaultLabels) {
        if (labels.size() > static_cast<std::size_t>(kFaultFieldCount)) {
            return false;
        }
    }
    return true;
}
static_assert(FaultLabelsFitTheFields());

constexpr bool IsRelayType(int relayType) {
    return relayType >= 1 && relayType <= 17;
}

template <class Row>
std::span<const Row> ForType(const std::array<std::span<const Row>, 17>& table, int relayType) {
    if (!IsRelayType(relayType)) {
        return {};
    }
    return table[static_cast<std::size_t>(relayType - 1)];
}

}  // namespace

std::span<const BlockLine> BlockLines(BlockKind kind) {
    return kBlockLayouts[static_cast<std::size_t>(kind)];
}

std::span<const SettingBlock> SettingBlocks(int relayType) {
    return ForType(kSettingSections, relayType);
}

std::span<const RatioLine> RatioLines(int relayType) {
    return ForType(kRatioLines, relayType);
}

std::span<const std::string_view> FaultLabels(int relayType) {
    return ForType(kFaultLabels, relayType);
}

int OutputCount(int relayType) {
    constexpr int kMzrTh = 17;
    if (relayType == kMzrTh) {
        return 5;
    }
    return relayType > 9 ? 7 : 5;
}

}  // namespace mzr::pages
