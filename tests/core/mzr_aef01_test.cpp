// MZR-AEF01's own behaviour, worked out by hand from its tables: the largest register block
// and payload of the family, "DT" at index 5 of the OCR curves but index 2 of the OVGR and SGR
// curves, the Inst. OVGR pickup held as a real, the PT ratio tested in single precision and
// left as typed with the CT ratio and the SGR time dial, fourteen lamps over both bytes of
// register 1101, and the Io fault value reported in mA like the form shows it.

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
using testing_support::EnabledFields;
using testing_support::EntryCase;
using testing_support::FaultCase;
using testing_support::RuleCase;

const models::ModelDescription& Aef01() {
    return models::MzrAef01Description();
}

FieldIndex Field(std::string_view name) {
    return testing_support::FieldOf(Aef01(), name);
}

using Aef01Page = testing_support::NewSettingPage<&Aef01>;

TEST(MzrAef01, DescribesItsViewAndDeviceCheck) {
    EXPECT_EQ(Aef01().type, 14);
    EXPECT_EQ(Aef01().modelName, "MZR-AEF01");
    EXPECT_EQ(Aef01().classPrefix, "AEF");
    // Eleven characters from registers 1 to 11: the nine of the name, then a zero byte in
    // register 10 ends the text, so register 11 plays no part.
    EXPECT_EQ(Aef01().modelChars, 11U);
    EXPECT_EQ(Aef01().RegisterCount(), 46);
    EXPECT_EQ(Aef01().titleRule, models::TitleRule::kKeepTitle);
    EXPECT_EQ(Aef01().measurementRegisters, 6);
    EXPECT_EQ(Aef01().faultRegisters, 9);
    EXPECT_EQ(Aef01().reportLayout.outputCount, 7U);
}

TEST(MzrAef01, InitialSettingsDownloadAsWorkedOutByHand) {
    // Time OCR: KVI = 6, 5.0 A x 10, dial 10.0 x 10, (0.04 + 0.0005) x 100 -> 4; Inst. OCR:
    // DT = 2, 50 A as it is, 4. Time OVGR: NI = 1, 60 V x 10, 100, 4; Inst. OVGR: DT = 2,
    // 120.0 V x 10, 4. SGR: DT = 2, Vo 600, Io (1.0 + 0.0005) x 10 -> 10, REF 45, dial 100,
    // 4. 60 Hz = 1, PT 1.0 x 10, CT 5; T/S 1..7 contacts 1, 2, 3, 4, 5, 6, 1 with Self and
    // 0; 19200 bps = 6 before the address 1.
    const std::vector<std::uint16_t> expected = {
        6, 50,  100, 4,  2,   50,   4,                                            // 4000..4006
        1, 600, 100, 4,  2,   1200, 4,                                            // 4007..4013
        2, 600, 10,  45, 100, 4,                                                  // 4014..4019
        1, 10,  5,                                                                // 4020..4022
        1, 0,   0,   2,  0,   0,    3, 0, 0, 4, 0, 0, 5, 0, 0, 6, 0, 0, 1, 0, 0,  // 4023..4043
        6, 1,                                                                     // 4044, 4045
    };
    EXPECT_EQ(EncodeSettings(Aef01(), SettingsRecord::Initial(Aef01())), expected);
}

TEST_F(Aef01Page, EnteringThePageLeavesTheRatiosAndTheSgrTimeDialAsTheyStand) {
    EXPECT_EQ(page.EditText(Field("iovgrPickup")), "120.0");
    EXPECT_EQ(page.EditText(Field("iocrPickup")), "50");
    EXPECT_EQ(page.EditText(Field("sgrRefPhase")), "45");
    EXPECT_EQ(page.EditText(Field("tsDelay[7]")), "0.00");
    EXPECT_EQ(page.EditText(Field("groundPtRatio")), "1");
    EXPECT_EQ(page.EditText(Field("phaseCtRatio")), "5");
    EXPECT_EQ(page.EditText(Field("sgrTimeDial")), "10.0");
}

