// MZR-E01's own behaviour, worked out by hand from its tables: the integer Inst. OVGR pickup
// that travels in tenths and is shown with a decimal, the ground PT ratio tested in double
// precision, and the OVGR status and report texts.

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "comm/reply_view.h"
#include "doc/settings_file.h"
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

// Follows one relay's settings through form texts, a SettingsRecord, 16-bit register words and
// file bytes, and its status replies through to lamps, lines and report fields. Some tests call
// the exchange, encoding and enabling functions directly on a form and a record; those on the
// fixture drive a whole SettingPageModel. In the page tests edits reach the record when
// ReadControls runs, so it has to come before a redisplay or an encoding. The model description is
// shared by all the tests, and fields are looked up in it by name, so the tests do not depend on
// the order of its field table.
const models::ModelDescription& E01() {
    return models::MzrE01Description();
}

FieldIndex Field(std::string_view name) {
    return testing_support::FieldOf(E01(), name);
}

// A Setting page of a new document, entered once as the sheet does when it is shown.
using E01Page = testing_support::NewSettingPage<&E01>;

TEST(MzrE01, InitialSettingsDownloadAsWorkedOutByHand) {
    // 4000 curve NI = 1; 4001 pickup 60.0 x 10; 4002 time dial 10.0 x 10;
    // 4003 (0.04 + 0.0005) x 100 = 4.05 -> 4; 4004 mode DT = 2; 4005 the integer 120 x 10;
    // 4006 4; 4007 60 Hz = 1; 4008 PT ratio 1.0 x 10; 4009..4023 contact, reset, delay of
    // T/S 1..5 (contacts 1, 2, 3, 1, 1); 4024 19200 bps = 6; 4025 address 1.
    const std::vector<std::uint16_t> expected = {
        1, 600, 100, 4, 2, 1200, 4, 1, 10, 1, 0, 0, 2, 0, 0, 3, 0, 0, 1, 0, 0, 1, 0, 0, 6, 1,
    };
    // A word's index is its register less 4000, which is how the later tests pick words[5] for
    // 4005, the Inst. OVGR pickup, and words[8] for 4008, the ground PT ratio.
    EXPECT_EQ(EncodeSettings(E01(), SettingsRecord::Initial(E01())), expected);
}

TEST_F(E01Page, EnteringThePageShowsTheIntegerPickupWithADecimalAndReadsItBack) {
    EXPECT_EQ(page.EditText(Field("iovgrPickup")), "120.0");
    EXPECT_EQ(page.EditText(Field("groundPtRatio")), "1.0");
    EXPECT_EQ(page.EditText(Field("tsDelay[3]")), "0.00");
    EXPECT_EQ(page.EditText(Field("tovgrPickup")), "60.0");
    ASSERT_TRUE(page.ReadControls());
    // The record holds whole volts, 120; the tenths appear only when the value is encoded, as
    // 1200.
    EXPECT_EQ(page.Record().Value(Field("iovgrPickup")), SettingValue{std::int32_t{120}});
}

TEST_F(E01Page, PickupsAreShownAndSentOnTheirSteps) {
    // The Time OVGR pickup steps by whole volts: 57.8 shows as 57.0 and goes out as 570.
    // The Inst. OVGR pickup typed as 125 goes out as 125 x 10.
    page.OnEditChanged(Field("tovgrPickup"), "57.8");
    page.OnEditChanged(Field("iovgrPickup"), "125");
    // 3200 is the upper limit itself and is accepted; times 10 it gives 32000, which still fits a
    // 16-bit word.
    page.OnEditChanged(Field("groundPtRatio"), "3200");
    ASSERT_TRUE(page.ReadControls());
    page.RedisplaySettings();
    EXPECT_EQ(page.EditText(Field("tovgrPickup")), "57.0");
    EXPECT_EQ(page.EditText(Field("iovgrPickup")), "125.0");
    EXPECT_EQ(page.EditText(Field("groundPtRatio")), "3200.0");
    // Reads the snapped texts back, so the words are made from what the page now shows: 57.0 gives
    // 570, where the typed 57.8 would stand for 578.
    ASSERT_TRUE(page.ReadControls());
    const auto words = page.EncodeSettings();
    EXPECT_EQ(words[1], 570);
    EXPECT_EQ(words[5], 1250);
    EXPECT_EQ(words[8], 32000);
}

