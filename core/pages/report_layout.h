#pragma once

#include <span>
#include <string_view>

#include "pages/report_blocks.h"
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

struct Heading {
    std::string_view title;
    std::string_view underline;
};

// One block of the "2. Setting Data" section: its heading and the slot it prints.
struct SettingBlock {
    Heading heading;
    Slot slot;
};

// The blocks of a relay type, in the order printed; empty outside 1..17.
std::span<const SettingBlock> SettingBlocks(int relayType);

// One line of the ratio group of "3. System Configuration": label, field, the text printed
// right behind the field, and whether a blank line follows.
struct RatioLine {
    std::string_view label;
    CommonField field;
    std::string_view suffix;
    bool blankAfter;
};

// The ratio lines of a relay type; empty for MZR-HG01 (7) and outside 1..17.
std::span<const RatioLine> RatioLines(int relayType);

// The labels of the "4. Fault Record" section, printed before faultField1, faultField2, ...;
// empty outside 1..17.
std::span<const std::string_view> FaultLabels(int relayType);

// The number of T/S outputs the report prints: seven for the types 10 to 16, which have seven
// contacts, and five for the others. MZR-TH (17) has five contacts and prints five, although
// its number is above 9; a number outside 1..17 follows the general rule (seven above 9).
int OutputCount(int relayType);

}  // namespace mzr::pages