TEST_F(Aef01Page, ValuesAreSentOnTheirStepsOrAsTyped) {
    // Snapped: the Inst. OVGR pickup 125.7 V shows 125.0 and goes out as 1250; the SGR Io
    // pickup 0.9 mA goes out as 9. As typed: the PT ratio 12.34 goes out as
    // (12.34 + 0.0005) x 10 -> 123, the CT ratio 12 as 12, the SGR dial 2.55 as 25.
    page.OnEditChanged(Field("iovgrPickup"), "125.7");
    page.OnEditChanged(Field("sgrIoPickup"), "0.9");
    page.OnEditChanged(Field("groundPtRatio"), "12.34");
    page.OnEditChanged(Field("phaseCtRatio"), "12");
    page.OnEditChanged(Field("sgrTimeDial"), "2.55");
    ASSERT_TRUE(page.ReadControls());
    page.RedisplaySettings();
    EXPECT_EQ(page.EditText(Field("iovgrPickup")), "125.0");
    EXPECT_EQ(page.EditText(Field("sgrIoPickup")), "0.9");
    EXPECT_EQ(page.EditText(Field("groundPtRatio")), "12.34");
    EXPECT_EQ(page.EditText(Field("phaseCtRatio")), "12");
    EXPECT_EQ(page.EditText(Field("sgrTimeDial")), "2.55");
    ASSERT_TRUE(page.ReadControls());
    const auto words = page.EncodeSettings();
    EXPECT_EQ(words[12], 1250);
    EXPECT_EQ(words[16], 9);
    EXPECT_EQ(words[21], 123);
    EXPECT_EQ(words[22], 12);
    EXPECT_EQ(words[18], 25);
}

TEST(MzrAef01, EntriesTheFormTakesAndRefuses) {
    const EntryCase cases[] = {
        // The PT ratio is tested in single precision here: 3200.0001 is 3200.0f and passes,
        // 3200.001 is not.
        {"groundPtRatio", "3200.0", nullptr},
        {"groundPtRatio", "3200.0001", nullptr},
        {"groundPtRatio", "3200.001", "Please enter a number between 0.1 and 3200."},
        {"phaseCtRatio", "10000", nullptr},
        {"phaseCtRatio", "4", "Please enter an integer between 5 and 10000."},
        {"phaseCtRatio", "10005", "Please enter an integer between 5 and 10000."},
        // A real, unlike MZR-E01's integer Inst. OVGR pickup: 120.5 is taken.
        {"iovgrPickup", "120.5", nullptr},
        {"iovgrPickup", "109.9", "Please enter a number between 110 and 160."},
        {"iocrPickup", "90", nullptr},
        {"iocrPickup", "91", "Please enter an integer between 10 and 90."},
        {"iocrPickup", "50.0", "Please enter an integer."},
        {"tocrPickup", "12.55", "Please enter a number between 2 and 12.5."},
        {"tovgrPickup", "4.9", "Please enter a number between 5 and 100."},
        {"sgrIoPickup", "0.85", "Please enter a number between 0.9 and 10."},
        {"sgrRefPhase", "61", "Please enter an integer between 0 and 60."},
        {"sgrTimeDial", "10.1", "Please enter a number between 0.1 and 10."},
        {"sgrDtTime", "0.03", "Please enter a number between 0.04 and 60."},
        {"tsDelay[7]", "60.01", "Please enter a number between 0 and 60."},
        {"modbusAddress", "0", "Please enter an integer between 1 and 254."},
    };
    testing_support::ExpectEntries(Aef01(), cases);
}

