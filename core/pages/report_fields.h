#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "pages/report_blocks.h"

namespace mzr::pages {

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
    // The CommonField, the output number 1..7, the fault field number 1..10 or the Slot.
    int group = 0;
    // The index in OutputFields::kFields or in the slot block's kFields; 0 otherwise.
    int field = 0;
    friend constexpr bool operator==(ReportFieldRef, ReportFieldRef) = default;
};

constexpr ReportFieldRef CommonRef(CommonField field) {
    return {ReportFieldRef::Area::kCommon, static_cast<int>(field), 0};
}

// FaultRef(1) is faultField1.
constexpr ReportFieldRef FaultRef(int faultNumber) {
    return {ReportFieldRef::Area::kFault, faultNumber, 0};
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
            report_ref_detail::IndexOf(OutputFields::kFields, field)};
}

// SlotRef(Slot::kA01Ocr, &OcrBlock::timedPickup). Evaluated at compile time, so a row that
// names a field of another block kind than the slot's does not compile.
template <class Block>
consteval ReportFieldRef SlotRef(Slot slot, std::string Block::*field) {
    if (KindOf(slot) != Block::kKind) {
        report_ref_detail::SlotRefNamesAFieldOfAnotherBlockKind();
    }
    return {ReportFieldRef::Area::kSlot, static_cast<int>(slot),
            report_ref_detail::IndexOf(Block::kFields, field)};
}

// The field of a slot by its index, for code that walks a block.
constexpr ReportFieldRef SlotFieldRef(Slot slot, int fieldIndex) {
    return {ReportFieldRef::Area::kSlot, static_cast<int>(slot), fieldIndex};
}

// The one record of texts from which the report is built. A default-constructed record holds
// the values of program start; ResetReportFields gives the values a new relay view starts
// from. Texts are UTF-8.
struct ReportFields {
    ReportFields();

    int reportRelayType = 1;
    std::string reportText;
    static constexpr std::string_view lineEnd = "\r\n";
    std::string reportDate;
    std::string modelName;
    std::string firmwareVersion;
    std::string frequency;
    // outputs[0] is T/S 1: output1Contact, output1Reset, output1Delay.
    std::array<OutputFields, kMaxOutputCount> outputs;
    std::string phasePtRatio;
    std::string groundPtRatio;
    std::string phaseCtRatio;
    std::string groundCtRatio;
    std::string ptConnection;
    std::string ratedVoltage;
    std::string modbusBaudrate;
    std::string modbusAddress;
    // faultFields[0] is faultField1.
    std::array<std::string, kFaultFieldCount> faultFields;

    OcrBlock A01Ocr;
    OcrBlock B01Ocgr;
    OvrBlock C01Ovr;
    UvrBlock D01Uvr;
    OcrBlock E01Ovgr;
    SgrBlock F01Sgr;
    GrBlock Hg01Gr;
    OcrBlock AbOcr;
    OcrBlock AbOcgr;
    DgrBlock F02Dgr;
    OvrBlock Cd01Ovr;
    UvrBlock Cd01Uvr;
    PorBlock Jd01Por;
    RprBlock Jd01Rpr;
    UvrBlock Jd01Uvr;
    OcrBlock Acd01Ocr;
    OvrBlock Acd01Ovr;
    UvrBlock Acd01Uvr;
    OcrBlock Aef01Ocr;
    OcrBlock Aef01Ovgr;
    SgrBlock Aef01Sgr;
    OvrBlock Cde01Ovr;
    UvrBlock Cde01Uvr;
    OcrBlock Cde01Ovgr;
    DirectionalBlock P01Orpr;
    UprBlock P01Upr;
    DirectionalBlock P01Repr;
    OcrBlock ThOcr;

    // The field a reference names, or nullptr for a reference to no field (an output number
    // outside 1..7, a fault number outside 1..10, a field index outside the block).
    std::string* Find(ReportFieldRef ref);
    const std::string* Find(ReportFieldRef ref) const;
    // Stores the text into the field; false (and nothing stored) for a reference to no field.
    bool Set(ReportFieldRef ref, std::string_view text);

    bool operator==(const ReportFields&) const = default;
};

// Run whenever a relay view is created: "none" for what the new model will write, and
// unchanged for what some models never rewrite (their texts stay from an earlier model).
void ResetReportFields(ReportFields& fields);

}  // namespace mzr::pages
