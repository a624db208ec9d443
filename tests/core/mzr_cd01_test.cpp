// MZR-CD01's own behaviour, worked out by hand from its tables: an OVR and a UVR element with
// the automatic reset under the UVR curve, seven T/S outputs, nine device-check characters, the
// model name as title, the PT ratio and reset time tested in double precision at their place in
// the exchange order, line voltages on the Status page and in the fault record, and its
// 208-byte payload.

#include <gtest/gtest.h>

#include <ctime>
#include <iterator>
#include <map>
#include <string>
#include <utility>
#include <variant>
#include <vector>

#include "comm/device_identity.h"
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
#include "pages/transaction_support.h"
#include "register_reply.h"
#include "report_lines.h"
#include "report_slots.h"
#include "transaction_fakes.h"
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

// Takes the model's description through encoding, upload, input checks, enabling rules, display,
// report and saved file, against figures worked out by hand. Most tests work on a settings record
// alone; those that need the behaviour of a user clicking go through the Setting page fixture. The
// two pages meet in one ReportFields object, which the report builder turns into text. Much of the
// code concerns order: which field is tested first, which rule runs after which, and how far a
// record has been written when a read fails.
const models::ModelDescription& Cd01() {
    return models::MzrCd01Description();
}

FieldIndex Field(std::string_view name) {
    return testing_support::FieldOf(Cd01(), name);
}

// Index n is register 4000 + n. Tests that change single words rely on the rest being valid
// initial settings.
std::vector<std::uint16_t> InitialWords() {
    return EncodeSettings(Cd01(), SettingsRecord::Initial(Cd01()));
}

// A Setting page of a new document, entered once as the sheet does when it is shown.
using Cd01Page = testing_support::NewSettingPage<&Cd01>;

TEST(MzrCd01, DescribesItsViewAndDeviceCheck) {
    EXPECT_EQ(Cd01().type, 11);
    EXPECT_EQ(Cd01().modelName, "MZR-CD01");
    EXPECT_EQ(Cd01().classPrefix, "CD");
    // One more than the eight characters of the name. The ninth lets the check tell this name from
    // a longer one that begins with it.
    EXPECT_EQ(Cd01().modelChars, 9U);
    // Fourteen registers for the elements and the system, 7 x 3 = 21 for the outputs, then baud
    // rate and address.
    EXPECT_EQ(Cd01().RegisterCount(), 37);
    EXPECT_EQ(Cd01().measurementRegisters, 3);
    EXPECT_EQ(Cd01().faultRegisters, 6);
    EXPECT_EQ(Cd01().titleRule, models::TitleRule::kModelNameTitle);
    EXPECT_EQ(Cd01().reportLayout.outputCount, 7U);
}

TEST(MzrCd01, TheDeviceCheckReadsNineCharacters) {
    const DeviceIdentitySpec identity{{Cd01().acceptedModels.begin(), Cd01().acceptedModels.end()},
                                      Cd01().modelChars};
    auto registers = comm::DeviceCheckRegisters("MZR-CD01", 9, "1.00");
    // Captures registers by reference and builds a new reply at each call, so the changes made to
    // registers[9] below are seen by the next call.
    const auto answer = [&] {
        return MatchedModel(comm::ReplyView(test::RegisterReply(
                                3, std::vector<std::uint16_t>(registers.begin(), registers.end()))),
                            identity);
    };
    EXPECT_EQ(answer(), "MZR-CD01") << "registers 1..8 the name, register 9 zero";
    registers[9] = 0x5800;
    EXPECT_EQ(answer(), "MZR-CD01") << "only the low byte counts";
    // 0x58 is "X". In the high byte it was ignored above; in the low byte it becomes a ninth
    // character, the name no longer matches an accepted model, and the result is the empty string.
    registers[9] = 0x0058;
    EXPECT_EQ(answer(), "") << "\"MZR-CD01X\"";
}

// --- Download and upload ---