TEST(MzrAef01, EditsAreTestedInTheirOrder) {
    // The delays first and the CT ratio last: with a bad delay, a bad address and a bad CT
    // ratio, the delay of T/S 7 fails first; with only the SGR DT time and the PT ratio bad,
    // the DT time does.
    struct Case {
        std::vector<std::pair<const char*, const char*>> texts;
        const char* failing;
    };
    const Case cases[] = {
        {{{"phaseCtRatio", "1"}, {"modbusAddress", "0"}, {"tsDelay[7]", "99"}}, "tsDelay[7]"},
        {{{"phaseCtRatio", "1"}, {"modbusAddress", "0"}}, "modbusAddress"},
        {{{"groundPtRatio", "0"}, {"sgrDtTime", "99"}, {"tovgrDtTime", "0.01"}}, "tovgrDtTime"},
        {{{"groundPtRatio", "0"}, {"sgrDtTime", "99"}}, "sgrDtTime"},
        {{{"groundPtRatio", "0"}, {"phaseCtRatio", "1"}}, "groundPtRatio"},
        {{{"iovgrDtTime", "0"}, {"tocrDtTime", "0"}}, "tocrDtTime"},
    };
    for (const Case& c : cases) {
        models::FormValues form = InitialForm(Aef01());
        for (const auto& [field, text] : c.texts) {
            form.texts[Field(field)] = text;
        }
        SettingsRecord record = SettingsRecord::Initial(Aef01());
        const auto failure = ExchangeIn(Aef01(), form, record);
        ASSERT_TRUE(failure.has_value()) << c.failing;
        EXPECT_EQ(Aef01().fields[failure->field].name, c.failing);
    }
}

TEST(MzrAef01, UploadDecodesTheLargestBlock) {
    auto words = EncodeSettings(Aef01(), SettingsRecord::Initial(Aef01()));
    words[0] = 5;       // tocrCurve DT
    words[5] = 90;      // iocrPickup 90 A
    words[12] = 1555;   // iovgrPickup 155.5 V, a real here
    words[17] = 0;      // sgrRefPhase
    words[18] = 3;      // sgrTimeDial 0.3
    words[21] = 32000;  // groundPtRatio 3200.0
    words[22] = 10000;  // phaseCtRatio
    words[41] = 11;     // tsContact[7] OVGR+SGR, the last entry
    words[43] = 6000;   // tsDelay[7] 60.00 s
    words[45] = 247;    // the address, last
    SettingsRecord record = SettingsRecord::Initial(Aef01());
    ASSERT_FALSE(DecodeUpload(Aef01(), words, record).has_value());
    EXPECT_EQ(record.Integer(Field("tocrCurve")), 5);
    EXPECT_EQ(record.Value(Field("iocrPickup")), SettingValue{std::int32_t{90}});
    EXPECT_EQ(record.Value(Field("iovgrPickup")), SettingValue{1555 * 0.1});
    EXPECT_EQ(record.Integer(Field("sgrRefPhase")), 0);
    EXPECT_EQ(record.Real(Field("sgrTimeDial")), 3 * 0.1);
    EXPECT_EQ(record.Real(Field("groundPtRatio")), 32000 * 0.1);
    EXPECT_EQ(record.Value(Field("phaseCtRatio")), SettingValue{std::int32_t{10000}});
    EXPECT_EQ(record.Integer(Field("tsContact[7]")), 11);
    EXPECT_EQ(record.Real(Field("tsDelay[7]")), 6000 * 0.01);
    EXPECT_EQ(record.Integer(Field("modbusAddress")), 247);
    const auto shown = testing_support::Redisplayed(Aef01(), record);
    EXPECT_EQ(shown.at("iovgrPickup"), "155.0");
    EXPECT_EQ(shown.at("tsDelay[7]"), "60.00");
    for (const char* kept : {"sgrTimeDial", "groundPtRatio", "phaseCtRatio", "modbusAddress"}) {
        EXPECT_EQ(shown.count(kept), 0U) << kept << " is not redisplayed";
    }
    EXPECT_EQ(shown.size(), 21U) << "fourteen element edits and seven delays";
}

// --- Enabling rules ---

