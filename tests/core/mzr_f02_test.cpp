// MZR-F02's own behaviour, worked out by hand from its tables: the 16-bit reference phase
// angles, the page that does not redisplay on entry, the payload whose Inst. DGR definite time
// comes before its Io pickup, the "DT or higher" rules, and the phasor status texts.

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "app/document_state.h"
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

const models::ModelDescription& F02() {
    return models::MzrF02Description();
}

FieldIndex Field(std::string_view name) {
    return testing_support::FieldOf(F02(), name);
}

// A Setting page of a new document, entered once as the sheet does when it is shown.
using F02Page = testing_support::NewSettingPage<&F02>;

TEST(MzrF02, InitialSettingsDownloadAsWorkedOutByHand) {
    // 4000 curve NI = 1; 4001 Vo 15.0 x 10; 4002 Io (0.5 + 0.0005) x 10 = 5.005 -> 5;
    // 4003 phase 45; 4004 time dial 10.0 x 10; 4005 (0.04 + 0.0005) x 100 -> 4; 4006 mode
    // DT = 2; 4007 Vo 150; 4008 Io 5.0 x 10; 4009 45; 4010 4; 4011 60 Hz = 1; 4012 PT ratio
    // 1.0 x 10; 4013 CT ratio 5; 4014..4028 contact, reset, delay of T/S 1..5 (contacts 1,
    // 2, 3, 1, 1); 4029 19200 bps = 6; 4030 address 1.
    const std::vector<std::uint16_t> expected = {
        1, 150, 5, 45, 100, 4, 2, 150, 50, 45, 4, 1, 10, 5, 1, 0,
        0, 2,   0, 0,  3,   0, 0, 1,   0,  0,  1, 0, 0,  6, 1,
    };
    EXPECT_EQ(EncodeSettings(F02(), SettingsRecord::Initial(F02())), expected);
}

TEST_F(F02Page, EnteringThePageNeitherRedisplaysNorChangesWhatWasTyped) {
    // No redisplay: the edits keep the texts of the new page.
    EXPECT_EQ(page.EditText(Field("tsDelay[1]")), "0");
    EXPECT_EQ(page.EditText(Field("groundPtRatio")), "1");
    EXPECT_EQ(page.EditText(Field("tdgrVoPickup")), "15.0");
    // Typed and left, 2.25 snaps down to 2.2 at once; leaving the page reads that, and
    // coming back writes it out as "2.2" again.
    page.OnEditChanged(Field("tdgrTimeDial"), "2.25");
    ASSERT_TRUE(page.OnKillActive());
    EXPECT_EQ(page.Record().Real(Field("tdgrTimeDial")), 2.2);
    page.OnSetActive();
    EXPECT_EQ(page.EditText(Field("tdgrTimeDial")), "2.2");
    EXPECT_EQ(page.EditText(Field("tsDelay[1]")), "0");
    // The download redisplays first, and sends what the page shows: 22.
    page.RedisplaySettings();
    EXPECT_EQ(page.EditText(Field("tdgrTimeDial")), "2.2");
    EXPECT_EQ(page.EditText(Field("tsDelay[1]")), "0.00");
    ASSERT_TRUE(page.ReadControls());
    EXPECT_EQ(page.EncodeSettings()[4], 22);
}

TEST_F(F02Page, PickupsAndRatiosAreShownAndSentOnTheirSteps) {
    // The Inst. DGR Io pickup steps by 0.1 A (not the 0.5 of its range text): 2.3 stays 2.3
    // and goes out as 23. The CT ratio steps by 5: 12 shows and goes out as 10.
    page.OnEditChanged(Field("idgrIoPickup"), "2.3");
    page.OnEditChanged(Field("groundCtRatio"), "12");
    page.OnEditChanged(Field("tdgrIoPickup"), "7.5");
    page.OnEditChanged(Field("tdgrRefPhase"), "60");
    ASSERT_TRUE(page.ReadControls());
    page.RedisplaySettings();
    EXPECT_EQ(page.EditText(Field("idgrIoPickup")), "2.3");
    EXPECT_EQ(page.EditText(Field("groundCtRatio")), "10");
    EXPECT_EQ(page.EditText(Field("tdgrIoPickup")), "7.5");
    EXPECT_EQ(page.EditText(Field("tdgrRefPhase")), "60");
    ASSERT_TRUE(page.ReadControls());
    const auto words = page.EncodeSettings();
    EXPECT_EQ(words[8], 23);
    EXPECT_EQ(words[13], 10);
    EXPECT_EQ(words[2], 75);
    EXPECT_EQ(words[3], 60);
}