TEST(MzrCd01, InitialSettingsDownloadAsThePartStatesThem) {
    // OVR NI, 130.0 x 10, 10.0 x 10, 0.04 -> 4; UVR NI, 90.0 x 10, 100, 4; OP mode DIGITAL 0,
    // RST mode OFF 1, RST time 600; 60 Hz 1, Delta 0, PT ratio 10; T/S 1..7 with the contacts
    // PROT_OR, OVR_OR, UVR_OR, PROT_OR, PROT_OR, PROT_OR, PROT_OR; 19200 bps 6; address 1.
    const std::vector<std::uint16_t> expected = {
        1, 1300, 100, 4, 1, 900, 100, 4, 0, 1, 600, 1, 0, 10, 1, 0, 0, 2, 0,
        0, 6,    0,   0, 1, 0,   0,   1, 0, 0, 1,   0, 0, 1,  0, 0, 6, 1,
    };
    // Words 0 to 7 are the two elements, 8 to 10 the modes and reset time, 11 to 13 the system
    // values, 14 to 34 the outputs as contact, reset and delay, and the last two the baud rate and
    // the address.
    EXPECT_EQ(InitialWords(), expected);
}

// Both reads are needed: the first takes the typed texts, the redisplay cuts them to their steps,
// and the second takes the cut texts. Without the second, 130.7 would still be in the record and
// go out as 1307.
TEST_F(Cd01Page, EntriesAreShownAndSentOnTheirSteps) {
    // A DT time of 0.049 shows as int(4.9 + 0.0005) = 4 hundredths, "0.04", and goes out as 4;
    // a pickup of 130.7 shows as "130.0" and goes out as 1300. The largest values fit the
    // registers: 3200.0 x 10, 180.0 x 10, 60.00 x 100.
    page.OnEditChanged(Field("ovrDtTime"), "0.049");
    page.OnEditChanged(Field("ovrPickup"), "130.7");
    page.OnEditChanged(Field("ptRatio"), "3200");
    page.OnEditChanged(Field("rstTime"), "180");
    page.OnEditChanged(Field("uvrDtTime"), "60");
    page.OnEditChanged(Field("tsDelay[7]"), "60");
    ASSERT_TRUE(page.ReadControls());
    page.RedisplaySettings();
    EXPECT_EQ(page.EditText(Field("ovrDtTime")), "0.04");
    EXPECT_EQ(page.EditText(Field("ovrPickup")), "130.0");
    EXPECT_EQ(page.EditText(Field("rstTime")), "180.0");
    ASSERT_TRUE(page.ReadControls());
    const auto words = page.EncodeSettings();
    EXPECT_EQ(words[3], 4);
    EXPECT_EQ(words[1], 1300);
    EXPECT_EQ(words[13], 32000);
    EXPECT_EQ(words[10], 1800);
    EXPECT_EQ(words[7], 6000);
    EXPECT_EQ(words[34], 6000);
    EXPECT_TRUE(user.messages().empty());
}