EnabledFields Tocr(bool pickup, bool dial, bool dt) {
    return {{"tocrPickup", pickup}, {"tocrTimeDial", dial}, {"tocrDtTime", dt}};
}
EnabledFields Tovgr(bool pickup, bool dial, bool dt) {
    return {{"tovgrPickup", pickup}, {"tovgrTimeDial", dial}, {"tovgrDtTime", dt}};
}
EnabledFields Sgr(bool on, bool dial, bool dt) {
    return {{"sgrVoPickup", on},
            {"sgrIoPickup", on},
            {"sgrRefPhase", on},
            {"sgrTimeDial", dial},
            {"sgrDtTime", dt}};
}

TEST(MzrAef01, EnablingRules) {
    const RuleCase cases[] = {
        // "DT" is index 5 of the OCR curves and index 2 of the short curves.
        {"tocrCurve", 0, Tocr(false, false, false)},
        {"tocrCurve", 2, Tocr(true, true, false)},
        {"tocrCurve", 5, Tocr(true, false, true)},
        {"tocrCurve", 6, Tocr(true, true, false)},
        {"tocrCurve", 9, Tocr(true, true, false)},
        {"tovgrCurve", 0, Tovgr(false, false, false)},
        {"tovgrCurve", 1, Tovgr(true, true, false)},
        {"tovgrCurve", 2, Tovgr(true, false, true)},
        {"sgrCurve", 0, Sgr(false, false, false)},
        {"sgrCurve", 1, Sgr(true, true, false)},
        {"sgrCurve", 2, Sgr(true, false, true)},
        {"iocrMode", 0, {{"iocrPickup", false}, {"iocrDtTime", false}}},
        {"iocrMode", 1, {{"iocrPickup", true}, {"iocrDtTime", false}}},
        {"iocrMode", 2, {{"iocrPickup", true}, {"iocrDtTime", true}}},
        {"iovgrMode", 0, {{"iovgrPickup", false}, {"iovgrDtTime", false}}},
        {"iovgrMode", 1, {{"iovgrPickup", true}, {"iovgrDtTime", false}}},
        {"tsContact[6]", 0, {{"tsReset[6]", false}, {"tsDelay[6]", false}, {"tsDelay[7]", true}}},
        {"tsReset[7]", 1, {{"tsReset[7]", true}, {"tsDelay[7]", false}}},
    };
    testing_support::ExpectRules(Aef01(), cases);
}

TEST(MzrAef01, ANewPageStartsConsistentWithItsRules) {
    const models::FormValues form = InitialForm(Aef01());
    const models::EnableStates enables = InitialEnableStates(Aef01(), form);
    EnabledFields expected = Tocr(true, true, false);
    for (const auto& more : {Tovgr(true, true, false), Sgr(true, false, true),
                             EnabledFields{{"iocrPickup", true},
                                           {"iocrDtTime", true},
                                           {"iovgrPickup", true},
                                           {"iovgrDtTime", true},
                                           {"tsDelay[7]", true}}}) {
        expected.insert(expected.end(), more.begin(), more.end());
    }
    testing_support::ExpectEnabled(Aef01(), enables, expected, "a new page");
    EXPECT_EQ(form.selections[Field("tsContact[6]")], 6);
    EXPECT_EQ(form.selections[Field("tsContact[7]")], 1);
}

// --- Status page ---

TEST(MzrAef01, MeasurementsAreTwoCurrentsAndTwoPhasors) {
    ReportFields fields;
    StatusPageModel page(Aef01(), fields);
    EXPECT_EQ(page.MeasurementTexts(),
              (std::vector<std::string>{"0.00", "0.00", "0.0 ∠ 0.0 ˚", "0.00 ∠ 0.0 ˚"}));
    // Ia 1234 and Ic 5 in 0.001 kA; Vo 660 x 0.01 kV at 1800 x 0.1 degree; Io 250 x 0.01 mA
    // at 900 x 0.1 degree.
    const auto frame = testing_support::RegisterReply({1234, 5, 660, 1800, 250, 900});
    page.ShowMeasurements(comm::ReplyView(frame));
    EXPECT_EQ(page.MeasurementTexts(),
              (std::vector<std::string>{"1.234", "0.005", "6.60 ∠ 180.0 ˚", "2.50 ∠ 90.0 ˚"}));
}

