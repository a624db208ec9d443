/*
 * Defines the text records in which a report holds protection settings, and the tables that lead
 * from a model's slot to the shape of its record. A slot gives a block kind through KindOf, the
 * kind gives a number of fields through FieldCount, and an index below that number picks a string
 * through the block's kFields. The enums serve as array indices, so each enum and its table must
 * keep the same order. Everything but the strings themselves is known at compile time.
 */
#pragma once

#include <array>
#include <cstddef>
#include <string>

namespace mzr::models {

// The kinds of protection element a report prints. Each kind is a run of text fields; several
// models may print blocks of the same kind (an OVGR element is printed as an OCR block).
enum class BlockKind {
    kOcr,
    kOvr,
    kUvr,
    kSgr,
    kGr,
    kDgr,
    kPor,
    kRpr,
    kDirectional,
    // Value 9 takes the tenth and last entry of kBlockFieldCounts; a kind added after it needs
    // that array to grow too.
    kUpr,
};

// One struct per block kind, its members in the order the report prints them. kFields lists the
// members in that order, so that code and tables can name a field by its index.

struct OcrBlock {
    // Static, so the kind can be had from the type alone and takes no room in a record.
    static constexpr BlockKind kKind = BlockKind::kOcr;
    std::string timedCurve;
    std::string timedPickup;
    std::string timedTimedial;
    std::string timedDefiniteTime;
    std::string instMode;
    std::string instPickup;
    std::string instDefiniteTime;
    // Pointers to members: block.*kFields[4] is instMode. The order also matches the seven rows of
    // OvercurrentPairRows, so moving an entry would put a setting under another's text. The array
    // type is deduced, which requires every listed member to be a std::string.
    static constexpr std::array kFields = {
        &OcrBlock::timedCurve,        &OcrBlock::timedPickup, &OcrBlock::timedTimedial,
        &OcrBlock::timedDefiniteTime, &OcrBlock::instMode,    &OcrBlock::instPickup,
        &OcrBlock::instDefiniteTime,
    };
    // Compares the strings one by one; the static members take no part. Two records are equal only
    // if each text matches exactly, so "1.0" and "1.00" differ.
    bool operator==(const OcrBlock&) const = default;
};

// The same four fields as the timed half of OcrBlock, at the same indices 0 to 3.
struct OvrBlock {
    static constexpr BlockKind kKind = BlockKind::kOvr;
    std::string curve;
    std::string pickup;
    std::string timedial;
    std::string definiteTime;
    static constexpr std::array kFields = {
        &OvrBlock::curve,
        &OvrBlock::pickup,
        &OvrBlock::timedial,
        &OvrBlock::definiteTime,
    };
    bool operator==(const OvrBlock&) const = default;
};

// The four fields of OvrBlock, then three for the reset at indices 4 to 6.
struct UvrBlock {
    static constexpr BlockKind kKind = BlockKind::kUvr;
    std::string curve;
    std::string pickup;
    std::string timedial;
    std::string definiteTime;
    std::string manualReset;
    std::string rstMode;
    std::string rstTime;
    static constexpr std::array kFields = {
        &UvrBlock::curve,       &UvrBlock::pickup,  &UvrBlock::timedial, &UvrBlock::definiteTime,
        &UvrBlock::manualReset, &UvrBlock::rstMode, &UvrBlock::rstTime,
    };
    bool operator==(const UvrBlock&) const = default;
};

// Two pickups follow the curve, Vo at index 1 and Io at index 2, so the time dial moves to index
// 4.
struct SgrBlock {
    static constexpr BlockKind kKind = BlockKind::kSgr;
    std::string curve;
    std::string voPickup;
    std::string ioPickup;
    std::string refPhase;
    std::string timeDial;
    std::string definiteTime;
    static constexpr std::array kFields = {
        &SgrBlock::curve,    &SgrBlock::voPickup, &SgrBlock::ioPickup,
        &SgrBlock::refPhase, &SgrBlock::timeDial, &SgrBlock::definiteTime,
    };
    bool operator==(const SgrBlock&) const = default;
};

// With neither curve nor time dial, the definite time is already at index 2.
struct GrBlock {
    static constexpr BlockKind kKind = BlockKind::kGr;
    std::string mode;
    std::string ioPickup;
    std::string definiteTime;
    static constexpr std::array kFields = {
        &GrBlock::mode,
        &GrBlock::ioPickup,
        &GrBlock::definiteTime,
    };
    bool operator==(const GrBlock&) const = default;
};

// Indices 0 to 5 are the timed half, in the order of SgrBlock; 6 to 10 are the instantaneous half,
// which has no time dial. Its eleven fields are the most of any kind.
struct DgrBlock {
    static constexpr BlockKind kKind = BlockKind::kDgr;
    std::string timedCurve;
    std::string timedVoPickup;
    std::string timedIoPickup;
    std::string timedRefPhase;
    std::string timedTimedial;
    std::string timedDefiniteTime;
    std::string instMode;
    std::string instVoPickup;
    std::string instIoPickup;
    std::string instRefPhase;
    std::string instDefiniteTime;
    static constexpr std::array kFields = {
        &DgrBlock::timedCurve,    &DgrBlock::timedVoPickup,    &DgrBlock::timedIoPickup,
        &DgrBlock::timedRefPhase, &DgrBlock::timedTimedial,    &DgrBlock::timedDefiniteTime,
        &DgrBlock::instMode,      &DgrBlock::instVoPickup,     &DgrBlock::instIoPickup,
        &DgrBlock::instRefPhase,  &DgrBlock::instDefiniteTime,
    };
    bool operator==(const DgrBlock&) const = default;
};

// Has as many fields as GrBlock, so a field count alone cannot tell the two kinds apart.
struct PorBlock {
    static constexpr BlockKind kKind = BlockKind::kPor;
    std::string mode;
    std::string angle;
    std::string definiteTime;
    static constexpr std::array kFields = {
        &PorBlock::mode,
        &PorBlock::angle,
        &PorBlock::definiteTime,
    };
    bool operator==(const PorBlock&) const = default;
};

struct RprBlock {
    static constexpr BlockKind kKind = BlockKind::kRpr;
    std::string mode;
    std::string definiteTime;
    static constexpr std::array kFields = {
        &RprBlock::mode,
        &RprBlock::definiteTime,
    };
    bool operator==(const RprBlock&) const = default;
};

// The direction at index 1 pushes the pickup to index 2, where OvrBlock has its time dial.
struct DirectionalBlock {
    static constexpr BlockKind kKind = BlockKind::kDirectional;
    std::string curve;
    std::string direction;
    std::string pickup;
    std::string timedial;
    std::string definiteTime;
    static constexpr std::array kFields = {
        &DirectionalBlock::curve,    &DirectionalBlock::direction,    &DirectionalBlock::pickup,
        &DirectionalBlock::timedial, &DirectionalBlock::definiteTime,
    };
    bool operator==(const DirectionalBlock&) const = default;
};

// The five fields of DirectionalBlock, then the three reset fields of UvrBlock, which start here
// at index 5 instead of 4.
struct UprBlock {
    static constexpr BlockKind kKind = BlockKind::kUpr;
    std::string curve;
    std::string direction;
    std::string pickup;
    std::string timedial;
    std::string definiteTime;
    std::string manualReset;
    std::string rstMode;
    std::string rstTime;
    static constexpr std::array kFields = {
        &UprBlock::curve,        &UprBlock::direction,   &UprBlock::pickup,  &UprBlock::timedial,
        &UprBlock::definiteTime, &UprBlock::manualReset, &UprBlock::rstMode, &UprBlock::rstTime,
    };
    bool operator==(const UprBlock&) const = default;
};

// The number of text fields of a block kind, in the order of the enum.
inline constexpr std::array<std::size_t, 10> kBlockFieldCounts = {
    OcrBlock::kFields.size(), OvrBlock::kFields.size(), UvrBlock::kFields.size(),
    SgrBlock::kFields.size(), GrBlock::kFields.size(),  DgrBlock::kFields.size(),
    PorBlock::kFields.size(), RprBlock::kFields.size(), DirectionalBlock::kFields.size(),
    UprBlock::kFields.size(),
};

// The kind must be a named enumerator, since the index is not checked. kDgr has the value 5 and
// gives 11.
constexpr std::size_t FieldCount(BlockKind kind) {
    return kBlockFieldCounts[static_cast<std::size_t>(kind)];
}

// The element slots of the report record: each model writes its protection settings into its
// own slots. MZR-AB02 (type 8) and MZR-AB01 (type 10) share AbOcr and AbOcgr.
enum class Slot {
    // The values run from 0 without gaps and index kSlotKinds, so a slot put in the middle needs
    // its kind at the same place there.
    kA01Ocr,
    kB01Ocgr,
    kC01Ovr,
    kD01Uvr,
    kE01Ovgr,
    kF01Sgr,
    kHg01Gr,
    kAbOcr,
    kAbOcgr,
    kF02Dgr,
    kCd01Ovr,
    kCd01Uvr,
    kJd01Por,
    kJd01Rpr,
    kJd01Uvr,
    kAcd01Ocr,
    kAcd01Ovr,
    kAcd01Uvr,
    kAef01Ocr,
    kAef01Ovgr,
    kAef01Sgr,
    kCde01Ovr,
    kCde01Uvr,
    kCde01Ovgr,
    kP01Orpr,
    kP01Upr,
    kP01Repr,
    // Stays last, because the assertion below measures the enum by it.
    kThOcr,
};

// Also the size of kSlotKinds. If this grows and the table does not, the added entries are zero,
// which reads as kOcr without any compile error.
inline constexpr std::size_t kSlotCount = 28;
// A slot inserted before kThOcr stops the build here until the count follows: 27 + 1 = 28 now.
static_assert(static_cast<std::size_t>(Slot::kThOcr) + 1 == kSlotCount);

// The block kind of each slot, in the order of the enum.
inline constexpr std::array<BlockKind, kSlotCount> kSlotKinds = {
    BlockKind::kOcr,         BlockKind::kOcr, BlockKind::kOvr,          // A01, B01, C01
    BlockKind::kUvr,         BlockKind::kOcr, BlockKind::kSgr,          // D01, E01, F01
    BlockKind::kGr,                                                     // HG01
    BlockKind::kOcr,         BlockKind::kOcr,                           // AB02 and AB01
    BlockKind::kDgr,                                                    // F02
    BlockKind::kOvr,         BlockKind::kUvr,                           // CD01
    BlockKind::kPor,         BlockKind::kRpr, BlockKind::kUvr,          // JD01
    BlockKind::kOcr,         BlockKind::kOvr, BlockKind::kUvr,          // ACD01
    BlockKind::kOcr,         BlockKind::kOcr, BlockKind::kSgr,          // AEF01
    BlockKind::kOvr,         BlockKind::kUvr, BlockKind::kOcr,          // CDE01
    BlockKind::kDirectional, BlockKind::kUpr, BlockKind::kDirectional,  // P01
    BlockKind::kOcr,                                                    // TH
};

// An OVGR slot comes back as an OCR block: kAef01Ovgr is 19, entry 19 is kOcr, and FieldCount then
// gives 7.
constexpr BlockKind KindOf(Slot slot) {
    return kSlotKinds[static_cast<std::size_t>(slot)];
}

}  // namespace mzr::models
