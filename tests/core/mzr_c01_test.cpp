// MZR-C01's own behaviour, worked out by hand from its tables: an overvoltage relay without an
// instantaneous element, a PT ratio held as a double but range-tested in single precision, Vp
// in 0.01 kV on the Status page and in 0.1 V in the fault record, and its 128-byte payload.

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
#include "pages/enabling.h"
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
using testing_support::FaultCase;
using testing_support::JoinLines;
using testing_support::PutDouble;
using testing_support::PutInt;

// Checks one relay model from its description through to its saved file, comparing each stage with
// values computed by hand. Settings start from the initial record and pass through the register
// encoder and decoder, the input exchange and the Setting page, whose texts are read into a record
// before they are encoded. Register replies made in memory drive the Status page. A ReportFields
// object is shared by both pages: they write their texts into it and the report builder reads them
// from it. A page test therefore has to read the controls or leave the page before it looks at
// words or report text.
const models::ModelDescription& C01() {
    return models::MzrC01Description();
}

FieldIndex Field(std::string_view name) {
    return testing_support::FieldOf(C01(), name);
}

// The baseline for the upload tests, which overwrite single entries of it. The index is the
// register's offset from 4000, so words[5] is register 4005.
std::vector<std::uint16_t> InitialWords() {
    return EncodeSettings(C01(), SettingsRecord::Initial(C01()));
}

// A Setting page of a new document, entered once as the sheet does when it is shown.
using C01Page = testing_support::NewSettingPage<&C01>;

TEST(MzrC01, DescribesItsViewAndDeviceCheck) {
    EXPECT_EQ(C01().type, 3);
    EXPECT_EQ(C01().modelName, "MZR-C01");
    EXPECT_EQ(C01().classPrefix, "C");
    // Equal to the length of "MZR-C01", so the device check compares the name and no character
    // after it.
    EXPECT_EQ(C01().modelChars, 7U);
    // Registers 4000 to 4022 inclusive. The expected word list of the download test has the same
    // 23 entries.
    EXPECT_EQ(C01().RegisterCount(), 23);
    EXPECT_EQ(C01().measurementRegisters, 1);
    // Count, element, time and Vp, the four values in each reply that the fault test below feeds
    // in.
    EXPECT_EQ(C01().faultRegisters, 4);
    EXPECT_EQ(C01().titleRule, models::TitleRule::kKeepTitle);
    EXPECT_EQ(C01().reportLayout.outputCount, 5U);
}

// --- Download and upload ---

TEST(MzrC01, InitialSettingsDownloadAsWorkedOutByHand) {
    // 4000 curve NI = 1; 4001 pickup 130.0 x 10; 4002 time dial 10.0 x 10;
    // 4003 (0.04 + 0.0005) x 100 = 4.05 -> 4; 4004 60 Hz = 1; 4005 PT ratio 1.0 x 10;
    // 4006..4020 contact OVR = 1, reset Self = 0, delay 0 for T/S 1..5; 4021 19200 bps = 6,
    // before 4022 address 1. No instantaneous element: 23 registers.
    const std::vector<std::uint16_t> expected = {
        1, 1300, 100, 4, 1, 10, 1, 0, 0, 1, 0, 0, 1, 0, 0, 1, 0, 0, 1, 0, 0, 6, 1,
    };
    EXPECT_EQ(InitialWords(), expected);
}

