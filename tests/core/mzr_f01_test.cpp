// MZR-F01's own behaviour, worked out by hand from its tables: the SGR element whose time dial
// stands last in the file, the PT ratio tested in double precision among lists read at their
// place, the mode rule that takes any selection but "OFF" and "NI" as "DT", the phasor status
// texts and the Io fault value reported in mA like the form shows it.

#include <gtest/gtest.h>

#include <ctime>
#include <string>
#include <vector>

#include "app/document_state.h"
#include "comm/reply_view.h"
#include "doc/settings_file.h"
#include "model_case_tables.h"
#include "models/model_catalogue.h"
#include "pages/report_builder.h"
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

const models::ModelDescription& F01() {
    return models::MzrF01Description();
}

FieldIndex Field(std::string_view name) {
    return testing_support::FieldOf(F01(), name);
}

// A Setting page of a new document, entered once as the sheet does when it is shown.
using F01Page = testing_support::NewSettingPage<&F01>;

TEST(MzrF01, DescribesItsViewAndDeviceCheck) {
    EXPECT_EQ(F01().type, 6);
    EXPECT_EQ(F01().modelName, "MZR-F01");
    EXPECT_EQ(F01().classPrefix, "F");
    // Seven characters from registers 1 to 7: the name fills them, no zero byte after it.
    EXPECT_EQ(F01().modelChars, 7U);
    EXPECT_EQ(F01().RegisterCount(), 25);
    EXPECT_EQ(F01().titleRule, models::TitleRule::kKeepTitle);
    EXPECT_EQ(F01().measurementRegisters, 4);
    EXPECT_EQ(F01().faultRegisters, 7);
}

TEST(MzrF01, InitialSettingsDownloadAsWorkedOutByHand) {
    // 4000 mode DT = 2; 4001 Vo 60.0 x 10; 4002 Io (1.0 + 0.0005) x 10 = 10.005 -> 10;
    // 4003 REF phase 45; 4004 time dial 10.0 x 10; 4005 (0.04 + 0.0005) x 100 = 4.05 -> 4;
    // 4006 60 Hz = 1; 4007 PT ratio 1.0 x 10; 4008..4022 contact SGR = 1, Self, 0 for T/S 1
    // to 5; 4023 19200 bps = 6 before 4024 the address 1.
    const std::vector<std::uint16_t> expected = {
        2, 600, 10, 45, 100, 4, 1, 10, 1, 0, 0, 1, 0, 0, 1, 0, 0, 1, 0, 0, 1, 0, 0, 6, 1,
    };
    EXPECT_EQ(EncodeSettings(F01(), SettingsRecord::Initial(F01())), expected);
}

TEST_F(F01Page, EnteringThePageRedisplaysTheRatioAndTheDelays) {
    EXPECT_EQ(page.EditText(Field("sgrVoPickup")), "60.0");
    EXPECT_EQ(page.EditText(Field("sgrIoPickup")), "1.0");
    EXPECT_EQ(page.EditText(Field("sgrRefPhase")), "45");
    EXPECT_EQ(page.EditText(Field("sgrTimeDial")), "10.0");
    EXPECT_EQ(page.EditText(Field("sgrDtTime")), "0.04");
    EXPECT_EQ(page.EditText(Field("groundPtRatio")), "1.0");
    EXPECT_EQ(page.EditText(Field("tsDelay[5]")), "0.00");
    EXPECT_EQ(page.EditText(Field("modbusAddress")), "1");
}

TEST_F(F01Page, ValuesAreShownAndSentOnTheirSteps) {
    // Io 2.35 snaps down to 2.3 and goes out as (2.3 + 0.0005) x 10 -> 23; Vo steps by whole
    // volts: 57.8 shows 57.0 and goes out as 570; the PT ratio 3200.0 as 32000; Io 0.9 as 9.
    page.OnEditChanged(Field("sgrIoPickup"), "2.35");
    page.OnEditChanged(Field("sgrVoPickup"), "57.8");
    page.OnEditChanged(Field("groundPtRatio"), "3200.0");
    page.OnEditChanged(Field("sgrTimeDial"), "0.15");
    ASSERT_TRUE(page.ReadControls());
    page.RedisplaySettings();
    EXPECT_EQ(page.EditText(Field("sgrIoPickup")), "2.3");
    EXPECT_EQ(page.EditText(Field("sgrVoPickup")), "57.0");
    EXPECT_EQ(page.EditText(Field("groundPtRatio")), "3200.0");
    EXPECT_EQ(page.EditText(Field("sgrTimeDial")), "0.1");
    ASSERT_TRUE(page.ReadControls());
    auto words = page.EncodeSettings();
    EXPECT_EQ(words[2], 23);
    EXPECT_EQ(words[1], 570);
    EXPECT_EQ(words[7], 32000);
    EXPECT_EQ(words[4], 1) << "the time dial goes out although the mode DT disables it";

    page.OnEditChanged(Field("sgrIoPickup"), "0.9");
    ASSERT_TRUE(page.ReadControls());
    page.RedisplaySettings();
    ASSERT_TRUE(page.ReadControls());
    EXPECT_EQ(page.EncodeSettings()[2], 9);
}

