// MZR-JD01's own behaviour, worked out by hand from its tables: a UVR element with the
// automatic reset under its curve, the POR and RPR elements, a PT secondary voltage, seven T/S
// outputs, nine device-check characters, two edits that stay quiet while a document loads, a
// POR angle held as an integer on steps of 2, its own self-test lamp icons, phasors on the
// Status page and in the fault record, the degree sign and the rated voltage in the report,
// and its 216-byte payload.

#include <gtest/gtest.h>

#include <ctime>
#include <iterator>
#include <map>
#include <string>
#include <utility>
#include <variant>
#include <vector>

#include "comm/reply_view.h"
#include "doc/cp949.h"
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
using testing_support::FaultCase;
using testing_support::JoinLines;
using testing_support::PutDouble;
using testing_support::PutInt;

// The tests below reach the model through this one reference, so names, field indexes and counts
// come from the same description. Expected values are written out as literals instead, which is
// what lets a wrong table entry show up.
const models::ModelDescription& Jd01() {
    return models::MzrJd01Description();
}

FieldIndex Field(std::string_view name) {
    return testing_support::FieldOf(Jd01(), name);
}

// Returns a new vector on each call, so a test can overwrite single words of a valid download
// without touching another test's data.
std::vector<std::uint16_t> InitialWords() {
    return EncodeSettings(Jd01(), SettingsRecord::Initial(Jd01()));
}

// A Setting page of a new document, entered once as the sheet does when it is shown.
using Jd01Page = testing_support::NewSettingPage<&Jd01>;

TEST(MzrJd01, DescribesItsViewAndDeviceCheck) {
    EXPECT_EQ(Jd01().type, 12);
    EXPECT_EQ(Jd01().modelName, "MZR-JD01");
    EXPECT_EQ(Jd01().classPrefix, "JD");
    // The device check compares nine characters although the model name has eight, so this count
    // can't be derived from the length of the name.
    EXPECT_EQ(Jd01().modelChars, 9U);
    // Matches the 39 words of the download, indexes 0 to 38.
    EXPECT_EQ(Jd01().RegisterCount(), 39);
    EXPECT_EQ(Jd01().measurementRegisters, 6);
    EXPECT_EQ(Jd01().faultRegisters, 9);
    EXPECT_EQ(Jd01().titleRule, models::TitleRule::kKeepTitle);
    EXPECT_EQ(Jd01().reportLayout.outputCount, 7U);
}

// --- Download and upload ---

TEST(MzrJd01, InitialSettingsDownloadAsThePartStatesThem) {
    // UVR NI 1, 90.0 x 10, 10.0 x 10, 0.04 -> 4; DIGITAL 0, RST OFF 1, 60.0 x 10; POR DT 1,
    // 20 degrees as they are, 2.00 x 100; RPR DT 1, 0.50 x 100; 60 Hz 1, Delta 0, PT ratio
    // 1.0 x 10, PT secondary 110.0 x 10; T/S 1..7 with the contacts PROT_OR, UVR, RPR, POR,
    // PROT_OR, PROT_OR, PROT_OR; 19200 bps 6; address 1.
    const std::vector<std::uint16_t> expected = {
        1, 900, 100, 4, 0, 1, 600, 1, 20, 200, 1, 50, 1, 0, 10, 1100, 1, 0, 0, 2,
        0, 0,   4,   0, 0, 3, 0,   0, 1,  0,   0, 1,  0, 0, 1,  0,    0, 6, 1,
    };
    // The later tests rely on these positions: UVR in 0 to 6, POR in 7 to 9, RPR in 10 and 11,
    // system values in 12 to 15, then three words for each T/S output. Output n starts at 16 + 3 x
    // (n - 1), so T/S 7 starts at 34. Baud rate and address close the list at 37 and 38.
    EXPECT_EQ(InitialWords(), expected);
}

