// MZR-ACD01's own behaviour, worked out by hand from its tables: the OCR pair with "DT" at
// index 5 of its curves and an Inst. mode ruled "DT or higher", the OVR and UVR blocks with the
// reset controls the UVR curve rules, the PT and CT ratios left as typed (the CT ratio's step
// of 5 is not enforced), seventeen lamps over bits 0 to 12 of register 1101, and measurements
// of currents and voltages in their own decimals.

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

const models::ModelDescription& Acd01() {
    return models::MzrAcd01Description();
}

FieldIndex Field(std::string_view name) {
    return testing_support::FieldOf(Acd01(), name);
}

using Acd01Page = testing_support::NewSettingPage<&Acd01>;

TEST(MzrAcd01, DescribesItsViewAndDeviceCheck) {
    EXPECT_EQ(Acd01().type, 13);
    EXPECT_EQ(Acd01().modelName, "MZR-ACD01");
    EXPECT_EQ(Acd01().classPrefix, "ACD");
    EXPECT_EQ(Acd01().modelChars, 11U);
    EXPECT_EQ(Acd01().RegisterCount(), 44);
    EXPECT_EQ(Acd01().titleRule, models::TitleRule::kKeepTitle);
    EXPECT_EQ(Acd01().measurementRegisters, 5);
    EXPECT_EQ(Acd01().faultRegisters, 8);
    EXPECT_EQ(Acd01().reportLayout.outputCount, 7U);
}

TEST(MzrAcd01, InitialSettingsDownloadAsWorkedOutByHand) {
    // Time OCR: KVI = 6, 5.0 A x 10, dial 10.0 x 10, (0.04 + 0.0005) x 100 -> 4; Inst. OCR:
    // DT = 2, 50 A as it is, 4; OVR: NI = 1, 130.0 V x 10, 100, 4; UVR: NI, 900, 100, 4, OP
    // Mode DIGITAL = 0, RST Mode OFF = 1, RST Time 60.0 x 10; 60 Hz = 1, PT 1.0 x 10, CT 5;
    // T/S 1..7 contacts 1, 2, 3, 4, 5, 6, 9 with Self and 0; 19200 bps = 6 before the
    // address 1.
    const std::vector<std::uint16_t> expected = {
        6, 50, 100, 4, 2, 50, 4, 1, 1300, 100, 4, 1, 900, 100, 4, 0, 1, 600, 1, 10, 5, 1,
        0, 0,  2,   0, 0, 3,  0, 0, 4,    0,   0, 5, 0,   0,   6, 0, 0, 9,   0, 0,  6, 1,
    };
    EXPECT_EQ(EncodeSettings(Acd01(), SettingsRecord::Initial(Acd01())), expected);
}

TEST_F(Acd01Page, PickupsSnapToTheirStepsAndTheRatiosStayAsTyped) {
    EXPECT_EQ(page.EditText(Field("ptRatio")), "1");
    EXPECT_EQ(page.EditText(Field("phaseCtRatio")), "5");
    EXPECT_EQ(page.EditText(Field("iocrPickup")), "50");
    EXPECT_EQ(page.EditText(Field("rstTime")), "60.0");
    EXPECT_EQ(page.EditText(Field("tsDelay[7]")), "0.00");
    // 2.05 shows 2.0 and goes out as 20; the CT ratio 12 (not a step of 5) goes out as 12;
    // the PT ratio 12.34 as (12.34 + 0.0005) x 10 -> 123.
    page.OnEditChanged(Field("tocrPickup"), "2.05");
    page.OnEditChanged(Field("phaseCtRatio"), "12");
    page.OnEditChanged(Field("ptRatio"), "12.34");
    page.OnEditChanged(Field("ovrPickup"), "150.9");
    ASSERT_TRUE(page.ReadControls());
    page.RedisplaySettings();
    EXPECT_EQ(page.EditText(Field("tocrPickup")), "2.0");
    EXPECT_EQ(page.EditText(Field("phaseCtRatio")), "12");
    EXPECT_EQ(page.EditText(Field("ptRatio")), "12.34");
    EXPECT_EQ(page.EditText(Field("ovrPickup")), "150.0");
    ASSERT_TRUE(page.ReadControls());
    const auto words = page.EncodeSettings();
    EXPECT_EQ(words[1], 20);
    EXPECT_EQ(words[20], 12);
    EXPECT_EQ(words[19], 123);
    EXPECT_EQ(words[8], 1500);
}

