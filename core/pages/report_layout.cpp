/*
 * Supplies the tables that shape the report text: the labelled lines of each element block kind,
 * and the blocks, ratio lines, fault labels and output count of each relay type. The block lines
 * are constants here, matched to the fields of a kind by position and checked for number at
 * compile time. The rest is looked up in the model catalogue by relay type on each call. A type
 * the catalogue does not hold gives empty lists, and an output count from a fixed rule.
 */
#include "pages/report_layout.h"

#include <array>
#include <cstddef>

#include "models/model_catalogue.h"

namespace mzr::pages {
namespace {

// ---- Element blocks: the field lines of each kind, in the order of the block's fields. ----

constexpr BlockLine kOcrLines[] = {
    {"     Timed  Curve         : ", false}, {"            Pickup        : ", false},
    {"            Timedial      : ", false}, {"            Definite Time : ", true},
    {"     Inst.  Mode          : ", false}, {"            Pickup        : ", false},
    {"            Definite Time : ", true},
};

// In these tables each label is 28 characters long including ": ", which is what puts the texts of
// all block kinds in one column. A new label has to keep that width.
constexpr BlockLine kOvrLines[] = {
    {"            Curve         : ", false},
    {"            Pickup        : ", false},
    {"            Timedial      : ", false},
    {"            Definite Time : ", true},
};

// The blank line belongs after the last line of the block, so it follows RST Time here and not
// Definite Time.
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

// Two stages in one block: six timed lines, a blank line, then five instantaneous ones. Vo Pickup,
// Io Pickup, REF Phase and Definite Time occur in both, so a text finds its label by index alone;
// index 1 is the timed Vo Pickup and index 7 the instantaneous one.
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

// The five directional lines followed by the three reset lines of the kUvrLines table; unlike the
// directional block, this one ends with a blank line.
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

// Compares the number of lines of each kind with its number of fields, so that pairing them by
// index can neither run past the lines nor leave a field without one.
constexpr bool EveryFieldHasALine() {
    for (std::size_t kind = 0; kind < kBlockLayouts.size(); ++kind) {
        if (kBlockLayouts[kind].size() != kBlockFieldCounts[kind]) {
            return false;
        }
    }
    return true;
}
// A field added to a kind without its line stops the build here. Order is not covered: two swapped
// labels, or two swapped tables of equal length such as kOcrLines and kUvrLines with seven lines
// each, would still compile and print texts under the wrong labels.
static_assert(EveryFieldHasALine());

}  // namespace

// The kind is used as an index without a range check, so it must be one of the enumerators that
// kBlockLayouts covers.
std::span<const BlockLine> BlockLines(BlockKind kind) {
    return kBlockLayouts[static_cast<std::size_t>(kind)];
}

namespace {

// The report layout of a type; nullptr outside the catalogue.
const models::ReportLayout* LayoutOf(int relayType) {
    const models::CatalogueRow* row = models::FindCatalogueRow(relayType);
    // Points into the model's own description and copies nothing; the spans returned below refer
    // to that same data.
    return row != nullptr ? &row->describe().reportLayout : nullptr;
}

}  // namespace

// An empty span stands both for an unknown type and for a layout that lists nothing, so callers
// can loop over the result without a separate test.
std::span<const SettingBlock> SettingBlocks(int relayType) {
    const models::ReportLayout* layout = LayoutOf(relayType);
    return layout != nullptr ? layout->settingBlocks : std::span<const SettingBlock>{};
}

std::span<const RatioLine> RatioLines(int relayType) {
    const models::ReportLayout* layout = LayoutOf(relayType);
    return layout != nullptr ? layout->ratioLines : std::span<const RatioLine>{};
}

std::span<const std::string_view> FaultLabels(int relayType) {
    const models::ReportLayout* layout = LayoutOf(relayType);
    return layout != nullptr ? layout->faultLabels : std::span<const std::string_view>{};
}

int OutputCount(int relayType) {
    if (const models::ReportLayout* layout = LayoutOf(relayType)) {
        return static_cast<int>(layout->outputCount);
    }
    // A type that no model has (a damaged record): the rule of the report for every type,
    // T/S 6 and 7 above the last of the types that were made with five outputs.
    constexpr int kLastTypeOfTheFiveOutputRule = 9;
    // Type 9 gives 5 and type 10 gives kMaxOutputCount; zero and negative types also give 5.
    return relayType > kLastTypeOfTheFiveOutputRule ? kMaxOutputCount : 5;
}

}  // namespace mzr::pages