TEST(MzrJd01, ANewPageShowsTheRecordsValuesUntilItIsEntered) {
    const models::FormValues form = InitialForm(Jd01());
    // Before the page is entered the numbers appear in their shortest form, without trailing
    // zeros.
    const std::map<std::string_view, std::string> initial = {
        {"uvrPickup", "90"},  {"rstTime", "60"},      {"porAngle", "20"}, {"porDtTime", "2"},
        {"rprDtTime", "0.5"}, {"ptSecondary", "110"}, {"ptRatio", "1"},   {"tsDelay[4]", "0"},
    };
    for (const auto& [field, text] : initial) {
        EXPECT_EQ(form.texts[Field(field)], text) << field;
    }
    ReportFields fields;
    ui::ScriptedUserInterface user;
    const bool loading = false;
    // The page is built here and not taken from the fixture, so that the initial form and the
    // entered page are checked side by side in one test.
    SettingPageModel page(Jd01(), fields, user, loading);
    page.OnInitDialog();
    page.OnSetActive();
    // Entering the page redisplays the same values with the decimals of each field: "90" becomes
    // "90.0" and "2" becomes "2.00". The integer angle keeps its text.
    const std::map<std::string_view, std::string> entered = {
        {"uvrPickup", "90.0"}, {"rstTime", "60.0"},      {"porAngle", "20"}, {"porDtTime", "2.00"},
        {"rprDtTime", "0.50"}, {"ptSecondary", "110.0"}, {"ptRatio", "1.0"}, {"tsDelay[4]", "0.00"},
    };
    for (const auto& [field, text] : entered) {
        EXPECT_EQ(page.EditText(Field(field)), text) << field;
    }
    EXPECT_EQ(page.EditText(Field("modbusAddress")), "1") << "not redisplayed";
}

TEST_F(Jd01Page, EntriesAreShownAndSentOnTheirSteps) {
    // A POR angle of 21 on steps of 2 shows as 20 and goes out as 20; PT secondary 63.5 goes
    // out as (63.5 + 0.0005) x 10 = 635.005 -> 635.
    page.OnEditChanged(Field("porAngle"), "21");
    page.OnEditChanged(Field("ptSecondary"), "63.5");
    page.OnEditChanged(Field("porDtTime"), "0.049");
    // The order matters. The first read moves the typed texts into the record, the redisplay
    // writes them back on their steps, and the second read takes the snapped texts into the
    // record. Encoding doesn't snap by itself, so without the second read the angle would go out
    // as 21.
    ASSERT_TRUE(page.ReadControls());
    page.RedisplaySettings();
    EXPECT_EQ(page.EditText(Field("porAngle")), "20");
    EXPECT_EQ(page.EditText(Field("ptSecondary")), "63.5");
    EXPECT_EQ(page.EditText(Field("porDtTime")), "0.04");
    ASSERT_TRUE(page.ReadControls());
    auto words = page.EncodeSettings();
    EXPECT_EQ(words[8], 20);
    EXPECT_EQ(words[15], 635);
    // 0.049 was shown as 0.04, and (0.04 + 0.0005) x 100 = 4.05 is truncated to 4.
    EXPECT_EQ(words[9], 4);

    // These are the upper bounds of both fields. They already lie on their steps, so one read is
    // enough before encoding.
    page.OnEditChanged(Field("ptSecondary"), "190.0");
    page.OnEditChanged(Field("porAngle"), "90");
    ASSERT_TRUE(page.ReadControls());
    words = page.EncodeSettings();
    EXPECT_EQ(words[15], 1900);
    EXPECT_EQ(words[8], 90);
    EXPECT_TRUE(user.messages().empty());
}

