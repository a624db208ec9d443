// MZR-D01's own behaviour, worked out by hand from its tables: an undervoltage relay whose
// curve also rules the automatic reset (RST Mode, RST Time), a reset time tested in double
// precision, the OP mode that the report prints on its "Manual Reset" line, and its 144-byte
// payload.

#include <gtest/gtest.h>

#include <ctime>
#include <map>
#include <string>
#include <utility>
#include <variant>
#include <vector>

#include "comm/reply_view.h"
#include "doc/settings_file.h"
#include "hand_laid_bytes.h"
#include "model_case_tables.h"
#include "models/model_catalogue.h"
#include "pages/input_exchange.h"
#include "pages/redisplay.h"
#include "pages/report_builder.h"
#include "pages/report_fields.h"
#include "pages/setting_page_model.h"
#include "pages/settings_encoding.h"
#include "pages/status_page_model.h"
#include "register_reply.h"
#include "report_lines.h"
#include "report_slots.h"
#include "ui/scripted_user_interface.h"

namespace mzr::pages {
namespace {

using models::FieldIndex;
using testing_support::Between;
using testing_support::EntryCase;
using testing_support::JoinLines;
using testing_support::PutDouble;
using testing_support::PutInt;

const models::ModelDescription& D01() {
    return models::MzrD01Description();
}

FieldIndex Field(std::string_view name) {
    return testing_support::FieldOf(D01(), name);
}

std::vector<std::uint16_t> InitialWords() {
    return EncodeSettings(D01(), SettingsRecord::Initial(D01()));
}

// A Setting page of a new document, entered once as the sheet does when it is shown.
using D01Page = testing_support::NewSettingPage<&D01>;

TEST(MzrD01, DescribesItsViewAndDeviceCheck) {
    EXPECT_EQ(D01().type, 4);
    EXPECT_EQ(D01().modelName, "MZR-D01");
    EXPECT_EQ(D01().classPrefix, "D");
    EXPECT_EQ(D01().modelChars, 7U);
    EXPECT_EQ(D01().RegisterCount(), 26);
    EXPECT_EQ(D01().measurementRegisters, 1);
    EXPECT_EQ(D01().faultRegisters, 4);
    EXPECT_EQ(D01().titleRule, models::TitleRule::kKeepTitle);
    EXPECT_EQ(D01().reportLayout.outputCount, 5U);
}

// --- Download and upload ---

TEST(MzrD01, InitialSettingsDownloadAsWorkedOutByHand) {
    // 4000 curve NI = 1; 4001 pickup 90.0 x 10; 4002 time dial 10.0 x 10;
    // 4003 (0.04 + 0.0005) x 100 = 4.05 -> 4; 4004 OP mode DIGITAL = 0; 4005 RST mode OFF = 1;
    // 4006 RST time 60.0 x 10; 4007 60 Hz = 1; 4008 PT ratio 1.0 x 10; 4009..4023 contact
    // UVR = 1, reset Self = 0, delay 0 for T/S 1..5; 4024 19200 bps = 6; 4025 address 1.
    const std::vector<std::uint16_t> expected = {
        1, 900, 100, 4, 0, 1, 600, 1, 10, 1, 0, 0, 1, 0, 0, 1, 0, 0, 1, 0, 0, 1, 0, 0, 6, 1,
    };
    EXPECT_EQ(InitialWords(), expected);
}

TEST_F(D01Page, EdgeValuesAreShownAndSentOnTheirSteps) {
    // 95.5 at step 1: int((955 + 0.0005) / 10) = 95 -> "95.0", sent as 950; RST time 180 goes
    // out as (180 + 0.0005) x 10 = 1800.005 -> 1800; 179.95 at step 0.1: int(1799.5005) = 1799
    // -> "179.9".
    page.OnEditChanged(Field("uvrPickup"), "95.5");
    page.OnEditChanged(Field("rstTime"), "180");
    page.OnEditChanged(Field("uvrDtTime"), "60");
    ASSERT_TRUE(page.ReadControls());
    page.RedisplaySettings();
    EXPECT_EQ(page.EditText(Field("uvrPickup")), "95.0");
    EXPECT_EQ(page.EditText(Field("rstTime")), "180.0");
    EXPECT_EQ(page.EditText(Field("uvrDtTime")), "60.00");
    ASSERT_TRUE(page.ReadControls());
    auto words = page.EncodeSettings();
    EXPECT_EQ(words[1], 950);
    EXPECT_EQ(words[6], 1800);
    EXPECT_EQ(words[3], 6000);

    page.OnEditChanged(Field("rstTime"), "179.95");
    ASSERT_TRUE(page.ReadControls());
    page.RedisplaySettings();
    EXPECT_EQ(page.EditText(Field("rstTime")), "179.9");
    ASSERT_TRUE(page.ReadControls());
    EXPECT_EQ(page.EncodeSettings()[6], 1799);
    EXPECT_TRUE(user.messages().empty());
}

TEST(MzrD01, UploadScalesTheRealsAndTakesTheListsAsTheyCome) {
    auto words = InitialWords();
    words[0] = 0;      // curve OFF
    words[1] = 305;    // uvrPickup 30.5, as the relay holds it
    words[4] = 1;      // OP mode INDUCTION
    words[5] = 0;      // RST mode ON
    words[6] = 1799;   // rstTime 179.9
    words[8] = 31999;  // ptRatio 3199.9
    words[21] = 0;     // tsContact[5] OFF
    words[23] = 6000;  // tsDelay[5] 60.00
    SettingsRecord record = SettingsRecord::Initial(D01());
    ASSERT_FALSE(DecodeUpload(D01(), words, record).has_value());
    EXPECT_EQ(record.Integer(Field("uvrCurve")), 0);
    EXPECT_EQ(record.Value(Field("uvrPickup")), SettingValue{305 * 0.1});
    EXPECT_EQ(record.Integer(Field("opMode")), 1);
    EXPECT_EQ(record.Integer(Field("rstMode")), 0);
    EXPECT_EQ(record.Value(Field("rstTime")), SettingValue{1799 * 0.1});
    EXPECT_EQ(record.Value(Field("ptRatio")), SettingValue{31999 * 0.1});
    EXPECT_EQ(record.Real(Field("tsDelay[5]")), 6000 * 0.01);
    auto shown = testing_support::Redisplayed(D01(), record);
    EXPECT_EQ(shown["uvrPickup"], "30.0");
    EXPECT_EQ(shown["rstTime"], "179.9");
    EXPECT_EQ(shown["ptRatio"], "3199.9");
    EXPECT_EQ(shown["tsDelay[5]"], "60.00");
    EXPECT_EQ(shown.count("modbusAddress"), 0U);
    EXPECT_EQ(shown.size(), 5U + 5U) << "four UVR edits, the ratio and five delays";
    EXPECT_EQ(EncodeSettings(D01(), record), words);
}

// --- Validation ---

TEST(MzrD01, EntriesTheFormTakesAndRefuses) {
    const EntryCase cases[] = {
        // The reset time is tested in double precision: 180.000001 is 180.0f, yet refused.
        {"rstTime", "180", nullptr},
        {"rstTime", "180.000001", "Please enter a number between 0.1 and 180."},
        {"rstTime", "180.1", "Please enter a number between 0.1 and 180."},
        {"rstTime", "0.09", "Please enter a number between 0.1 and 180."},
        // The other reals, the PT ratio among them, are tested in single precision.
        {"uvrPickup", "105.000001", nullptr},
        {"ptRatio", "3200.0001", nullptr},
        {"ptRatio", "3200.0002", "Please enter a number between 0.1 and 3200."},
        {"uvrPickup", "29.9", "Please enter a number between 30 and 105."},
        {"uvrPickup", "106", "Please enter a number between 30 and 105."},
        {"uvrTimeDial", "0.09", "Please enter a number between 0.1 and 10."},
        {"uvrDtTime", "60.01", "Please enter a number between 0.04 and 60."},
        {"tsDelay[3]", "60.01", "Please enter a number between 0 and 60."},
        {"modbusAddress", "255", "Please enter an integer between 1 and 254."},
        {"rstTime", "1 min", "Please enter a number."},
    };
    testing_support::ExpectEntries(D01(), cases);
}

TEST(MzrD01, TheResetTimeIsTestedLast) {
    // Tested in this order: the five delays, the PT ratio, the address, pickup, time dial,
    // definite time, reset time.
    const testing_support::OrderCase cases[] = {
        {{{"rstTime", "0"}, {"tsDelay[1]", "61"}}, "tsDelay[1]"},
        {{{"rstTime", "0"}, {"ptRatio", "0"}}, "ptRatio"},
        {{{"uvrPickup", "0"}, {"modbusAddress", "0"}}, "modbusAddress"},
        {{{"rstTime", "0"}, {"uvrDtTime", "0"}}, "uvrDtTime"},
        {{{"rstTime", "0"}}, "rstTime"},
    };
    testing_support::ExpectFirstFailures(D01(), cases);
}

// --- Enabling rules ---

TEST_F(D01Page, TheCurveRulesTheResetControlsAsTheUserClicks) {
    // A new page: NI, RST Mode "OFF".
    EXPECT_TRUE(page.IsEnabled(Field("rstMode")));
    EXPECT_FALSE(page.IsEnabled(Field("rstTime")));
    const testing_support::UvrClickStep steps[] = {
        {"rstMode", 0, true, true, false, true, true},       // "ON": RST Time on
        {"uvrCurve", 0, false, false, false, false, false},  // "OFF": all five off
        {"uvrCurve", 2, true, false, true, true, true},      // "DT": RST Mode on, then "ON" rules
        {"rstMode", 1, true, false, true, true, false},      // "OFF": RST Time off
        {"uvrCurve", 0, false, false, false, false, false},
        {"uvrCurve", 1, true, true, false, true, false},  // back to "NI" with RST Mode "OFF"
        {"opMode", 1, true, true, false, true, false},    // OP Mode has no rule
        {"rstMode", 0, true, true, false, true, true},
    };
    testing_support::ExpectUvrClicks(D01(), page, steps, "opMode");
}

TEST(MzrD01, ALoadedRecordWithTheCurveOffKeepsTheResetControlsOff) {
    // RST Mode "ON" in the file, but the curve "OFF": applying every rule in the model's
    // order (curve, then T/S) leaves RST Mode and RST Time disabled.
    ReportFields fields;
    ui::ScriptedUserInterface user;
    const bool loading = true;
    SettingPageModel page(D01(), fields, user, loading);
    SettingsRecord record = SettingsRecord::Initial(D01());
    record.Set(Field("uvrCurve"), std::int32_t{0});
    record.Set(Field("rstMode"), std::int32_t{0});
    record.Set(Field("tsContact[2]"), std::int32_t{0});
    page.LoadRecord(record);
    EXPECT_FALSE(page.IsEnabled(Field("rstMode")));
    EXPECT_FALSE(page.IsEnabled(Field("rstTime")));
    EXPECT_FALSE(page.IsEnabled(Field("uvrPickup")));
    EXPECT_FALSE(page.IsEnabled(Field("tsDelay[2]")));
    EXPECT_TRUE(page.IsEnabled(Field("tsDelay[1]")));
}

TEST(MzrD01, ListsWithoutARule) {
    testing_support::ExpectListsWithoutARule(D01(), {"opMode", "frequency", "baudRate"});
}

// --- Status page ---

TEST(MzrD01, UvrLampsFollowRegister1101) {
    ReportFields fields;
    StatusPageModel page(D01(), fields);
    ASSERT_EQ(page.Lamps().size(), 6U);
    EXPECT_EQ(page.VisibleIconId(4), 1127) << "no data before the first poll";
    EXPECT_EQ(page.VisibleIconId(5), 1069);
    page.ShowStateFlags(0x0001, 0x0001);  // Power Fail; UVR Start
    EXPECT_EQ(page.VisibleIconId(0), 1114);
    EXPECT_EQ(page.VisibleIconId(1), 1131);
    EXPECT_EQ(page.VisibleIconId(4), 1161) << "the amber start lamp";
    EXPECT_EQ(page.VisibleIconId(5), 1071);
    page.ShowStateFlags(0x0000, 0x0002);
    EXPECT_EQ(page.VisibleIconId(4), 1135);
    EXPECT_EQ(page.VisibleIconId(5), 1070) << "UVR Fault set";
}

TEST(MzrD01, MeasurementAndFaultRecord) {
    ReportFields fields;
    StatusPageModel page(D01(), fields);
    EXPECT_EQ(page.MeasurementTexts(), std::vector<std::string>{"0.00"});
    const auto measurement = testing_support::RegisterReply({2290});
    page.ShowMeasurements(comm::ReplyView(measurement));
    EXPECT_EQ(page.MeasurementTexts(), std::vector<std::string>{"22.90"});

    // Count 7, UVR, 2.34 s shown with three decimals, Vp 88.8 V.
    const auto fault = testing_support::RegisterReply({7, 1, 234, 888});
    page.ShowFaultRecord(comm::ReplyView(fault));
    EXPECT_EQ(page.FaultLines(),
              (std::vector<std::string>{"7", "", "UVR", "", "2.340", "", "88.8"}));
    EXPECT_EQ(std::vector<std::string>(fields.faultFields.begin(), fields.faultFields.begin() + 4),
              (std::vector<std::string>{"7", "UVR", "2.340 sec", "88.8 V"}));

    const auto unknown = testing_support::RegisterReply({1, 2, 0, 0});
    page.ShowFaultRecord(comm::ReplyView(unknown));
    EXPECT_EQ(page.FaultLines()[2], "") << "code 2 has no text";
    EXPECT_EQ(fields.faultFields[1], "");
}

// --- Report ---

TEST_F(D01Page, TheOpModeStandsOnTheManualResetLine) {
    page.OnSelectionChanged(Field("opMode"), 1);
    page.OnSelectionChanged(Field("rstMode"), 0);
    page.OnEditChanged(Field("rstTime"), "180");
    page.OnEditChanged(Field("uvrPickup"), "30");
    page.OnEditChanged(Field("ptRatio"), "0.1");
    page.OnSelectionChanged(Field("tsReset[5]"), 1);
    ASSERT_TRUE(page.OnKillActive());
    EXPECT_EQ(fields.reportRelayType, 4);
    EXPECT_EQ(SlotBlock<UvrBlock>(fields, "D01Uvr"),
              (UvrBlock{"NI", "30.0 V", "10.0", "0.04 sec", "INDUCTION", "ON", "180.0 sec"}));
    EXPECT_EQ(fields.phasePtRatio, "0.1 : 1");
    EXPECT_EQ(fields.outputs[0], (OutputFields{"UVR", "Self", "0.00 sec"}));

    fields.modelName = "MZR-D01";  // what the Report page writes before building
    const std::string report = BuildReport(fields, std::tm{});
    EXPECT_EQ(Between(report, "     U V R ", "====="), JoinLines({
                                                           "     U V R ",
                                                           "     -----",
                                                           "            Curve         : NI",
                                                           "            Pickup        : 30.0 V",
                                                           "            Timedial      : 10.0",
                                                           "            Definite Time : 0.04 sec",
                                                           "            Manual Reset  : INDUCTION",
                                                           "            RST Mode      : ON",
                                                           "            RST Time      : 180.0 sec",
                                                           "",
                                                       }));
    EXPECT_EQ(Between(report, "     Frequency", "     T/S 1"),
              JoinLines({
                  "     Frequency               : 60 Hz",
                  "     Phase PT Ratio          : 0.1 : 1",
                  "",
                  "     MODBUS - Baudrate       : 19200",
                  "            - Address        : 1",
                  "",
              }));
    EXPECT_EQ(Between(report, "     T/S 5", "====="), JoinLines({
                                                          "     T/S 5 Output  - Contact : UVR",
                                                          "                       Reset : Manual",
                                                          "",
                                                      }));
    // No fault read yet: "none" for the count, empty texts after it.
    EXPECT_TRUE(report.ends_with(JoinLines({
        "     Fault Count   : none",
        "     Fault Element : ",
        "     Fault Time    : ",
        "     Vp            : ",
        "",
    }))) << report;
}

// --- Document payload ---

TEST(MzrD01, PayloadIsTheHandLaidBytes) {
    SettingsRecord record = SettingsRecord::Initial(D01());
    record.Set(Field("tsReset[1]"), std::int32_t{1});
    record.Set(Field("tsDelay[5]"), 0.75);
    record.Set(Field("ptRatio"), 110.0);
    record.Set(Field("uvrCurve"), std::int32_t{2});
    record.Set(Field("uvrTimeDial"), 0.5);
    record.Set(Field("opMode"), std::int32_t{1});
    record.Set(Field("rstMode"), std::int32_t{0});
    record.Set(Field("rstTime"), 0.1);
    record.Set(Field("modbusAddress"), std::int32_t{3});

    // T/S 1..5 (80), frequency and PT ratio (92), curve and three doubles (120), OP mode,
    // RST mode and RST time (136), address and baud rate (144).
    std::vector<std::uint8_t> expected = {4, 0, 0, 0};  // the type number
    for (int k = 1; k <= 5; ++k) {
        PutInt(expected, 1);               // UVR
        PutInt(expected, k == 1 ? 1 : 0);  // T/S 1 Manual
        PutDouble(expected, k == 5 ? 0.75 : 0.0);
    }
    PutInt(expected, 1);  // 60 Hz
    PutDouble(expected, 110.0);
    PutInt(expected, 2);
    PutDouble(expected, 90.0);
    PutDouble(expected, 0.5);
    PutDouble(expected, 0.04);
    PutInt(expected, 1);
    PutInt(expected, 0);
    PutDouble(expected, 0.1);
    PutInt(expected, 3);
    PutInt(expected, 6);
    expected.push_back(0);  // the empty report text
    ASSERT_EQ(expected.size(), 4U + 144U + 1U);
    // 0.1 = 0x3FB999999999999A, least significant byte first.
    EXPECT_EQ(std::vector<std::uint8_t>(expected.begin() + 4 + 128, expected.begin() + 4 + 136),
              (std::vector<std::uint8_t>{0x9A, 0x99, 0x99, 0x99, 0x99, 0x99, 0xB9, 0x3F}));

    EXPECT_EQ(doc::PayloadSize(D01()), 144U);
    EXPECT_EQ(doc::WriteSettingsFile(D01(), record, ""), expected);
    const auto read = doc::ReadSettingsFile(expected);
    ASSERT_TRUE(std::holds_alternative<doc::SettingsDocument>(read));
    EXPECT_EQ(std::get<doc::SettingsDocument>(read).record, record);
}

}  // namespace
}  // namespace mzr::pages
