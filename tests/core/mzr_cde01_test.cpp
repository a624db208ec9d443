// MZR-CDE01's own behaviour, worked out by hand from its tables: the OVR, UVR and OVGR blocks
// with the reset controls the UVR curve rules, both PT ratios and the reset time tested in
// double precision and never rounded, the form's own spelling of the ground ratio, fifteen
// lamps over register 1101, and the model name as the document title.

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

const models::ModelDescription& Cde01() {
    return models::MzrCde01Description();
}

FieldIndex Field(std::string_view name) {
    return testing_support::FieldOf(Cde01(), name);
}

using Cde01Page = testing_support::NewSettingPage<&Cde01>;

TEST(MzrCde01, DescribesItsViewAndDeviceCheck) {
    EXPECT_EQ(Cde01().type, 15);
    EXPECT_EQ(Cde01().modelName, "MZR-CDE01");
    EXPECT_EQ(Cde01().classPrefix, "CDE");
    EXPECT_EQ(Cde01().modelChars, 11U);
    EXPECT_EQ(Cde01().RegisterCount(), 45);
    EXPECT_EQ(Cde01().titleRule, models::TitleRule::kModelNameTitle);
    EXPECT_EQ(Cde01().measurementRegisters, 4);
    EXPECT_EQ(Cde01().faultRegisters, 7);
    EXPECT_EQ(Cde01().reportLayout.outputCount, 7U);
}

TEST(MzrCde01, TheFormKeepsItsSpellingOfTheGroundRatio) {
    // The form spells the ground ratio's label as it always has; the report spells it right.
    std::string label;
    for (const models::FormGroup& group : Cde01().form.groups) {
        for (const models::FormRow& row : group.rows) {
            if (row.field == Field("groundPtRatio")) {
                label = row.label;
            }
        }
    }
    EXPECT_EQ(label, "Gruond PT Ratio");
}

TEST(MzrCde01, InitialSettingsDownloadAsWorkedOutByHand) {
    // OVR: NI = 1, 130.0 V x 10, dial 10.0 x 10, (0.04 + 0.0005) x 100 -> 4; UVR: NI, 900,
    // 100, 4, OP Mode DIGITAL = 0, RST Mode OFF = 1, RST Time 60.0 x 10; Time OVGR: NI, 600,
    // 100, 4; Inst. OVGR: DT = 2, 120.0 x 10, 4; 60 Hz = 1, Delta = 0, both PT ratios
    // 1.0 x 10; T/S 1..7 contacts 1, 2, 6, 11, 12, 10, 13 with Self and 0; 19200 bps = 6
    // before the address 1.
    const std::vector<std::uint16_t> expected = {
        1, 1300, 100, 4, 1, 900, 100, 4, 0,  1, 600, 1,  600, 100, 4,  2, 1200, 4,  1, 0, 10, 10, 1,
        0, 0,    2,   0, 0, 6,   0,   0, 11, 0, 0,   12, 0,   0,   10, 0, 0,    13, 0, 0, 6,  1,
    };
    EXPECT_EQ(EncodeSettings(Cde01(), SettingsRecord::Initial(Cde01())), expected);
}

TEST_F(Cde01Page, EnteringThePageLeavesBothPtRatiosAsTyped) {
    EXPECT_EQ(page.EditText(Field("iovgrPickup")), "120.0");
    EXPECT_EQ(page.EditText(Field("rstTime")), "60.0");
    EXPECT_EQ(page.EditText(Field("tsDelay[6]")), "0.00");
    EXPECT_EQ(page.EditText(Field("ptRatio")), "1");
    EXPECT_EQ(page.EditText(Field("groundPtRatio")), "1");
    // 66.75 and 0.15 stay as typed; the reset time 90.55 snaps to 90.5, the Inst. OVGR pickup
    // 160 goes out as 1600.
    page.OnEditChanged(Field("ptRatio"), "66.75");
    page.OnEditChanged(Field("groundPtRatio"), "0.15");
    page.OnEditChanged(Field("rstTime"), "90.55");
    page.OnEditChanged(Field("iovgrPickup"), "160");
    ASSERT_TRUE(page.ReadControls());
    page.RedisplaySettings();
    EXPECT_EQ(page.EditText(Field("ptRatio")), "66.75");
    EXPECT_EQ(page.EditText(Field("groundPtRatio")), "0.15");
    EXPECT_EQ(page.EditText(Field("rstTime")), "90.5");
    EXPECT_EQ(page.EditText(Field("iovgrPickup")), "160.0");
    ASSERT_TRUE(page.ReadControls());
    const auto words = page.EncodeSettings();
    // (66.75 + 0.0005) x 10 = 667.505 -> 667; (0.15 + 0.0005) x 10 = 1.505 -> 1.
    EXPECT_EQ(words[20], 667);
    EXPECT_EQ(words[21], 1);
    EXPECT_EQ(words[10], 905);
    EXPECT_EQ(words[16], 1600);
}