TEST(MzrCd01, UploadScalesTheRealsAndTakesTheListsAsTheyCome) {
    auto words = InitialWords();
    words[0] = 2;      // OVR DT
    words[2] = 5;      // ovrTimeDial 0.5
    words[4] = 0;      // UVR OFF
    words[5] = 1049;   // uvrPickup 104.9
    words[8] = 1;      // INDUCTION
    words[9] = 0;      // RST ON
    words[10] = 1;     // rstTime 0.1
    words[12] = 1;     // Wye
    words[13] = 1;     // ptRatio 0.1
    words[32] = 9;     // tsContact[7] UVR_C, the list's last entry
    words[33] = 1;     // tsReset[7] Manual
    words[34] = 4321;  // tsDelay[7] 43.21
    words[35] = 0;     // 300 bps
    words[36] = 247;
    SettingsRecord record = SettingsRecord::Initial(Cd01());
    ASSERT_FALSE(DecodeUpload(Cd01(), words, record).has_value());
    EXPECT_EQ(record.Integer(Field("ovrCurve")), 2);
    EXPECT_EQ(record.Value(Field("ovrTimeDial")), SettingValue{5 * 0.1});
    EXPECT_EQ(record.Value(Field("uvrPickup")), SettingValue{1049 * 0.1});
    EXPECT_EQ(record.Integer(Field("opMode")), 1);
    EXPECT_EQ(record.Value(Field("rstTime")), SettingValue{1 * 0.1});
    EXPECT_EQ(record.Integer(Field("ptConnection")), 1);
    EXPECT_EQ(record.Integer(Field("tsContact[7]")), 9);
    EXPECT_EQ(record.Real(Field("tsDelay[7]")), 4321 * 0.01);
    EXPECT_EQ(record.Integer(Field("modbusAddress")), 247);
    auto shown = testing_support::Redisplayed(Cd01(), record);
    EXPECT_EQ(shown["uvrPickup"], "104.0");
    EXPECT_EQ(shown["ovrTimeDial"], "0.5");
    EXPECT_EQ(shown["rstTime"], "0.1");
    EXPECT_EQ(shown["ptRatio"], "0.1");
    EXPECT_EQ(shown["tsDelay[7]"], "43.21");
    EXPECT_EQ(shown.count("modbusAddress"), 0U);
    EXPECT_EQ(shown.size(), 6U + 2U + 7U) << "six element edits, RST time, ratio, seven delays";
    EXPECT_EQ(EncodeSettings(Cd01(), record), words);

    words[32] = 10;  // past the contact list
    SettingsRecord untouched = SettingsRecord::Initial(Cd01());
    EXPECT_TRUE(DecodeUpload(Cd01(), words, untouched).has_value());
    EXPECT_EQ(untouched, SettingsRecord::Initial(Cd01()));
}

// --- Validation ---

TEST(MzrCd01, EntriesTheFormTakesAndRefuses) {
    const EntryCase cases[] = {
        // The PT ratio and the reset time are tested in double precision: 3200.0001 and
        // 180.000001 are 3200.0f and 180.0f, yet refused.
        {"ptRatio", "3200", nullptr},
        {"ptRatio", "3200.0001", "Please enter a number between 0.1 and 3200."},
        {"ptRatio", "0.09", "Please enter a number between 0.1 and 3200."},
        {"rstTime", "180.000001", "Please enter a number between 0.1 and 180."},
        {"rstTime", "0.1", nullptr},
        // The rest in single precision.
        {"uvrPickup", "105.000001", nullptr},
        {"uvrPickup", "106", "Please enter a number between 30 and 105."},
        {"ovrPickup", "64.9", "Please enter a number between 65 and 170."},
        {"ovrTimeDial", "10.01", "Please enter a number between 0.1 and 10."},
        {"uvrDtTime", "0.039", "Please enter a number between 0.04 and 60."},
        {"tsDelay[6]", "60.01", "Please enter a number between 0 and 60."},
        {"modbusAddress", "0", "Please enter an integer between 1 and 254."},
    };
    testing_support::ExpectEntries(Cd01(), cases);
}

TEST(MzrCd01, TheReadBackStopsAtTheFirstFailureInItsOrder) {
    // T/S contacts, resets, delays; frequency, address, baud rate; OVR pickup, time dial,
    // definite time, curve; UVR the same; PT connection; PT ratio; OP mode; RST mode; RST time.
    const testing_support::OrderCase cases[] = {
        {{{"modbusAddress", "0"}, {"tsDelay[7]", "61"}}, "tsDelay[7]"},
        {{{"ovrPickup", "0"}, {"modbusAddress", "0"}}, "modbusAddress"},
        {{{"uvrPickup", "0"}, {"ovrDtTime", "0"}}, "ovrDtTime"},
        {{{"ptRatio", "0"}, {"uvrDtTime", "0"}}, "uvrDtTime"},
        {{{"rstTime", "0"}, {"ptRatio", "0"}}, "ptRatio"},
        {{{"rstTime", "0"}}, "rstTime"},
    };
    testing_support::ExpectFirstFailures(Cd01(), cases);
}

