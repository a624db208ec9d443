/*
 * Gives the report's record of texts its starting values and resolves references to single texts
 * in it. The constructor fills the common fields, the outputs and the first fault text, then takes
 * its element slots from the layouts of the model catalogue; no function here adds or removes a
 * slot afterwards. Lookups by reference, const or not, and Set go through one resolver that turns
 * an area, a group and a field index into a pointer, or nullptr when nothing matches. The reset
 * for a new relay view rewrites texts in place and leaves the slot list itself alone.
 */
#include "pages/report_fields.h"

#include <algorithm>
#include <initializer_list>
#include <utility>

#include "models/model_catalogue.h"

namespace mzr::pages {
namespace {

constexpr std::string_view kNone = "none";

// Every slot the catalogue's models print, each once, holding its texts of program start.
std::vector<SlotTexts> DeclaredSlots() {
    std::vector<SlotTexts> slots;
    for (const models::CatalogueRow& row : models::Catalogue()) {
        for (const models::SettingBlock& block : row.describe().reportLayout.settingBlocks) {
            const ReportSlot* slot = block.slot;
            // Slots are compared by address: two models that share one ReportSlot object give one
            // entry, while two distinct objects with equal contents would give two. FindSlot
            // depends on this, since it stops at the first match.
            if (std::ranges::any_of(slots, [slot](const SlotTexts& s) { return s.slot == slot; })) {
                continue;
            }
            const auto start =
                slot->start == models::SlotStart::kEmpty ? std::string_view{} : kNone;
            // One text per field of the block kind; FindField later checks field indexes against
            // this size.
            SlotTexts texts{slot,
                            std::vector<std::string>(FieldCount(slot->kind), std::string(start))};
            // This start value also took the "none" branch above, so just the last text is emptied
            // here: a slot of seven fields starts as six times "none" and one empty text.
            if (slot->start == models::SlotStart::kNoneButInstDefiniteTime) {
                texts.texts.back().clear();
            }
            slots.push_back(std::move(texts));
        }
    }
    return slots;
}

std::string* CommonFieldOf(ReportFields& fields, int group) {
    // There is no default label, so a compiler that checks switches over enums can point out an
    // enumerator left out here. A group number that matches no case falls through to nullptr.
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

std::string* FindField(ReportFields& fields, ReportFieldRef ref) {
    switch (ref.area) {
        case ReportFieldRef::Area::kCommon:
            return CommonFieldOf(fields, ref.group);
        case ReportFieldRef::Area::kOutput:
            // Outputs count from 1 but fields from 0: group 3 with field 1 reaches outputs[2] and
            // the second member in OutputFields::kFields. Group 0 has to be refused before the
            // subtraction below, which would turn it into a huge unsigned index.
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
        case ReportFieldRef::Area::kSlot: {
            SlotTexts* slot = fields.FindSlot(ref.slot);
            // The upper limit of the field index is the slot's own text count, because it differs
            // from one block kind to another.
            if (slot == nullptr || ref.field < 0 ||
                static_cast<std::size_t>(ref.field) >= slot->texts.size()) {
                return nullptr;
            }
            return &slot->texts[static_cast<std::size_t>(ref.field)];
        }
    }
    return nullptr;
}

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
    // Fills the whole array, including outputs beyond the number that a given model prints.
    SetOutputs(*this, kNone);
    // The other fault texts stay empty, as their default construction left them.
    faultFields[0].assign(kNone);
    elementSlots = DeclaredSlots();
}

SlotTexts* ReportFields::FindSlot(const ReportSlot* slot) {
    const auto found =
        std::ranges::find_if(elementSlots, [slot](const SlotTexts& s) { return s.slot == slot; });
    // The pointer leads into the elementSlots vector, so it must not be kept across a change of
    // that vector's size or an assignment to it.
    return found != elementSlots.end() ? &*found : nullptr;
}

const SlotTexts* ReportFields::FindSlot(const ReportSlot* slot) const {
    // The cast lets both overloads share one search; the search writes nothing, and the result is
    // handed out as const again.
    return const_cast<ReportFields&>(*this).FindSlot(slot);
}

std::string* ReportFields::Find(ReportFieldRef ref) {
    return FindField(*this, ref);
}

const std::string* ReportFields::Find(ReportFieldRef ref) const {
    return FindField(const_cast<ReportFields&>(*this), ref);
}

bool ReportFields::Set(ReportFieldRef ref, std::string_view text) {
    // Resolving comes first, so a bad reference leaves the record untouched. An empty text is
    // stored like any other.
    std::string* field = Find(ref);
    if (field == nullptr) {
        return false;
    }
    field->assign(text);
    return true;
}

void ResetReportFields(ReportFields& fields) {
    // Left as they are: reportRelayType, phaseCtRatio, groundCtRatio, ptConnection, the slots
    // their models keep (Hg01Gr and the slots of the models 8 and 10 to 16), faultField2 onward.
    fields.reportText.clear();
    for (std::string* field : {&fields.modelName, &fields.firmwareVersion, &fields.frequency,
                               &fields.phasePtRatio, &fields.groundPtRatio, &fields.ratedVoltage,
                               &fields.modbusBaudrate, &fields.modbusAddress}) {
        field->assign(kNone);
    }
    SetOutputs(fields, kNone);
    fields.faultFields[0].assign(kNone);
    for (SlotTexts& slot : fields.elementSlots) {
        // The slot's reset rule decides, not its start rule. A slot that started with its last
        // text empty but resets to "none" therefore holds "none" in that text too from the first
        // reset on.
        if (slot.slot->reset == models::SlotReset::kNone) {
            for (std::string& text : slot.texts) {
                text.assign(kNone);
            }
        }
    }
}

}  // namespace mzr::pages
