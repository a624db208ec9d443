/*
 * Checks the text record behind a relay report: which slots it holds, how a reference resolves to
 * one string in it, what the strings hold at start and what a reset changes. EveryFieldRef builds
 * the full list of references, and the sweeping tests feed it to Find or Set and compare each
 * string with an expectation worked out from the reference's area, group and slot. Slots are
 * identified by descriptor address, so references built from one record also work on another. Each
 * test makes its own record, so the tests can run in any order.
 */
#include "pages/report_fields.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "pages/report_value_format.h"
#include "report_slots.h"

namespace mzr::pages {
namespace {

// Kept by hand: a common field missing here is skipped by every sweep below, and the total in
// EveryFieldIsReachableOnce counts these eleven.
constexpr std::array kCommonFields = {
    CommonField::kModelName,      CommonField::kFirmwareVersion, CommonField::kFrequency,
    CommonField::kPhasePtRatio,   CommonField::kGroundPtRatio,   CommonField::kPhaseCtRatio,
    CommonField::kGroundCtRatio,  CommonField::kPtConnection,    CommonField::kRatedVoltage,
    CommonField::kModbusBaudrate, CommonField::kModbusAddress,
};

// Every text field a reference can name: the common fields, the outputs, the fault fields
// and every field of every slot.
std::vector<ReportFieldRef> EveryFieldRef() {
    // The order is common, outputs, faults, slots, but no test depends on it. Slot references keep
    // a pointer to the slot's descriptor, which has to outlive the local record below because
    // callers use it after this function returns.
    std::vector<ReportFieldRef> refs;
    for (CommonField field : kCommonFields) {
        refs.push_back(CommonRef(field));
    }
    // Outputs and fault fields are numbered from 1, so both loops include their upper limit;
    // number 0 refers to nothing.
    for (int k = 1; k <= kMaxOutputCount; ++k) {
        for (auto part : OutputFields::kFields) {
            refs.push_back(OutputRef(k, part));
        }
    }
    for (int n = 1; n <= kFaultFieldCount; ++n) {
        refs.push_back(FaultRef(n));
    }
    const ReportFields fields;
    for (const SlotTexts& slot : fields.elementSlots) {
        // The slot's kind decides how many fields it has, so an RPR slot adds 2 references and an
        // OCR slot adds 7.
        for (std::size_t i = 0; i < FieldCount(KindOf(*slot.slot)); ++i) {
            refs.push_back(SlotFieldRef(*slot.slot, static_cast<int>(i)));
        }
    }
    return refs;
}

// Makes the failure text that tells which reference of a sweep went wrong. The slot name is added
// only when there is a slot, since common, output and fault references, and one of the
// deliberately bad ones, carry a null pointer.
std::string Describe(ReportFieldRef ref) {
    std::string text = "area " + std::to_string(static_cast<int>(ref.area)) + " group " +
                       std::to_string(ref.group) + " field " + std::to_string(ref.field);
    if (ref.slot != nullptr) {
        text.append(" of ").append(ref.slot->name);
    }
    return text;
}

// Matches by slot name, unlike Find, which goes by descriptor. The area and null checks come first
// because the name is read through the pointer.
bool IsSlot(ReportFieldRef ref, std::initializer_list<std::string_view> names) {
    if (ref.area != ReportFieldRef::Area::kSlot || ref.slot == nullptr) {
        return false;
    }
    return std::ranges::find(names, ref.slot->name) != names.end();
}

// The slots of the report record, with their kinds, as the models print them. MZR-AB02 and
// MZR-AB01 share theirs, so the record holds each once.
TEST(ReportFields, HoldsEverySlotTheModelsDeclareOnce) {
    // The vectors are compared whole, so order counts as well as content: a slot that is added,
    // dropped, repeated or moved fails the test. Several earth-fault and residual-voltage slots,
    // such as B01Ocgr and E01Ovgr, use the OCR kind and so share its seven fields.
    const std::vector<std::pair<std::string_view, BlockKind>> expected = {
        {"A01Ocr", BlockKind::kOcr},          {"B01Ocgr", BlockKind::kOcr},
        {"C01Ovr", BlockKind::kOvr},          {"D01Uvr", BlockKind::kUvr},
        {"E01Ovgr", BlockKind::kOcr},         {"F01Sgr", BlockKind::kSgr},
        {"Hg01Gr", BlockKind::kGr},           {"AbOcr", BlockKind::kOcr},
        {"AbOcgr", BlockKind::kOcr},          {"F02Dgr", BlockKind::kDgr},
        {"Cd01Ovr", BlockKind::kOvr},         {"Cd01Uvr", BlockKind::kUvr},
        {"Jd01Uvr", BlockKind::kUvr},         {"Jd01Por", BlockKind::kPor},
        {"Jd01Rpr", BlockKind::kRpr},         {"Acd01Ocr", BlockKind::kOcr},
        {"Acd01Ovr", BlockKind::kOvr},        {"Acd01Uvr", BlockKind::kUvr},
        {"Aef01Ocr", BlockKind::kOcr},        {"Aef01Ovgr", BlockKind::kOcr},
        {"Aef01Sgr", BlockKind::kSgr},        {"Cde01Ovr", BlockKind::kOvr},
        {"Cde01Uvr", BlockKind::kUvr},        {"Cde01Ovgr", BlockKind::kOcr},
        {"P01Orpr", BlockKind::kDirectional}, {"P01Upr", BlockKind::kUpr},
        {"P01Repr", BlockKind::kDirectional}, {"ThOcr", BlockKind::kOcr},
    };
    const ReportFields fields;
    std::vector<std::pair<std::string_view, BlockKind>> held;
    for (const SlotTexts& slot : fields.elementSlots) {
        held.emplace_back(slot.slot->name, slot.slot->kind);
        // Find indexes into these texts, so their number has to agree with the field count of the
        // kind.
        EXPECT_EQ(slot.texts.size(), FieldCount(slot.slot->kind)) << slot.slot->name;
    }
    EXPECT_EQ(held, expected);
}

TEST(ReportFieldRef, NamesFieldsByTheirMembers) {
    static constexpr ReportSlot kOcr = models::SlotOf<OcrBlock>("Ocr");
    static constexpr ReportSlot kUpr = models::SlotOf<UprBlock>("Upr");
    // A member pointer is turned into the field's position within its block, counted from 0:
    // instPickup is 5, and rstTime is 7, the last of the eight UPR fields. Moving a member in a
    // block breaks these at compile time.
    static_assert(SlotRef(kOcr, &OcrBlock::instPickup) == SlotFieldRef(kOcr, 5));
    static_assert(SlotRef(kUpr, &UprBlock::rstTime) == SlotFieldRef(kUpr, 7));
    // Two slots' addresses are not compared at compile time by every build (the sanitizers'
    // takes them for run-time values), so this one is checked when the test runs.
    EXPECT_NE(SlotRef(kOcr, &OcrBlock::instPickup), SlotFieldRef(kUpr, 5));
    static_assert(OutputRef(3, &OutputFields::delay).field == 2);

    ReportFields fields;
    const ReportSlot* e01 = FindSlotNamed(fields, "E01Ovgr");
    ASSERT_NE(e01, nullptr);
    // Addresses are compared, not texts, because many fields hold the same "none"; only the
    // address proves that the right string was found.
    EXPECT_EQ(fields.Find(SlotFieldRef(*e01, 1)), &fields.FindSlot(e01)->texts[1]);
    EXPECT_EQ(fields.Find(SlotFieldOf(fields, "E01Ovgr", &OcrBlock::timedPickup)),
              &fields.FindSlot(e01)->texts[1]);
    // Position 10 is the last of the eleven DGR fields, so this also covers the end of the longest
    // block.
    EXPECT_EQ(fields.Find(SlotFieldOf(fields, "F02Dgr", &DgrBlock::instDefiniteTime)),
              &fields.FindSlot(FindSlotNamed(fields, "F02Dgr"))->texts[10]);
    EXPECT_EQ(fields.Find(SlotFieldOf(fields, "Jd01Por", &PorBlock::angle)),
              &fields.FindSlot(FindSlotNamed(fields, "Jd01Por"))->texts[1]);
    // Numbers from 1 map to array positions from 0: output 7 is outputs[6] and fault field 10 is
    // faultFields[9].
    EXPECT_EQ(fields.Find(OutputRef(7, &OutputFields::reset)), &fields.outputs[6].reset);
    EXPECT_EQ(fields.Find(FaultRef(10)), &fields.faultFields[9]);
    EXPECT_EQ(fields.Find(CommonRef(CommonField::kRatedVoltage)), &fields.ratedVoltage);
    EXPECT_EQ(fields.Find(CommonRef(CommonField::kModbusAddress)), &fields.modbusAddress);
}

TEST(ReportFieldRef, EveryFieldIsReachableOnce) {
    ReportFields fields;
    // Holds the address of each string found so far; a repeat means two references share one
    // string, and writing one would overwrite the other.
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
    // A slot of the right kind that no model of the catalogue declares.
    static constexpr ReportSlot kNoModelsSlot = models::SlotOf<OcrBlock>("A01Ocr");
    ReportFields fields;
    const ReportFields before = fields;
    // Mostly values one step outside a valid range: outputs run 1 to 7, fault fields 1 to 10, RPR
    // fields 0 to 1, common fields 0 to 10 and output parts 0 to 2. A slot reference without a
    // slot is covered too.
    const ReportFieldRef nowhere[] = {
        OutputRef(0, &OutputFields::contact),
        OutputRef(8, &OutputFields::contact),
        FaultRef(0),
        FaultRef(11),
        SlotFieldRef(*FindSlotNamed(fields, "Jd01Rpr"), 2),
        SlotFieldRef(*FindSlotNamed(fields, "A01Ocr"), -1),
        SlotFieldRef(kNoModelsSlot, 0),
        {ReportFieldRef::Area::kSlot, 0, 0, nullptr},
        {ReportFieldRef::Area::kCommon, 11, 0, nullptr},
        {ReportFieldRef::Area::kOutput, 1, 3, nullptr},
    };
    for (ReportFieldRef ref : nowhere) {
        EXPECT_EQ(fields.Find(ref), nullptr) << Describe(ref);
        EXPECT_FALSE(fields.Set(ref, "x")) << Describe(ref);
    }
    // A refused Set must leave the whole record as it was, not just return false.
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
        SlotFieldOf(fields, "A01Ocr", &OcrBlock::instDefiniteTime),
        SlotFieldOf(fields, "B01Ocgr", &OcrBlock::instDefiniteTime),
        SlotFieldOf(fields, "E01Ovgr", &OcrBlock::instDefiniteTime),
        SlotFieldOf(fields, "F02Dgr", &DgrBlock::instDefiniteTime),
        SlotFieldOf(fields, "ThOcr", &OcrBlock::instDefiniteTime),
    };
    for (ReportFieldRef ref : EveryFieldRef()) {
        std::string expected = "none";
        // Only the first fault field starts as "none"; fields 2 to 10 start empty.
        if (ref.area == ReportFieldRef::Area::kFault && ref.group > 1) {
            expected = "";
        }
        // The nine slots named here start as "none", and all other slots start empty.
        if (ref.area == ReportFieldRef::Area::kSlot &&
            !IsSlot(ref, {"A01Ocr", "B01Ocgr", "C01Ovr", "D01Uvr", "E01Ovgr", "F01Sgr", "Hg01Gr",
                          "F02Dgr", "ThOcr"})) {
            expected = "";
        }
        // These references come from this test's record and the swept ones from another, yet they
        // compare equal because both point at the same descriptors.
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
        // "x" is neither "none" nor empty, so a field the reset skips can be told from one it
        // writes.
        ASSERT_TRUE(fields.Set(ref, "x"));
    }
    // Differs from the start value 1, so a reset that restored the default would be noticed.
    fields.reportRelayType = 12;
    fields.reportText = "old report";
    fields.reportDate = "old date";