TEST_F(F02Page, EveryEditMarksTheDocumentModified) {
    // The Ground CT Ratio and the Inst. DGR DT Time notify like the other edits.
    for (const char* name : {"groundCtRatio", "idgrDtTime", "tdgrRefPhase", "tsDelay[2]"}) {
        const int before = counter.changes;
        page.OnEditChanged(Field(name), "7");
        EXPECT_EQ(counter.changes, before + 1) << name;
    }
}

TEST(MzrF02, EntriesTheFormTakesAndRefuses) {
    const EntryCase cases[] = {
        // The Time DGR Io pickup takes up to 10 A, whatever its range text says.
        {"tdgrIoPickup", "7.5", nullptr},
        {"tdgrIoPickup", "10", nullptr},
        {"tdgrIoPickup", "10.5", "Please enter a number between 0.1 and 10."},
        {"idgrIoPickup", "0.4", "Please enter a number between 0.5 and 50."},
        {"tdgrVoPickup", "4.9", "Please enter a number between 5 and 100."},
        {"idgrDtTime", "0.03", "Please enter a number between 0.04 and 60."},
        // Single precision for the reals: 60.0000001 is 60.0f. Double for the PT ratio.
        {"tdgrDtTime", "60.0000001", nullptr},
        {"groundPtRatio", "3200.0001", "Please enter a number between 0.1 and 3200."},
        // The phase angles: tested as ints; a text past 16 bits is refused, not wrapped
        // (65581 would wrap to 45, inside the range).
        {"tdgrRefPhase", "61", "Please enter an integer between 0 and 60."},
        {"idgrRefPhase", "-1", "Please enter an integer between 0 and 60."},
        {"tdgrRefPhase", "65581", "Please enter an integer."},
        {"idgrRefPhase", "45.0", "Please enter an integer."},
        {"groundCtRatio", "4", "Please enter an integer between 5 and 10000."},
        {"groundCtRatio", "10005", "Please enter an integer between 5 and 10000."},
        {"modbusAddress", "0", "Please enter an integer between 1 and 254."},
    };
    for (const auto& c : cases) {
        models::FormValues form = InitialForm(F02());
        form.texts[Field(c.field)] = c.text;
        SettingsRecord record = SettingsRecord::Initial(F02());
        const auto failure = ExchangeIn(F02(), form, record);
        if (c.message == nullptr) {
            EXPECT_FALSE(failure.has_value()) << c.field << " = " << c.text;
            continue;
        }
        ASSERT_TRUE(failure.has_value()) << c.field << " = " << c.text;
        EXPECT_EQ(F02().fields[failure->field].name, c.field) << c.text;
        EXPECT_EQ(failure->message, c.message) << c.field << " = " << c.text;
        if (std::string_view(c.text) == "65581") {
            EXPECT_EQ(record.Value(Field(c.field)), SettingValue{std::int16_t{45}})
                << "the refused text leaves the angle as it was";
        }
    }
}