TEST(MzrJd01, UploadScalesTheRealsAndTakesTheIntegersAsTheyCome) {
    auto words = InitialWords();
    words[0] = 2;      // UVR DT
    words[1] = 1805;   // uvrPickup 180.5
    words[7] = 0;      // POR OFF
    words[8] = 45;     // porAngle 45: an odd angle, shown as 44
    words[11] = 6000;  // rprDtTime 60.00
    words[13] = 1;     // Wye
    words[15] = 1234;  // ptSecondary 123.4
    words[34] = 7;     // tsContact[7] POR+RPR, the list's last entry
    words[38] = 2;     // address
    SettingsRecord record = SettingsRecord::Initial(Jd01());
    ASSERT_FALSE(DecodeUpload(Jd01(), words, record).has_value());
    EXPECT_EQ(record.Integer(Field("uvrCurve")), 2);
    EXPECT_EQ(record.Value(Field("uvrPickup")), SettingValue{1805 * 0.1});
    EXPECT_EQ(record.Integer(Field("porMode")), 0);
    EXPECT_EQ(record.Value(Field("porAngle")), SettingValue{std::int32_t{45}});
    EXPECT_EQ(record.Value(Field("rprDtTime")), SettingValue{6000 * 0.01});
    EXPECT_EQ(record.Integer(Field("ptConnection")), 1);
    EXPECT_EQ(record.Value(Field("ptSecondary")), SettingValue{1234 * 0.1});
    EXPECT_EQ(record.Integer(Field("tsContact[7]")), 7);
    EXPECT_EQ(record.Integer(Field("modbusAddress")), 2);
    auto shown = testing_support::Redisplayed(Jd01(), record);
    EXPECT_EQ(shown["uvrPickup"], "180.0");
    EXPECT_EQ(shown["porAngle"], "44");
    EXPECT_EQ(shown["rprDtTime"], "60.00");
    EXPECT_EQ(shown["ptSecondary"], "123.4");
    EXPECT_EQ(shown.count("modbusAddress"), 0U);
    // UVR pickup, time dial, DT time, RST time, POR angle and DT time, RPR DT time, PT ratio,
    // PT secondary, seven delays.
    EXPECT_EQ(shown.size(), 9U + 7U);
    EXPECT_EQ(EncodeSettings(Jd01(), record), words);
}

// --- Validation ---

TEST(MzrJd01, EntriesTheFormTakesAndRefuses) {
    const EntryCase cases[] = {
        // The POR angle is an integer from 2 to 90.
        {"porAngle", "2", nullptr},
        {"porAngle", "1", "Please enter an integer between 2 and 90."},
        {"porAngle", "91", "Please enter an integer between 2 and 90."},
        {"porAngle", "20.5", "Please enter an integer."},
        // PT secondary, PT ratio and RST time in double precision: 190.000001, 3200.0001 and
        // 180.000001 are their bounds in single precision, yet refused.
        {"ptSecondary", "63.5", nullptr},
        {"ptSecondary", "63.4", "Please enter a number between 63.5 and 190."},
        {"ptSecondary", "190.000001", "Please enter a number between 63.5 and 190."},
        {"ptRatio", "3200.0001", "Please enter a number between 0.1 and 3200."},
        {"rstTime", "180.000001", "Please enter a number between 0.1 and 180."},
        // The UVR pickup reaches 180 V here; the rest in single precision.
        {"uvrPickup", "180", nullptr},
        {"uvrPickup", "180.000001", nullptr},
        {"uvrPickup", "181", "Please enter a number between 30 and 180."},
        {"uvrPickup", "29", "Please enter a number between 30 and 180."},
        {"porDtTime", "0.03", "Please enter a number between 0.04 and 60."},
        {"rprDtTime", "60.01", "Please enter a number between 0.04 and 60."},
        {"tsDelay[7]", "60.01", "Please enter a number between 0 and 60."},
        {"modbusAddress", "255", "Please enter an integer between 1 and 254."},
    };
    testing_support::ExpectEntries(Jd01(), cases);
}

TEST(MzrJd01, TheReadBackStopsAtTheFirstFailureInItsOrder) {
    // T/S contacts, resets, delays; frequency, PT secondary, address, baud rate; UVR pickup,
    // time dial, definite time, curve, OP mode; POR angle, mode, definite time; RPR mode,
    // definite time; PT connection; PT ratio; RST mode; RST time.
    const testing_support::OrderCase cases[] = {
        {{{"ptSecondary", "0"}, {"tsDelay[1]", "61"}}, "tsDelay[1]"},
        {{{"modbusAddress", "0"}, {"ptSecondary", "0"}}, "ptSecondary"},
        {{{"uvrPickup", "0"}, {"modbusAddress", "0"}}, "modbusAddress"},
        {{{"porAngle", "0"}, {"uvrDtTime", "0"}}, "uvrDtTime"},
        {{{"porDtTime", "0"}, {"porAngle", "0"}}, "porAngle"},
        {{{"rprDtTime", "0"}, {"porDtTime", "0"}}, "porDtTime"},
        {{{"ptRatio", "0"}, {"rprDtTime", "0"}}, "rprDtTime"},
        {{{"rstTime", "0"}, {"ptRatio", "0"}}, "ptRatio"},
        {{{"rstTime", "0"}}, "rstTime"},
    };
    testing_support::ExpectFirstFailures(Jd01(), cases);
}

