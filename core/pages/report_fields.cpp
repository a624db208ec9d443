/*
 * Holds the texts of the report record and resolves references to them. Find and Set go through
 * FindField, which picks the member by area, and for a slot through the kSlotMembers table, whose
 * functions turn a field index into an address. The constructor and ResetReportFields fill the
 * record with "none" by way of FillSlot, which uses the same table, but they cover different sets
 * of fields. A reference that names no field gives nullptr, and Set then changes nothing.
 */
#include "pages/report_fields.h"

#include <initializer_list>
#include <type_traits>
#include <utility>

namespace mzr::pages {
namespace {

constexpr std::string_view kNone = "none";

// The text field at an index of the block held by a member of the record.
template <auto kMember>
std::string* BlockFieldAt(ReportFields& fields, int index) {
    auto& block = fields.*kMember;
    using Block = std::remove_reference_t<decltype(block)>;
    // A negative index is rejected before the cast, which would turn it into a huge size. FillSlot
    // also relies on the nullptr past the end to stop.
    if (index < 0 || static_cast<std::size_t>(index) >= Block::kFields.size()) {
        return nullptr;
    }
    return &(block.*Block::kFields[static_cast<std::size_t>(index)]);
}

// One row of the slot table. It hides the differing block types behind a function, so that callers
// can reach a field by index without knowing the type.
struct SlotMember {
    Slot slot;
    BlockKind kind;  // of the member's type
    std::string* (*fieldAt)(ReportFields&, int);
};

template <auto kMember>
constexpr SlotMember MemberOf(Slot slot) {
    using Block = std::remove_cvref_t<decltype(std::declval<ReportFields&>().*kMember)>;
    // The kind is taken from the member's own type, so that it can be checked against kSlotKinds.
    return {slot, Block::kKind, &BlockFieldAt<kMember>};
}

// A row is found by its position, not by a search for its slot, so a new slot needs its row at the
// place of its enum value.
constexpr std::array<SlotMember, kSlotCount> kSlotMembers = {
    MemberOf<&ReportFields::A01Ocr>(Slot::kA01Ocr),
    MemberOf<&ReportFields::B01Ocgr>(Slot::kB01Ocgr),
    MemberOf<&ReportFields::C01Ovr>(Slot::kC01Ovr),
    MemberOf<&ReportFields::D01Uvr>(Slot::kD01Uvr),
    MemberOf<&ReportFields::E01Ovgr>(Slot::kE01Ovgr),
    MemberOf<&ReportFields::F01Sgr>(Slot::kF01Sgr),
    MemberOf<&ReportFields::Hg01Gr>(Slot::kHg01Gr),
    MemberOf<&ReportFields::AbOcr>(Slot::kAbOcr),
    MemberOf<&ReportFields::AbOcgr>(Slot::kAbOcgr),
    MemberOf<&ReportFields::F02Dgr>(Slot::kF02Dgr),
    MemberOf<&ReportFields::Cd01Ovr>(Slot::kCd01Ovr),
    MemberOf<&ReportFields::Cd01Uvr>(Slot::kCd01Uvr),
    MemberOf<&ReportFields::Jd01Por>(Slot::kJd01Por),
    MemberOf<&ReportFields::Jd01Rpr>(Slot::kJd01Rpr),
    MemberOf<&ReportFields::Jd01Uvr>(Slot::kJd01Uvr),
    MemberOf<&ReportFields::Acd01Ocr>(Slot::kAcd01Ocr),
    MemberOf<&ReportFields::Acd01Ovr>(Slot::kAcd01Ovr),
    MemberOf<&ReportFields::Acd01Uvr>(Slot::kAcd01Uvr),
    MemberOf<&ReportFields::Aef01Ocr>(Slot::kAef01Ocr),
    MemberOf<&ReportFields::Aef01Ovgr>(Slot::kAef01Ovgr),
    MemberOf<&ReportFields::Aef01Sgr>(Slot::kAef01Sgr),
    MemberOf<&ReportFields::Cde01Ovr>(Slot::kCde01Ovr),
    MemberOf<&ReportFields::Cde01Uvr>(Slot::kCde01Uvr),
    MemberOf<&ReportFields::Cde01Ovgr>(Slot::kCde01Ovgr),
    MemberOf<&ReportFields::P01Orpr>(Slot::kP01Orpr),
    MemberOf<&ReportFields::P01Upr>(Slot::kP01Upr),
    MemberOf<&ReportFields::P01Repr>(Slot::kP01Repr),
    MemberOf<&ReportFields::ThOcr>(Slot::kThOcr),
};

// The rows follow the enum, and each member has the block kind its slot is printed as.
constexpr bool SlotMembersFollowTheEnum() {
    for (std::size_t i = 0; i < kSlotMembers.size(); ++i) {
        // Without this check a swapped pair of rows could store one slot's texts in another, or
        // print a block with the lines of another kind. A row left out fails too: the last element
        // would then hold slot 0.
        if (static_cast<std::size_t>(kSlotMembers[i].slot) != i ||
            kSlotMembers[i].kind != kSlotKinds[i]) {
            return false;
        }
    }
    return true;
}
static_assert(SlotMembersFollowTheEnum());

std::string* CommonFieldOf(ReportFields& fields, int group) {
    // The switch has no default, so a compiler can warn when a new CommonField lacks a case. A
    // number without a case ends at the nullptr below.
    switch (static_cast<CommonField>(group)) {
        case CommonField::kModelName:
            return &fields.modelName;
        case CommonField::kFirmwareVersion:
            return &fields.firmwareVersion;
        case CommonField::kFrequency:
            return &fields.frequency;
        case CommonField::kPhasePtRatio:
            return &fields.phasePtRatio;
        case CommonField::kGroundPtRatio:
            return &fields.groundPtRatio;
        case CommonField::kPhaseCtRatio:
            return &fields.phaseCtRatio;
        case CommonField::kGroundCtRatio:
            return &fields.groundCtRatio;
        case CommonField::kPtConnection:
            return &fields.ptConnection;
        case CommonField::kRatedVoltage:
            return &fields.ratedVoltage;
        case CommonField::kModbusBaudrate:
            return &fields.modbusBaudrate;
        case CommonField::kModbusAddress:
            return &fields.modbusAddress;
    }
    return nullptr;
}

// Groups are counted differently by area: outputs and faults from 1, slots from 0. For a common or
// fault reference the field index is not looked at. Fault group 3 gives faultFields[2]; output
// group 0 gives nullptr.
std::string* FindField(ReportFields& fields, ReportFieldRef ref) {
    switch (ref.area) {
        case ReportFieldRef::Area::kCommon:
            return CommonFieldOf(fields, ref.group);
        case ReportFieldRef::Area::kOutput:
            if (ref.group < 1 || ref.group > kMaxOutputCount || ref.field < 0 ||
                static_cast<std::size_t>(ref.field) >= OutputFields::kFields.size()) {
                return nullptr;
            }
            return &(fields.outputs[static_cast<std::size_t>(ref.group - 1)].*
                     OutputFields::kFields[static_cast<std::size_t>(ref.field)]);
        case ReportFieldRef::Area::kFault:
            if (ref.group < 1 || ref.group > kFaultFieldCount) {
                return nullptr;
            }
            return &fields.faultFields[static_cast<std::size_t>(ref.group - 1)];
        case ReportFieldRef::Area::kSlot:
            if (ref.group < 0 || static_cast<std::size_t>(ref.group) >= kSlotCount) {
                return nullptr;
            }
            return kSlotMembers[static_cast<std::size_t>(ref.group)].fieldAt(fields, ref.field);
    }
    return nullptr;
}

void FillSlot(ReportFields& fields, Slot slot, std::string_view text) {
    // The slot is used as an index without a check, so only enumerators of Slot may be passed.
    const auto& member = kSlotMembers[static_cast<std::size_t>(slot)];
    // Runs until fieldAt returns nullptr, so the field count need not be known here. A block of
    // four fields is asked for indexes 0 to 4 and written four times.
    for (int i = 0; std::string* field = member.fieldAt(fields, i); ++i) {
        field->assign(text);
    }
}

// The slots of the models 1 to 7, 9 and 17 start as "none"; the slots of the models 8 and 10
// to 16 start empty.
constexpr std::array kSlotsStartingNone = {
    Slot::kA01Ocr, Slot::kB01Ocgr, Slot::kC01Ovr, Slot::kD01Uvr, Slot::kE01Ovgr,
    Slot::kF01Sgr, Slot::kHg01Gr,  Slot::kF02Dgr, Slot::kThOcr,
};

// The same slots but Hg01Gr, which a reset leaves as it is.
constexpr std::array kSlotsResetToNone = {
    Slot::kA01Ocr,  Slot::kB01Ocgr, Slot::kC01Ovr, Slot::kD01Uvr,
    Slot::kE01Ovgr, Slot::kF01Sgr,  Slot::kF02Dgr, Slot::kThOcr,
};

// Fills all kMaxOutputCount outputs, also those the current relay type does not print.
void SetOutputs(ReportFields& fields, std::string_view text) {
    for (auto& output : fields.outputs) {
        output.contact.assign(text);
        output.reset.assign(text);
        output.delay.assign(text);
    }
}

}  // namespace

ReportFields::ReportFields() {
    // Every common text from modelName to modbusAddress starts as "none"; reportDate,
    // reportText and faultField2 onward start empty.
    for (std::string* field :
         {&modelName, &firmwareVersion, &frequency, &phasePtRatio, &groundPtRatio, &phaseCtRatio,
          &groundCtRatio, &ptConnection, &ratedVoltage, &modbusBaudrate, &modbusAddress}) {
        field->assign(kNone);
    }
    SetOutputs(*this, kNone);
    faultFields[0].assign(kNone);
    for (Slot slot : kSlotsStartingNone) {
        FillSlot(*this, slot, kNone);
    }
    // At program start the Inst. definite times of these slots are empty, not "none"; a reset
    // makes them "none" like the other fields.
    A01Ocr.instDefiniteTime.clear();
    // These calls must come after the FillSlot loop, which would otherwise overwrite the empty
    // texts with "none".
    B01Ocgr.instDefiniteTime.clear();
    E01Ovgr.instDefiniteTime.clear();
    F02Dgr.instDefiniteTime.clear();
    ThOcr.instDefiniteTime.clear();
}

std::string* ReportFields::Find(ReportFieldRef ref) {
    return FindField(*this, ref);
}

const std::string* ReportFields::Find(ReportFieldRef ref) const {
    // The cast lets both overloads share one lookup; FindField only takes an address, and the
    // result is const again for the caller.
    return FindField(const_cast<ReportFields&>(*this), ref);
}

bool ReportFields::Set(ReportFieldRef ref, std::string_view text) {
    std::string* field = Find(ref);
    if (field == nullptr) {
        return false;
    }
    field->assign(text);
    return true;
}

void ResetReportFields(ReportFields& fields) {
    // Left as they are: reportRelayType, phaseCtRatio, groundCtRatio, ptConnection, Hg01Gr,
    // the slots of the models 8 and 10 to 16, faultField2 onward.
    fields.reportText.clear();
    // Shorter than the constructor's list by the two CT ratios and ptConnection; adding them here
    // would wipe texts that a new model may not write again.
    for (std::string* field : {&fields.modelName, &fields.firmwareVersion, &fields.frequency,
                               &fields.phasePtRatio, &fields.groundPtRatio, &fields.ratedVoltage,
                               &fields.modbusBaudrate, &fields.modbusAddress}) {
        field->assign(kNone);
    }
    SetOutputs(fields, kNone);
    fields.faultFields[0].assign(kNone);
    for (Slot slot : kSlotsResetToNone) {
        FillSlot(fields, slot, kNone);
    }
}

}  // namespace mzr::pages