TEST(MzrF02, ListsAreReadAtTheirPlaceInTheExchange) {
    // The CT ratio fails after the T/S lists and before the curve and mode lists: the
    // contact change is read, the curve change is not.
    models::FormValues form = InitialForm(F02());
    form.selections[Field("tsContact[4]")] = 0;
    form.selections[Field("tdgrCurve")] = 2;
    form.texts[Field("groundCtRatio")] = "3";
    form.texts[Field("tdgrVoPickup")] = "500";
    SettingsRecord record = SettingsRecord::Initial(F02());
    const auto failure = ExchangeIn(F02(), form, record);
    ASSERT_TRUE(failure.has_value());
    EXPECT_EQ(failure->field, Field("groundCtRatio"));
    EXPECT_EQ(record.Integer(Field("tsContact[4]")), 0);
    EXPECT_EQ(record.Integer(Field("groundCtRatio")), 3) << "kept as read";
    EXPECT_EQ(record.Integer(Field("tdgrCurve")), 1);
}

TEST(MzrF02, UploadTakesTheAnglesAsTheyAre) {
    auto words = EncodeSettings(F02(), SettingsRecord::Initial(F02()));
    words[3] = 30;      // tdgrRefPhase
    words[9] = 0;       // idgrRefPhase
    words[8] = 23;      // idgrIoPickup 2.3
    words[12] = 32000;  // groundPtRatio 3200.0
    words[13] = 10000;  // groundCtRatio
    SettingsRecord record = SettingsRecord::Initial(F02());
    ASSERT_FALSE(DecodeUpload(F02(), words, record).has_value());
    EXPECT_EQ(record.Value(Field("tdgrRefPhase")), SettingValue{std::int16_t{30}});
    EXPECT_EQ(record.Value(Field("idgrRefPhase")), SettingValue{std::int16_t{0}});
    EXPECT_EQ(record.Real(Field("idgrIoPickup")), 23 * 0.1);
    EXPECT_EQ(record.Real(Field("groundPtRatio")), 32000 * 0.1);
    EXPECT_EQ(record.Integer(Field("groundCtRatio")), 10000);
}

// --- Enabling rules ---

TEST(MzrF02, EnablingRules) {
    const auto time = [](bool vo, bool io, bool ref, bool dial, bool dt) {
        return std::vector<std::pair<const char*, bool>>{{"tdgrVoPickup", vo},
                                                         {"tdgrIoPickup", io},
                                                         {"tdgrRefPhase", ref},
                                                         {"tdgrTimeDial", dial},
                                                         {"tdgrDtTime", dt}};
    };
    const auto inst = [](bool vo, bool io, bool ref, bool dt) {
        return std::vector<std::pair<const char*, bool>>{
            {"idgrVoPickup", vo}, {"idgrIoPickup", io}, {"idgrRefPhase", ref}, {"idgrDtTime", dt}};
    };
    const RuleCase cases[] = {
        {"tdgrCurve", 0, time(false, false, false, false, false)},
        {"tdgrCurve", 1, time(true, true, true, true, false)},
        {"tdgrCurve", 2, time(true, true, true, false, true)},
        {"tdgrCurve", 3, time(true, true, true, false, true)},  // "DT or higher"
        {"idgrMode", 0, inst(false, false, false, false)},
        {"idgrMode", 1, inst(true, true, true, false)},
        {"idgrMode", 2, inst(true, true, true, true)},
        {"idgrMode", 3, inst(true, true, true, true)},
        {"tsContact[2]", 0, {{"tsReset[2]", false}, {"tsDelay[2]", false}, {"tsDelay[1]", true}}},
        {"tsReset[4]", 1, {{"tsReset[4]", true}, {"tsDelay[4]", false}}},
    };
    testing_support::ExpectRules(F02(), cases);
}

TEST(MzrF02, ANewPageIsConsistentWithItsRules) {
    const models::FormValues form = InitialForm(F02());
    const models::EnableStates enables = InitialEnableStates(F02(), form);
    EXPECT_TRUE(enables.IsEnabled(Field("tdgrTimeDial")));
    EXPECT_FALSE(enables.IsEnabled(Field("tdgrDtTime")));
    EXPECT_TRUE(enables.IsEnabled(Field("idgrDtTime")));
    EXPECT_TRUE(enables.IsEnabled(Field("tsDelay[5]")));
}

// --- Status page ---

