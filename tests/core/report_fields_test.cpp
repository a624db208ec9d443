/*
 * Checks how a small reference value (area, group, field) leads to one text of the report's field
 * set, and what those texts hold at program start and after a reset. EveryFieldRef lists the
 * references, and the sweeping tests walk that list through Find and Set, so a field left out of
 * it escapes them. The last test feeds a table of references, settings and formats through
 * FormatReportValue into Set, as a relay model's report mapping would.
 */
#include "pages/report_fields.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "pages/report_value_format.h"

namespace mzr::pages {
namespace {

// Kept by hand: a common field added elsewhere is swept only once it is listed here, and the total
// in EveryFieldIsReachableOnce counts these eleven.
constexpr std::array kCommonFields = {
    CommonField::kModelName,      CommonField::kFirmwareVersion, CommonField::kFrequency,
    CommonField::kPhasePtRatio,   CommonField::kGroundPtRatio,   CommonField::kPhaseCtRatio,
    CommonField::kGroundCtRatio,  CommonField::kPtConnection,    CommonField::kRatedVoltage,
    CommonField::kModbusBaudrate, CommonField::kModbusAddress,
};

// Every text field a reference can name: the common fields, the outputs, the fault fields
// and every field of every slot.
std::vector<ReportFieldRef> EveryFieldRef() {
    std::vector<ReportFieldRef> refs;
    for (CommonField field : kCommonFields) {
        refs.push_back(CommonRef(field));
    }
    // Outputs and fault fields are numbered from 1, while slots and the fields inside them are
    // numbered from 0. Output 7 is therefore outputs[6], and fault field 10 is faultFields[9].
    for (int k = 1; k <= kMaxOutputCount; ++k) {
        for (auto part : OutputFields::kFields) {
            refs.push_back(OutputRef(k, part));
        }
    }
    for (int n = 1; n <= kFaultFieldCount; ++n) {
        refs.push_back(FaultRef(n));
    }
    for (std::size_t s = 0; s < kSlotCount; ++s) {
        const auto slot = static_cast<Slot>(s);
        // The number of fields depends on the kind of relay block in the slot, so it is asked for
        // per slot: an OCR slot gives 7 references, an RPR slot 2.
        for (std::size_t i = 0; i < FieldCount(KindOf(slot)); ++i) {
            refs.push_back(SlotFieldRef(slot, static_cast<int>(i)));
        }
    }
    return refs;
}

// Gives the raw numbers of a reference, so that a failure inside a sweep tells which field it was.
std::string Describe(ReportFieldRef ref) {
    return "area " + std::to_string(static_cast<int>(ref.area)) + " group " +
           std::to_string(ref.group) + " field " + std::to_string(ref.field);
}

bool IsSlot(ReportFieldRef ref, std::initializer_list<Slot> slots) {
    // The area must be tested first, because group means something else in the other areas: fault
    // field 3 also has group 3 but is no slot.
    if (ref.area != ReportFieldRef::Area::kSlot) {
        return false;
    }
    for (Slot slot : slots) {
        if (ref.group == static_cast<int>(slot)) {
            return true;
        }
    }
    return false;
}

TEST(ReportFieldRef, NamesFieldsByTheirMembers) {
    // Checked while compiling: a member pointer must turn into the same index that SlotFieldRef
    // takes, so moving a member within its block breaks the build here. instPickup is index 5 of
    // the OCR block, after the timed fields and others before it.
    static_assert(SlotRef(Slot::kA01Ocr, &OcrBlock::instPickup) == SlotFieldRef(Slot::kA01Ocr, 5));
    static_assert(SlotRef(Slot::kP01Upr, &UprBlock::rstTime) == SlotFieldRef(Slot::kP01Upr, 7));
    static_assert(OutputRef(3, &OutputFields::delay).field == 2);

    ReportFields fields;
    EXPECT_EQ(fields.Find(SlotRef(Slot::kE01Ovgr, &OcrBlock::timedPickup)),
              &fields.E01Ovgr.timedPickup);
    EXPECT_EQ(fields.Find(SlotRef(Slot::kJd01Por, &PorBlock::angle)), &fields.Jd01Por.angle);
    EXPECT_EQ(fields.Find(SlotRef(Slot::kF02Dgr, &DgrBlock::instDefiniteTime)),
              &fields.F02Dgr.instDefiniteTime);
    EXPECT_EQ(fields.Find(OutputRef(7, &OutputFields::reset)), &fields.outputs[6].reset);
    EXPECT_EQ(fields.Find(FaultRef(10)), &fields.faultFields[9]);
    EXPECT_EQ(fields.Find(CommonRef(CommonField::kRatedVoltage)), &fields.ratedVoltage);
    EXPECT_EQ(fields.Find(CommonRef(CommonField::kModbusAddress)), &fields.modbusAddress);
}

TEST(ReportFieldRef, EveryFieldIsReachableOnce) {
    ReportFields fields;
    // Holds addresses, not texts. Many fields start with the same "none", so only the address
    // shows whether two references lead to the same string.
    std::vector<const std::string*> seen;
    for (ReportFieldRef ref : EveryFieldRef()) {
        const std::string* field = fields.Find(ref);
        ASSERT_NE(field, nullptr) << Describe(ref);
        EXPECT_EQ(std::count(seen.begin(), seen.end(), field), 0) << Describe(ref);
        seen.push_back(field);
    }
    // 11 common + 7 x 3 outputs + 10 fault fields + the slots' fields
    // (OCR 7 x 10 slots, OVR 4 x 4, UVR 7 x 5, SGR 6 x 2, GR 3, DGR 11, POR 3, RPR 2,
    //  directional 5 x 2, UPR 8).
    EXPECT_EQ(seen.size(), 11u + 21u + 10u + 70u + 16u + 35u + 12u + 3u + 11u + 3u + 2u + 10u + 8u);
}

TEST(ReportFieldRef, ReferenceToNoFieldFindsNothing) {
    ReportFields fields;
    // A copy to compare with at the end: a refused Set must also leave the other fields as they
    // were.
    const ReportFields before = fields;
    // Mostly values just outside a range: outputs run 1 to 7, fault fields 1 to 10, an RPR slot
    // has fields 0 and 1, slots run 0 to 27, common fields 0 to 10, and the parts of an output 0
    // to 2.
    const ReportFieldRef nowhere[] = {
        OutputRef(0, &OutputFields::contact),
        OutputRef(8, &OutputFields::contact),
        FaultRef(0),
        FaultRef(11),
        SlotFieldRef(Slot::kJd01Rpr, 2),
        SlotFieldRef(Slot::kA01Ocr, -1),
        {ReportFieldRef::Area::kSlot, 28, 0},
        {ReportFieldRef::Area::kCommon, 11, 0},
        {ReportFieldRef::Area::kOutput, 1, 3},
    };
    for (ReportFieldRef ref : nowhere) {
        EXPECT_EQ(fields.Find(ref), nullptr) << Describe(ref);
        EXPECT_FALSE(fields.Set(ref, "x")) << Describe(ref);
    }
    EXPECT_EQ(fields, before);
}

TEST(ReportFields, ProgramStartValues) {
    const ReportFields fields;
    EXPECT_EQ(fields.reportRelayType, 1);
    EXPECT_EQ(fields.reportText, "");
    EXPECT_EQ(fields.reportDate, "");
    EXPECT_EQ(ReportFields::lineEnd, "\r\n");
    // The Inst. definite times of these slots start empty, the rest of the slots "none".
    const ReportFieldRef emptyAtStart[] = {
        SlotRef(Slot::kA01Ocr, &OcrBlock::instDefiniteTime),
        SlotRef(Slot::kB01Ocgr, &OcrBlock::instDefiniteTime),
        SlotRef(Slot::kE01Ovgr, &OcrBlock::instDefiniteTime),
        SlotRef(Slot::kF02Dgr, &DgrBlock::instDefiniteTime),
        SlotRef(Slot::kThOcr, &OcrBlock::instDefiniteTime),
    };
    for (ReportFieldRef ref : EveryFieldRef()) {
        // Starts from "none", and each condition below can only turn it into the empty text, so
        // their order does not matter. Fault field 1 stays "none" while 2 to 10 become empty.
        std::string expected = "none";
        if (ref.area == ReportFieldRef::Area::kFault && ref.group > 1) {
            expected = "";
        }
        if (ref.area == ReportFieldRef::Area::kSlot &&
            !IsSlot(ref,
                    {Slot::kA01Ocr, Slot::kB01Ocgr, Slot::kC01Ovr, Slot::kD01Uvr, Slot::kE01Ovgr,
                     Slot::kF01Sgr, Slot::kHg01Gr, Slot::kF02Dgr, Slot::kThOcr})) {
            expected = "";
        }
        if (std::find(std::begin(emptyAtStart), std::end(emptyAtStart), ref) !=
            std::end(emptyAtStart)) {
            expected = "";
        }
        EXPECT_EQ(*fields.Find(ref), expected) << Describe(ref);
    }
}

// Every field holds "x" before the reset; afterwards each is "none" or still "x".
TEST(ResetReportFields, SetsWhatTheNewModelWritesAndKeepsTheRest) {
    ReportFields fields;
    for (ReportFieldRef ref : EveryFieldRef()) {
        // "x" is neither "none" nor empty, so a field the reset skipped can be told from one it
        // wrote.
        ASSERT_TRUE(fields.Set(ref, "x"));
    }
    // The relay type must survive the reset, unlike the report text set next to it.
    fields.reportRelayType = 12;
    fields.reportText = "old report";
    fields.reportDate = "old date";

    ResetReportFields(fields);

    EXPECT_EQ(fields.reportRelayType, 12);
    EXPECT_EQ(fields.reportText, "");
    for (ReportFieldRef ref : EveryFieldRef()) {
        // Spells out which fields a reset leaves alone: the two CT ratios and the PT connection,
        // fault fields from 2 on, and the slots not listed below. Outputs are all rewritten.
        bool kept = false;
        switch (ref.area) {
            case ReportFieldRef::Area::kCommon:
                kept = ref == CommonRef(CommonField::kPhaseCtRatio) ||
                       ref == CommonRef(CommonField::kGroundCtRatio) ||
                       ref == CommonRef(CommonField::kPtConnection);
                break;
            case ReportFieldRef::Area::kOutput:
                kept = false;
                break;
            case ReportFieldRef::Area::kFault:
                kept = ref.group > 1;
                break;
            case ReportFieldRef::Area::kSlot:
                kept = !IsSlot(ref, {Slot::kA01Ocr, Slot::kB01Ocgr, Slot::kC01Ovr, Slot::kD01Uvr,
                                     Slot::kE01Ovgr, Slot::kF01Sgr, Slot::kF02Dgr, Slot::kThOcr});
                break;
        }
        EXPECT_EQ(*fields.Find(ref), kept ? "x" : "none") << Describe(ref);
    }
    // This slot starts as "none" like the listed ones but is not among those a reset writes, so
    // the start values and the reset need separate slot lists.
    EXPECT_EQ(fields.Hg01Gr.mode, "x") << "the ground relay's slot survives a reset";
    EXPECT_EQ(fields.A01Ocr.instDefiniteTime, "none") << "empty only at program start";
}

// How a model's report mapping reads as data: rows of (report field <- setting, format),
// here MZR-A01's with its settings at their initial values.
enum class A01Setting { kTocrCurve, kTocrPickup, kTocrTimeDial, kTocrDtTime, kIocrPickup };

// The format is only a view, so its characters must outlive the row; the string literals in the
// table do.
struct MappingRow {
    ReportFieldRef target;
    A01Setting source;
    std::string_view format;
};

// Each format has to suit the kind of value its source yields: "%d A" with the integer 50 gives
// "50 A", "%.1f A" with the real 5.0 gives "5.0 A".
constexpr MappingRow kA01Rows[] = {
    {SlotRef(Slot::kA01Ocr, &OcrBlock::timedCurve), A01Setting::kTocrCurve, kListTextFormat},
    {SlotRef(Slot::kA01Ocr, &OcrBlock::timedPickup), A01Setting::kTocrPickup, "%.1f A"},
    {SlotRef(Slot::kA01Ocr, &OcrBlock::timedTimedial), A01Setting::kTocrTimeDial, "%.1f"},
    {SlotRef(Slot::kA01Ocr, &OcrBlock::timedDefiniteTime), A01Setting::kTocrDtTime, "%.2f sec"},
    {SlotRef(Slot::kA01Ocr, &OcrBlock::instPickup), A01Setting::kIocrPickup, "%d A"},
};

// The type returned matters as much as the number, since it makes the value a text, a real or an
// integer for the formatter.
ReportValue InitialA01Value(A01Setting setting) {
    switch (setting) {
        case A01Setting::kTocrCurve:
            return std::string_view("KVI");
        case A01Setting::kTocrPickup:
            return 5.0;
        case A01Setting::kTocrTimeDial:
            return 10.0;
        case A01Setting::kTocrDtTime:
            return 0.04;
        case A01Setting::kIocrPickup:
            return std::int64_t{50};
    }
    // Reached only by a value outside the enumeration; it gives that path a result too.
    return std::int64_t{0};
}

TEST(ReportFieldRef, ModelMappingIsATableOfRows) {
    ReportFields fields;
    for (const MappingRow& row : kA01Rows) {
        // Set returns false when the target names no field, so a wrong row stops the test here
        // rather than at a text compared later.
        ASSERT_TRUE(
            fields.Set(row.target, FormatReportValue(row.format, InitialA01Value(row.source))));
    }
    EXPECT_EQ(fields.A01Ocr.timedCurve, "KVI");
    EXPECT_EQ(fields.A01Ocr.timedPickup, "5.0 A");
    EXPECT_EQ(fields.A01Ocr.timedTimedial, "10.0");
    EXPECT_EQ(fields.A01Ocr.timedDefiniteTime, "0.04 sec");
    EXPECT_EQ(fields.A01Ocr.instPickup, "50 A");
    EXPECT_EQ(fields.A01Ocr.instMode, "none") << "a field no row names";
}

}  // namespace
}  // namespace mzr::pages