TEST(MzrCde01, EntriesTheFormTakesAndRefuses) {
    const EntryCase cases[] = {
        {"iovgrPickup", "160", nullptr},
        {"iovgrPickup", "109.5", "Please enter a number between 110 and 160."},
        {"ovrPickup", "64.9", "Please enter a number between 65 and 170."},
        {"uvrPickup", "105.1", "Please enter a number between 30 and 105."},
        // Single precision: 170.000001 is 170.0f and passes.
        {"ovrPickup", "170.000001", nullptr},
        // Double precision for both PT ratios and the reset time.
        {"ptRatio", "3200.0001", "Please enter a number between 0.1 and 3200."},
        {"groundPtRatio", "3200.0001", "Please enter a number between 0.1 and 3200."},
        {"groundPtRatio", "0.1", nullptr},
        {"rstTime", "180", nullptr},
        {"rstTime", "180.000001", "Please enter a number between 0.1 and 180."},
        {"rstTime", "0.09", "Please enter a number between 0.1 and 180."},
        {"tovgrDtTime", "0.03", "Please enter a number between 0.04 and 60."},
        {"uvrTimeDial", "10.01", "Please enter a number between 0.1 and 10."},
        {"tsDelay[7]", "61", "Please enter a number between 0 and 60."},
        {"modbusAddress", "255", "Please enter an integer between 1 and 254."},
    };
    testing_support::ExpectEntries(Cde01(), cases);
}

TEST(MzrCde01, ListsAndEditsAreReadInTheirOrder) {
    // ..., the Inst. OVGR and Time OVGR lists, PT Connection, the ground PT ratio, the phase
    // PT ratio, RST Mode, RST Time. A refused ground PT ratio keeps the lists before it and
    // leaves the phase PT ratio and RST Mode unread.
    models::FormValues form = InitialForm(Cde01());
    form.selections[Field("tovgrCurve")] = 2;
    form.selections[Field("ptConnection")] = 1;
    form.selections[Field("rstMode")] = 0;
    form.texts[Field("groundPtRatio")] = "0.05";
    form.texts[Field("ptRatio")] = "5000";
    SettingsRecord record = SettingsRecord::Initial(Cde01());
    auto failure = ExchangeIn(Cde01(), form, record);
    ASSERT_TRUE(failure.has_value());
    EXPECT_EQ(failure->field, Field("groundPtRatio"));
    EXPECT_EQ(record.Integer(Field("tovgrCurve")), 2);
    EXPECT_EQ(record.Integer(Field("ptConnection")), 1);
    EXPECT_EQ(record.Real(Field("ptRatio")), 1.0);
    EXPECT_EQ(record.Integer(Field("rstMode")), 1);

    // The OVR edits come before the OVR curve: a refused OVR pickup leaves the curve unread,
    // after the delays, the frequency, the address and the baud rate were read.
    form = InitialForm(Cde01());
    form.selections[Field("baudRate")] = 2;
    form.selections[Field("ovrCurve")] = 0;
    form.texts[Field("ovrPickup")] = "200";
    form.texts[Field("uvrPickup")] = "200";
    record = SettingsRecord::Initial(Cde01());
    failure = ExchangeIn(Cde01(), form, record);
    ASSERT_TRUE(failure.has_value());
    EXPECT_EQ(failure->field, Field("ovrPickup"));
    EXPECT_EQ(record.Integer(Field("baudRate")), 2);
    EXPECT_EQ(record.Integer(Field("ovrCurve")), 1);
}