TEST(MzrJd01, ListsAfterTheFailingEditKeepTheirOldSelections) {
    // A POR angle out of range: the UVR curve and OP mode before it are read, the POR mode,
    // the RPR mode and the RST mode after it are not.
    models::FormValues form = InitialForm(Jd01());
    // The five lists are moved away from their initial selections, so the record shows afterwards
    // which of them were read.
    form.selections[Field("uvrCurve")] = 2;
    form.selections[Field("opMode")] = 1;
    form.selections[Field("porMode")] = 0;
    form.selections[Field("rprMode")] = 0;
    form.selections[Field("rstMode")] = 0;
    form.texts[Field("porAngle")] = "92";
    SettingsRecord record = SettingsRecord::Initial(Jd01());
    const auto failure = ExchangeIn(Jd01(), form, record);
    ASSERT_TRUE(failure.has_value());
    EXPECT_EQ(failure->field, Field("porAngle"));
    EXPECT_EQ(record.Integer(Field("uvrCurve")), 2);
    EXPECT_EQ(record.Integer(Field("opMode")), 1);
    // The refused 92 is in the record all the same: the number is stored before its range is
    // tested. A failed exchange therefore leaves a partly updated record.
    EXPECT_EQ(record.Integer(Field("porAngle")), 92);
    // Still the initial selection, because the exchange ended at the angle and never reached this
    // list.
    EXPECT_EQ(record.Integer(Field("porMode")), 1);
    EXPECT_EQ(record.Integer(Field("rprMode")), 1);
    EXPECT_EQ(record.Integer(Field("rstMode")), 1);
}

// --- Enabling rules and change notices ---

TEST_F(Jd01Page, TheUvrCurveRulesTheResetControlsAsTheUserClicks) {
    EXPECT_FALSE(page.IsEnabled(Field("rstTime"))) << "a new page: RST Mode OFF";
    const testing_support::UvrClickStep steps[] = {
        {"rstMode", 0, true, true, false, true, true},
        {"uvrCurve", 0, false, false, false, false, false},
        {"uvrCurve", 2, true, false, true, true, true},  // "DT" with RST Mode "ON"
        {"rstMode", 1, true, false, true, true, false},
        {"uvrCurve", 0, false, false, false, false, false},
        {"uvrCurve", 1, true, true, false, true, false},  // "NI" with RST Mode "OFF"
    };
    testing_support::ExpectUvrClicks(Jd01(), page, steps, "porAngle");
}

TEST_F(Jd01Page, PorRprAndTsRulesAsTheUserClicks) {
    const testing_support::ClickCase cases[] = {
        {{}, {{"porAngle", true}, {"porDtTime", true}, {"rprDtTime", true}}},
        {{{"porMode", 0}}, {{"porAngle", false}, {"porDtTime", false}, {"rprDtTime", true}}},
        {{{"porMode", 0}, {"porMode", 1}}, {{"porAngle", true}, {"porDtTime", true}}},
        {{{"rprMode", 0}}, {{"rprDtTime", false}, {"porDtTime", true}}},
        {{{"tsContact[3]", 0}}, {{"tsReset[3]", false}, {"tsDelay[3]", false}}},
        {{{"tsReset[6]", 1}, {"tsContact[6]", 0}, {"tsContact[6]", 5}},
         {{"tsReset[6]", true}, {"tsDelay[6]", false}}},
    };
    testing_support::ExpectClicksOnNewPages(Jd01(), cases);
}