TEST(MzrAef01, FourteenLampsOverBothBytesOfRegister1101) {
    // After the four self-test lamps: OCR Start, OCR A Time'd, OCR C Time'd, OCR A Inst.,
    // OCR C Inst., OVGR Start, OVGR Time'd, OVGR Inst., SGR Start, SGR Time'd (bits 0 to 9).
    const std::vector<int> allClear = {1126, 1131, 1128, 1129, 1133, 1118, 1139,
                                       1136, 1138, 1134, 1147, 1146, 1135, 1153};
    EXPECT_EQ(testing_support::IconsAfterStateFlags(Aef01(), 0, 0), allClear);
    // 0x0300: the SGR lamps in the high byte, the Start one amber.
    std::vector<int> sgr = allClear;
    sgr[12] = 1069;
    sgr[13] = 1151;
    EXPECT_EQ(testing_support::IconsAfterStateFlags(Aef01(), 0, 0x0300), sgr);
    // 0x00FF: bits 0 to 7, the OCR and OVGR Start lamps amber, the trips red.
    const std::vector<int> low = {1126, 1131, 1128, 1129, 1145, 1112, 1132,
                                  1099, 1130, 1066, 1144, 1140, 1135, 1153};
    EXPECT_EQ(testing_support::IconsAfterStateFlags(Aef01(), 0, 0x00FF), low);
    // Bits 10 to 15 are not looked at.
    EXPECT_EQ(testing_support::IconsAfterStateFlags(Aef01(), 0, 0xFC00), allClear);
}

TEST(MzrAef01, FaultRecordTextsAndReportFields) {
    // 1300 count, 1301 element, 1302 time in 0.01 s with three decimals, 1303 Ia and 1304 Ic
    // in 0.01 A, 1305 Vo in 0.1 V and 1306 Io in 0.01 mA with their angles in 1307 and 1308.
    // Io goes into the report in mA, the unit of its register and of the form.
    const FaultCase cases[] = {
        {{2, 7, 123, 1234, 567, 635, 250, 300, 900},
         {"2", "SGR", "1.230", "12.34", "5.67", "63.5 ∠ 30.0 ˚", "2.50 ∠ 90.0 ˚"},
         {"2", "SGR", "1.230 sec", "12.34 A", "5.67 A", "63.5 ∠ 30.0 ˚ V", "2.50 ∠ 90.0 ˚ mA"}},
        {{1, 1, 5, 0, 0, 0, 0, 0, 0},
         {"1", "TOCR A", "0.050", "0.00", "0.00", "0.0 ∠ 0.0 ˚", "0.00 ∠ 0.0 ˚"},
         {"1", "TOCR A", "0.050 sec", "0.00 A", "0.00 A", "0.0 ∠ 0.0 ˚ V", "0.00 ∠ 0.0 ˚ mA"}},
        {{4, 4, 0, 0, 0, 0, 0, 0, 0},
         {"4", "IOCR C", "0.000", "0.00", "0.00", "0.0 ∠ 0.0 ˚", "0.00 ∠ 0.0 ˚"},
         {"4", "IOCR C", "0.000 sec", "0.00 A", "0.00 A", "0.0 ∠ 0.0 ˚ V", "0.00 ∠ 0.0 ˚ mA"}},
        {{5, 8, 0, 0, 0, 0, 0, 0, 0},
         {"5", "", "0.000", "0.00", "0.00", "0.0 ∠ 0.0 ˚", "0.00 ∠ 0.0 ˚"},
         {"5", "", "0.000 sec", "0.00 A", "0.00 A", "0.0 ∠ 0.0 ˚ V", "0.00 ∠ 0.0 ˚ mA"}},
    };
    testing_support::ExpectFaultRecords(Aef01(), cases);
}

