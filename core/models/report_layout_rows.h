#pragma once

#include <array>
#include <cstddef>
#include <span>
#include <string_view>

#include "models/report_refs.h"

// What a model prints in its report besides the values it writes: the element blocks of
// "2. Setting Data", the ratio lines of "3. System Configuration", the labels of "4. Fault
// Record" and the number of T/S outputs. Every label carries its blanks: the report is read in
// a fixed-pitch font, so the colons line up.
namespace mzr::models {

struct Heading {
    std::string_view title;
    std::string_view underline;
};

// One block of the "2. Setting Data" section: its heading and the slot it prints. The blocks of
// a model's layout are its slots' declaration: the report record holds the slots they name.
struct SettingBlock {
    Heading heading;
    const ReportSlot* slot;
};

// One line of the ratio group of "3. System Configuration": label, field, the text printed
// right behind the field, and whether a blank line follows.
struct RatioLine {
    std::string_view label;
    CommonField field;
    std::string_view suffix;
    bool blankAfter;
};

struct ReportLayout {
    std::span<const SettingBlock> settingBlocks = {};  // in the order printed
    std::span<const RatioLine> ratioLines = {};        // none: no line and no blank line either
    // Printed before faultField1, faultField2, ...
    std::span<const std::string_view> faultLabels = {};
    std::size_t outputCount = 5;  // T/S 1 to T/S outputCount
};

// ---- Headings of the element blocks ----

inline constexpr Heading kOcrHeading = {"     O C R ", "     -----"};
inline constexpr Heading kOcgrHeading = {"     O C G R ", "     -------"};
inline constexpr Heading kOvgrHeading = {"     O V G R ", "     -------"};
inline constexpr Heading kOvrHeading = {"     O V R ", "     -----"};
inline constexpr Heading kUvrHeading = {"     U V R ", "     -----"};
inline constexpr Heading kSgrHeading = {"     S G R ", "     -----"};
inline constexpr Heading kGrHeading = {"     G   R ", "     -----"};
inline constexpr Heading kDgrHeading = {"     D G R ", "     -----"};
inline constexpr Heading kPorHeading = {"     P O R ", "     -----"};
inline constexpr Heading kRprHeading = {"     R P R ", "     -----"};
inline constexpr Heading kOrprHeading = {"     O(R) P R ", "     --------"};
inline constexpr Heading kUprHeading = {"     U P R ", "     -----"};
inline constexpr Heading kReprHeading = {"     R e P R ", "     -------"};

// ---- Ratio lines; the last line of a group is followed by a blank line ----

inline constexpr bool kLastRatio = true;
inline constexpr bool kMoreRatios = false;

constexpr RatioLine PhaseCtLine(bool blankAfter) {
    return {"     Phase CT Ratio          : ", CommonField::kPhaseCtRatio, "", blankAfter};
}
constexpr RatioLine GroundCtLine(bool blankAfter) {
    return {"     Ground CT Ratio         : ", CommonField::kGroundCtRatio, "", blankAfter};
}
constexpr RatioLine PhasePtLine(bool blankAfter) {
    return {"     Phase PT Ratio          : ", CommonField::kPhasePtRatio, "", blankAfter};
}
constexpr RatioLine GroundPtLine(bool blankAfter) {
    return {"     Ground PT Ratio         : ", CommonField::kGroundPtRatio, "", blankAfter};
}
constexpr RatioLine PtConnectionLine(bool blankAfter) {
    return {"     PT Connection           : ", CommonField::kPtConnection, "", blankAfter};
}
// The rated voltage is written as "110.0 "; the line adds the unit.
constexpr RatioLine RatedVoltageLine(bool blankAfter) {
    return {"     Rated Voltage           : ", CommonField::kRatedVoltage, "V", blankAfter};
}

// ---- Fault labels: the first three lines most models share, in their two widths ----

inline constexpr std::array<std::string_view, 3> kFaultHeadLabels = {
    "     Fault Count   : ",
    "     Fault Element : ",
    "     Fault Time    : ",
};
inline constexpr std::array<std::string_view, 3> kWideFaultHeadLabels = {
    "     Fault Count       : ",
    "     Fault Element     : ",
    "     Fault Time        : ",
};

}  // namespace mzr::models