TEST_F(Jd01Page, PtSecondaryAndRstTimeNotifyLikeTheComboBoxes) {
    // Both edits use the combo boxes' handler: quiet while a document loads, unlike the other
    // edits. The UVR curve runs the RST Mode handler, which notifies once more.
    struct NoticeCase {
        bool loading;
        const char* field;
        const char* text;  // an edit's text, or nullptr for a list
        int selection;
        int changes;
    };
    const NoticeCase cases[] = {
        {false, "ptSecondary", "120", 0, 1}, {false, "rstTime", "30", 0, 1},
        {false, "uvrPickup", "80", 0, 1},    {true, "ptSecondary", "130", 0, 0},
        {true, "rstTime", "40", 0, 0},       {true, "uvrPickup", "70", 0, 1},
        {true, "porAngle", "30", 0, 1},      {false, "uvrCurve", nullptr, 2, 2},
        {false, "uvrCurve", nullptr, 0, 1},  {false, "porMode", nullptr, 0, 1},
        {true, "uvrCurve", nullptr, 1, 0},
    };
    for (const auto& c : cases) {
        loading = c.loading;
        counter.changes = 0;
        if (c.text != nullptr) {
            page.OnEditChanged(Field(c.field), c.text);
        } else {
            page.OnSelectionChanged(Field(c.field), c.selection);
        }
        EXPECT_EQ(counter.changes, c.changes) << c.field << (c.loading ? " while loading" : "");
    }
    page.SetObserver(nullptr);
}

TEST(MzrJd01, ListsWithoutARule) {
    testing_support::ExpectListsWithoutARule(Jd01(),
                                             {"frequency", "ptConnection", "opMode", "baudRate"});
}

// --- Status page ---

TEST(MzrJd01, LampsUseTheirOwnIconsAndTheLowSixBitsOf1101) {
    ReportFields fields;
    StatusPageModel page(Jd01(), fields);
    // An ASSERT, because the loops below index the lamps up to 9.
    ASSERT_EQ(page.Lamps().size(), 10U);
    // The icons before any poll. They differ from the clear icons, so a lamp without data can be
    // told from a lamp that is off.
    const std::vector<int> noData = {1113, 1115, 1116, 1117, 1127, 1069, 1130, 1072, 1132, 1075};
    for (std::size_t lamp = 0; lamp < noData.size(); ++lamp) {
        EXPECT_EQ(page.VisibleIconId(lamp), noData[lamp]) << "lamp " << lamp;
    }
    struct StateCase {
        std::uint16_t register1100;
        std::uint16_t register1101;
        std::vector<int> shown;
    };
    // Lamps 0 to 3 take bits 0 to 3 of register 1100, and lamps 4 to 9 take bits 0 to 5 of 1101.
    // For example, 0x2A has bits 1, 3 and 5 set, which are lamps 5, 7 and 9. In the last case 0x0D
    // sets lamps 0, 2 and 3.
    const StateCase cases[] = {
        // 0x2A: red on the three Fault lamps, grey on the three Start lamps.
        {0x0000, 0x002A, {1126, 1128, 1129, 1131, 1135, 1070, 1136, 1073, 1137, 1076}},
        // 0x15: the three Start lamps amber; CPU (bit 1) red with this form's icon 1125.
        {0x0002, 0x0015, {1126, 1125, 1129, 1131, 1161, 1071, 1162, 1074, 1163, 1077}},
        // Bits 6 and 7, and the high bytes, show nothing.
        {0xFF00, 0xFFC0, {1126, 1128, 1129, 1131, 1135, 1071, 1136, 1074, 1137, 1077}},
        {0x000D, 0x0000, {1114, 1128, 1141, 1143, 1135, 1071, 1136, 1074, 1137, 1077}},
    };
    for (const auto& c : cases) {
        // The same page takes all the cases in turn, so each call must replace the state before
        // it. The third case shows the lamps set by the second going back to clear.
        page.ShowStateFlags(c.register1100, c.register1101);
        for (std::size_t lamp = 0; lamp < c.shown.size(); ++lamp) {
            EXPECT_EQ(page.VisibleIconId(lamp), c.shown[lamp])
                << std::hex << c.register1100 << " " << c.register1101 << ", lamp " << std::dec
                << lamp;
        }
    }
    for (const std::size_t start : {4U, 6U, 8U}) {
        EXPECT_TRUE(Jd01().lamps[start].amber) << start;
    }
}