// The order of steps matters. The first read stores the typed 131.9, the redisplay puts the
// snapped "131.0" in the edit, and the second read stores that value. Encoding doesn't snap by
// itself: 131.9 would go out as (131.9 + 0.0005) x 10 = 1319.
TEST_F(C01Page, APickupIsShownAndSentOnItsStep) {
    // 131.9 at step 1 with one decimal: int((10 x 131.9 + 0.0005) / 10) = 131 -> "131.0",
    // which goes out as (131.0 + 0.0005) x 10 = 1310. The PT ratio 3200 goes out as 32000.
    page.OnEditChanged(Field("ovrPickup"), "131.9");
    page.OnEditChanged(Field("ptRatio"), "3200");
    page.OnEditChanged(Field("tsDelay[2]"), "0.29");
    ASSERT_TRUE(page.ReadControls());
    page.RedisplaySettings();
    EXPECT_EQ(page.EditText(Field("ovrPickup")), "131.0");
    EXPECT_EQ(page.EditText(Field("ptRatio")), "3200.0");
    EXPECT_EQ(page.EditText(Field("tsDelay[2]")), "0.29");
    ASSERT_TRUE(page.ReadControls());
    const auto words = page.EncodeSettings();
    EXPECT_EQ(words[1], 1310);
    EXPECT_EQ(words[5], 32000);
    // The added 0.0005 makes up for binary rounding. In doubles 0.29 x 100 lands just under 29 and
    // would be cut to 28.
    EXPECT_EQ(words[11], 29) << "(0.29 + 0.0005) x 100 = 29.05";
    EXPECT_TRUE(user.messages().empty());
}

TEST(MzrC01, UploadScalesTheRealsAndTakesTheListsAsTheyCome) {
    auto words = InitialWords();
    words[0] = 2;      // curve DT
    words[1] = 1659;   // ovrPickup 165.9, as the relay holds it
    words[3] = 6000;   // ovrDtTime 60.00
    words[4] = 0;      // 50 Hz
    words[5] = 32000;  // ptRatio 3200.0
    words[18] = 0;     // tsContact[5] OFF
    words[20] = 125;   // tsDelay[5] 1.25
    words[21] = 3;     // 2400 bps
    words[22] = 254;   // address
    SettingsRecord record = SettingsRecord::Initial(C01());
    ASSERT_FALSE(DecodeUpload(C01(), words, record).has_value());
    EXPECT_EQ(record.Integer(Field("ovrCurve")), 2);
    EXPECT_EQ(record.Value(Field("ovrPickup")), SettingValue{1659 * 0.1});
    EXPECT_EQ(record.Value(Field("ovrDtTime")), SettingValue{6000 * 0.01});
    EXPECT_EQ(record.Integer(Field("frequency")), 0);
    EXPECT_EQ(record.Value(Field("ptRatio")), SettingValue{32000 * 0.1});
    EXPECT_EQ(record.Integer(Field("tsContact[5]")), 0);
    EXPECT_EQ(record.Real(Field("tsDelay[5]")), 125 * 0.01);
    EXPECT_EQ(record.Integer(Field("baudRate")), 3);
    EXPECT_EQ(record.Integer(Field("modbusAddress")), 254);
    // Shown snapped: 165.9 at step 1 is "165.0"; 32000 x 0.1 is 3200 and shows as "3200.0".
    auto shown = testing_support::Redisplayed(C01(), record);
    EXPECT_EQ(shown["ovrPickup"], "165.0");
    EXPECT_EQ(shown["ovrDtTime"], "60.00");
    EXPECT_EQ(shown["ptRatio"], "3200.0");
    EXPECT_EQ(shown["tsDelay[5]"], "1.25");
    EXPECT_EQ(shown.count("modbusAddress"), 0U);
    EXPECT_EQ(shown.size(), 4U + 5U) << "three OVR edits, the ratio and five delays";
    // And it goes out again as it came.
    EXPECT_EQ(EncodeSettings(C01(), record), words);
}

// Index 2 is the last entry of the curve list, so 3 is the first value refused. The record must
// compare equal to the initial one afterwards, which shows that a refused upload leaves it as it
// was.
TEST(MzrC01, UploadWithACurvePastItsListIsRefused) {
    auto words = InitialWords();
    words[0] = 3;  // the curve list has "OFF", "NI", "DT"
    SettingsRecord record = SettingsRecord::Initial(C01());
    EXPECT_TRUE(DecodeUpload(C01(), words, record).has_value());
    EXPECT_EQ(record, SettingsRecord::Initial(C01()));
}

// --- Validation ---

