// MZR-A01's own behaviour, worked out by hand from its tables.

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "comm/reply_view.h"
#include "model_case_tables.h"
#include "models/model_catalogue.h"
#include "pages/enabling.h"
#include "pages/input_exchange.h"
#include "pages/redisplay.h"
#include "pages/report_fields.h"
#include "pages/setting_page_model.h"
#include "pages/settings_encoding.h"
#include "pages/status_page_model.h"
#include "register_reply.h"
#include "report_slots.h"
#include "ui/scripted_user_interface.h"

namespace mzr::pages {
namespace {

using models::FieldIndex;
using testing_support::EntryCase;
using testing_support::FaultCase;
using testing_support::RuleCase;

// A field index is a position in this model's own field table. Field below looks names up in this
// same description, so an index it returns must not be used with another model's description, even
// where both models have a field of that name.
const models::ModelDescription& A01() {
    return models::MzrA01Description();
}

FieldIndex Field(std::string_view name) {
    return testing_support::FieldOf(A01(), name);
}

// Word i of the encoded block goes to register 4000 + i. The whole vectors are compared, which
// also fixes the length: 9 words ahead of the outputs, 5 x 3 for the outputs and 2 for the link,
// 26 together.
TEST(MzrA01, InitialSettingsDownloadAsWorkedOutByHand) {
    // 4000 curve KVI = 6; 4001 pickup 5.0 x 10; 4002 time dial 10.0 x 10;
    // 4003 (0.04 + 0.0005) x 100 = 4.05 -> 4; 4004 mode DT = 2; 4005 pickup 50 A;
    // 4006 4; 4007 60 Hz = 1; 4008 CT 5; 4009..4023 contact, reset, delay of T/S 1..5
    // (contacts 1, 2, 3, 1, 1); 4024 19200 bps = 6; 4025 address 1.
    const std::vector<std::uint16_t> expected = {
        6, 50, 100, 4, 2, 50, 4, 1, 5, 1, 0, 0, 2, 0, 0, 3, 0, 0, 1, 0, 0, 1, 0, 0, 6, 1,
    };
    EXPECT_EQ(EncodeSettings(A01(), SettingsRecord::Initial(A01())), expected);
}

TEST(MzrA01, ScaledRealsAreLiftedOverTheirDecimalBeforeTheCut) {
    SettingsRecord record = SettingsRecord::Initial(A01());
    record.Set(Field("tsDelay[2]"), 0.29);  // 28.999999999999996 without the 0.0005
    record.Set(Field("tocrPickup"), 12.5);
    record.Set(Field("phaseCtRatio"), std::int32_t{10000});
    const auto words = EncodeSettings(A01(), record);
    // T/S n has its delay at word 9 + 3 x (n - 1) + 2, so T/S 2 is word 14. (0.29 + 0.0005) x 100
    // = 29.05 is cut to 29; the bare product would be cut to 28.
    EXPECT_EQ(words[14], 29);
    EXPECT_EQ(words[1], 125);
    // An integer setting goes out as it stands, with no scale: 10000 stays 10000.
    EXPECT_EQ(words[8], 10000);
}

TEST(MzrA01, EntriesTheFormRefuses) {
    // Text that is not a number of the right kind gets the message without limits; a readable
    // number outside its range gets the one that names both limits. "50.0" falls in the first
    // group although its value lies within 10 to 90, because iocrPickup takes whole-number text
    // only.
    const EntryCase cases[] = {
        {"tocrPickup", "12.6", "Please enter a number between 2 and 12.5."},
        {"tocrPickup", "1.99", "Please enter a number between 2 and 12.5."},
        {"tocrTimeDial", "0.05", "Please enter a number between 0.1 and 10."},
        {"tocrDtTime", "0.03", "Please enter a number between 0.04 and 60."},
        {"tsDelay[4]", "-0.01", "Please enter a number between 0 and 60."},
        {"iocrDtTime", "60.004", "Please enter a number between 0.04 and 60."},
        {"phaseCtRatio", "4", "Please enter an integer between 5 and 10000."},
        {"modbusAddress", "255", "Please enter an integer between 1 and 254."},
        {"iocrPickup", "91", "Please enter an integer between 10 and 90."},
        {"iocrPickup", "50.0", "Please enter an integer."},
        {"modbusAddress", "", "Please enter an integer."},
        {"tocrTimeDial", "1,5", "Please enter a number."},
        {"tocrTimeDial", "inf", "Please enter a number."},
    };
    testing_support::ExpectEntries(A01(), cases);
}

TEST(MzrA01, EntriesTheFormTakes) {
    // Single precision decides: 60.0000001 is 60.0f; blanks around a number and an exponent
    // are the framework's own number syntax.
    models::FormValues form = InitialForm(A01());
    // Near 60 neighbouring single-precision numbers lie about 0.000004 apart, so the excess of
    // 0.0000001 vanishes before the limit is tested. The 60.004 of the test above survives that
    // rounding and is refused.
    form.texts[Field("tocrDtTime")] = "60.0000001";
    form.texts[Field("tocrPickup")] = " 1e1 ";
    form.texts[Field("modbusAddress")] = " 254";
    SettingsRecord record = SettingsRecord::Initial(A01());
    EXPECT_FALSE(ExchangeIn(A01(), form, record).has_value());
    // The rounding serves the range test only. The record keeps the double as it was typed, which
    // is why this compares with 60.0000001 and not with 60.0.
    EXPECT_EQ(std::get<double>(record.Value(Field("tocrDtTime"))), 60.0000001);
    EXPECT_EQ(std::get<double>(record.Value(Field("tocrPickup"))), 10.0);
    EXPECT_EQ(std::get<std::int32_t>(record.Value(Field("modbusAddress"))), 254);
}

TEST(MzrA01, TheFirstFailureInExchangeOrderStopsTheReadBack) {
    // The delays are tested before the pickups: T/S 3 fails first, T/S 1 and 2 are read, the
    // out-of-range 61 is kept as read, and the pickup after it is never read.
    models::FormValues form = InitialForm(A01());
    form.texts[Field("tsDelay[1]")] = "1.5";
    form.texts[Field("tsDelay[2]")] = "2.5";
    form.texts[Field("tsDelay[3]")] = "61";
    form.texts[Field("tocrPickup")] = "99";
    form.selections[Field("tocrCurve")] = 0;
    SettingsRecord record = SettingsRecord::Initial(A01());
    // A failed exchange leaves the record partly changed, as the checks below spell out. A caller
    // must not take the record as untouched after a failure; DecodeUpload, further down, behaves
    // the other way and changes nothing when it refuses.
    const auto failure = ExchangeIn(A01(), form, record);
    ASSERT_TRUE(failure.has_value());
    EXPECT_EQ(failure->field, Field("tsDelay[3]"));
    EXPECT_EQ(record.Real(Field("tsDelay[1]")), 1.5);
    EXPECT_EQ(record.Real(Field("tsDelay[2]")), 2.5);
    EXPECT_EQ(record.Real(Field("tsDelay[3]")), 61.0);
    // 5.0 is the initial pickup. The typed 99 is out of range as well, so a read-back in another
    // order would have named tocrPickup as the failing field.
    EXPECT_EQ(record.Real(Field("tocrPickup")), 5.0);
    EXPECT_EQ(record.Integer(Field("tocrCurve")), 0) << "the lists are read before the edits";
}

TEST(MzrA01, ValuesAreShownSnappedDownToTheirSteps) {
    SettingsRecord record = SettingsRecord::Initial(A01());
    record.Set(Field("tocrPickup"), 2.99);
    // Set puts the value straight into the record; the form would refuse 60.004. The redisplay
    // still has to bring it onto the step of 0.01.
    record.Set(Field("tocrDtTime"), 60.004);
    record.Set(Field("phaseCtRatio"), std::int32_t{13});
    // This value is already on its step and must stay there. A cut that lost a little in the
    // division would show 0.03.
    record.Set(Field("tsDelay[1]"), 0.04);
    auto shown = testing_support::Redisplayed(A01(), record);
    // The cut goes down to the step of 0.1, so 2.99 shows as 2.9 where rounding to the nearest
    // step would show 3.0. In the same way 13 becomes 10 on the step of 5.
    EXPECT_EQ(shown["tocrPickup"], "2.9");
    EXPECT_EQ(shown["tocrDtTime"], "60.00");
    EXPECT_EQ(shown["phaseCtRatio"], "10");
    EXPECT_EQ(shown["tsDelay[1]"], "0.04");
    EXPECT_EQ(shown["tsDelay[2]"], "0.00");
    EXPECT_EQ(shown["tocrTimeDial"], "10.0");
    EXPECT_EQ(shown["iocrPickup"], "50");
    // count is used here because operator[] on a map would insert an entry for the missing field.
    EXPECT_EQ(shown.count("modbusAddress"), 0U) << "the address is not redisplayed";
}

// --- Enabling rules ---

TEST(MzrA01, EnablingRules) {
    // Curve 0 disables the three edits of the element, curve 5 swaps the Time Dial for the DT
    // Time, and curves 1 and 9 do the reverse. The tsContact[3] row also names tsDelay[2], to show
    // that an output's rule leaves its neighbour alone.
    const RuleCase cases[] = {
        {"tocrCurve", 0, {{"tocrPickup", false}, {"tocrTimeDial", false}, {"tocrDtTime", false}}},
        {"tocrCurve", 5, {{"tocrPickup", true}, {"tocrTimeDial", false}, {"tocrDtTime", true}}},
        {"tocrCurve", 1, {{"tocrPickup", true}, {"tocrTimeDial", true}, {"tocrDtTime", false}}},
        {"tocrCurve", 9, {{"tocrPickup", true}, {"tocrTimeDial", true}, {"tocrDtTime", false}}},
        {"iocrMode", 0, {{"iocrPickup", false}, {"iocrDtTime", false}}},
        {"iocrMode", 1, {{"iocrPickup", true}, {"iocrDtTime", false}}},
        {"iocrMode", 2, {{"iocrPickup", true}, {"iocrDtTime", true}}},
        {"tsContact[3]", 0, {{"tsReset[3]", false}, {"tsDelay[3]", false}, {"tsDelay[2]", true}}},
        {"tsReset[5]", 1, {{"tsReset[5]", true}, {"tsDelay[5]", false}}},
    };
    testing_support::ExpectRules(A01(), cases);
}

TEST(MzrA01, ResetRuleWaitsForTheContactAndTheContactRunsIt) {
    models::FormValues form = InitialForm(A01());
    models::EnableStates enables = InitialEnableStates(A01(), form);
    const FieldIndex contact = Field("tsContact[2]");
    const FieldIndex reset = Field("tsReset[2]");
    const FieldIndex delay = Field("tsDelay[2]");

    form.selections[contact] = 0;
    ApplyRuleOf(A01(), contact, form, enables);
    form.selections[reset] = 0;  // "Self" while the contact is "OFF": nothing changes
    ApplyRuleOf(A01(), reset, form, enables);
    EXPECT_FALSE(enables.IsEnabled(delay));

    // Only the form changes here; the Reset field's own rule is not applied. The single call for
    // the contact must therefore take "Manual" into account, and a contact rule that simply
    // enabled both fields would fail the last check.
    form.selections[reset] = 1;  // "Manual"
    form.selections[contact] = 2;
    ApplyRuleOf(A01(), contact, form, enables);
    EXPECT_TRUE(enables.IsEnabled(reset));
    EXPECT_FALSE(enables.IsEnabled(delay)) << "the contact ran the Reset rule";
}

TEST(MzrA01, ANewPageHasItsInitialControls) {
    const models::FormValues form = InitialForm(A01());
    const models::EnableStates enables = InitialEnableStates(A01(), form);
    EXPECT_EQ(form.texts[Field("tocrPickup")], "5.0");
    EXPECT_EQ(form.texts[Field("tocrTimeDial")], "10.0");
    EXPECT_EQ(form.texts[Field("iocrDtTime")], "0.04");
    // A form built straight from the model holds "0". The text becomes "0.00" only once the
    // settings are redisplayed, as in the step test above.
    EXPECT_EQ(form.texts[Field("tsDelay[1]")], "0");
    EXPECT_EQ(form.selections[Field("tsContact[2]")], 2);
    EXPECT_EQ(form.selections[Field("baudRate")], 6);
    // Curve "KVI": Pickup and Time Dial enabled, DT Time disabled; mode "DT": both enabled.
    EXPECT_TRUE(enables.IsEnabled(Field("tocrTimeDial")));
    EXPECT_FALSE(enables.IsEnabled(Field("tocrDtTime")));
    EXPECT_TRUE(enables.IsEnabled(Field("iocrDtTime")));
    EXPECT_TRUE(enables.IsEnabled(Field("tsDelay[5]")));
}

// --- Upload ---

std::vector<std::uint16_t> InitialWords() {
    // Upload and download share one word layout, so the encoded initial settings serve as a valid
    // upload block that a test can alter word by word. Word i then stands for register 1200 + i.
    return EncodeSettings(A01(), SettingsRecord::Initial(A01()));
}

TEST(MzrA01, UploadTakesTenthsAndHundredthsInDoublePrecision) {
    auto words = InitialWords();
    words[1] = 25;    // tocrPickup 2.5
    words[3] = 29;    // tocrDtTime
    words[8] = 1000;  // phaseCtRatio
    words[10] = 1;    // tsReset[1] Manual
    SettingsRecord record = SettingsRecord::Initial(A01());
    ASSERT_FALSE(DecodeUpload(A01(), words, record).has_value());
    // EXPECT_EQ compares doubles exactly, so the expected value is written as the same product the
    // decoder forms. A decoder working in single precision would miss 29 * 0.01 in the last
    // places.
    EXPECT_EQ(record.Real(Field("tocrPickup")), 25 * 0.1);
    EXPECT_EQ(record.Real(Field("tocrDtTime")), 29 * 0.01);
    EXPECT_EQ(record.Integer(Field("phaseCtRatio")), 1000);
    EXPECT_EQ(record.Integer(Field("tsReset[1]")), 1);
}

TEST(MzrA01, UploadWithAListIndexOutsideItsListIsRefused) {
    auto words = InitialWords();
    // 30 would decode to a valid 3.0 and sits ahead of the bad word. If values were stored while
    // decoding, it would reach the record before the refusal.
    words[1] = 30;  // a pickup the record must not take either
    words[4] = 3;   // iocrMode has entries 0 to 2
    SettingsRecord record = SettingsRecord::Initial(A01());
    const auto refusal = DecodeUpload(A01(), words, record);
    ASSERT_TRUE(refusal.has_value());
    EXPECT_NE(refusal->find("iocrMode"), std::string::npos) << *refusal;
    // Word 4 is register 1200 + 4 = 1204; the refusal names the field and the register.
    EXPECT_NE(refusal->find("1204"), std::string::npos) << *refusal;
    EXPECT_EQ(record, SettingsRecord::Initial(A01()));
}

// --- Status page ---

TEST(MzrA01, MeasurementIsShownInKiloamperes) {
    ReportFields fields;
    StatusPageModel page(A01(), fields);
    // Before a reply arrives the text has two decimals; a measured value has three, as 12345 x
    // 0.001 = 12.345 shows.
    EXPECT_EQ(page.MeasurementTexts(), std::vector<std::string>{"0.00"});
    const auto frame = testing_support::RegisterReply({12345});
    page.ShowMeasurements(comm::ReplyView(frame));
    EXPECT_EQ(page.MeasurementTexts(), std::vector<std::string>{"12.345"});
}

TEST(MzrA01, LampsFollowTheirFlagBits) {
    ReportFields fields;
    StatusPageModel page(A01(), fields);
    EXPECT_EQ(page.VisibleIconId(4), 1119) << "no data before the first poll";
    // 1100 = 0b1010: CPU and Setting; 1101 = 0b001: OCR Start.
    page.ShowStateFlags(0x000A, 0x0001);
    using L = LampState;
    // Bits 1 and 3 of the first word set lamps 1 and 3, counted from 0, and bit 0 of the second
    // word sets lamp 4.
    EXPECT_EQ(page.Lamps(), (std::vector<L>{L::kClear, L::kSet, L::kClear, L::kSet, L::kSet,
                                            L::kClear, L::kClear}));
    EXPECT_EQ(page.VisibleIconId(0), 1126);
    EXPECT_EQ(page.VisibleIconId(1), 1143);
    EXPECT_EQ(page.VisibleIconId(4), 1145) << "the amber start lamp";
}

TEST(MzrA01, FaultRecordTextsAndReportFields) {
    // A row holds the four registers, the texts on the page and the texts for the report, which
    // add the units. Time counts in 0.01 s but shows three decimals: 150 gives 1.500. Current
    // counts in 0.01 A, and 65535 must give 655.35, so the register is read as unsigned.
    const FaultCase cases[] = {
        {{2, 1, 150, 1234}, {"2", "TOCR", "1.500", "12.34"}, {"2", "TOCR", "1.500 sec", "12.34 A"}},
        {{7, 3, 5, 0}, {"7", "", "0.050", "0.00"}, {"7", "", "0.050 sec", "0.00 A"}},
        {{0, 0, 0, 65535},
         {"0", "None", "0.000", "655.35"},
         {"0", "None", "0.000 sec", "655.35 A"}},
    };
    testing_support::ExpectFaultRecords(A01(), cases);
}

TEST(MzrA01, ANewStatusPageShowsNoneOnItsFaultLines) {
    ReportFields fields;
    StatusPageModel page(A01(), fields);
    // Fault values stand on the even lines with a blank line between two of them, so four values
    // take 2 x 4 - 1 = 7 lines.
    EXPECT_EQ(page.FaultLines(),
              (std::vector<std::string>{"none", "", "none", "", "none", "", "none"}));
    EXPECT_EQ(page.MeasurementCount(), 1);
    EXPECT_EQ(page.FaultCount(), 4);
}

// --- Report ---

TEST(MzrA01, LeavingThePageWritesItsReportFields) {
    ReportFields fields;
    // The type is preset to another model's number, so the 1 expected below can only come from the
    // page.
    fields.reportRelayType = 10;
    ui::ScriptedUserInterface user;
    const bool loading = false;
    SettingPageModel page(A01(), fields, user, loading);
    page.OnSelectionChanged(Field("tsReset[2]"), 1);
    page.OnEditChanged(Field("tsDelay[3]"), "1.25");
    EXPECT_TRUE(page.OnKillActive());
    EXPECT_EQ(fields.reportRelayType, 1);
    // The curve is KVI, so the DT Time edit is disabled, yet its 0.04 sec is written to the report
    // block with the rest.
    EXPECT_EQ(SlotBlock<OcrBlock>(fields, "A01Ocr"),
              (OcrBlock{"KVI", "5.0 A", "10.0", "0.04 sec", "DT", "50 A", "0.04 sec"}));
    EXPECT_EQ(fields.frequency, "60");
    EXPECT_EQ(fields.phaseCtRatio, "5 : 5");
    EXPECT_EQ(fields.modbusBaudrate, "19200");
    EXPECT_EQ(fields.modbusAddress, "1");
    EXPECT_EQ(fields.outputs[0], (OutputFields{"PROT_OR", "Self", "0.00 sec"}));
    // outputs counts from 0, so T/S 2 is outputs[1]. Its delay is disabled by "Manual" and is
    // still reported.
    EXPECT_EQ(fields.outputs[1], (OutputFields{"IOCR", "Manual", "0.00 sec"}));
    EXPECT_EQ(fields.outputs[2], (OutputFields{"TOCR", "Self", "1.25 sec"}));
    EXPECT_TRUE(user.messages().empty());
}

}  // namespace
}  // namespace mzr::pages