TEST(MzrJd01, MeasurementsArePhasors) {
    ReportFields fields;
    StatusPageModel page(Jd01(), fields);
    // The placeholder texts have one decimal in the magnitude, while a measured value has two.
    EXPECT_EQ(page.MeasurementTexts(), std::vector<std::string>(3, "0.0 ∠ 0.0 ˚"));
    // Magnitudes in 0.01 kV, angles in 0.1 degree, in the pairs 1000/1001, 1002/1003,
    // 1004/1005; 6351 x 0.01 is not exact in binary and still shows as 63.51.
    const auto frame = testing_support::RegisterReply({11000, 1200, 6351, 3599, 1, 0});
    page.ShowMeasurements(comm::ReplyView(frame));
    // The registers are taken in pairs of magnitude and angle: 11000 x 0.01 = 110.00 with 1200 x
    // 0.1 = 120.0.
    EXPECT_EQ(page.MeasurementTexts(),
              (std::vector<std::string>{"110.00 ∠ 120.0 ˚", "63.51 ∠ 359.9 ˚", "0.01 ∠ 0.0 ˚"}));
}

TEST(MzrJd01, FaultRecordPairsMagnitudesWithTheirAngles) {
    const FaultCase cases[] = {
        // 1303 with 1306, 1304 with 1307, 1305 with 1308; magnitudes and angles in 0.1.
        {{2, 2, 150, 1100, 1101, 5, 1200, 0, 3599},
         {"2", "POR", "1.50", "110.0 ∠ 120.0 ˚", "110.1 ∠ 0.0 ˚", "0.5 ∠ 359.9 ˚"},
         {"2", "POR", "1.50 sec", "110.0 ∠ 120.0 ˚ V", "110.1 ∠ 0.0 ˚ V", "0.5 ∠ 359.9 ˚ V"}},
        {{1, 4, 1, 0, 0, 0, 0, 0, 0},
         {"1", "", "0.01", "0.0 ∠ 0.0 ˚", "0.0 ∠ 0.0 ˚", "0.0 ∠ 0.0 ˚"},
         {"1", "", "0.01 sec", "0.0 ∠ 0.0 ˚ V", "0.0 ∠ 0.0 ˚ V", "0.0 ∠ 0.0 ˚ V"}},
        {{9, 3, 0, 65535, 1, 2, 3, 65535, 1},
         {"9", "RPR", "0.00", "6553.5 ∠ 0.3 ˚", "0.1 ∠ 6553.5 ˚", "0.2 ∠ 0.1 ˚"},
         {"9", "RPR", "0.00 sec", "6553.5 ∠ 0.3 ˚ V", "0.1 ∠ 6553.5 ˚ V", "0.2 ∠ 0.1 ˚ V"}},
    };
    testing_support::ExpectFaultRecords(Jd01(), cases);
}

TEST(MzrJd01, FaultElementCodes) {
    // The position in the array is the element code. The last, empty text stands for code 4, the
    // first one past the list.
    const char* texts[] = {"None", "UVR", "POR", "RPR", ""};
    for (std::uint16_t code = 0; code < std::size(texts); ++code) {
        ReportFields fields;
        StatusPageModel page(Jd01(), fields);
        const auto frame = testing_support::RegisterReply({1, code, 0, 0, 0, 0, 0, 0, 0});
        page.ShowFaultRecord(comm::ReplyView(frame));
        EXPECT_EQ(page.FaultLines()[2], texts[code]) << code;
    }
}

// --- Report ---

