#pragma once

#include <span>
#include <string_view>

#include "models/report_layout_rows.h"
#include "pages/report_fields.h"

namespace mzr::pages {

// The tables from which the report text is laid out. Every label carries its blanks: the
// report is read in a fixed-pitch font, so the colons line up.

// One field line of an element block: the label before the field's text, and whether a blank
// line follows it.
struct BlockLine {
    std::string_view label;
    bool blankAfter;
};

// The field lines of a block kind, one per field in the order of the block's kFields.
std::span<const BlockLine> BlockLines(BlockKind kind);

using models::Heading;
using models::RatioLine;
using models::SettingBlock;

// The rest of the layout comes from the model of the relay type (its description, or the
// catalogue's data for a model still to be described).

// The blocks of a relay type, in the order printed; empty outside the catalogue.
std::span<const SettingBlock> SettingBlocks(int relayType);

// The ratio lines of a relay type; empty for a model without ratios and outside the
// catalogue.
std::span<const RatioLine> RatioLines(int relayType);

// The labels of the "4. Fault Record" section, printed before faultField1, faultField2, ...;
// empty outside the catalogue.
std::span<const std::string_view> FaultLabels(int relayType);

// The number of T/S outputs the report prints: the model's own.
int OutputCount(int relayType);

}  // namespace mzr::pages