TEST(MzrF01, EntriesTheFormTakesAndRefuses) {
    const EntryCase cases[] = {
        {"sgrIoPickup", "0.9", nullptr},
        {"sgrIoPickup", "0.85", "Please enter a number between 0.9 and 10."},
        {"sgrIoPickup", "10.1", "Please enter a number between 0.9 and 10."},
        {"sgrRefPhase", "60", nullptr},
        {"sgrRefPhase", "61", "Please enter an integer between 0 and 60."},
        {"sgrRefPhase", "-1", "Please enter an integer between 0 and 60."},
        {"sgrRefPhase", "45.0", "Please enter an integer."},
        // The PT ratio alone is tested in double precision: 3200.0001 is 3200 as a float.
        {"groundPtRatio", "3200.0", nullptr},
        {"groundPtRatio", "3200.0001", "Please enter a number between 0.1 and 3200."},
        {"groundPtRatio", "0.09", "Please enter a number between 0.1 and 3200."},
        // The other reals in single precision: 100.000001 is 100.0f.
        {"sgrVoPickup", "100.000001", nullptr},
        {"sgrVoPickup", "4.9", "Please enter a number between 5 and 100."},
        {"sgrTimeDial", "0.09", "Please enter a number between 0.1 and 10."},
        {"sgrDtTime", "60.01", "Please enter a number between 0.04 and 60."},
        {"tsDelay[3]", "-0.01", "Please enter a number between 0 and 60."},
        {"modbusAddress", "255", "Please enter an integer between 1 and 254."},
    };
    testing_support::ExpectEntries(F01(), cases);
}

TEST(MzrF01, ListsAreReadAtTheirPlaceInTheExchange) {
    // Exchange order: the contacts, the resets, the delays, the frequency, the PT ratio, the
    // address, the baud rate, then the SGR fields. A refused PT ratio keeps the contact and
    // the frequency read before it; the baud rate and the mode after it stay unread.
    models::FormValues form = InitialForm(F01());
    form.selections[Field("tsContact[2]")] = 0;
    form.selections[Field("frequency")] = 0;
    form.selections[Field("baudRate")] = 3;
    form.selections[Field("sgrCurve")] = 1;
    form.texts[Field("groundPtRatio")] = "3200.0001";
    form.texts[Field("sgrVoPickup")] = "500";
    SettingsRecord record = SettingsRecord::Initial(F01());
    const auto failure = ExchangeIn(F01(), form, record);
    ASSERT_TRUE(failure.has_value());
    EXPECT_EQ(failure->field, Field("groundPtRatio"));
    EXPECT_EQ(record.Integer(Field("tsContact[2]")), 0);
    EXPECT_EQ(record.Integer(Field("frequency")), 0);
    EXPECT_EQ(record.Real(Field("groundPtRatio")), 3200.0001) << "kept as read";
    EXPECT_EQ(record.Integer(Field("baudRate")), 6);
    EXPECT_EQ(record.Integer(Field("sgrCurve")), 2);
}