TEST_F(Jd01Page, TheReportCarriesThreeBlocksTheRatedVoltageAndPhasors) {
    page.OnSelectionChanged(Field("opMode"), 1);
    page.OnSelectionChanged(Field("rstMode"), 0);
    page.OnEditChanged(Field("rstTime"), "0.5");
    page.OnEditChanged(Field("porAngle"), "90");
    page.OnSelectionChanged(Field("rprMode"), 0);
    page.OnSelectionChanged(Field("ptConnection"), 1);
    page.OnEditChanged(Field("ptSecondary"), "63.5");
    page.OnSelectionChanged(Field("tsReset[3]"), 1);
    page.OnSelectionChanged(Field("tsContact[7]"), 6);
    ASSERT_TRUE(page.OnKillActive());
    EXPECT_EQ(fields.reportRelayType, 12);
    EXPECT_EQ(SlotBlock<UvrBlock>(fields, "Jd01Uvr"),
              (UvrBlock{"NI", "90.0 V", "10.0", "0.04 sec", "INDUCTION", "ON", "0.5 sec"}));
    EXPECT_EQ(SlotBlock<PorBlock>(fields, "Jd01Por"), (PorBlock{"DT", "90 °", "2.00 sec"}));
    EXPECT_EQ(SlotBlock<RprBlock>(fields, "Jd01Rpr"), (RprBlock{"OFF", "0.50 sec"}));
    EXPECT_EQ(fields.ratedVoltage, "63.5 ") << "with its trailing blank";

    StatusPageModel status(Jd01(), fields);
    const auto fault = testing_support::RegisterReply({4, 1, 205, 1100, 1050, 990, 0, 1200, 2400});
    status.ShowFaultRecord(comm::ReplyView(fault));
    fields.modelName = "MZR-JD01";
    const std::string report = BuildReport(fields, std::tm{});

    EXPECT_EQ(Between(report, "     U V R ", "====="), JoinLines({
                                                           "     U V R ",
                                                           "     -----",
                                                           "            Curve         : NI",
                                                           "            Pickup        : 90.0 V",
                                                           "            Timedial      : 10.0",
                                                           "            Definite Time : 0.04 sec",
                                                           "            Manual Reset  : INDUCTION",
                                                           "            RST Mode      : ON",
                                                           "            RST Time      : 0.5 sec",
                                                           "",
                                                           "     P O R ",
                                                           "     -----",
                                                           "            Mode          : DT",
                                                           "            Angle         : 90 °",
                                                           "            Definite Time : 2.00 sec",
                                                           "",
                                                           "     R P R ",
                                                           "     -----",
                                                           "            Mode          : OFF",
                                                           "            Definite Time : 0.50 sec",
                                                           "",
                                                       }));
    EXPECT_EQ(Between(report, "     Frequency", "     T/S 1"),
              JoinLines({
                  "     Frequency               : 60 Hz",
                  "     PT Connection           : Wye",
                  "     Phase PT Ratio          : 1.0 : 1",
                  "",
                  "     Rated Voltage           : 63.5 V",
                  "",
                  "     MODBUS - Baudrate       : 19200",
                  "            - Address        : 1",
                  "",
              }));
    EXPECT_EQ(Between(report, "     T/S 3", "     T/S 4"),
              JoinLines({
                  "     T/S 3 Output  - Contact : RPR",
                  "                       Reset : Manual",
                  "",
              }));
    EXPECT_EQ(Between(report, "     T/S 7", "====="), JoinLines({
                                                          "     T/S 7 Output  - Contact : UVR+RPR",
                                                          "                       Reset : Self",
                                                          "                  Delay Time : 0.00 sec",
                                                          "",
                                                      }));
    const std::string faultSection = JoinLines({
        "     Fault Count   : 4",
        "     Fault Element : UVR",
        "     Fault Time    : 2.05 sec",
        "     Va(b)         : 110.0 ∠ 0.0 ˚ V",
        "     Vb(c)         : 105.0 ∠ 120.0 ˚ V",
        "     Vc(a)         : 99.0 ∠ 240.0 ˚ V",
        "",
    });
    EXPECT_TRUE(report.ends_with(faultSection)) << report;

    // The report file holds the text in CP949: "∠" is A1 D0, "˚" A2 AA and "°" A1 C6.
    const std::vector<std::uint8_t> saved = doc::Utf8ToCp949(report);
    const std::string bytes(saved.begin(), saved.end());
    EXPECT_NE(bytes.find("     Angle         : 90 \xA1\xC6\r\n"), std::string::npos);
    EXPECT_NE(bytes.find("     Vb(c)         : 105.0 \xA1\xD0 120.0 \xA2\xAA V\r\n"),
              std::string::npos);
    EXPECT_EQ(bytes.find('?'), std::string::npos) << "every character has its CP949 code";
    EXPECT_EQ(doc::Cp949ToUtf8(saved), report);
}