TEST(MzrE01, EntriesTheFormTakesAndRefuses) {
    const EntryCase cases[] = {
        // The ratio is tested as a double: 3200.0001 is 3200 in single precision, and so is
        // 3200.00001, yet both are refused.
        {"groundPtRatio", "3200", nullptr},
        {"groundPtRatio", "3200.0001", "Please enter a number between 0.1 and 3200."},
        {"groundPtRatio", "3200.00001", "Please enter a number between 0.1 and 3200."},
        {"groundPtRatio", "0.09", "Please enter a number between 0.1 and 3200."},
        // The other reals are tested in single precision: 100.000001 is 100.0f.
        {"tovgrPickup", "100.000001", nullptr},
        {"tovgrPickup", "4.9", "Please enter a number between 5 and 100."},
        {"tovgrTimeDial", "10.1", "Please enter a number between 0.1 and 10."},
        {"tovgrDtTime", "0.03", "Please enter a number between 0.04 and 60."},
        {"iovgrDtTime", "60.01", "Please enter a number between 0.04 and 60."},
        {"tsDelay[5]", "-0.01", "Please enter a number between 0 and 60."},
        // The integer pickup reads the digits before the point, and tests them as an int.
        {"iovgrPickup", "160.0", nullptr},
        {"iovgrPickup", "125.9", nullptr},
        {"iovgrPickup", "109.0", "Please enter an integer between 110 and 160."},
        {"iovgrPickup", "161", "Please enter an integer between 110 and 160."},
        {"iovgrPickup", "12a.0", "Please enter an integer."},
        {"iovgrPickup", "120,0", "Please enter an integer."},
        {"modbusAddress", "255", "Please enter an integer between 1 and 254."},
        {"modbusAddress", "1.0", "Please enter an integer."},
    };
    testing_support::ExpectEntries(E01(), cases);
}

TEST(MzrE01, ThePtRatioIsTestedLast) {
    // Both out of range: the Time OVGR definite time fails first; the ratio after it is
    // never read.
    models::FormValues form = InitialForm(E01());
    form.texts[Field("groundPtRatio")] = "5000";
    form.texts[Field("tovgrDtTime")] = "99";
    // A valid entry that differs from the initial 120, so the record shows whether it was read
    // before the failure.
    form.texts[Field("iovgrPickup")] = "150.0";
    SettingsRecord record = SettingsRecord::Initial(E01());
    const auto failure = ExchangeIn(E01(), form, record);
    ASSERT_TRUE(failure.has_value());
    EXPECT_EQ(failure->field, Field("tovgrDtTime"));
    // A refused exchange does not undo what it has already read: the pickup keeps 150 while the
    // ratio still has its initial 1.0. Callers must not take the record as unchanged after a
    // failure.
    EXPECT_EQ(record.Integer(Field("iovgrPickup")), 150);
    EXPECT_EQ(record.Real(Field("groundPtRatio")), 1.0);
}

TEST(MzrE01, UploadDividesTheIntegerPickupAndScalesTheReals) {
    auto words = EncodeSettings(E01(), SettingsRecord::Initial(E01()));
    words[1] = 578;    // tovgrPickup 57.8, as the relay holds it
    words[5] = 1259;   // iovgrPickup: 1259 / 10 = 125, cut toward zero
    words[8] = 31999;  // groundPtRatio 3199.9
    words[11] = 29;    // tsDelay[1] 0.29
    SettingsRecord record = SettingsRecord::Initial(E01());
    ASSERT_FALSE(DecodeUpload(E01(), words, record).has_value());
    EXPECT_EQ(record.Real(Field("tovgrPickup")), 578 * 0.1);
    EXPECT_EQ(record.Value(Field("iovgrPickup")), SettingValue{std::int32_t{125}});
    EXPECT_EQ(record.Real(Field("groundPtRatio")), 31999 * 0.1);
    EXPECT_EQ(record.Real(Field("tsDelay[1]")), 29 * 0.01);
    // Shown snapped: 57.8 at step 1 is "57.0"; 3199.9 at step 0.1 is "3199.9".
    auto shown = testing_support::Redisplayed(E01(), record);
    EXPECT_EQ(shown["tovgrPickup"], "57.0");
    EXPECT_EQ(shown["iovgrPickup"], "125.0");
    EXPECT_EQ(shown["groundPtRatio"], "3199.9");
    EXPECT_EQ(shown["tsDelay[1]"], "0.29");
    EXPECT_EQ(shown.count("modbusAddress"), 0U);
}