TEST(MzrAcd01, EntriesTheFormTakesAndRefuses) {
    const EntryCase cases[] = {
        {"tocrPickup", "12.5", nullptr},
        {"tocrPickup", "12.55", "Please enter a number between 2 and 12.5."},
        {"phaseCtRatio", "10000", nullptr},
        {"phaseCtRatio", "12", nullptr},
        {"phaseCtRatio", "3", "Please enter an integer between 5 and 10000."},
        {"iocrPickup", "91", "Please enter an integer between 10 and 90."},
        {"iocrPickup", "50.0", "Please enter an integer."},
        {"ovrPickup", "170.000001", nullptr},
        {"ovrPickup", "64", "Please enter a number between 65 and 170."},
        {"uvrPickup", "29.9", "Please enter a number between 30 and 105."},
        // Double precision for the PT ratio and the reset time.
        {"ptRatio", "3200", nullptr},
        {"ptRatio", "3200.0001", "Please enter a number between 0.1 and 3200."},
        {"rstTime", "180.000001", "Please enter a number between 0.1 and 180."},
        {"rstTime", "0.1", nullptr},
        {"iocrDtTime", "0.03", "Please enter a number between 0.04 and 60."},
        {"tsDelay[6]", "60.01", "Please enter a number between 0 and 60."},
        {"modbusAddress", "0", "Please enter an integer between 1 and 254."},
    };
    testing_support::ExpectEntries(Acd01(), cases);
}

TEST(MzrAcd01, ListsAndEditsAreReadInTheirOrder) {
    // The Inst. OCR edits, the Time OCR edits, then the Inst. OCR mode and the Time OCR curve:
    // a refused Inst. OCR DT time leaves both lists unread, after the baud rate was read.
    models::FormValues form = InitialForm(Acd01());
    form.selections[Field("baudRate")] = 5;
    form.selections[Field("iocrMode")] = 0;
    form.selections[Field("tocrCurve")] = 5;
    form.texts[Field("iocrDtTime")] = "0";
    form.texts[Field("tocrPickup")] = "99";
    SettingsRecord record = SettingsRecord::Initial(Acd01());
    auto failure = ExchangeIn(Acd01(), form, record);
    ASSERT_TRUE(failure.has_value());
    EXPECT_EQ(failure->field, Field("iocrDtTime"));
    EXPECT_EQ(record.Integer(Field("baudRate")), 5);
    EXPECT_EQ(record.Integer(Field("iocrMode")), 2);
    EXPECT_EQ(record.Integer(Field("tocrCurve")), 6);

    // ..., the UVR curve, the PT ratio, the CT ratio, OP Mode, RST Mode, RST Time.
    form = InitialForm(Acd01());
    form.selections[Field("uvrCurve")] = 2;
    form.selections[Field("opMode")] = 1;
    form.texts[Field("ptRatio")] = "0";
    form.texts[Field("phaseCtRatio")] = "1";
    record = SettingsRecord::Initial(Acd01());
    failure = ExchangeIn(Acd01(), form, record);
    ASSERT_TRUE(failure.has_value());
    EXPECT_EQ(failure->field, Field("ptRatio"));
    EXPECT_EQ(record.Integer(Field("uvrCurve")), 2);
    EXPECT_EQ(record.Integer(Field("opMode")), 0);
    EXPECT_EQ(record.Integer(Field("phaseCtRatio")), 5);
}