TEST(MzrF01, UploadScalesTheRealsAndTakesTheIntegersAsTheyAre) {
    auto words = EncodeSettings(F01(), SettingsRecord::Initial(F01()));
    words[0] = 1;      // sgrCurve NI
    words[2] = 23;     // sgrIoPickup 2.3 mA
    words[3] = 30;     // sgrRefPhase
    words[4] = 25;     // sgrTimeDial 2.5
    words[5] = 6000;   // sgrDtTime 60.00 s
    words[7] = 31999;  // groundPtRatio 3199.9
    words[22] = 29;    // tsDelay[5] 0.29 s
    words[23] = 0;     // 300 bps
    words[24] = 254;   // the address last
    SettingsRecord record = SettingsRecord::Initial(F01());
    ASSERT_FALSE(DecodeUpload(F01(), words, record).has_value());
    EXPECT_EQ(record.Integer(Field("sgrCurve")), 1);
    EXPECT_EQ(record.Real(Field("sgrIoPickup")), 23 * 0.1);
    EXPECT_EQ(record.Value(Field("sgrRefPhase")), SettingValue{std::int32_t{30}});
    EXPECT_EQ(record.Real(Field("sgrTimeDial")), 25 * 0.1);
    EXPECT_EQ(record.Real(Field("sgrDtTime")), 6000 * 0.01);
    EXPECT_EQ(record.Real(Field("groundPtRatio")), 31999 * 0.1);
    EXPECT_EQ(record.Real(Field("tsDelay[5]")), 29 * 0.01);
    EXPECT_EQ(record.Integer(Field("baudRate")), 0);
    EXPECT_EQ(record.Integer(Field("modbusAddress")), 254);
    const auto shown = testing_support::Redisplayed(F01(), record);
    EXPECT_EQ(shown.at("groundPtRatio"), "3199.9");
    EXPECT_EQ(shown.at("sgrRefPhase"), "30");
    EXPECT_EQ(shown.at("tsDelay[5]"), "0.29");
    EXPECT_EQ(shown.count("modbusAddress"), 0U);
    EXPECT_EQ(shown.size(), 11U) << "five SGR edits, the PT ratio and five delays";
}

// --- Enabling rules ---

TEST(MzrF01, EnablingRules) {
    const auto sgr = [](bool vo, bool io, bool ref, bool dial, bool dt) {
        return testing_support::EnabledFields{{"sgrVoPickup", vo},
                                              {"sgrIoPickup", io},
                                              {"sgrRefPhase", ref},
                                              {"sgrTimeDial", dial},
                                              {"sgrDtTime", dt}};
    };
    const RuleCase cases[] = {
        {"sgrCurve", 0, sgr(false, false, false, false, false)},
        {"sgrCurve", 1, sgr(true, true, true, true, false)},
        {"sgrCurve", 2, sgr(true, true, true, false, true)},
        // Any selection but "OFF" and "NI" is taken as "DT".
        {"sgrCurve", 3, sgr(true, true, true, false, true)},
        {"tsContact[1]", 0, {{"tsReset[1]", false}, {"tsDelay[1]", false}, {"tsDelay[2]", true}}},
        {"tsReset[5]", 1, {{"tsReset[5]", true}, {"tsDelay[5]", false}}},
    };
    testing_support::ExpectRules(F01(), cases);
}

TEST_F(F01Page, RulesFollowTheClicks) {
    // A new page: mode DT, the REF phase as the form has it (enabled), the time dial off.
    EXPECT_TRUE(page.IsEnabled(Field("sgrRefPhase")));
    EXPECT_FALSE(page.IsEnabled(Field("sgrTimeDial")));
    EXPECT_TRUE(page.IsEnabled(Field("sgrDtTime")));
    page.OnSelectionChanged(Field("sgrCurve"), 0);
    EXPECT_FALSE(page.IsEnabled(Field("sgrRefPhase")));
    EXPECT_FALSE(page.IsEnabled(Field("sgrDtTime")));
    page.OnSelectionChanged(Field("sgrCurve"), 1);
    EXPECT_TRUE(page.IsEnabled(Field("sgrRefPhase")));
    EXPECT_TRUE(page.IsEnabled(Field("sgrTimeDial")));
    EXPECT_FALSE(page.IsEnabled(Field("sgrDtTime")));
    // T/S 3: Manual disables the delay; OFF the reset too; back to SGR the reset decides again.
    page.OnSelectionChanged(Field("tsReset[3]"), 1);
    EXPECT_FALSE(page.IsEnabled(Field("tsDelay[3]")));
    page.OnSelectionChanged(Field("tsContact[3]"), 0);
    EXPECT_FALSE(page.IsEnabled(Field("tsReset[3]")));
    page.OnSelectionChanged(Field("tsContact[3]"), 1);
    EXPECT_TRUE(page.IsEnabled(Field("tsReset[3]")));
    EXPECT_FALSE(page.IsEnabled(Field("tsDelay[3]")));
}

// --- Status page ---

