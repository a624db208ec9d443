#pragma once

#include <gtest/gtest.h>

#include <cstddef>
#include <string>
#include <string_view>

#include "pages/report_fields.h"

// The element slots of the report record by the names their models give them ("A01Ocr"), so
// that a test reads and writes a block whole without reaching into the model that declares it.
namespace mzr::pages {

inline const ReportSlot* FindSlotNamed(const ReportFields& fields, std::string_view name) {
    for (const SlotTexts& slot : fields.elementSlots) {
        if (slot.slot->name == name) {
            return slot.slot;
        }
    }
    return nullptr;
}

// The field of the named slot; a reference to no field (and a failure) when the record holds no
// slot of that name and kind.
template <class Block>
ReportFieldRef SlotFieldOf(const ReportFields& fields, std::string_view name,
                           std::string Block::*field) {
    const ReportSlot* slot = FindSlotNamed(fields, name);
    if (slot == nullptr || slot->kind != Block::kKind) {
        ADD_FAILURE() << "the report record holds no slot " << name << " of this kind";
        return {ReportFieldRef::Area::kSlot, 0, 0, nullptr};
    }
    for (std::size_t i = 0; i < Block::kFields.size(); ++i) {
        if (Block::kFields[i] == field) {
            return SlotFieldRef(*slot, static_cast<int>(i));
        }
    }
    return {ReportFieldRef::Area::kSlot, 0, 0, nullptr};
}

// The texts of the named slot as its block: empty texts (and a failure) when there is none.
template <class Block>
Block SlotBlock(const ReportFields& fields, std::string_view name) {
    Block block;
    for (auto field : Block::kFields) {
        if (const std::string* text = fields.Find(SlotFieldOf(fields, name, field))) {
            block.*field = *text;
        }
    }
    return block;
}

template <class Block>
void SetSlotBlock(ReportFields& fields, std::string_view name, const Block& block) {
    for (auto field : Block::kFields) {
        EXPECT_TRUE(fields.Set(SlotFieldOf(fields, name, field), block.*field)) << name;
    }
}

}  // namespace mzr::pages