    ResetReportFields(fields);

    EXPECT_EQ(fields.reportRelayType, 12);
    EXPECT_EQ(fields.reportText, "");
    for (ReportFieldRef ref : EveryFieldRef()) {
        bool kept = false;
        switch (ref.area) {
            case ReportFieldRef::Area::kCommon:
                // The CT ratios and the PT connection survive; the other eight common fields
                // return to "none".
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
                // The same slots as at program start except Hg01Gr, which starts as "none" but is
                // left alone by a reset.
                kept = !IsSlot(ref, {"A01Ocr", "B01Ocgr", "C01Ovr", "D01Uvr", "E01Ovgr", "F01Sgr",
                                     "F02Dgr", "ThOcr"});
                break;
        }
        EXPECT_EQ(*fields.Find(ref), kept ? "x" : "none") << Describe(ref);
    }
    EXPECT_EQ(SlotBlock<GrBlock>(fields, "Hg01Gr").mode, "x")
        << "the ground relay's slot survives a reset";
    // A reset record therefore differs from a fresh one: this field starts empty but is "none"
    // after a reset.
    EXPECT_EQ(SlotBlock<OcrBlock>(fields, "A01Ocr").instDefiniteTime, "none")
        << "empty only at program start";
}

// How a model's report mapping reads as data: rows of (report field <- setting, format),
// here MZR-A01's with its settings at their initial values.
enum class A01Setting { kTocrCurve, kTocrPickup, kTocrTimeDial, kTocrDtTime, kIocrPickup };

// The target is a member pointer, not an address, so one constant table can serve any record; the
// slot is supplied when the row is applied.
struct MappingRow {
    std::string OcrBlock::*target;  // of the slot A01Ocr
    A01Setting source;
    std::string_view format;
};

// Each format has to suit the type InitialA01Value returns for the same source: "%.1f A" takes the
// double 5.0 and gives "5.0 A", while "%d A" takes the integer 50 and gives "50 A".
constexpr MappingRow kA01Rows[] = {
    {&OcrBlock::timedCurve, A01Setting::kTocrCurve, kListTextFormat},
    {&OcrBlock::timedPickup, A01Setting::kTocrPickup, "%.1f A"},
    {&OcrBlock::timedTimedial, A01Setting::kTocrTimeDial, "%.1f"},
    {&OcrBlock::timedDefiniteTime, A01Setting::kTocrDtTime, "%.2f sec"},
    {&OcrBlock::instPickup, A01Setting::kIocrPickup, "%d A"},
};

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
    // Reached only by a value outside the enumerators, since each of the five returns from its
    // case.
    return std::int64_t{0};
}

TEST(ReportFieldRef, ModelMappingIsATableOfRows) {
    ReportFields fields;
    for (const MappingRow& row : kA01Rows) {
        // Each row becomes a reference, its value is formatted, and Set stores the text; a row
        // whose target did not resolve would stop the test here.
        ASSERT_TRUE(fields.Set(SlotFieldOf(fields, "A01Ocr", row.target),
                               FormatReportValue(row.format, InitialA01Value(row.source))));
    }
    const OcrBlock a01 = SlotBlock<OcrBlock>(fields, "A01Ocr");
    EXPECT_EQ(a01.timedCurve, "KVI");
    EXPECT_EQ(a01.timedPickup, "5.0 A");
    EXPECT_EQ(a01.timedTimedial, "10.0");
    EXPECT_EQ(a01.timedDefiniteTime, "0.04 sec");
    EXPECT_EQ(a01.instPickup, "50 A");
    // Applying the rows writes only their own targets, so this field keeps its start value.
    EXPECT_EQ(a01.instMode, "none") << "a field no row names";
}

}  // namespace
}  // namespace mzr::pages