TEST(MzrC01, EntriesTheFormTakesAndRefuses) {
    const EntryCase cases[] = {
        // The PT ratio is a double tested in single precision: 3200.0001 is 3200.0f (the floats
        // there are 0.000244 apart) and is taken; 3200.0002 is nearer 3200.000244f, refused.
        {"ptRatio", "3200", nullptr},
        {"ptRatio", "3200.0001", nullptr},
        {"ptRatio", "3200.0002", "Please enter a number between 0.1 and 3200."},
        {"ptRatio", "0.09", "Please enter a number between 0.1 and 3200."},
        {"ovrPickup", "170.000001", nullptr},
        {"ovrPickup", "64.9", "Please enter a number between 65 and 170."},
        {"ovrPickup", "171", "Please enter a number between 65 and 170."},
        {"ovrTimeDial", "10.1", "Please enter a number between 0.1 and 10."},
        {"ovrDtTime", "0.03", "Please enter a number between 0.04 and 60."},
        {"ovrDtTime", "60.01", "Please enter a number between 0.04 and 60."},
        {"tsDelay[5]", "60.01", "Please enter a number between 0 and 60."},
        {"tsDelay[1]", "-0.01", "Please enter a number between 0 and 60."},
        {"modbusAddress", "254", nullptr},
        {"modbusAddress", "0", "Please enter an integer between 1 and 254."},
        {"modbusAddress", "1.0", "Please enter an integer."},
        {"ovrTimeDial", "ten", "Please enter a number."},
    };
    testing_support::ExpectEntries(C01(), cases);
}

TEST(MzrC01, TheFirstFailureInTestOrderStopsTheReadBack) {
    // Tested in this order: the five delays, the PT ratio, the address, then pickup, time dial
    // and definite time.
    const testing_support::OrderCase cases[] = {
        {{{"ptRatio", "0"}, {"tsDelay[5]", "61"}}, "tsDelay[5]"},
        {{{"modbusAddress", "0"}, {"ptRatio", "0"}}, "ptRatio"},
        {{{"ovrPickup", "1"}, {"modbusAddress", "0"}}, "modbusAddress"},
        {{{"ovrDtTime", "0"}, {"ovrPickup", "1"}}, "ovrPickup"},
        {{{"ovrDtTime", "0"}, {"ovrTimeDial", "0"}}, "ovrTimeDial"},
    };
    testing_support::ExpectFirstFailures(C01(), cases);
}

// --- Enabling rules ---

// Selections as the user picks them, one after the other, each with its list's rule; then the
// enable states expected.
TEST_F(C01Page, EnablingRulesAsTheUserClicks) {
    const testing_support::ClickCase cases[] = {
        {{}, {{"ovrPickup", true}, {"ovrTimeDial", true}, {"ovrDtTime", false}}},
        {{{"ovrCurve", 0}}, {{"ovrPickup", false}, {"ovrTimeDial", false}, {"ovrDtTime", false}}},
        {{{"ovrCurve", 2}}, {{"ovrPickup", true}, {"ovrTimeDial", false}, {"ovrDtTime", true}}},
        {{{"ovrCurve", 0}, {"ovrCurve", 1}},
         {{"ovrPickup", true}, {"ovrTimeDial", true}, {"ovrDtTime", false}}},
        {{{"tsContact[3]", 0}},
         {{"tsReset[3]", false}, {"tsDelay[3]", false}, {"tsDelay[2]", true}}},
        {{{"tsReset[4]", 1}}, {{"tsReset[4]", true}, {"tsDelay[4]", false}}},
        // While the contact is "OFF" the reset rule changes nothing; back on "OVR", the reset
        // rule runs and "Manual" keeps the delay off.
        {{{"tsContact[5]", 0}, {"tsReset[5]", 0}}, {{"tsDelay[5]", false}}},
        {{{"tsContact[5]", 0}, {"tsReset[5]", 1}, {"tsContact[5]", 1}},
         {{"tsReset[5]", true}, {"tsDelay[5]", false}}},
    };
    testing_support::ExpectClicksOnNewPages(C01(), cases);
}