// After a failed exchange the record is partly new. A caller that must keep its old settings can't
// exchange straight into its only copy and rely on the failure to leave it alone, in contrast to
// the upload, which leaves a refused record unchanged.
TEST(MzrCd01, ListsAfterTheFailingEditKeepTheirOldSelections) {
    // The OVR curve is read after the OVR edits, the UVR curve after the UVR edits: a UVR
    // pickup out of range has read the first and stored its own value, but not the second,
    // nor the PT connection and RST mode after it.
    models::FormValues form = InitialForm(Cd01());
    // Each selection differs from the initial one, so the record shows for each list whether it
    // was read before the stop.
    form.selections[Field("ovrCurve")] = 2;
    form.selections[Field("uvrCurve")] = 0;
    form.selections[Field("ptConnection")] = 1;
    form.selections[Field("rstMode")] = 0;
    form.texts[Field("uvrPickup")] = "200";
    SettingsRecord record = SettingsRecord::Initial(Cd01());
    const auto failure = ExchangeIn(Cd01(), form, record);
    ASSERT_TRUE(failure.has_value());
    EXPECT_EQ(failure->field, Field("uvrPickup"));
    EXPECT_EQ(record.Integer(Field("ovrCurve")), 2);
    // The value is stored before its range is tested, so the refused 200 is in the record even
    // though the limit is 105.
    EXPECT_EQ(record.Real(Field("uvrPickup")), 200.0);
    // Still the initial "NI", because the UVR curve comes after the UVR edits and the exchange
    // stopped at the first of them.
    EXPECT_EQ(record.Integer(Field("uvrCurve")), 1);
    EXPECT_EQ(record.Integer(Field("ptConnection")), 0);
    EXPECT_EQ(record.Integer(Field("rstMode")), 1);
}

// --- Enabling rules ---

TEST_F(Cd01Page, TheUvrCurveRulesTheResetControlsAsTheUserClicks) {
    EXPECT_FALSE(page.IsEnabled(Field("rstTime"))) << "a new page: RST Mode OFF";
    const testing_support::UvrClickStep steps[] = {
        {"rstMode", 0, true, true, false, true, true},       // "ON": RST Time on
        {"uvrCurve", 0, false, false, false, false, false},  // "OFF": all five off
        {"uvrCurve", 1, true, true, false, true, true},      // "NI" with RST Mode "ON"
        {"uvrCurve", 2, true, false, true, true, true},
        {"rstMode", 1, true, false, true, true, false},
        {"uvrCurve", 0, false, false, false, false, false},
        {"uvrCurve", 1, true, true, false, true, false},  // "NI" with RST Mode "OFF"
        {"opMode", 1, true, true, false, true, false},    // OP Mode has no rule
    };
    testing_support::ExpectUvrClicks(Cd01(), page, steps, "ovrPickup");
}

TEST_F(Cd01Page, OvrAndTsRulesAsTheUserClicks) {
    const testing_support::ClickCase cases[] = {
        {{{"ovrCurve", 2}}, {{"ovrPickup", true}, {"ovrTimeDial", false}, {"ovrDtTime", true}}},
        {{{"ovrCurve", 0}},
         {{"ovrPickup", false}, {"ovrTimeDial", false}, {"ovrDtTime", false}, {"uvrPickup", true}}},
        {{{"tsReset[4]", 1}}, {{"tsReset[4]", true}, {"tsDelay[4]", false}, {"tsDelay[5]", true}}},
        {{{"tsContact[4]", 0}}, {{"tsReset[4]", false}, {"tsDelay[4]", false}}},
        {{{"tsContact[7]", 0}, {"tsContact[7]", 9}}, {{"tsReset[7]", true}, {"tsDelay[7]", true}}},
    };
    testing_support::ExpectClicksOnNewPages(Cd01(), cases);
}