// --- Enabling rules ---

TEST(MzrE01, EnablingRules) {
    const RuleCase cases[] = {
        {"tovgrCurve",
         0,
         {{"tovgrPickup", false}, {"tovgrTimeDial", false}, {"tovgrDtTime", false}}},
        {"tovgrCurve", 1, {{"tovgrPickup", true}, {"tovgrTimeDial", true}, {"tovgrDtTime", false}}},
        {"tovgrCurve", 2, {{"tovgrPickup", true}, {"tovgrTimeDial", false}, {"tovgrDtTime", true}}},
        {"iovgrMode", 0, {{"iovgrPickup", false}, {"iovgrDtTime", false}}},
        {"iovgrMode", 1, {{"iovgrPickup", true}, {"iovgrDtTime", false}}},
        {"iovgrMode", 2, {{"iovgrPickup", true}, {"iovgrDtTime", true}}},
        {"tsContact[5]", 0, {{"tsReset[5]", false}, {"tsDelay[5]", false}, {"tsDelay[4]", true}}},
        {"tsReset[1]", 1, {{"tsReset[1]", true}, {"tsDelay[1]", false}}},
    };
    testing_support::ExpectRules(E01(), cases);
}

TEST(MzrE01, ANewPageStartsWithNiAndDt) {
    // The curve starts at 1 (NI), which uses the time dial and not the definite time; the mode
    // starts at 2 (DT), which uses both the pickup and its definite time.
    const models::FormValues form = InitialForm(E01());
    const models::EnableStates enables = InitialEnableStates(E01(), form);
    EXPECT_TRUE(enables.IsEnabled(Field("tovgrTimeDial")));
    EXPECT_FALSE(enables.IsEnabled(Field("tovgrDtTime")));
    EXPECT_TRUE(enables.IsEnabled(Field("iovgrPickup")));
    EXPECT_TRUE(enables.IsEnabled(Field("iovgrDtTime")));
    EXPECT_EQ(form.selections[Field("tsContact[3]")], 3);
}

// --- Status page ---

TEST(MzrE01, MeasurementIsShownInKilovolts) {
    ReportFields fields;
    StatusPageModel page(E01(), fields);
    EXPECT_EQ(page.MeasurementTexts(), std::vector<std::string>{"0.00"});
    // The register counts hundredths of a kilovolt: 12345 x 0.01 = 123.45.
    const auto frame = testing_support::RegisterReply({12345});
    page.ShowMeasurements(comm::ReplyView(frame));
    EXPECT_EQ(page.MeasurementTexts(), std::vector<std::string>{"123.45"});
}

TEST(MzrE01, OvgrLampsFollowRegister1101) {
    ReportFields fields;
    StatusPageModel page(E01(), fields);
    EXPECT_EQ(page.VisibleIconId(5), 1151) << "no data before the first poll";
    // 0x0005 sets bits 0 and 2. Lamp 5 goes from 1151 to 1160 with this first poll, so having no
    // data yet has an icon of its own.
    page.ShowStateFlags(0x0000, 0x0005);  // Start and Inst.
    EXPECT_EQ(page.VisibleIconId(4), 1066) << "the amber start lamp";
    EXPECT_EQ(page.VisibleIconId(5), 1160);
    EXPECT_EQ(page.VisibleIconId(6), 1152);
    EXPECT_EQ(page.VisibleIconId(0), 1126);
}