// Disabling a control only stops the user from typing in it. Its text still takes part in the
// range test, so an invalid value left in a disabled edit blocks the read, and a valid one reaches
// both the record and register 4002.
TEST_F(C01Page, ADisabledTimeDialIsStillTestedSentAndStored) {
    page.OnSelectionChanged(Field("ovrCurve"), 2);
    // Fatal, because the rest of the test says nothing about disabled edits if the dial is still
    // enabled.
    ASSERT_FALSE(page.IsEnabled(Field("ovrTimeDial")));
    page.OnEditChanged(Field("ovrTimeDial"), "10.5");
    EXPECT_FALSE(page.ReadControls());
    ASSERT_EQ(user.messages().size(), 1U);
    EXPECT_EQ(user.messages()[0].text, "Please enter a number between 0.1 and 10.");
    page.OnEditChanged(Field("ovrTimeDial"), "2.5");
    ASSERT_TRUE(page.ReadControls());
    // (2.5 + 0.0005) x 10 = 25.005, cut to 25.
    EXPECT_EQ(page.EncodeSettings()[2], 25);
    EXPECT_EQ(page.Record().Real(Field("ovrTimeDial")), 2.5);
}

TEST(MzrC01, ListsWithoutARule) {
    testing_support::ExpectListsWithoutARule(C01(), {"frequency", "baudRate"});
}

// --- Status page ---

TEST(MzrC01, MeasurementIsVpInKilovolts) {
    ReportFields fields;
    StatusPageModel page(C01(), fields);
    // The text shown before the first reply already has the two decimals of a real reading.
    EXPECT_EQ(page.MeasurementTexts(), std::vector<std::string>{"0.00"});
    // 12345 x 0.01 = 123.45; 29 x 0.01 = 0.28999999999999998, which "%.2f" rounds to 0.29.
    for (const auto& [raw, text] : std::vector<std::pair<std::uint16_t, std::string>>{
             {12345, "123.45"}, {29, "0.29"}, {65535, "655.35"}, {0, "0.00"}}) {
        const auto frame = testing_support::RegisterReply({raw});
        page.ShowMeasurements(comm::ReplyView(frame));
        // The 65535 case shows that the register is read as unsigned: as a signed 16-bit number it
        // would be -1 and give "-0.01".
        EXPECT_EQ(page.MeasurementTexts(), std::vector<std::string>{text}) << raw;
    }
}

TEST(MzrC01, LampsFollowTheirFlagBits) {
    ReportFields fields;
    StatusPageModel page(C01(), fields);
    // Fatal, because the checks below index the lamps up to 5.
    ASSERT_EQ(page.Lamps().size(), 6U);
    EXPECT_EQ(page.VisibleIconId(4), 1063) << "no data before the first poll";
    EXPECT_EQ(page.VisibleIconId(5), 1078);
    // 1100 = 0b1010: CPU and Setting; 1101 bit 0: OVR Start (amber), bit 1 clear.
    page.ShowStateFlags(0x000A, 0x0001);
    // Lamps 0 to 3 follow bits 0 to 3 of the first register, lamps 4 and 5 follow bits 0 and 1 of
    // the second. With 0x000A lamps 1 and 3 show their set icon, while 0 and 2 show the clear one.
    // Each lamp also has a third icon for the time without data.
    const std::vector<int> shown = {1126, 1143, 1128, 1141, 1064, 1079};
    for (std::size_t lamp = 0; lamp < shown.size(); ++lamp) {
        EXPECT_EQ(page.VisibleIconId(lamp), shown[lamp]) << "lamp " << lamp;
    }
    EXPECT_TRUE(C01().lamps[4].amber);
    // Swaps the two OVR bits, so that lamp 4 has to go back from set to clear and lamp 5 from
    // clear to set. The flags of an earlier call must not stay.
    page.ShowStateFlags(0x0000, 0x0002);
    EXPECT_EQ(page.VisibleIconId(4), 1137);
    EXPECT_EQ(page.VisibleIconId(5), 1080) << "OVR Fault set";
}