TEST(MzrF02, MeasurementsArePhasors) {
    ReportFields fields;
    StatusPageModel page(F02(), fields);
    EXPECT_EQ(page.MeasurementTexts(), (std::vector<std::string>{"0.0 ∠ 0.0 ˚", "0.00 ∠ 0.0 ˚"}));
    // Vo 1234 x 0.01 kV at 900 x 0.1 degree; In 12345 x 0.001 kA at 55 x 0.1 degree.
    const auto frame = testing_support::RegisterReply({1234, 900, 12345, 55});
    page.ShowMeasurements(comm::ReplyView(frame));
    EXPECT_EQ(page.MeasurementTexts(),
              (std::vector<std::string>{"12.34 ∠ 90.0 ˚", "12.345 ∠ 5.5 ˚"}));
}

TEST(MzrF02, DgrLampsFollowTheLowByteOfRegister1101) {
    ReportFields fields;
    StatusPageModel page(F02(), fields);
    EXPECT_EQ(page.VisibleIconId(4), 1235) << "no data before the first poll";
    page.ShowStateFlags(0x0000, 0x0005);
    EXPECT_EQ(page.VisibleIconId(4), 1234) << "DGR Start: the amber set icon";
    EXPECT_EQ(page.VisibleIconId(5), 1242) << "DGR Time'd: the grey clear icon";
    EXPECT_EQ(page.VisibleIconId(6), 1238) << "DGR Ints.: the red set icon";
    EXPECT_EQ(page.VisibleIconId(0), 1126);
}

TEST(MzrF02, FaultRecordTextsAndReportFields) {
    // 1300 count, 1301 element, 1302 time in 0.01 s shown with three decimals, 1303 Vo in
    // 0.1 V, 1304 In in 0.01 A, 1305 and 1306 their angles in 0.1 degree.
    const FaultCase cases[] = {
        {{2, 1, 150, 1234, 4321, 900, 1800},
         {"2", "TDGR", "1.500", "123.4 ∠ 90.0 ˚", "43.21 ∠ 180.0 ˚"},
         {"2", "TDGR", "1.500 sec", "123.4 ∠ 90.0 ˚ V", "43.21 ∠ 180.0 ˚ A"}},
        {{1, 2, 7, 50, 5, 3599, 5},
         {"1", "IDGR", "0.070", "5.0 ∠ 359.9 ˚", "0.05 ∠ 0.5 ˚"},
         {"1", "IDGR", "0.070 sec", "5.0 ∠ 359.9 ˚ V", "0.05 ∠ 0.5 ˚ A"}},
        {{4, 3, 0, 0, 0, 0, 0},
         {"4", "", "0.000", "0.0 ∠ 0.0 ˚", "0.00 ∠ 0.0 ˚"},
         {"4", "", "0.000 sec", "0.0 ∠ 0.0 ˚ V", "0.00 ∠ 0.0 ˚ A"}},
    };
    testing_support::ExpectFaultRecords(F02(), cases);
}

TEST(MzrF02, ANewStatusPageShowsNoneOnItsFiveValueLines) {
    ReportFields fields;
    StatusPageModel page(F02(), fields);
    EXPECT_EQ(page.FaultLines(),
              (std::vector<std::string>{"none", "", "none", "", "none", "", "none", "", "none"}));
    EXPECT_EQ(page.MeasurementCount(), 4);
    EXPECT_EQ(page.FaultCount(), 7);
}

// --- Report, file and title ---