TEST(MzrE01, FaultRecordTextsAndReportFields) {
    // Time in 0.01 s with three decimals; Vo in 0.1 V with one.
    const FaultCase cases[] = {
        {{3, 1, 150, 1234},
         {"3", "TOVGR", "1.500", "123.4"},
         {"3", "TOVGR", "1.500 sec", "123.4 V"}},
        {{1, 2, 4, 65535},
         {"1", "IOVGR", "0.040", "6553.5"},
         {"1", "IOVGR", "0.040 sec", "6553.5 V"}},
        {{9, 3, 0, 0}, {"9", "", "0.000", "0.0"}, {"9", "", "0.000 sec", "0.0 V"}},
    };
    testing_support::ExpectFaultRecords(E01(), cases);
}

// --- Report and file ---

TEST_F(E01Page, LeavingThePageWritesItsReportFields) {
    page.OnEditChanged(Field("iovgrPickup"), "135.0");
    page.OnEditChanged(Field("groundPtRatio"), "66.7");
    page.OnSelectionChanged(Field("tovgrCurve"), 2);
    EXPECT_TRUE(page.OnKillActive());
    EXPECT_EQ(fields.reportRelayType, 5);
    EXPECT_EQ(SlotBlock<OcrBlock>(fields, "E01Ovgr"),
              (OcrBlock{"DT", "60.0 V", "10.0", "0.04 sec", "DT", "135.0 V", "0.04 sec"}));
    EXPECT_EQ(fields.groundPtRatio, "66.7 : 1");
    EXPECT_EQ(fields.frequency, "60");
    EXPECT_EQ(fields.modbusBaudrate, "19200");
    EXPECT_EQ(fields.modbusAddress, "1");
    EXPECT_EQ(fields.outputs[1], (OutputFields{"IOVGR", "Self", "0.00 sec"}));
    EXPECT_EQ(fields.outputs[2], (OutputFields{"TOVGR", "Self", "0.00 sec"}));
    EXPECT_TRUE(user.messages().empty());
}

TEST(MzrE01, PayloadIsTheHandCountedBytes) {
    // T/S 1..5: 5 x (4 + 4 + 8) = 80; frequency 4 and PT ratio 8: 92; mode 4, pickup 4,
    // DT time 8: 108; curve 4 and three doubles: 136; address and baud rate: 144.
    EXPECT_EQ(doc::PayloadSize(E01()), 144U);
    SettingsRecord record = SettingsRecord::Initial(E01());
    record.Set(Field("groundPtRatio"), 3200.0);
    record.Set(Field("iovgrPickup"), std::int32_t{125});
    const auto file = doc::WriteSettingsFile(E01(), record, "");
    ASSERT_EQ(file.size(), 4U + 144U + 1U) << "type, payload, empty string";
    auto bytesAt = [&file](std::size_t payloadOffset, std::size_t count) {
        return testing_support::PayloadBytes(file, payloadOffset, count);
    };
    EXPECT_EQ(bytesAt(80, 4), (std::vector<std::uint8_t>{1, 0, 0, 0})) << "frequency";
    // 3200 = 1.5625 x 2^11: exponent 1023 + 11 = 0x40A, fraction 0x9 -> 0x40A9000000000000.
    EXPECT_EQ(bytesAt(84, 8), (std::vector<std::uint8_t>{0, 0, 0, 0, 0, 0, 0xA9, 0x40}));
    EXPECT_EQ(bytesAt(92, 4), (std::vector<std::uint8_t>{2, 0, 0, 0})) << "iovgrMode";
    EXPECT_EQ(bytesAt(96, 4), (std::vector<std::uint8_t>{125, 0, 0, 0})) << "iovgrPickup";
    EXPECT_EQ(bytesAt(108, 4), (std::vector<std::uint8_t>{1, 0, 0, 0})) << "tovgrCurve";
    EXPECT_EQ(bytesAt(136, 8), (std::vector<std::uint8_t>{1, 0, 0, 0, 6, 0, 0, 0}))
        << "address, baud rate";
}

}  // namespace
}  // namespace mzr::pages