TEST_F(Cd01Page, TheUvrCurveRunsTheRstModeHandlerWhichNotifiesOnceMore) {
    const std::pair<const char*, int> clicks[] = {
        {"ovrCurve", 2},  // 1: the curve's own notification
        {"uvrCurve", 0},  // 1: "OFF" disables RST Mode, its handler does not run
        {"uvrCurve", 2},  // 2: the curve's, then the RST Mode handler's
        {"rstMode", 0},   // 1
        {"ptConnection", 1},
    };
    const int expected[] = {1, 1, 2, 1, 1};
    for (std::size_t i = 0; i < std::size(clicks); ++i) {
        counter.changes = 0;
        page.OnSelectionChanged(Field(clicks[i].first), clicks[i].second);
        EXPECT_EQ(counter.changes, expected[i]) << clicks[i].first << " = " << clicks[i].second;
    }
    // While a document loads the combo boxes stay quiet, the chained handler too.
    loading = true;
    counter.changes = 0;
    page.OnSelectionChanged(Field("uvrCurve"), 1);
    EXPECT_EQ(counter.changes, 0);
    EXPECT_TRUE(page.IsEnabled(Field("rstTime"))) << "the rule still runs";
    page.SetObserver(nullptr);
}

TEST(MzrCd01, ALoadedRecordWithTheUvrCurveOffKeepsTheResetControlsOff) {
    // RST Mode "ON" in the file, but the UVR curve "OFF": the rules run in the model's order
    // (OVR curve, UVR curve with its RST Mode rule, T/S) leave RST Mode and RST Time disabled.
    ReportFields fields;
    ui::ScriptedUserInterface user;
    // As during the opening of a document. No click follows, so the states below come from
    // LoadRecord alone.
    const bool loading = true;
    SettingPageModel page(Cd01(), fields, user, loading);
    SettingsRecord record = SettingsRecord::Initial(Cd01());
    record.Set(Field("uvrCurve"), std::int32_t{0});
    record.Set(Field("rstMode"), std::int32_t{0});
    record.Set(Field("ovrCurve"), std::int32_t{2});
    record.Set(Field("tsContact[6]"), std::int32_t{0});
    record.Set(Field("tsReset[7]"), std::int32_t{1});
    page.LoadRecord(record);
    EXPECT_FALSE(page.IsEnabled(Field("rstMode")));
    // If the RST Mode rule ran by itself after the curve's rule, the stored "ON" would enable this
    // edit again. It has to be run only through the curve's rule, which skips it for "OFF".
    EXPECT_FALSE(page.IsEnabled(Field("rstTime")));
    EXPECT_FALSE(page.IsEnabled(Field("uvrTimeDial")));
    EXPECT_FALSE(page.IsEnabled(Field("ovrTimeDial")));
    EXPECT_TRUE(page.IsEnabled(Field("ovrDtTime")));
    EXPECT_FALSE(page.IsEnabled(Field("tsReset[6]")));
    // Disabled by the reset "Manual", while output 6 above is disabled by its contact "OFF".
    // Output 5 keeps its initial selections and stays enabled.
    EXPECT_FALSE(page.IsEnabled(Field("tsDelay[7]")));
    EXPECT_TRUE(page.IsEnabled(Field("tsDelay[5]")));
}

TEST(MzrCd01, ListsWithoutARule) {
    testing_support::ExpectListsWithoutARule(Cd01(),
                                             {"frequency", "ptConnection", "opMode", "baudRate"});
}

// --- Status page ---