TEST(MzrAcd01, UploadDecodesTheBlock) {
    auto words = EncodeSettings(Acd01(), SettingsRecord::Initial(Acd01()));
    words[0] = 9;       // tocrCurve KLNI
    words[5] = 90;      // iocrPickup 90 A
    words[8] = 1700;    // ovrPickup 170.0 V
    words[15] = 1;      // opMode INDUCTION
    words[17] = 1;      // rstTime 0.1 s
    words[19] = 32000;  // ptRatio 3200.0
    words[20] = 12;     // phaseCtRatio 12, not a step of 5
    words[39] = 8;      // tsContact[7] OCR+UVR
    words[43] = 3;      // the address
    SettingsRecord record = SettingsRecord::Initial(Acd01());
    ASSERT_FALSE(DecodeUpload(Acd01(), words, record).has_value());
    EXPECT_EQ(record.Integer(Field("tocrCurve")), 9);
    EXPECT_EQ(record.Value(Field("iocrPickup")), SettingValue{std::int32_t{90}});
    EXPECT_EQ(record.Real(Field("ovrPickup")), 1700 * 0.1);
    EXPECT_EQ(record.Integer(Field("opMode")), 1);
    EXPECT_EQ(record.Real(Field("rstTime")), 1 * 0.1);
    EXPECT_EQ(record.Real(Field("ptRatio")), 32000 * 0.1);
    EXPECT_EQ(record.Value(Field("phaseCtRatio")), SettingValue{std::int32_t{12}});
    EXPECT_EQ(record.Integer(Field("tsContact[7]")), 8);
    EXPECT_EQ(record.Integer(Field("modbusAddress")), 3);
    const auto shown = testing_support::Redisplayed(Acd01(), record);
    EXPECT_EQ(shown.at("ovrPickup"), "170.0");
    EXPECT_EQ(shown.at("iocrPickup"), "90");
    EXPECT_EQ(shown.at("rstTime"), "0.1");
    for (const char* kept : {"ptRatio", "phaseCtRatio", "modbusAddress"}) {
        EXPECT_EQ(shown.count(kept), 0U) << kept << " is not redisplayed";
    }
    EXPECT_EQ(shown.size(), 19U) << "twelve element edits and seven delays";
}

// --- Enabling rules ---

EnabledFields Tocr(bool pickup, bool dial, bool dt) {
    return {{"tocrPickup", pickup}, {"tocrTimeDial", dial}, {"tocrDtTime", dt}};
}
EnabledFields Iocr(bool pickup, bool dt) {
    return {{"iocrPickup", pickup}, {"iocrDtTime", dt}};
}
EnabledFields Uvr(bool pickup, bool dial, bool dt, bool rstMode, bool rstTime) {
    return {{"uvrPickup", pickup},
            {"uvrTimeDial", dial},
            {"uvrDtTime", dt},
            {"rstMode", rstMode},
            {"rstTime", rstTime}};
}

TEST(MzrAcd01, EnablingRules) {
    const RuleCase cases[] = {
        {"iocrMode", 0, Iocr(false, false)},
        {"iocrMode", 1, Iocr(true, false)},
        {"iocrMode", 2, Iocr(true, true)},
        {"iocrMode", 3, Iocr(true, true)},  // "DT or higher"
        {"tocrCurve", 0, Tocr(false, false, false)},
        {"tocrCurve", 1, Tocr(true, true, false)},
        {"tocrCurve", 5, Tocr(true, false, true)},  // "DT" is index 5
        {"tocrCurve", 9, Tocr(true, true, false)},  // "KLNI"
        {"ovrCurve", 0, {{"ovrPickup", false}, {"ovrTimeDial", false}, {"ovrDtTime", false}}},
        {"ovrCurve", 2, {{"ovrPickup", true}, {"ovrTimeDial", false}, {"ovrDtTime", true}}},
        {"uvrCurve", 0, Uvr(false, false, false, false, false)},
        {"uvrCurve", 2, Uvr(true, false, true, true, false)},
        {"rstMode", 0, {{"rstTime", true}}},
        {"tsContact[7]", 0, {{"tsReset[7]", false}, {"tsDelay[7]", false}}},
        {"tsReset[1]", 1, {{"tsDelay[1]", false}, {"tsDelay[2]", true}}},
    };
    testing_support::ExpectRules(Acd01(), cases);
}

