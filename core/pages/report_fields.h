#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "models/report_refs.h"

namespace mzr::pages {

using models::CommonField;
using models::CommonRef;
using models::FaultRef;
using models::kFaultFieldCount;
using models::kMaxOutputCount;
using models::OutputFields;
using models::OutputRef;
using models::ReportFieldRef;
using models::SlotFieldRef;
using models::SlotRef;

using models::BlockKind;
using models::DgrBlock;
using models::DirectionalBlock;
using models::FieldCount;
using models::GrBlock;
using models::kBlockFieldCounts;
using models::KindOf;
using models::OcrBlock;
using models::OvrBlock;
using models::PorBlock;
using models::ReportSlot;
using models::RprBlock;
using models::SgrBlock;
using models::UprBlock;
using models::UvrBlock;

// The texts of one element slot, one per field of its block kind in the order of the block's
// kFields.
struct SlotTexts {
    const ReportSlot* slot = nullptr;
    std::vector<std::string> texts;
    bool operator==(const SlotTexts&) const = default;
};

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

    // Every slot the models of the catalogue declare in their report layouts, each once (a slot
    // two models share too), in type order.
    std::vector<SlotTexts> elementSlots;

    // The texts of a slot; nullptr for a slot no model of the catalogue declares.
    SlotTexts* FindSlot(const ReportSlot* slot);
    const SlotTexts* FindSlot(const ReportSlot* slot) const;

    // The field a reference names, or nullptr for a reference to no field (an output number
    // outside 1..7, a fault number outside 1..10, a slot the record does not hold, a field
    // index outside the block).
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