TEST(MzrF01, MeasurementsArePhasors) {
    ReportFields fields;
    StatusPageModel page(F01(), fields);
    EXPECT_EQ(page.MeasurementTexts(), (std::vector<std::string>{"0.0 ∠ 0.0 ˚", "0.00 ∠ 0.0 ˚"}));
    // Vo 660 x 0.01 kV at 1800 x 0.1 degree; Io 250 x 0.01 mA at 5 x 0.1 degree: the angle
    // takes at least three characters, "0.5" has them.
    const auto frame = testing_support::RegisterReply({660, 1800, 250, 5});
    page.ShowMeasurements(comm::ReplyView(frame));
    EXPECT_EQ(page.MeasurementTexts(),
              (std::vector<std::string>{"6.60 ∠ 180.0 ˚", "2.50 ∠ 0.5 ˚"}));
}

TEST(MzrF01, SgrLampsFollowTheLowBitsOfRegister1101) {
    // Lamps: Power Fail, CPU, Memory, Setting, SGR Start, SGR Fault.
    EXPECT_EQ(testing_support::IconsAfterStateFlags(F01(), 0x0000, 0x0003),
              (std::vector<int>{1126, 1131, 1128, 1129, 1069, 1151}))
        << "SGR Start amber, SGR Fault red";
    EXPECT_EQ(testing_support::IconsAfterStateFlags(F01(), 0x0008, 0xFFFE),
              (std::vector<int>{1126, 1131, 1128, 1141, 1135, 1151}))
        << "SGR Start grey; the other bits of 1101 are not looked at";
    ReportFields fields;
    StatusPageModel page(F01(), fields);
    EXPECT_EQ(page.VisibleIconId(5), 1150) << "no data before the first poll";
}

TEST(MzrF01, FaultRecordTextsAndReportFields) {
    // 1300 count, 1301 element, 1302 time in 0.01 s shown with three decimals, 1303 Vo in
    // 0.1 V, 1304 Io in 0.01 mA, 1305 and 1306 their angles in 0.1 degree. Io goes into the
    // report in mA, its unit on the form: its register counts hundredths of a milliampere.
    const FaultCase cases[] = {
        {{3, 1, 123, 1234, 250, 900, 450},
         {"3", "SGR", "1.230", "123.4 ∠ 90.0 ˚", "2.50 ∠ 45.0 ˚"},
         {"3", "SGR", "1.230 sec", "123.4 ∠ 90.0 ˚ V", "2.50 ∠ 45.0 ˚ mA"}},
        {{1, 0, 4, 50, 1000, 3599, 0},
         {"1", "None", "0.040", "5.0 ∠ 359.9 ˚", "10.00 ∠ 0.0 ˚"},
         {"1", "None", "0.040 sec", "5.0 ∠ 359.9 ˚ V", "10.00 ∠ 0.0 ˚ mA"}},
        {{9, 2, 0, 0, 0, 0, 0},
         {"9", "", "0.000", "0.0 ∠ 0.0 ˚", "0.00 ∠ 0.0 ˚"},
         {"9", "", "0.000 sec", "0.0 ∠ 0.0 ˚ V", "0.00 ∠ 0.0 ˚ mA"}},
    };
    testing_support::ExpectFaultRecords(F01(), cases);

    ReportFields fields;
    StatusPageModel page(F01(), fields);
    EXPECT_EQ(page.FaultLines(),
              (std::vector<std::string>{"none", "", "none", "", "none", "", "none", "", "none"}));
}

// --- Report, file and title ---

TEST_F(F01Page, LeavingThePageWritesItsReportFields) {
    page.OnSelectionChanged(Field("sgrCurve"), 1);
    page.OnEditChanged(Field("sgrRefPhase"), "30");
    page.OnEditChanged(Field("sgrTimeDial"), "2.5");
    page.OnEditChanged(Field("groundPtRatio"), "66.7");
    page.OnSelectionChanged(Field("tsContact[4]"), 0);
    page.OnSelectionChanged(Field("tsReset[5]"), 1);
    EXPECT_TRUE(page.OnKillActive());
    EXPECT_EQ(fields.reportRelayType, 6);
    // The REF phase with the degree sign, the time dial without a unit.
    EXPECT_EQ(SlotBlock<SgrBlock>(fields, "F01Sgr"),
              (SgrBlock{"NI", "60.0 V", "1.0 mA", "30 °", "2.5", "0.04 sec"}));
    EXPECT_EQ(fields.frequency, "60");
    EXPECT_EQ(fields.groundPtRatio, "66.7 : 1");
    EXPECT_EQ(fields.modbusBaudrate, "19200");
    EXPECT_EQ(fields.modbusAddress, "1");
    EXPECT_EQ(fields.outputs[0], (OutputFields{"SGR", "Self", "0.00 sec"}));
    EXPECT_EQ(fields.outputs[3], (OutputFields{"OFF", "Self", "0.00 sec"}));
    EXPECT_EQ(fields.outputs[4], (OutputFields{"SGR", "Manual", "0.00 sec"}));
    EXPECT_TRUE(user.messages().empty());
}