TEST_F(Acd01Page, RulesFollowTheClicks) {
    testing_support::ExpectEnabled(Acd01(), page.Enables(), Tocr(true, true, false), "KVI");
    testing_support::ExpectEnabled(Acd01(), page.Enables(), Iocr(true, true), "Inst. OCR DT");
    testing_support::ExpectEnabled(Acd01(), page.Enables(), Uvr(true, true, false, true, false),
                                   "UVR NI, RST Mode OFF");
    page.OnSelectionChanged(Field("iocrMode"), 1);
    testing_support::ExpectEnabled(Acd01(), page.Enables(), Iocr(true, false), "Inst.");
    page.OnSelectionChanged(Field("tocrCurve"), 5);
    testing_support::ExpectEnabled(Acd01(), page.Enables(), Tocr(true, false, true), "DT");
    page.OnSelectionChanged(Field("rstMode"), 0);
    page.OnSelectionChanged(Field("uvrCurve"), 0);
    testing_support::ExpectEnabled(Acd01(), page.Enables(), Uvr(false, false, false, false, false),
                                   "UVR OFF");
    page.OnSelectionChanged(Field("uvrCurve"), 1);
    testing_support::ExpectEnabled(Acd01(), page.Enables(), Uvr(true, true, false, true, true),
                                   "UVR NI with RST Mode ON");
}

// --- Status page ---

TEST(MzrAcd01, MeasurementsAreCurrentsAndLineVoltagesInTheirDecimals) {
    ReportFields fields;
    StatusPageModel page(Acd01(), fields);
    EXPECT_EQ(page.MeasurementTexts(),
              (std::vector<std::string>{"0.00", "0.00", "0.00", "0.00", "0.00"}));
    // Ia and Ic in 0.001 kA with three decimals; Vab, Vbc, Vca in 0.01 kV with two.
    const auto frame = testing_support::RegisterReply({1234, 5, 6600, 11000, 12345});
    page.ShowMeasurements(comm::ReplyView(frame));
    EXPECT_EQ(page.MeasurementTexts(),
              (std::vector<std::string>{"1.234", "0.005", "66.00", "110.00", "123.45"}));
}

TEST(MzrAcd01, SeventeenLampsOverBitsZeroToTwelveOfRegister1101) {
    // After the self-test lamps: OCR Start, TOCR A, TOCR C, IOCR A, IOCR C, OVR Start, OVR
    // AB, BC, CA, UVR Start, UVR AB, BC, CA.
    const std::vector<int> allClear = {1126, 1131, 1128, 1129, 1133, 1152, 1154, 1151, 1153,
                                       1137, 1171, 1159, 1172, 1135, 1173, 1164, 1174};
    EXPECT_EQ(testing_support::IconsAfterStateFlags(Acd01(), 0, 0), allClear);
    std::vector<int> starts = allClear;
    starts[4] = 1145;
    starts[13] = 1161;
    EXPECT_EQ(testing_support::IconsAfterStateFlags(Acd01(), 0, 0x0201), starts)
        << "the amber OCR and UVR Start lamps, the other eleven element lamps grey";
    // 0x1DDE: every trip bit (1..4, 6..8, 10..12), no Start bit.
    const std::vector<int> trips = {1126, 1131, 1128, 1129, 1133, 1148, 1150, 1147, 1149,
                                    1137, 1166, 1158, 1167, 1135, 1169, 1162, 1170};
    EXPECT_EQ(testing_support::IconsAfterStateFlags(Acd01(), 0, 0x1DDE), trips);
    EXPECT_EQ(testing_support::IconsAfterStateFlags(Acd01(), 0, 0xE000), allClear)
        << "bits 13 to 15 are not looked at";
}