TEST(MzrCde01, UploadDecodesTheBlock) {
    auto words = EncodeSettings(Cde01(), SettingsRecord::Initial(Cde01()));
    words[2] = 25;      // ovrTimeDial 2.5
    words[8] = 1;       // opMode INDUCTION
    words[9] = 0;       // rstMode ON
    words[10] = 1800;   // rstTime 180.0 s
    words[16] = 1555;   // iovgrPickup 155.5 V
    words[19] = 1;      // ptConnection Wye
    words[20] = 31999;  // ptRatio 3199.9
    words[21] = 1;      // groundPtRatio 0.1
    words[40] = 0;      // tsContact[7] OFF
    words[43] = 0;      // 300 bps
    words[44] = 200;    // the address
    SettingsRecord record = SettingsRecord::Initial(Cde01());
    ASSERT_FALSE(DecodeUpload(Cde01(), words, record).has_value());
    EXPECT_EQ(record.Real(Field("ovrTimeDial")), 25 * 0.1);
    EXPECT_EQ(record.Integer(Field("opMode")), 1);
    EXPECT_EQ(record.Integer(Field("rstMode")), 0);
    EXPECT_EQ(record.Real(Field("rstTime")), 1800 * 0.1);
    EXPECT_EQ(record.Real(Field("iovgrPickup")), 1555 * 0.1);
    EXPECT_EQ(record.Integer(Field("ptConnection")), 1);
    EXPECT_EQ(record.Real(Field("ptRatio")), 31999 * 0.1);
    EXPECT_EQ(record.Real(Field("groundPtRatio")), 1 * 0.1);
    EXPECT_EQ(record.Integer(Field("tsContact[7]")), 0);
    EXPECT_EQ(record.Integer(Field("baudRate")), 0);
    EXPECT_EQ(record.Integer(Field("modbusAddress")), 200);
    const auto shown = testing_support::Redisplayed(Cde01(), record);
    EXPECT_EQ(shown.at("rstTime"), "180.0");
    EXPECT_EQ(shown.at("iovgrPickup"), "155.0");
    for (const char* kept : {"ptRatio", "groundPtRatio", "modbusAddress"}) {
        EXPECT_EQ(shown.count(kept), 0U) << kept << " is not redisplayed";
    }
    EXPECT_EQ(shown.size(), 19U) << "twelve element edits and seven delays";
}

// --- Enabling rules ---

EnabledFields Ovr(bool pickup, bool dial, bool dt) {
    return {{"ovrPickup", pickup}, {"ovrTimeDial", dial}, {"ovrDtTime", dt}};
}
EnabledFields Uvr(bool pickup, bool dial, bool dt, bool rstMode, bool rstTime) {
    return {{"uvrPickup", pickup},
            {"uvrTimeDial", dial},
            {"uvrDtTime", dt},
            {"rstMode", rstMode},
            {"rstTime", rstTime}};
}
EnabledFields Tovgr(bool pickup, bool dial, bool dt) {
    return {{"tovgrPickup", pickup}, {"tovgrTimeDial", dial}, {"tovgrDtTime", dt}};
}

TEST(MzrCde01, EnablingRules) {
    const RuleCase cases[] = {
        {"ovrCurve", 0, Ovr(false, false, false)},
        {"ovrCurve", 1, Ovr(true, true, false)},
        {"ovrCurve", 2, Ovr(true, false, true)},
        // The new page's RST Mode is OFF: an active curve enables RST Mode, not RST Time.
        {"uvrCurve", 0, Uvr(false, false, false, false, false)},
        {"uvrCurve", 1, Uvr(true, true, false, true, false)},
        {"uvrCurve", 2, Uvr(true, false, true, true, false)},
        {"rstMode", 0, {{"rstTime", true}}},
        {"rstMode", 1, {{"rstTime", false}}},
        {"tovgrCurve", 0, Tovgr(false, false, false)},
        {"tovgrCurve", 1, Tovgr(true, true, false)},
        {"tovgrCurve", 2, Tovgr(true, false, true)},
        {"iovgrMode", 0, {{"iovgrPickup", false}, {"iovgrDtTime", false}}},
        {"iovgrMode", 1, {{"iovgrPickup", true}, {"iovgrDtTime", false}}},
        {"iovgrMode", 2, {{"iovgrPickup", true}, {"iovgrDtTime", true}}},
        {"iovgrMode", 3, {{"iovgrPickup", true}, {"iovgrDtTime", true}}},  // "DT or higher"
        {"tsContact[5]", 0, {{"tsReset[5]", false}, {"tsDelay[5]", false}, {"tsDelay[6]", true}}},
        {"tsReset[7]", 1, {{"tsReset[7]", true}, {"tsDelay[7]", false}}},
    };
    testing_support::ExpectRules(Cde01(), cases);
}