TEST(MzrC01, FaultRecordTextsAndReportFields) {
    // Count "%d"; element; time in 0.01 s with three decimals; Vp in 0.1 V with one.
    const FaultCase cases[] = {
        {{3, 1, 150, 1234}, {"3", "OVR", "1.500", "123.4"}, {"3", "OVR", "1.500 sec", "123.4 V"}},
        // 29 x 0.01 = 0.28999999999999998 -> "0.290"; an unknown element is an empty text.
        {{1, 2, 29, 65535}, {"1", "", "0.290", "6553.5"}, {"1", "", "0.290 sec", "6553.5 V"}},
        {{0, 0, 0, 0}, {"0", "None", "0.000", "0.0"}, {"0", "None", "0.000 sec", "0.0 V"}},
    };
    {
        ReportFields fields;
        const StatusPageModel page(C01(), fields);
        EXPECT_EQ(page.FaultLines(),
                  (std::vector<std::string>{"none", "", "none", "", "none", "", "none"}))
            << "before any fault record";
    }
    testing_support::ExpectFaultRecords(C01(), cases);
}

// --- Report ---

TEST_F(C01Page, TheReportCarriesTheOvrBlockThePtRatioAndVp) {
    page.OnSelectionChanged(Field("ovrCurve"), 2);
    page.OnEditChanged(Field("ovrPickup"), "150");
    page.OnEditChanged(Field("ovrDtTime"), "1.5");
    page.OnSelectionChanged(Field("frequency"), 0);
    page.OnEditChanged(Field("ptRatio"), "66.7");
    page.OnSelectionChanged(Field("tsReset[2]"), 1);
    page.OnSelectionChanged(Field("tsContact[4]"), 0);
    page.OnEditChanged(Field("tsDelay[5]"), "0.05");
    page.OnEditChanged(Field("modbusAddress"), "12");
    page.OnSelectionChanged(Field("baudRate"), 5);
    ASSERT_TRUE(page.OnKillActive());
    EXPECT_EQ(fields.reportRelayType, 3);
    EXPECT_EQ(SlotBlock<OvrBlock>(fields, "C01Ovr"),
              (OvrBlock{"DT", "150.0 V", "10.0", "1.50 sec"}));

    StatusPageModel status(C01(), fields);
    const auto frame = testing_support::RegisterReply({2, 1, 4, 1300});
    status.ShowFaultRecord(comm::ReplyView(frame));
    fields.modelName = "MZR-C01";  // what the Report page writes before building
    const std::string report = BuildReport(fields, std::tm{});

    EXPECT_EQ(Between(report, "     O V R ", "====="), JoinLines({
                                                           "     O V R ",
                                                           "     -----",
                                                           "            Curve         : DT",
                                                           "            Pickup        : 150.0 V",
                                                           "            Timedial      : 10.0",
                                                           "            Definite Time : 1.50 sec",
                                                           "",
                                                       }));
    EXPECT_EQ(Between(report, "     Frequency", "     T/S 5"),
              JoinLines({
                  "     Frequency               : 50 Hz",
                  "     Phase PT Ratio          : 66.7 : 1",
                  "",
                  "     MODBUS - Baudrate       : 9600",
                  "            - Address        : 12",
                  "",
                  "     T/S 1 Output  - Contact : OVR",
                  "                       Reset : Self",
                  "                  Delay Time : 0.00 sec",
                  "",
                  "     T/S 2 Output  - Contact : OVR",
                  "                       Reset : Manual",
                  "",
                  "     T/S 3 Output  - Contact : OVR",
                  "                       Reset : Self",
                  "                  Delay Time : 0.00 sec",
                  "",
                  "     T/S 4 Output  - Contact : OFF",
                  "                       Reset : Self",
                  "                  Delay Time : 0.00 sec",
                  "",
              }));
    EXPECT_EQ(Between(report, "     T/S 5", "====="), JoinLines({
                                                          "     T/S 5 Output  - Contact : OVR",
                                                          "                       Reset : Self",
                                                          "                  Delay Time : 0.05 sec",
                                                          "",
                                                      }));
    EXPECT_TRUE(report.ends_with(JoinLines({
        "     Fault Count   : 2",
        "     Fault Element : OVR",
        "     Fault Time    : 0.040 sec",
        "     Vp            : 130.0 V",
        "",
    }))) << report;
    EXPECT_EQ(report.find("T/S 6"), std::string::npos);
}