TEST(MzrAef01, FaultElementCodes) {
    const char* const texts[] = {"None",  "TOCR A", "IOCR A", "TOCR C", "IOCR C",
                                 "TOVGR", "IOVGR",  "SGR",    "",       ""};
    for (std::uint16_t code = 0; code < 10; ++code) {
        ReportFields fields;
        StatusPageModel page(Aef01(), fields);
        const auto frame = testing_support::RegisterReply({1, code, 0, 0, 0, 0, 0, 0, 0});
        page.ShowFaultRecord(comm::ReplyView(frame));
        EXPECT_EQ(page.FaultLines()[2], texts[code]) << "code " << code;
    }
}

// --- Report and file ---

TEST_F(Aef01Page, LeavingThePageWritesItsReportFields) {
    page.OnEditChanged(Field("groundPtRatio"), "12.34");
    page.OnEditChanged(Field("phaseCtRatio"), "400");
    page.OnEditChanged(Field("sgrRefPhase"), "30");
    page.OnSelectionChanged(Field("tocrCurve"), 5);
    page.OnSelectionChanged(Field("tsContact[7]"), 11);
    page.OnSelectionChanged(Field("tsReset[6]"), 1);
    EXPECT_TRUE(page.OnKillActive());
    EXPECT_EQ(fields.reportRelayType, 14);
    EXPECT_EQ(SlotBlock<OcrBlock>(fields, "Aef01Ocr"),
              (OcrBlock{"DT", "5.0 A", "10.0", "0.04 sec", "DT", "50 A", "0.04 sec"}));
    EXPECT_EQ(SlotBlock<OcrBlock>(fields, "Aef01Ovgr"),
              (OcrBlock{"NI", "60.0 V", "10.0", "0.04 sec", "DT", "120.0 V", "0.04 sec"}));
    EXPECT_EQ(SlotBlock<SgrBlock>(fields, "Aef01Sgr"),
              (SgrBlock{"DT", "60.0 V", "1.0 mA", "30 °", "10.0", "0.04 sec"}));
    EXPECT_EQ(fields.frequency, "60");
    EXPECT_EQ(fields.groundPtRatio, "12.3 : 1");
    EXPECT_EQ(fields.phaseCtRatio, "400 : 5");
    EXPECT_EQ(fields.modbusBaudrate, "19200");
    EXPECT_EQ(fields.modbusAddress, "1");
    EXPECT_EQ(fields.outputs[0], (OutputFields{"PROT_OR", "Self", "0.00 sec"}));
    EXPECT_EQ(fields.outputs[5], (OutputFields{"SGR", "Manual", "0.00 sec"}));
    EXPECT_EQ(fields.outputs[6], (OutputFields{"OVGR+SGR", "Self", "0.00 sec"}));
    EXPECT_TRUE(user.messages().empty());
}

TEST_F(Aef01Page, TheReportShowsThreeBlocksSevenOutputsAndTheFaultInItsUnits) {
    ASSERT_TRUE(page.OnKillActive());
    StatusPageModel status(Aef01(), fields);
    const auto frame = testing_support::RegisterReply({2, 7, 123, 1234, 567, 635, 250, 300, 900});
    status.ShowFaultRecord(comm::ReplyView(frame));
    const std::string report = BuildReport(fields, std::tm{});
    const char* const parts[] = {
        "     O C R \r\n     -----\r\n     Timed  Curve         : KVI\r\n",
        "     Inst.  Mode          : DT\r\n            Pickup        : 50 A\r\n",
        "     O V G R \r\n     -------\r\n     Timed  Curve         : NI\r\n",
        "            Pickup        : 120.0 V\r\n",
        "     S G R \r\n     -----\r\n            Curve         : DT\r\n",
        "            REF Phase     : 45 °\r\n",
        "     Phase CT Ratio          : 5 : 5\r\n"
        "     Ground PT Ratio         : 1.0 : 1\r\n\r\n",
        "     T/S 7 Output  - Contact : PROT_OR\r\n",
        "        Fault Element     : SGR\r\n",
        "        Io                : 2.50 ∠ 90.0 ˚ mA\r\n\r\n",
    };
    for (const char* part : parts) {
        EXPECT_NE(report.find(part), std::string::npos) << part << "\n---\n" << report;
    }
}