TEST_F(Cde01Page, TheUvrCurveRulesTheResetControlsAsTheUserClicks) {
    // A new page: UVR NI, RST Mode OFF.
    testing_support::ExpectEnabled(Cde01(), page.Enables(), Uvr(true, true, false, true, false),
                                   "a new page");
    page.OnSelectionChanged(Field("rstMode"), 0);
    testing_support::ExpectEnabled(Cde01(), page.Enables(), Uvr(true, true, false, true, true),
                                   "RST Mode ON");
    // The UVR curve's handler ends with the RST Mode handler while RST Mode is enabled, which
    // reports the change once more.
    int before = counter.changes;
    page.OnSelectionChanged(Field("uvrCurve"), 0);
    EXPECT_EQ(counter.changes, before + 1) << "RST Mode disabled: its handler does not run";
    testing_support::ExpectEnabled(Cde01(), page.Enables(), Uvr(false, false, false, false, false),
                                   "UVR OFF");
    // Turned on again, the curve enables RST Mode and lets it decide RST Time: still ON.
    before = counter.changes;
    page.OnSelectionChanged(Field("uvrCurve"), 2);
    EXPECT_EQ(counter.changes, before + 2) << "the curve's notice and RST Mode's";
    testing_support::ExpectEnabled(Cde01(), page.Enables(), Uvr(true, false, true, true, true),
                                   "UVR DT");
    // The Time OVGR curve DT: its DT time on, its time dial off; Inst. OVGR OFF: both off.
    page.OnSelectionChanged(Field("tovgrCurve"), 2);
    page.OnSelectionChanged(Field("iovgrMode"), 0);
    testing_support::ExpectEnabled(Cde01(), page.Enables(),
                                   {{"tovgrTimeDial", false},
                                    {"tovgrDtTime", true},
                                    {"iovgrPickup", false},
                                    {"iovgrDtTime", false}},
                                   "Time OVGR DT, Inst. OVGR OFF");
}

// --- Status page ---

TEST(MzrCde01, MeasurementsAreFourVoltagesInKilovolts) {
    ReportFields fields;
    StatusPageModel page(Cde01(), fields);
    EXPECT_EQ(page.MeasurementTexts(), (std::vector<std::string>{"0.0", "0.0", "0.0", "0.0"}));
    const auto frame = testing_support::RegisterReply({12345, 6600, 11000, 63});
    page.ShowMeasurements(comm::ReplyView(frame));
    EXPECT_EQ(page.MeasurementTexts(),
              (std::vector<std::string>{"123.45", "66.00", "110.00", "0.63"}));
}

TEST(MzrCde01, FifteenLampsOverBitsZeroToTenOfRegister1101) {
    // After the self-test lamps: OVR Start, OVR A(B), B(C), C(A), UVR Start, UVR A(B), B(C),
    // C(A), OVGR Start, TOVGR N, IOVGR N.
    const std::vector<int> allClear = {1126, 1131, 1128, 1129, 1137, 1166, 1168, 1170,
                                       1135, 1175, 1176, 1177, 1134, 1189, 1188};
    EXPECT_EQ(testing_support::IconsAfterStateFlags(Cde01(), 0, 0), allClear);
    std::vector<int> ground = allClear;
    ground[13] = 1187;
    ground[14] = 1186;
    EXPECT_EQ(testing_support::IconsAfterStateFlags(Cde01(), 0, 0x0600), ground)
        << "the red TOVGR and IOVGR lamps, the other nine grey";
    std::vector<int> starts = allClear;
    starts[4] = 1064;
    starts[8] = 1161;
    starts[12] = 1066;
    EXPECT_EQ(testing_support::IconsAfterStateFlags(Cde01(), 0, 0x0111), starts)
        << "the three amber Start lamps";
    const std::vector<int> phases = {1126, 1131, 1128, 1129, 1137, 1165, 1167, 1169,
                                     1135, 1172, 1173, 1174, 1134, 1189, 1188};
    EXPECT_EQ(testing_support::IconsAfterStateFlags(Cde01(), 0, 0x00EE), phases);
    EXPECT_EQ(testing_support::IconsAfterStateFlags(Cde01(), 0, 0xF800), allClear)
        << "bits 11 to 15 are not looked at";
}