// --- Document payload ---

TEST(MzrC01, PayloadIsTheHandLaidBytes) {
    // Most of the values set here differ from the initial ones, so that a field written in the
    // wrong place changes the bytes. The time dial is left at its initial 10.0.
    SettingsRecord record = SettingsRecord::Initial(C01());
    record.Set(Field("tsContact[2]"), std::int32_t{0});
    record.Set(Field("tsReset[3]"), std::int32_t{1});
    record.Set(Field("tsDelay[4]"), 12.5);
    record.Set(Field("frequency"), std::int32_t{0});
    record.Set(Field("ptRatio"), 3200.0);
    record.Set(Field("ovrCurve"), std::int32_t{2});
    record.Set(Field("ovrPickup"), 65.0);
    record.Set(Field("ovrDtTime"), 0.5);
    record.Set(Field("modbusAddress"), std::int32_t{200});
    record.Set(Field("baudRate"), std::int32_t{4});

    // T/S 1..5 (int, int, double each: 5 x 16 = 80), frequency and PT ratio (12: 92), curve,
    // pickup, time dial and definite time (28: 120), address and baud rate (8: 128).
    std::vector<std::uint8_t> expected = {3, 0, 0, 0};  // the type number
    const std::vector<std::pair<std::int32_t, std::int32_t>> contactsAndResets = {
        {1, 0}, {0, 0}, {1, 1}, {1, 0}, {1, 0}};
    const std::vector<double> delays = {0.0, 0.0, 0.0, 12.5, 0.0};
    // The values are interleaved by output: contact, reset and delay of T/S 1, then those of T/S 2
    // and so on.
    for (std::size_t k = 0; k < 5; ++k) {
        PutInt(expected, contactsAndResets[k].first);
        PutInt(expected, contactsAndResets[k].second);
        PutDouble(expected, delays[k]);
    }
    // The file order is not the register order. The curve is register 4000 but comes after the
    // outputs here, and the address precedes the baud rate, while in the registers it follows it.
    PutInt(expected, 0);
    PutDouble(expected, 3200.0);
    PutInt(expected, 2);
    PutDouble(expected, 65.0);
    PutDouble(expected, 10.0);
    PutDouble(expected, 0.5);
    PutInt(expected, 200);
    PutInt(expected, 4);
    expected.push_back(0);  // the empty report text: a length byte of 0
    // Checks the hand-made list itself, so that a value forgotten above shows up as a wrong length
    // and not as a fault of the writer.
    ASSERT_EQ(expected.size(), 4U + 128U + 1U);
    // 3200 = 1.5625 x 2^11: exponent 1023 + 11 = 0x40A, fraction 0x9 -> 0x40A9000000000000.
    EXPECT_EQ(std::vector<std::uint8_t>(expected.begin() + 4 + 84, expected.begin() + 4 + 92),
              (std::vector<std::uint8_t>{0, 0, 0, 0, 0, 0, 0xA9, 0x40}));

    EXPECT_EQ(doc::PayloadSize(C01()), 128U);
    EXPECT_EQ(doc::WriteSettingsFile(C01(), record, ""), expected);
    const auto read = doc::ReadSettingsFile(expected);
    // Fatal, because std::get on the next line throws if the reader returned its other
    // alternative.
    ASSERT_TRUE(std::holds_alternative<doc::SettingsDocument>(read));
    EXPECT_EQ(std::get<doc::SettingsDocument>(read).record, record);
}

}  // namespace
}  // namespace mzr::pages