TEST_F(F01Page, TheReportShowsTheSgrBlockAndTheFaultInItsUnits) {
    page.OnEditChanged(Field("sgrRefPhase"), "30");
    ASSERT_TRUE(page.OnKillActive());
    StatusPageModel status(F01(), fields);
    const auto frame = testing_support::RegisterReply({3, 1, 123, 1234, 250, 900, 450});
    status.ShowFaultRecord(comm::ReplyView(frame));
    const std::string report = BuildReport(fields, std::tm{});
    const char* const lines[] = {
        "     S G R \r\n     -----\r\n"
        "            Curve         : DT\r\n"
        "            Vo Pickup     : 60.0 V\r\n"
        "            Io Pickup     : 1.0 mA\r\n"
        "            REF Phase     : 30 °\r\n"
        "            Time Dial     : 10.0\r\n"
        "            Definite Time : 0.04 sec\r\n\r\n",
        "     Frequency               : 60 Hz\r\n"
        "     Ground PT Ratio         : 1.0 : 1\r\n\r\n"
        "     MODBUS - Baudrate       : 19200\r\n",
        "     T/S 5 Output  - Contact : SGR\r\n",
        "     Fault Element     : SGR\r\n",
        "     Vo                : 123.4 ∠ 90.0 ˚ V\r\n"
        "     Io                : 2.50 ∠ 45.0 ˚ mA\r\n\r\n",
    };
    for (const char* part : lines) {
        EXPECT_NE(report.find(part), std::string::npos) << part << "\n---\n" << report;
    }
    EXPECT_EQ(report.find("T/S 6"), std::string::npos) << "five outputs only";
    EXPECT_EQ(report.find("CT Ratio"), std::string::npos);
}

TEST(MzrF01, PayloadIsTheHandCountedBytes) {
    // T/S 1..5: 5 x (4 + 4 + 8) = 80; frequency 4 and PT ratio 8: 92; mode 4, Vo 8, Io 8,
    // REF phase 4, DT time 8: 124; address 4 and baud rate 4: 132; the time dial 8 last: 140.
    EXPECT_EQ(doc::PayloadSize(F01()), 140U);
    SettingsRecord record = SettingsRecord::Initial(F01());
    record.Set(Field("groundPtRatio"), 3200.0);
    record.Set(Field("sgrRefPhase"), std::int32_t{30});
    record.Set(Field("sgrTimeDial"), 2.5);
    const auto file = doc::WriteSettingsFile(F01(), record, "");
    ASSERT_EQ(file.size(), 4U + 140U + 1U) << "type, payload, empty string";
    EXPECT_EQ(file[0], 6);
    using Bytes = std::vector<std::uint8_t>;
    using testing_support::PayloadBytes;
    EXPECT_EQ(PayloadBytes(file, 80, 4), (Bytes{1, 0, 0, 0})) << "frequency";
    // 3200 = 1.5625 x 2^11: exponent 1023 + 11 = 0x40A, fraction 0x9 -> 0x40A9000000000000.
    EXPECT_EQ(PayloadBytes(file, 84, 8), (Bytes{0, 0, 0, 0, 0, 0, 0xA9, 0x40}));
    EXPECT_EQ(PayloadBytes(file, 92, 4), (Bytes{2, 0, 0, 0})) << "sgrCurve";
    EXPECT_EQ(PayloadBytes(file, 112, 4), (Bytes{30, 0, 0, 0})) << "sgrRefPhase";
    EXPECT_EQ(PayloadBytes(file, 124, 8), (Bytes{1, 0, 0, 0, 6, 0, 0, 0})) << "address, baud";
    // 2.5 = 1.25 x 2^1: 0x4004000000000000, behind the Modbus fields.
    EXPECT_EQ(PayloadBytes(file, 132, 8), (Bytes{0, 0, 0, 0, 0, 0, 0x04, 0x40}));
}

TEST(MzrF01, TheViewKeepsTheTitle) {
    app::DocumentState created("Untitled");
    created.SetTitle("MZR-A01");
    created.ApplyTitleRule(F01().titleRule, F01().modelName);
    EXPECT_EQ(created.title(), "MZR-A01");
}

}  // namespace
}  // namespace mzr::pages