TEST(MzrCde01, FaultRecordTextsAndReportFields) {
    // 1300 count, 1301 element, 1302 time in 0.01 s with three decimals, 1303..1306 Va(b),
    // Vb(c), Vc(a) and Vo in 0.1 V.
    const FaultCase cases[] = {
        {{3, 8, 123, 1100, 1101, 999, 635},
         {"3", "IOVGR", "1.230", "110.0", "110.1", "99.9", "63.5"},
         {"3", "IOVGR", "1.230 sec", "110.0 V", "110.1 V", "99.9 V", "63.5 V"}},
        {{1, 9, 4, 0, 0, 0, 0},
         {"1", "", "0.040", "0.0", "0.0", "0.0", "0.0"},
         {"1", "", "0.040 sec", "0.0 V", "0.0 V", "0.0 V", "0.0 V"}},
    };
    testing_support::ExpectFaultRecords(Cde01(), cases);
    const char* const texts[] = {"None",     "OVR_A(B)", "OVR_B(C)", "OVR_C(A)", "UVR_A(B)",
                                 "UVR_B(C)", "UVR_C(A)", "TOVGR",    "IOVGR",    ""};
    for (std::uint16_t code = 0; code < 10; ++code) {
        ReportFields fields;
        StatusPageModel page(Cde01(), fields);
        const auto frame = testing_support::RegisterReply({1, code, 0, 0, 0, 0, 0});
        page.ShowFaultRecord(comm::ReplyView(frame));
        EXPECT_EQ(fields.faultFields[1], texts[code]) << "code " << code;
    }
}

// --- Report, file and title ---

TEST_F(Cde01Page, LeavingThePageWritesItsReportFields) {
    page.OnSelectionChanged(Field("ptConnection"), 1);
    page.OnEditChanged(Field("ptRatio"), "66.7");
    page.OnEditChanged(Field("groundPtRatio"), "12.34");
    page.OnSelectionChanged(Field("opMode"), 1);
    page.OnSelectionChanged(Field("rstMode"), 0);
    page.OnEditChanged(Field("rstTime"), "120.5");
    page.OnSelectionChanged(Field("tsReset[7]"), 1);
    EXPECT_TRUE(page.OnKillActive());
    EXPECT_EQ(fields.reportRelayType, 15);
    EXPECT_EQ(SlotBlock<OvrBlock>(fields, "Cde01Ovr"),
              (OvrBlock{"NI", "130.0 V", "10.0", "0.04 sec"}));
    EXPECT_EQ(SlotBlock<UvrBlock>(fields, "Cde01Uvr"),
              (UvrBlock{"NI", "90.0 V", "10.0", "0.04 sec", "INDUCTION", "ON", "120.5 sec"}));
    EXPECT_EQ(SlotBlock<OcrBlock>(fields, "Cde01Ovgr"),
              (OcrBlock{"NI", "60.0 V", "10.0", "0.04 sec", "DT", "120.0 V", "0.04 sec"}));
    EXPECT_EQ(fields.frequency, "60");
    EXPECT_EQ(fields.ptConnection, "Wye");
    EXPECT_EQ(fields.phasePtRatio, "66.7 : 1");
    EXPECT_EQ(fields.groundPtRatio, "12.3 : 1");
    EXPECT_EQ(fields.modbusBaudrate, "19200");
    EXPECT_EQ(fields.modbusAddress, "1");
    const char* const contacts[] = {"PROT_OR", "OVR_OR",  "UVR_OR",     "IOVGR",
                                    "TOVGR",   "OVR+UVR", "IOVGR+TOVGR"};
    for (std::size_t k = 0; k < 7; ++k) {
        EXPECT_EQ(fields.outputs[k].contact, contacts[k]) << "T/S " << k + 1;
    }
    EXPECT_EQ(fields.outputs[6].reset, "Manual");
    EXPECT_TRUE(user.messages().empty());
}

TEST_F(Cde01Page, TheReportShowsItsThreeBlocksAndThreeRatioLines) {
    ASSERT_TRUE(page.OnKillActive());
    StatusPageModel status(Cde01(), fields);
    const auto frame = testing_support::RegisterReply({3, 8, 123, 1100, 1101, 999, 635});
    status.ShowFaultRecord(comm::ReplyView(frame));
    const std::string report = BuildReport(fields, std::tm{});
    const char* const parts[] = {
        "     O V R \r\n     -----\r\n            Curve         : NI\r\n"
        "            Pickup        : 130.0 V\r\n",
        "            Manual Reset  : DIGITAL\r\n"
        "            RST Mode      : OFF\r\n"
        "            RST Time      : 60.0 sec\r\n\r\n"
        "     O V G R \r\n     -------\r\n",
        "     PT Connection           : Delta\r\n"
        "     Phase PT Ratio          : 1.0 : 1\r\n"
        "     Ground PT Ratio         : 1.0 : 1\r\n\r\n",
        "     T/S 7 Output  - Contact : IOVGR+TOVGR\r\n",
        "     Fault Element : IOVGR\r\n",
        "     Vo            : 63.5 V\r\n\r\n",
    };
    for (const char* part : parts) {
        EXPECT_NE(report.find(part), std::string::npos) << part << "\n---\n" << report;
    }
}