TEST(MzrAef01, PayloadIsTheHandCountedBytes) {
    // T/S 1..7: 7 x 16 = 112; frequency 4, PT ratio 8, CT ratio 4: 128; Inst. OCR mode 4,
    // pickup 4 (an int), DT 8: 144; Time OCR curve 4 and three doubles: 172; Inst. OVGR mode 4,
    // pickup 8 (a double), DT 8: 192; Time OVGR curve 4 and three doubles: 220; SGR curve 4,
    // Vo 8, Io 8, REF 4, DT 8: 252; address 4, baud rate 4: 260; the SGR time dial 8: 268.
    EXPECT_EQ(doc::PayloadSize(Aef01()), 268U);
    SettingsRecord record = SettingsRecord::Initial(Aef01());
    record.Set(Field("phaseCtRatio"), std::int32_t{400});
    record.Set(Field("iocrPickup"), std::int32_t{64});
    record.Set(Field("iovgrPickup"), 125.0);
    record.Set(Field("sgrRefPhase"), std::int32_t{30});
    record.Set(Field("sgrTimeDial"), 2.5);
    const auto file = doc::WriteSettingsFile(Aef01(), record, "");
    ASSERT_EQ(file.size(), 4U + 268U + 1U);
    EXPECT_EQ(file[0], 14);
    using Bytes = std::vector<std::uint8_t>;
    using testing_support::PayloadBytes;
    EXPECT_EQ(PayloadBytes(file, 80, 4), (Bytes{6, 0, 0, 0})) << "tsContact[6] SGR";
    EXPECT_EQ(PayloadBytes(file, 96, 16), (Bytes{1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}))
        << "T/S 7: PROT_OR, Self, 0.00";
    EXPECT_EQ(PayloadBytes(file, 124, 4), (Bytes{0x90, 0x01, 0, 0})) << "phaseCtRatio 400";
    EXPECT_EQ(PayloadBytes(file, 128, 8), (Bytes{2, 0, 0, 0, 64, 0, 0, 0})) << "Inst. OCR";
    EXPECT_EQ(PayloadBytes(file, 144, 4), (Bytes{6, 0, 0, 0})) << "tocrCurve";
    EXPECT_EQ(PayloadBytes(file, 172, 4), (Bytes{2, 0, 0, 0})) << "iovgrMode";
    // 125 = 1.953125 x 2^6: exponent 0x405, fraction 0xF4 -> 0x405F400000000000.
    EXPECT_EQ(PayloadBytes(file, 176, 8), (Bytes{0, 0, 0, 0, 0, 0x40, 0x5F, 0x40}));
    EXPECT_EQ(PayloadBytes(file, 192, 4), (Bytes{1, 0, 0, 0})) << "tovgrCurve";
    EXPECT_EQ(PayloadBytes(file, 220, 4), (Bytes{2, 0, 0, 0})) << "sgrCurve";
    EXPECT_EQ(PayloadBytes(file, 240, 4), (Bytes{30, 0, 0, 0})) << "sgrRefPhase";
    EXPECT_EQ(PayloadBytes(file, 252, 8), (Bytes{1, 0, 0, 0, 6, 0, 0, 0})) << "address, baud";
    // 2.5 = 1.25 x 2^1: 0x4004000000000000, last.
    EXPECT_EQ(PayloadBytes(file, 260, 8), (Bytes{0, 0, 0, 0, 0, 0, 0x04, 0x40}));
}

}  // namespace
}  // namespace mzr::pages