TEST(MzrAcd01, FaultRecordTextsAndReportFields) {
    // 1300 count, 1301 element, 1302 time in 0.01 s with three decimals, 1303 Ia and 1304 Ic
    // in 0.01 A, 1305..1307 Vab, Vbc, Vca in 0.1 V.
    const FaultCase cases[] = {
        {{2, 4, 5, 1234, 567, 1100, 1101, 999},
         {"2", "IOCR C", "0.050", "12.34", "5.67", "110.0", "110.1", "99.9"},
         {"2", "IOCR C", "0.050 sec", "12.34 A", "5.67 A", "110.0 V", "110.1 V", "99.9 V"}},
        {{7, 11, 123, 0, 0, 0, 0, 0},
         {"7", "", "1.230", "0.00", "0.00", "0.0", "0.0", "0.0"},
         {"7", "", "1.230 sec", "0.00 A", "0.00 A", "0.0 V", "0.0 V", "0.0 V"}},
    };
    testing_support::ExpectFaultRecords(Acd01(), cases);
    const char* const texts[] = {"None",     "TOCR A",   "IOCR A",   "TOCR C",
                                 "IOCR C",   "OVR_A(B)", "OVR_B(C)", "OVR_C(A)",
                                 "UVR_A(B)", "UVR_B(C)", "UVR_C(A)", ""};
    for (std::uint16_t code = 0; code < 12; ++code) {
        ReportFields fields;
        StatusPageModel page(Acd01(), fields);
        const auto frame = testing_support::RegisterReply({1, code, 0, 0, 0, 0, 0, 0});
        page.ShowFaultRecord(comm::ReplyView(frame));
        EXPECT_EQ(page.FaultLines()[2], texts[code]) << "code " << code;
    }
}

// --- Report and file ---

TEST_F(Acd01Page, LeavingThePageWritesItsReportFields) {
    page.OnSelectionChanged(Field("tocrCurve"), 9);
    page.OnEditChanged(Field("iocrPickup"), "64");
    page.OnEditChanged(Field("phaseCtRatio"), "12");
    page.OnEditChanged(Field("ptRatio"), "66.7");
    page.OnSelectionChanged(Field("opMode"), 1);
    page.OnSelectionChanged(Field("rstMode"), 0);
    page.OnSelectionChanged(Field("tsContact[7]"), 8);
    EXPECT_TRUE(page.OnKillActive());
    EXPECT_EQ(fields.reportRelayType, 13);
    EXPECT_EQ(SlotBlock<OcrBlock>(fields, "Acd01Ocr"),
              (OcrBlock{"KLNI", "5.0 A", "10.0", "0.04 sec", "DT", "64 A", "0.04 sec"}));
    EXPECT_EQ(SlotBlock<OvrBlock>(fields, "Acd01Ovr"),
              (OvrBlock{"NI", "130.0 V", "10.0", "0.04 sec"}));
    EXPECT_EQ(SlotBlock<UvrBlock>(fields, "Acd01Uvr"),
              (UvrBlock{"NI", "90.0 V", "10.0", "0.04 sec", "INDUCTION", "ON", "60.0 sec"}));
    EXPECT_EQ(fields.frequency, "60");
    EXPECT_EQ(fields.phaseCtRatio, "12 : 5");
    EXPECT_EQ(fields.phasePtRatio, "66.7 : 1");
    EXPECT_EQ(fields.modbusBaudrate, "19200");
    EXPECT_EQ(fields.modbusAddress, "1");
    const char* const contacts[] = {"PROT_OR", "IOCR",   "TOCR",   "OVR_OR",
                                    "UVR_OR",  "OCR_OR", "OCR+UVR"};
    for (std::size_t k = 0; k < 7; ++k) {
        EXPECT_EQ(fields.outputs[k], (OutputFields{contacts[k], "Self", "0.00 sec"}))
            << "T/S " << k + 1;
    }
    EXPECT_TRUE(user.messages().empty());
}

TEST_F(Acd01Page, TheReportShowsItsThreeBlocksAndItsFault) {
    ASSERT_TRUE(page.OnKillActive());
    StatusPageModel status(Acd01(), fields);
    const auto frame = testing_support::RegisterReply({2, 4, 5, 1234, 567, 1100, 1101, 999});
    status.ShowFaultRecord(comm::ReplyView(frame));
    const std::string report = BuildReport(fields, std::tm{});
    const char* const parts[] = {
        "     O C R \r\n     -----\r\n     Timed  Curve         : KVI\r\n",
        "            Definite Time : 0.04 sec\r\n\r\n     O V R \r\n     -----\r\n",
        "     U V R \r\n     -----\r\n            Curve         : NI\r\n"
        "            Pickup        : 90.0 V\r\n",
        "     Phase CT Ratio          : 5 : 5\r\n"
        "     Phase PT Ratio          : 1.0 : 1\r\n\r\n",
        "     T/S 7 Output  - Contact : OVR+UVR\r\n",
        "     Fault Time    : 0.050 sec\r\n",
        "     Vca           : 99.9 V\r\n\r\n",
    };
    for (const char* part : parts) {
        EXPECT_NE(report.find(part), std::string::npos) << part << "\n---\n" << report;
    }
}

