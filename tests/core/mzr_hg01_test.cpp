// MZR-HG01's own behaviour, worked out by hand from its tables: the GR element and its mode, a
// fault record without an element, a report without ratio lines, the model name as title, and
// the mode kept after the report text of its file.

#include <gtest/gtest.h>

#include <bit>
#include <ctime>
#include <map>
#include <string>
#include <variant>
#include <vector>

#include "comm/reply_view.h"
#include "doc/settings_file.h"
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
#include "pages/transaction_support.h"
#include "report_slots.h"
#include "transaction_fakes.h"
#include "ui/scripted_user_interface.h"

namespace mzr::pages {
namespace {

using models::FieldIndex;
using testing_support::ChangeCounter;

const models::ModelDescription& Hg01() {
    return models::MzrHg01Description();
}

// Looks the index up by name, so the tests do not depend on where a field stands in the model's
// table.
FieldIndex Field(std::string_view name) {
    return testing_support::FieldOf(Hg01(), name);
}

TEST(MzrHg01, InitialSettingsDownloadAsWorkedOutByHand) {
    // 4000 mode DT = 1; 4001 (0.2 + 0.0005) x 10 = 2.005 -> 2; 4002 (0.15 + 0.0005) x 100 =
    // 15.05 -> 15; 4003 60 Hz = 1; 4004..4018 contact GR = 1, reset Self = 0, delay 0 for
    // T/S 1..5; 4019 19200 bps = 6; 4020 address 1.
    const std::vector<std::uint16_t> expected = {
        1, 2, 15, 1, 1, 0, 0, 1, 0, 0, 1, 0, 0, 1, 0, 0, 1, 0, 0, 6, 1,
    };
    // The 0.0005 is added before the product is cut to an integer, so a value that binary stores
    // slightly low does not lose a step: 0.29 x 100 comes to 28.99..., while (0.29 + 0.0005) x 100
    // = 29.05 gives 29.
    EXPECT_EQ(EncodeSettings(Hg01(), SettingsRecord::Initial(Hg01())), expected);
}

TEST(MzrHg01, DeviceCheckWantsAllEightCharacters) {
    const DeviceIdentitySpec identity{{Hg01().acceptedModels.begin(), Hg01().acceptedModels.end()},
                                      Hg01().modelChars};
    // Each answer is paired with the model name it must match; an empty string means no match. One
    // character short and one character different must both fail.
    const std::map<std::string, std::string> cases = {
        {"MZR-HG01", "MZR-HG01"},
        {"MZR-HG0", ""},
        {"MZR-HG02", ""},
    };
    for (const auto& [answer, matched] : cases) {
        const comm::Frame reply = test::DeviceCheckReply(answer, 8);
        EXPECT_EQ(MatchedModel(comm::ReplyView(reply), identity), matched) << answer;
    }
}

TEST(MzrHg01, EntriesTheFormRefuses) {
    // The refused numbers lie just outside each range. The address "1.0" is in range as a number,
    // so its refusal shows that the integer format is checked as well, with a message of its own.
    const testing_support::EntryCase cases[] = {
        {"grIoPickup", "0.09", "Please enter a number between 0.1 and 10."},
        {"grIoPickup", "10.01", "Please enter a number between 0.1 and 10."},
        {"grDtTime", "0.03", "Please enter a number between 0.04 and 60."},
        {"tsDelay[5]", "60.01", "Please enter a number between 0 and 60."},
        {"modbusAddress", "0", "Please enter an integer between 1 and 254."},
        {"modbusAddress", "1.0", "Please enter an integer."},
    };
    testing_support::ExpectEntries(Hg01(), cases);
}

TEST(MzrHg01, ModeOffDisablesTheGrEditsButTheirValuesStillCount) {
    // The page follows this flag during its life and not only at construction, as the JD01 notices
    // show by flipping it between edits. It is therefore a variable declared before the page, so
    // that it outlives it.
    const bool loading = false;
    ReportFields fields;
    ui::ScriptedUserInterface user;
    SettingPageModel page(Hg01(), fields, user, loading);
    page.OnSelectionChanged(Field("grMode"), 0);
    EXPECT_FALSE(page.IsEnabled(Field("grIoPickup")));
    EXPECT_FALSE(page.IsEnabled(Field("grDtTime")));

    // A disabled pickup out of range still blocks the read-back...
    page.OnEditChanged(Field("grIoPickup"), "10.5");
    // Disabling an edit only changes what the user can reach; the read-back still checks its range
    // and reports the failure through the user interface.
    EXPECT_FALSE(page.ReadControls());
    ASSERT_EQ(user.messages().size(), 1U);
    EXPECT_EQ(user.messages()[0].text, "Please enter a number between 0.1 and 10.");
    // ... and one in range is sent: 4000 = 0 (OFF), 4001 = (2.5 + 0.0005) x 10 -> 25.
    page.OnEditChanged(Field("grIoPickup"), "2.5");
    // There is no ReadControls call after the edit, so the words have to reflect the controls as
    // they now stand. The mode goes out in word 0 and the pickup in word 1, in register order.
    const auto words = page.EncodeSettings();
    EXPECT_EQ(words[0], 0);
    EXPECT_EQ(words[1], 25);

    page.OnSelectionChanged(Field("grMode"), 1);
    EXPECT_TRUE(page.IsEnabled(Field("grIoPickup")));
    EXPECT_TRUE(page.IsEnabled(Field("grDtTime")));
}

TEST(MzrHg01, AContactBackOnGrRunsItsResetRule) {
    models::FormValues form = InitialForm(Hg01());
    models::EnableStates enables = InitialEnableStates(Hg01(), form);
    const FieldIndex contact = Field("tsContact[3]");
    const FieldIndex reset = Field("tsReset[3]");
    const FieldIndex delay = Field("tsDelay[3]");

    // The selection is changed first because the rule works from the form's current values;
    // ApplyRuleOf itself takes only the field whose rule is to run.
    form.selections[contact] = 0;
    ApplyRuleOf(Hg01(), contact, form, enables);
    EXPECT_FALSE(enables.IsEnabled(reset));
    EXPECT_FALSE(enables.IsEnabled(delay));
    // The rule of T/S 3 must leave the controls of the other outputs alone.
    EXPECT_TRUE(enables.IsEnabled(Field("tsDelay[2]")));

    form.selections[reset] = 1;  // "Manual" while the contact is "OFF": nothing changes
    ApplyRuleOf(Hg01(), reset, form, enables);
    EXPECT_FALSE(enables.IsEnabled(delay));

    form.selections[contact] = 1;  // "GR"
    ApplyRuleOf(Hg01(), contact, form, enables);
    EXPECT_TRUE(enables.IsEnabled(reset));
    // Reset was left on 1, "Manual", while the contact was "OFF". Turning the contact back on
    // enables Reset and then applies the Reset rule, so the delay stays disabled. Enabling both
    // controls outright would be wrong here.
    EXPECT_FALSE(enables.IsEnabled(delay)) << "the contact ran the Reset rule";
    // The return value tells whether the field has a rule at all.
    EXPECT_FALSE(ApplyRuleOf(Hg01(), Field("frequency"), form, enables)) << "no frequency rule";
}

TEST(MzrHg01, ValuesAreShownSnappedDownToTheirSteps) {
    SettingsRecord record = SettingsRecord::Initial(Hg01());
    // Both values sit just under the next step, so rounding to the nearest would show 10.0 and
    // 0.16. Snapping down gives 9.9 on steps of 0.1 and 0.15 on steps of 0.01.
    record.Set(Field("grIoPickup"), 9.99);
    record.Set(Field("grDtTime"), 0.159);
    auto shown = testing_support::Redisplayed(Hg01(), record);
    EXPECT_EQ(shown["grIoPickup"], "9.9");
    EXPECT_EQ(shown["grDtTime"], "0.15");
    EXPECT_EQ(shown["tsDelay[4]"], "0.00");
    EXPECT_EQ(shown.count("modbusAddress"), 0U) << "the address is not redisplayed";
}

// --- Status page ---

TEST(MzrHg01, StatusLampsAndTheIoMeasurement) {
    ReportFields fields;
    StatusPageModel page(Hg01(), fields);
    EXPECT_EQ(page.MeasurementTexts(), std::vector<std::string>{"0.00"});
    EXPECT_EQ(page.VisibleIconId(4), 1256) << "GR Start without data";
    page.ShowMeasurements(comm::ReplyView(test::RegisterReply(4, {1234})));
    EXPECT_EQ(page.MeasurementTexts(), std::vector<std::string>{"12.34"});

    // 1100 = 0b0001: Power Fail; 1101 = 0b11 plus an unlisted bit 2: GR Start and GR Fault.
    page.ShowStateFlags(0x0001, 0x0007);
    using L = LampState;
    // Lamps are listed in table order: index 0 is Power Fail from register 1100, indexes 4 and 5
    // are GR Start and GR Fault from register 1101. The unlisted bit 2 must neither light a lamp
    // nor add one.
    EXPECT_EQ(page.Lamps(),
              (std::vector<L>{L::kSet, L::kClear, L::kClear, L::kClear, L::kSet, L::kSet}));
    EXPECT_EQ(page.VisibleIconId(4), 1254) << "the amber GR Start lamp";
    EXPECT_EQ(page.VisibleIconId(5), 1258);
    EXPECT_EQ(page.VisibleIconId(1), 1131);
}

TEST(MzrHg01, FaultRecordHasNoElementLine) {
    ReportFields fields;
    StatusPageModel page(Hg01(), fields);
    EXPECT_EQ(page.FaultLines(), (std::vector<std::string>{"none", "", "none", "", "none"}));
    // Count 2, time 150 x 0.01 s, Io 1234 x 0.01 A.
    page.ShowFaultRecord(comm::ReplyView(test::RegisterReply(4, {2, 150, 1234})));
    // The page's lines put a blank string between the values, so count, time and Io stand at 0, 2
    // and 4. The report's faultFields hold the same values at 0, 1 and 2, with their units, and
    // the same call fills both.
    EXPECT_EQ(page.FaultLines(), (std::vector<std::string>{"2", "", "1.500", "", "12.34"}));
    EXPECT_EQ(fields.faultFields[0], "2");
    EXPECT_EQ(fields.faultFields[1], "1.500 sec");
    EXPECT_EQ(fields.faultFields[2], "12.34 A");
}

// --- Report ---

TEST(MzrHg01, ReportShowsTheGrBlockNoRatioLinesAndThreeFaultLines) {
    ReportFields fields;
    ui::ScriptedUserInterface user;
    const bool loading = false;
    SettingPageModel settingPage(Hg01(), fields, user, loading);
    settingPage.OnInitDialog();
    settingPage.OnSelectionChanged(Field("tsContact[2]"), 0);
    settingPage.OnEditChanged(Field("grDtTime"), "1.5");
    // Leaving the page reads the controls and fills the report fields checked below, so the test
    // stops here if the page refuses to be left.
    ASSERT_TRUE(settingPage.OnKillActive());
    EXPECT_EQ(fields.reportRelayType, 7);
    EXPECT_EQ(SlotBlock<GrBlock>(fields, "Hg01Gr"), (GrBlock{"DT", "0.2 A", "1.50 sec"}));
    EXPECT_EQ(fields.frequency, "60");
    EXPECT_EQ(fields.outputs[0], (OutputFields{"GR", "Self", "0.00 sec"}));
    // Outputs count from 0 while field names count from 1, so this is T/S 2. Its reset and delay
    // keep their texts although the contact is "OFF".
    EXPECT_EQ(fields.outputs[1], (OutputFields{"OFF", "Self", "0.00 sec"}));

    // The Status page gets the same ReportFields as the Setting page, so one report combines the
    // settings and the fault record.
    StatusPageModel statusPage(Hg01(), fields);
    statusPage.ShowFaultRecord(comm::ReplyView(test::RegisterReply(4, {2, 150, 1234})));
    fields.modelName = "MZR-HG01";  // what the Report page writes before building
    const std::tm now{};
    const std::string report = BuildReport(fields, now);
    EXPECT_NE(report.find("     Fault Time        : 1.500 sec\r\n"), std::string::npos) << report;
    EXPECT_NE(report.find("     Io                : 12.34 A\r\n"), std::string::npos) << report;
    EXPECT_EQ(report.find("Fault Element"), std::string::npos) << report;
    EXPECT_EQ(report.find("Ratio"), std::string::npos) << report;
    EXPECT_NE(report.find("     G   R "), std::string::npos) << report;
}

// --- View and document ---

TEST(MzrHg01, ChangesMarkTheDocumentModifiedLikeEveryModel) {
    ReportFields fields;
    ui::ScriptedUserInterface user;
    const bool loading = false;
    SettingPageModel page(Hg01(), fields, user, loading);
    ChangeCounter counter;
    page.SetObserver(&counter);
    page.OnEditChanged(Field("grIoPickup"), "0.3");
    page.OnSelectionChanged(Field("grMode"), 0);
    // One edit and one selection give one notice each; the mode's enabling rule must not add
    // another.
    EXPECT_EQ(counter.changes, 2);

    EXPECT_EQ(Hg01().titleRule, models::TitleRule::kModelNameTitle);
    EXPECT_FALSE(Hg01().switches.settingPageFocusSink);
    EXPECT_TRUE(Hg01().switches.reportPageSetsModelName);
}

// Little-endian values written by hand, independently of the file writer.
void PutInt(std::vector<std::uint8_t>& bytes, std::uint32_t value) {
    for (int shift = 0; shift < 32; shift += 8) {
        // The cast keeps the low eight bits of the shifted value, so 7 becomes 07 00 00 00.
        bytes.push_back(static_cast<std::uint8_t>(value >> shift));
    }
}
void PutDouble(std::vector<std::uint8_t>& bytes, double value) {
    // The bit pattern is copied, not converted: 2.5 is 0x4004000000000000 and is written as six
    // zero bytes, then 04 40.
    const auto bits = std::bit_cast<std::uint64_t>(value);
    for (int shift = 0; shift < 64; shift += 8) {
        bytes.push_back(static_cast<std::uint8_t>(bits >> shift));
    }
}

// A file as the model has always written it: type 7, the 108-byte payload with the pickup
// 2.5 and T/S 4 on "OFF", the empty report text (one length byte 0), no mode.
std::vector<std::uint8_t> FileWithoutMode() {
    std::vector<std::uint8_t> bytes;
    PutInt(bytes, 7);
    // The file order is not the download order. The outputs come first here and the address
    // precedes the baud rate, while the registers begin with the mode and end with baud rate, then
    // address.
    for (int output = 1; output <= 5; ++output) {
        PutInt(bytes, output == 4 ? 0 : 1);  // contact
        PutInt(bytes, 0);                    // reset Self
        PutDouble(bytes, 0.0);               // delay
    }
    PutInt(bytes, 1);  // 60 Hz
    PutDouble(bytes, 2.5);
    PutDouble(bytes, 0.15);
    PutInt(bytes, 1);  // address
    PutInt(bytes, 6);  // 19200 bps
    bytes.push_back(0x00);
    return bytes;
}

TEST(MzrHg01, FilesKeepTheModeAfterTheReportText) {
    // 5 x (4 + 4 + 8) + 4 + 8 + 8 + 4 + 4 = 108.
    EXPECT_EQ(doc::PayloadSize(Hg01()), 108U);
    const std::vector<std::uint8_t> old = FileWithoutMode();
    ASSERT_EQ(old.size(), 4U + 108U + 1U);

    // A file without the mode opens; the mode keeps its initial "DT".
    auto read = doc::ReadSettingsFile(old);
    // The streamed std::get runs only when the assertion fails, which is when the variant holds
    // the error; on a document it would throw.
    ASSERT_TRUE(std::holds_alternative<doc::SettingsDocument>(read))
        << std::get<doc::FileError>(read).what;
    SettingsRecord record = std::get<doc::SettingsDocument>(read).record;
    EXPECT_EQ(record.Integer(Field("grMode")), 1);
    EXPECT_EQ(record.Real(Field("grIoPickup")), 2.5);
    EXPECT_EQ(record.Integer(Field("tsContact[4]")), 0);

    // Saved with "OFF", the file is the old one plus the mode as a 4-byte int, and reads back.
    record.Set(Field("grMode"), std::int32_t{0});
    std::vector<std::uint8_t> expected = old;
    PutInt(expected, 0);
    const std::vector<std::uint8_t> written = doc::WriteSettingsFile(Hg01(), record, "");
    // The mode follows even an empty report text, so the file grows from 113 to 117 bytes and the
    // earlier bytes stay unchanged.
    EXPECT_EQ(written, expected);
    read = doc::ReadSettingsFile(written);
    ASSERT_TRUE(std::holds_alternative<doc::SettingsDocument>(read))
        << std::get<doc::FileError>(read).what;
    EXPECT_EQ(std::get<doc::SettingsDocument>(read).record, record);
}

TEST(MzrHg01, ABrokenModeAfterTheReportTextIsRefused) {
    struct Case {
        std::vector<std::uint8_t> tail;
        std::string error;
    };
    // With no tail at all the file opens, so the mode may be missing entirely but not in part. The
    // cases are a cut-off integer, a complete integer just past the entries 0 and 1, and a valid
    // mode followed by one stray byte.
    const Case cases[] = {
        {{0x01, 0x00}, "the file ends after 2 of the 4 bytes after the report text of MZR-HG01"},
        {{0x02, 0x00, 0x00, 0x00}, "grMode is 2, outside its list of 2 entries"},
        {{0x01, 0x00, 0x00, 0x00, 0x00},
         "1 unexpected byte follows the fields after the report text"},
    };
    for (const auto& c : cases) {
        std::vector<std::uint8_t> bytes = FileWithoutMode();
        for (const std::uint8_t byte : c.tail) {
            bytes.push_back(byte);
        }
        const auto read = doc::ReadSettingsFile(bytes);
        // The assertion ends the test before std::get can throw on a file that was wrongly
        // accepted.
        ASSERT_TRUE(std::holds_alternative<doc::FileError>(read)) << c.error;
        EXPECT_EQ(std::get<doc::FileError>(read).what, c.error);
    }
}

}  // namespace
}  // namespace mzr::pages