TEST(MzrCd01, StateRegistersCountWithTheirLowByteOnly) {
    ReportFields fields;
    StatusPageModel page(Cd01(), fields);
    ASSERT_EQ(page.Lamps().size(), 12U);
    // Icons shown before the first poll. They differ from those for a clear flag, so missing data
    // can't be mistaken for a lamp that is off.
    const std::vector<int> noData = {1113, 1117, 1115, 1116, 1063, 1180,
                                     1181, 1164, 1127, 1171, 1172, 1173};
    for (std::size_t lamp = 0; lamp < noData.size(); ++lamp) {
        EXPECT_EQ(page.VisibleIconId(lamp), noData[lamp]) << "lamp " << lamp;
    }
    struct StateCase {
        std::uint16_t register1100;
        std::uint16_t register1101;
        std::vector<int> shown;
    };
    const StateCase cases[] = {
        // Low byte 0x11: the two Start lamps amber, the six phase lamps grey; the high bytes
        // (set throughout) play no part.
        {0xFF00, 0xFF11, {1126, 1131, 1128, 1129, 1064, 1166, 1168, 1170, 1161, 1177, 1178, 1179}},
        // 0xEE: the six phase lamps red, the Start lamps grey; 0x0F: the self-test lamps red.
        {0x000F, 0x00EE, {1114, 1143, 1125, 1141, 1137, 1165, 1167, 1169, 1135, 1174, 1175, 1176}},
    };
    // Lamps 0 to 3 follow bits 0 to 3 of register 1100, lamps 4 to 11 bits 0 to 7 of register
    // 1101. The low bytes 0x11 and 0xEE, like 0x00 and 0x0F, are complements, so the two cases
    // together show each lamp both set and clear. They run on one page, so the second also shows
    // that no lamp keeps its earlier state.
    for (const auto& c : cases) {
        page.ShowStateFlags(c.register1100, c.register1101);
        for (std::size_t lamp = 0; lamp < c.shown.size(); ++lamp) {
            EXPECT_EQ(page.VisibleIconId(lamp), c.shown[lamp])
                << std::hex << c.register1100 << " " << c.register1101 << ", lamp " << std::dec
                << lamp;
        }
    }
    // Lamps 4 and 8 are the Start lamps of the two elements, bits 0 and 4 of register 1101.
    EXPECT_TRUE(Cd01().lamps[4].amber);
    EXPECT_TRUE(Cd01().lamps[8].amber);
}

TEST(MzrCd01, LineVoltagesInKilovoltsStartingWithZero) {
    ReportFields fields;
    StatusPageModel page(Cd01(), fields);
    // One decimal before the first reply, but two once a reading has arrived. The starting text is
    // separate from the format of the readings.
    EXPECT_EQ(page.MeasurementTexts(), (std::vector<std::string>{"0.0", "0.0", "0.0"}));
    // 11000 x 0.01; 29 x 0.01 = 0.28999999999999998, "%.2f" rounds it to 0.29; 65535 x 0.01.
    const auto frame = testing_support::RegisterReply({11000, 29, 65535});
    page.ShowMeasurements(comm::ReplyView(frame));
    // Three different registers, so that a swap of the voltages would show. 65535 reads as 655.35,
    // which only an unsigned register gives.
    EXPECT_EQ(page.MeasurementTexts(), (std::vector<std::string>{"110.00", "0.29", "655.35"}));
}

TEST(MzrCd01, FaultRecordTextsAndReportFields) {
    const FaultCase cases[] = {
        // Time in 0.01 s with two decimals; the voltages in 0.1 V with one.
        {{5, 5, 123, 1100, 1099, 1},
         {"5", "UVR_B(C)", "1.23", "110.0", "109.9", "0.1"},
         {"5", "UVR_B(C)", "1.23 sec", "110.0 V", "109.9 V", "0.1 V"}},
        {{1, 7, 6000, 0, 0, 65535},
         {"1", "", "60.00", "0.0", "0.0", "6553.5"},
         {"1", "", "60.00 sec", "0.0 V", "0.0 V", "6553.5 V"}},
        {{0, 0, 0, 0, 0, 0},
         {"0", "None", "0.00", "0.0", "0.0", "0.0"},
         {"0", "None", "0.00 sec", "0.0 V", "0.0 V", "0.0 V"}},
    };
    testing_support::ExpectFaultRecords(Cd01(), cases);
}

TEST(MzrCd01, FaultElementCodes) {
    const char* texts[] = {"None",     "OVR_A(B)", "OVR_B(C)", "OVR_C(A)",
                           "UVR_A(B)", "UVR_B(C)", "UVR_C(A)", ""};
    // Goes one past the last known code: 6 is "UVR_C(A)", and 7 has to give an empty text without
    // failing.
    for (std::uint16_t code = 0; code < std::size(texts); ++code) {
        ReportFields fields;
        StatusPageModel page(Cd01(), fields);
        const auto frame = testing_support::RegisterReply({1, code, 0, 0, 0, 0});
        page.ShowFaultRecord(comm::ReplyView(frame));
        EXPECT_EQ(page.FaultLines()[2], texts[code]) << code;
    }
}

