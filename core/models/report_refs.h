#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>

#include "models/report_blocks.h"

// How a model names the text fields of the report record it writes, as constexpr data: the
// record itself belongs to the report (pages), the names to the descriptions that fill it.
namespace mzr::models {

inline constexpr int kMaxOutputCount = 7;
inline constexpr int kFaultFieldCount = 10;

// The three texts of one T/S output contact.
struct OutputFields {
    std::string contact;
    std::string reset;
    std::string delay;
    static constexpr std::array kFields = {
        &OutputFields::contact,
        &OutputFields::reset,
        &OutputFields::delay,
    };
    bool operator==(const OutputFields&) const = default;
};

// The common text fields a model's mapping can name (the outputs and fault fields are named
// by number, the element fields through their slot).
enum class CommonField : std::uint8_t {
    kModelName,
    kFirmwareVersion,
    kFrequency,
    kPhasePtRatio,
    kGroundPtRatio,
    kPhaseCtRatio,
    kGroundCtRatio,
    kPtConnection,
    kRatedVoltage,
    kModbusBaudrate,
    kModbusAddress,
};

// Names one text field of the report record as data, so that a model's report mapping can be
// a constexpr table of rows (report field <- setting field, format). Build one with CommonRef,
// OutputRef, FaultRef or SlotRef; the members are public only so that the type stays a
// structural literal type.
struct ReportFieldRef {
    enum class Area : std::uint8_t { kCommon, kOutput, kFault, kSlot };
    Area area = Area::kCommon;
    // The CommonField, the output number 1..7 or the fault field number 1..10; 0 for a slot.
    int group = 0;
    // The index in OutputFields::kFields or in the slot block's kFields; 0 otherwise.
    int field = 0;
    // The slot of a slot field, as its model declares it; nullptr otherwise.
    const ReportSlot* slot = nullptr;
    friend constexpr bool operator==(ReportFieldRef, ReportFieldRef) = default;
};

constexpr ReportFieldRef CommonRef(CommonField field) {
    return {ReportFieldRef::Area::kCommon, static_cast<int>(field), 0, nullptr};
}

// FaultRef(1) is faultField1.
constexpr ReportFieldRef FaultRef(int faultNumber) {
    return {ReportFieldRef::Area::kFault, faultNumber, 0, nullptr};
}

namespace report_ref_detail {
template <class Owner, std::size_t N>
constexpr int IndexOf(const std::array<std::string Owner::*, N>& fields,
                      std::string Owner::*field) {
    for (std::size_t i = 0; i < N; ++i) {
        if (fields[i] == field) {
            return static_cast<int>(i);
        }
    }
    return -1;
}
// Never defined: reaching a call in a constant evaluation stops the compilation with its name.
void SlotRefNamesAFieldOfAnotherBlockKind();
}  // namespace report_ref_detail

// OutputRef(1, &OutputFields::contact) is output1Contact.
constexpr ReportFieldRef OutputRef(int outputNumber, std::string OutputFields::*field) {
    return {ReportFieldRef::Area::kOutput, outputNumber,
            report_ref_detail::IndexOf(OutputFields::kFields, field), nullptr};
}

// SlotRef(kOcrSlot, &OcrBlock::timedPickup). Evaluated at compile time, so a row that names a
// field of another block kind than the slot's does not compile.
template <class Block>
consteval ReportFieldRef SlotRef(const ReportSlot& slot, std::string Block::*field) {
    if (KindOf(slot) != Block::kKind) {
        report_ref_detail::SlotRefNamesAFieldOfAnotherBlockKind();
    }
    return {ReportFieldRef::Area::kSlot, 0, report_ref_detail::IndexOf(Block::kFields, field),
            &slot};
}

// The field of a slot by its index, for code that walks a block.
constexpr ReportFieldRef SlotFieldRef(const ReportSlot& slot, int fieldIndex) {
    return {ReportFieldRef::Area::kSlot, 0, fieldIndex, &slot};
}

}  // namespace mzr::models