// --- Document payload ---

TEST(MzrJd01, PayloadIsTheHandLaidBytes) {
    // The record is filled with values at or near their bounds and others unlike the defaults, so
    // a field written to the wrong place changes the bytes.
    SettingsRecord record = SettingsRecord::Initial(Jd01());
    record.Set(Field("tsContact[1]"), std::int32_t{7});
    record.Set(Field("tsDelay[3]"), 59.99);
    record.Set(Field("frequency"), std::int32_t{0});
    record.Set(Field("ptRatio"), 0.1);
    record.Set(Field("ptSecondary"), 190.0);
    record.Set(Field("uvrPickup"), 180.0);
    record.Set(Field("opMode"), std::int32_t{1});
    record.Set(Field("rstTime"), 120.5);
    record.Set(Field("porMode"), std::int32_t{0});
    record.Set(Field("porAngle"), std::int32_t{88});
    record.Set(Field("rprDtTime"), 60.0);
    record.Set(Field("modbusAddress"), std::int32_t{100});
    record.Set(Field("baudRate"), std::int32_t{2});

    // T/S 1..7 (112), frequency, PT connection, PT ratio, PT secondary (136), UVR curve and
    // three doubles (164), OP mode, RST mode, RST time (180), POR mode, angle, definite time
    // (196), RPR mode and definite time (208), address and baud rate (216).
    std::vector<std::uint8_t> expected = {12, 0, 0, 0};  // the type number
    // T/S 1 has the changed contact 7, and the others keep the initial contacts of the model.
    const std::int32_t contacts[] = {7, 2, 4, 3, 1, 1, 1};
    for (std::size_t k = 0; k < 7; ++k) {
        PutInt(expected, contacts[k]);
        // The reset selection, "Self" for all seven outputs.
        PutInt(expected, 0);
        // k counts from zero, so 2 is T/S 3, whose delay was set to 59.99. Each output takes 4 + 4
        // + 8 = 16 bytes, 112 in all.
        PutDouble(expected, k == 2 ? 59.99 : 0.0);
    }
    PutInt(expected, 0);  // 50 Hz
    PutInt(expected, 0);  // Delta
    PutDouble(expected, 0.1);
    PutDouble(expected, 190.0);
    // The UVR block starts at payload offset 136, after the 24 bytes of the frequency, PT
    // connection, PT ratio and PT secondary.
    PutInt(expected, 1);  // NI
    PutDouble(expected, 180.0);
    PutDouble(expected, 10.0);
    PutDouble(expected, 0.04);
    PutInt(expected, 1);
    PutInt(expected, 1);
    PutDouble(expected, 120.5);
    // The POR mode is at offset 180, which puts the angle at 184, the place checked below.
    PutInt(expected, 0);
    PutInt(expected, 88);
    PutDouble(expected, 2.0);
    PutInt(expected, 1);
    PutDouble(expected, 60.0);
    // Address first and baud rate second, the other way round from the download words.
    PutInt(expected, 100);
    PutInt(expected, 2);
    expected.push_back(0);  // the empty report text
    ASSERT_EQ(expected.size(), 4U + 216U + 1U);
    // The POR angle, 88 = 0x58, as a 4-byte int at 184.
    EXPECT_EQ(std::vector<std::uint8_t>(expected.begin() + 4 + 184, expected.begin() + 4 + 188),
              (std::vector<std::uint8_t>{0x58, 0, 0, 0}));

    EXPECT_EQ(doc::PayloadSize(Jd01()), 216U);
    // The expected bytes serve in both directions: the writer must produce them, and the reader
    // must turn them back into an equal record. An error that writer and reader share can't cancel
    // out, because the bytes don't come from either.
    EXPECT_EQ(doc::WriteSettingsFile(Jd01(), record, ""), expected);
    const auto read = doc::ReadSettingsFile(expected);
    ASSERT_TRUE(std::holds_alternative<doc::SettingsDocument>(read));
    EXPECT_EQ(std::get<doc::SettingsDocument>(read).record, record);
}

}  // namespace
}  // namespace mzr::pages