// --- Report ---

TEST_F(Cd01Page, TheReportCarriesBothElementsThePtConnectionAndLineVoltages) {
    page.OnSelectionChanged(Field("ovrCurve"), 2);
    page.OnEditChanged(Field("ovrDtTime"), "0.5");
    page.OnSelectionChanged(Field("uvrCurve"), 0);
    page.OnSelectionChanged(Field("opMode"), 1);
    page.OnSelectionChanged(Field("ptConnection"), 1);
    page.OnEditChanged(Field("ptRatio"), "3199.9");
    page.OnSelectionChanged(Field("tsReset[4]"), 1);
    page.OnSelectionChanged(Field("tsContact[6]"), 0);
    page.OnSelectionChanged(Field("tsContact[7]"), 7);
    page.OnEditChanged(Field("tsDelay[7]"), "2.5");
    ASSERT_TRUE(page.OnKillActive());
    EXPECT_EQ(fields.reportRelayType, 11);
    EXPECT_EQ(SlotBlock<OvrBlock>(fields, "Cd01Ovr"),
              (OvrBlock{"DT", "130.0 V", "10.0", "0.50 sec"}));
    EXPECT_EQ(SlotBlock<UvrBlock>(fields, "Cd01Uvr"),
              (UvrBlock{"OFF", "90.0 V", "10.0", "0.04 sec", "INDUCTION", "OFF", "60.0 sec"}));
    EXPECT_EQ(fields.ptConnection, "Wye");

    StatusPageModel status(Cd01(), fields);
    const auto fault = testing_support::RegisterReply({2, 1, 50, 1500, 1400, 1300});
    status.ShowFaultRecord(comm::ReplyView(fault));
    fields.modelName = "MZR-CD01";
    const std::string report = BuildReport(fields, std::tm{});

    EXPECT_EQ(Between(report, "     O V R ", "====="), JoinLines({
                                                           "     O V R ",
                                                           "     -----",
                                                           "            Curve         : DT",
                                                           "            Pickup        : 130.0 V",
                                                           "            Timedial      : 10.0",
                                                           "            Definite Time : 0.50 sec",
                                                           "",
                                                           "     U V R ",
                                                           "     -----",
                                                           "            Curve         : OFF",
                                                           "            Pickup        : 90.0 V",
                                                           "            Timedial      : 10.0",
                                                           "            Definite Time : 0.04 sec",
                                                           "            Manual Reset  : INDUCTION",
                                                           "            RST Mode      : OFF",
                                                           "            RST Time      : 60.0 sec",
                                                           "",
                                                       }));
    EXPECT_EQ(Between(report, "     Frequency", "     T/S 1"),
              JoinLines({
                  "     Frequency               : 60 Hz",
                  "     PT Connection           : Wye",
                  "     Phase PT Ratio          : 3199.9 : 1",
                  "",
                  "     MODBUS - Baudrate       : 19200",
                  "            - Address        : 1",
                  "",
              }));
    EXPECT_EQ(Between(report, "     T/S 4", "====="), JoinLines({
                                                          "     T/S 4 Output  - Contact : PROT_OR",
                                                          "                       Reset : Manual",
                                                          "",
                                                          "     T/S 5 Output  - Contact : PROT_OR",
                                                          "                       Reset : Self",
                                                          "                  Delay Time : 0.00 sec",
                                                          "",
                                                          "     T/S 6 Output  - Contact : OFF",
                                                          "                       Reset : Self",
                                                          "                  Delay Time : 0.00 sec",
                                                          "",
                                                          "     T/S 7 Output  - Contact : UVR_A",
                                                          "                       Reset : Self",
                                                          "                  Delay Time : 2.50 sec",
                                                          "",
                                                      }));
    EXPECT_TRUE(report.ends_with(JoinLines({
        "     Fault Count   : 2",
        "     Fault Element : OVR_A(B)",
        "     Fault Time    : 0.50 sec",
        "     Va(b)         : 150.0 V",
        "     Vb(c)         : 140.0 V",
        "     Vc(a)         : 130.0 V",
        "",
    }))) << report;
}