TEST(MzrAcd01, PayloadIsTheHandCountedBytes) {
    // T/S 1..7: 112; frequency 4, PT ratio 8, CT ratio 4: 128; Inst. OCR mode 4, pickup 4,
    // DT 8: 144; Time OCR curve 4 and three doubles: 172; OVR curve 4 and three doubles: 200;
    // UVR curve 4 and three doubles: 228; OP Mode 4, RST Mode 4, RST Time 8: 244; address 4,
    // baud rate 4: 252.
    EXPECT_EQ(doc::PayloadSize(Acd01()), 252U);
    SettingsRecord record = SettingsRecord::Initial(Acd01());
    record.Set(Field("ptRatio"), 3200.0);
    record.Set(Field("phaseCtRatio"), std::int32_t{12});
    record.Set(Field("iocrPickup"), std::int32_t{64});
    record.Set(Field("tocrCurve"), std::int32_t{9});
    record.Set(Field("opMode"), std::int32_t{1});
    record.Set(Field("rstMode"), std::int32_t{0});
    record.Set(Field("rstTime"), 180.0);
    const auto file = doc::WriteSettingsFile(Acd01(), record, "");
    ASSERT_EQ(file.size(), 4U + 252U + 1U);
    EXPECT_EQ(file[0], 13);
    using Bytes = std::vector<std::uint8_t>;
    using testing_support::PayloadBytes;
    EXPECT_EQ(PayloadBytes(file, 96, 4), (Bytes{9, 0, 0, 0})) << "tsContact[7] OVR+UVR";
    EXPECT_EQ(PayloadBytes(file, 112, 4), (Bytes{1, 0, 0, 0})) << "60 Hz";
    // 3200 = 1.5625 x 2^11: 0x40A9000000000000, then the CT ratio 12.
    EXPECT_EQ(PayloadBytes(file, 116, 12), (Bytes{0, 0, 0, 0, 0, 0, 0xA9, 0x40, 12, 0, 0, 0}));
    EXPECT_EQ(PayloadBytes(file, 128, 8), (Bytes{2, 0, 0, 0, 64, 0, 0, 0})) << "Inst. OCR";
    EXPECT_EQ(PayloadBytes(file, 144, 4), (Bytes{9, 0, 0, 0})) << "tocrCurve";
    EXPECT_EQ(PayloadBytes(file, 172, 4), (Bytes{1, 0, 0, 0})) << "ovrCurve";
    EXPECT_EQ(PayloadBytes(file, 200, 4), (Bytes{1, 0, 0, 0})) << "uvrCurve";
    EXPECT_EQ(PayloadBytes(file, 228, 8), (Bytes{1, 0, 0, 0, 0, 0, 0, 0})) << "OP, RST Mode";
    // 180 = 1.40625 x 2^7: 0x4066800000000000.
    EXPECT_EQ(PayloadBytes(file, 236, 8), (Bytes{0, 0, 0, 0, 0, 0x80, 0x66, 0x40}));
    EXPECT_EQ(PayloadBytes(file, 244, 8), (Bytes{1, 0, 0, 0, 6, 0, 0, 0})) << "address, baud";
}

TEST(MzrAcd01, TheViewKeepsTheTitle) {
    app::DocumentState created("Untitled");
    created.SetTitle("MZR-CD01");
    created.ApplyTitleRule(Acd01().titleRule, Acd01().modelName);
    EXPECT_EQ(created.title(), "MZR-CD01");
}

}  // namespace
}  // namespace mzr::pages