TEST(MzrCde01, PayloadIsTheHandCountedBytes) {
    // T/S 1..7: 7 x 16 = 112; frequency 4, PT connection 4, two PT ratios 16: 136; OVR curve
    // 4 and three doubles: 164; UVR curve 4 and three doubles: 192; Inst. OVGR mode 4, pickup
    // 8, DT 8: 212; Time OVGR curve 4 and three doubles: 240; OP Mode 4, RST Mode 4, RST Time
    // 8: 256; address 4, baud rate 4: 264.
    EXPECT_EQ(doc::PayloadSize(Cde01()), 264U);
    SettingsRecord record = SettingsRecord::Initial(Cde01());
    record.Set(Field("ptConnection"), std::int32_t{1});
    record.Set(Field("ptRatio"), 3200.0);
    record.Set(Field("iovgrPickup"), 160.0);
    record.Set(Field("opMode"), std::int32_t{1});
    record.Set(Field("rstMode"), std::int32_t{0});
    record.Set(Field("rstTime"), 180.0);
    const auto file = doc::WriteSettingsFile(Cde01(), record, "");
    ASSERT_EQ(file.size(), 4U + 264U + 1U);
    EXPECT_EQ(file[0], 15);
    using Bytes = std::vector<std::uint8_t>;
    using testing_support::PayloadBytes;
    EXPECT_EQ(PayloadBytes(file, 48, 4), (Bytes{11, 0, 0, 0})) << "tsContact[4] IOVGR";
    EXPECT_EQ(PayloadBytes(file, 112, 8), (Bytes{1, 0, 0, 0, 1, 0, 0, 0})) << "60 Hz, Wye";
    // 3200 = 1.5625 x 2^11: 0x40A9000000000000; then the ground ratio 1.0: 0x3FF0000000000000.
    EXPECT_EQ(PayloadBytes(file, 120, 16),
              (Bytes{0, 0, 0, 0, 0, 0, 0xA9, 0x40, 0, 0, 0, 0, 0, 0, 0xF0, 0x3F}));
    EXPECT_EQ(PayloadBytes(file, 136, 4), (Bytes{1, 0, 0, 0})) << "ovrCurve";
    EXPECT_EQ(PayloadBytes(file, 192, 4), (Bytes{2, 0, 0, 0})) << "iovgrMode";
    // 160 = 1.25 x 2^7: 0x4064000000000000.
    EXPECT_EQ(PayloadBytes(file, 196, 8), (Bytes{0, 0, 0, 0, 0, 0, 0x64, 0x40}));
    EXPECT_EQ(PayloadBytes(file, 212, 4), (Bytes{1, 0, 0, 0})) << "tovgrCurve";
    EXPECT_EQ(PayloadBytes(file, 240, 8), (Bytes{1, 0, 0, 0, 0, 0, 0, 0})) << "OP, RST Mode";
    // 180 = 1.40625 x 2^7: 0x4066800000000000.
    EXPECT_EQ(PayloadBytes(file, 248, 8), (Bytes{0, 0, 0, 0, 0, 0x80, 0x66, 0x40}));
    EXPECT_EQ(PayloadBytes(file, 256, 8), (Bytes{1, 0, 0, 0, 6, 0, 0, 0})) << "address, baud";
}

TEST(MzrCde01, TheViewTakesTheModelNameAsTitleUnlessAFileWasOpened) {
    app::DocumentState created("Untitled");
    created.SetTitle("MZR-A01");
    created.ApplyTitleRule(Cde01().titleRule, Cde01().modelName);
    EXPECT_EQ(created.title(), "MZR-CDE01");

    app::DocumentState opened("Untitled");
    opened.OnOpened("plant.mzr", false);
    opened.ApplyTitleRule(Cde01().titleRule, Cde01().modelName);
    EXPECT_EQ(opened.title(), "plant.mzr");
    EXPECT_FALSE(opened.openedMark());
}

}  // namespace
}  // namespace mzr::pages