// --- Document payload ---

TEST(MzrCd01, PayloadIsTheHandLaidBytes) {
    // Values are chosen at their limits where possible, such as 170, 3200 and 180, and differ from
    // the initial ones, so that a misplaced field changes the bytes.
    SettingsRecord record = SettingsRecord::Initial(Cd01());
    record.Set(Field("tsDelay[6]"), 1.5);
    record.Set(Field("tsReset[7]"), std::int32_t{1});
    record.Set(Field("ptConnection"), std::int32_t{1});
    record.Set(Field("ptRatio"), 3200.0);
    record.Set(Field("ovrCurve"), std::int32_t{0});
    record.Set(Field("ovrPickup"), 170.0);
    record.Set(Field("uvrCurve"), std::int32_t{2});
    record.Set(Field("uvrDtTime"), 60.0);
    record.Set(Field("opMode"), std::int32_t{1});
    record.Set(Field("rstMode"), std::int32_t{0});
    record.Set(Field("rstTime"), 180.0);
    record.Set(Field("modbusAddress"), std::int32_t{254});
    record.Set(Field("baudRate"), std::int32_t{0});

    // T/S 1..7 (7 x 16 = 112), frequency, PT connection, PT ratio (128), OVR curve and three
    // doubles (156), UVR the same (184), OP mode, RST mode, RST time (200), address, baud (208).
    std::vector<std::uint8_t> expected = {11, 0, 0, 0};  // the type number
    // Initial contacts of the seven outputs, left unchanged here. The loop below overrides only
    // the delay of T/S 6 (k = 5) and the reset of T/S 7 (k = 6).
    const std::int32_t contacts[] = {1, 2, 6, 1, 1, 1, 1};
    for (std::size_t k = 0; k < 7; ++k) {
        PutInt(expected, contacts[k]);
        PutInt(expected, k == 6 ? 1 : 0);
        PutDouble(expected, k == 5 ? 1.5 : 0.0);
    }
    PutInt(expected, 1);  // 60 Hz
    PutInt(expected, 1);  // Wye
    PutDouble(expected, 3200.0);
    // Each element is laid as curve, pickup, time dial and definite time: 4 + 3 x 8 = 28 bytes. In
    // the file the elements follow the outputs and system values, while in the registers they come
    // first.
    PutInt(expected, 0);
    PutDouble(expected, 170.0);
    PutDouble(expected, 10.0);
    PutDouble(expected, 0.04);
    PutInt(expected, 2);
    PutDouble(expected, 90.0);
    PutDouble(expected, 10.0);
    PutDouble(expected, 60.0);
    PutInt(expected, 1);
    PutInt(expected, 0);
    PutDouble(expected, 180.0);
    PutInt(expected, 254);
    PutInt(expected, 0);
    expected.push_back(0);  // the empty report text
    // Verifies the hand-laid list before it is used as the reference: type number, payload and the
    // length byte of the empty text.
    ASSERT_EQ(expected.size(), 4U + 208U + 1U);
    // 180 = 1.40625 x 2^7: exponent 0x406, fraction 0x68 -> 0x4066800000000000.
    EXPECT_EQ(std::vector<std::uint8_t>(expected.begin() + 4 + 192, expected.begin() + 4 + 200),
              (std::vector<std::uint8_t>{0, 0, 0, 0, 0, 0x80, 0x66, 0x40}));

    EXPECT_EQ(doc::PayloadSize(Cd01()), 208U);
    // The writer is held against the hand-laid bytes and the reader is given those same bytes, not
    // the writer's output. A mistake shared by both therefore can't cancel itself out.
    EXPECT_EQ(doc::WriteSettingsFile(Cd01(), record, ""), expected);
    const auto read = doc::ReadSettingsFile(expected);
    // The result is a variant, and std::get would throw if it held anything but a document.
    ASSERT_TRUE(std::holds_alternative<doc::SettingsDocument>(read));
    EXPECT_EQ(std::get<doc::SettingsDocument>(read).record, record);
}

}  // namespace
}  // namespace mzr::pages