TEST_F(F02Page, LeavingThePageWritesItsReportFields) {
    page.OnEditChanged(Field("idgrRefPhase"), "30");
    page.OnEditChanged(Field("groundCtRatio"), "400");
    page.OnSelectionChanged(Field("tsReset[5]"), 1);
    EXPECT_TRUE(page.OnKillActive());
    EXPECT_EQ(fields.reportRelayType, 9);
    EXPECT_EQ(SlotBlock<DgrBlock>(fields, "F02Dgr"),
              (DgrBlock{"NI", "15.0 V", "0.5 A", "45 °", "10.0 sec", "0.04 sec", "DT", "15.0 V",
                        "5.0 A", "30 °", "0.04 sec"}));
    EXPECT_EQ(fields.frequency, "60");
    EXPECT_EQ(fields.groundPtRatio, "1.0 : 1");
    EXPECT_EQ(fields.groundCtRatio, "400 : 5");
    EXPECT_EQ(fields.modbusBaudrate, "19200");
    EXPECT_EQ(fields.modbusAddress, "1");
    EXPECT_EQ(fields.outputs[1], (OutputFields{"IDGR", "Self", "0.00 sec"}));
    EXPECT_EQ(fields.outputs[4], (OutputFields{"PROT_OR", "Manual", "0.00 sec"}));
    EXPECT_TRUE(user.messages().empty());
}

TEST(MzrF02, PayloadIsTheHandCountedBytes) {
    // T/S 1..5: 5 x (4 + 4 + 8) = 80; frequency 4, PT ratio 8, CT ratio 4: 96; curve 4,
    // Vo 8, Io 8, phase 2, time dial 8, DT time 8: 134; mode 4, Vo 8, DT time 8, Io 8,
    // phase 2: 164; address and baud rate: 172.
    EXPECT_EQ(doc::PayloadSize(F02()), 172U);
    SettingsRecord record = SettingsRecord::Initial(F02());
    record.Set(Field("tdgrRefPhase"), std::int16_t{60});
    record.Set(Field("idgrRefPhase"), std::int16_t{-2});
    const auto file = doc::WriteSettingsFile(F02(), record, "");
    ASSERT_EQ(file.size(), 4U + 172U + 1U) << "type, payload, empty string";
    EXPECT_EQ(file[0], 9);
    auto bytesAt = [&file](std::size_t payloadOffset, std::size_t count) {
        return testing_support::PayloadBytes(file, payloadOffset, count);
    };
    using Bytes = std::vector<std::uint8_t>;
    EXPECT_EQ(bytesAt(92, 4), (Bytes{5, 0, 0, 0})) << "groundCtRatio";
    EXPECT_EQ(bytesAt(96, 4), (Bytes{1, 0, 0, 0})) << "tdgrCurve";
    // 60 as a short, then the time dial 10.0 = 1.25 x 2^3: 0x4024000000000000.
    EXPECT_EQ(bytesAt(116, 10), (Bytes{60, 0, 0, 0, 0, 0, 0, 0, 0x24, 0x40}));
    EXPECT_EQ(bytesAt(134, 4), (Bytes{2, 0, 0, 0})) << "idgrMode";
    // The Inst. DGR DT time before its Io pickup: 0.04 is the double 0x3FA47AE147AE147B,
    // 5.0 = 1.25 x 2^2 is 0x4014000000000000.
    EXPECT_EQ(bytesAt(146, 8), (Bytes{0x7B, 0x14, 0xAE, 0x47, 0xE1, 0x7A, 0xA4, 0x3F}));
    EXPECT_EQ(bytesAt(154, 8), (Bytes{0, 0, 0, 0, 0, 0, 0x14, 0x40}));
    // -2 as a short, then the address and the baud rate.
    EXPECT_EQ(bytesAt(162, 10), (Bytes{0xFE, 0xFF, 1, 0, 0, 0, 6, 0, 0, 0}));
}

TEST(MzrF02, TheViewRestoresTheSavedTitleUnlessAFileWasOpened) {
    app::DocumentState created("Untitled");
    created.SetTitle("MZR-A01");
    created.ApplyTitleRule(F02().titleRule, F02().modelName);
    EXPECT_EQ(created.title(), "Untitled");

    app::DocumentState opened("Untitled");
    opened.OnOpened("plant.mzr", false);
    opened.ApplyTitleRule(F02().titleRule, F02().modelName);
    EXPECT_EQ(opened.title(), "plant.mzr");
    EXPECT_FALSE(opened.openedMark());
}

}  // namespace
}  // namespace mzr::pages
