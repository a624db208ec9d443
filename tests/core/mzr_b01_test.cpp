// MZR-B01's own behaviour, worked out by hand from its tables: the ground overcurrent pair
// (Time OCGR and Inst. OCGR) with its low pickups, the ground CT ratio, the In measurement and
// the OCGR status, fault and report texts, and a document laid out exactly as MZR-A01's.

#include <gtest/gtest.h>

#include <algorithm>
#include <ctime>
#include <map>
#include <string>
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
#include "register_reply.h"
#include "report_sections.h"
#include "report_slots.h"
#include "ui/scripted_user_interface.h"

namespace mzr::pages {
namespace {

using models::FieldIndex;
using testing_support::EntryCase;
using testing_support::FaultCase;
using testing_support::RuleCase;
using testing_support::SomeTime;

// Drives the B01 description through each stage a setting passes: texts typed into the page model
// become a SettingsRecord, the record is encoded to register words or file bytes, and uploaded
// words are decoded back into a record. Status tests feed register replies and flag words to a
// StatusPageModel, while leaving the Setting page fills the ReportFields that BuildReport prints.
// Fields are looked up by name, but positions in the word, lamp and byte lists are literal, so
// they depend on the order of the model's tables. Tests on the B01Page fixture share its page,
// fields and user, and edits are taken in with ReadControls before they are redisplayed or
// encoded.
const models::ModelDescription& B01() {
    return models::MzrB01Description();
}

// Resolves a name in the B01 table, so a case does not depend on where the field stands there.
// Names of repeated fields carry their index in the text and count from 1, as in "tsDelay[5]".
FieldIndex Field(std::string_view name) {
    return testing_support::FieldOf(B01(), name);
}

// A Setting page of a new document, entered once as the sheet does when it is shown.
using B01Page = testing_support::NewSettingPage<&B01>;

TEST(MzrB01, InitialSettingsDownloadAsWorkedOutByHand) {
    // 4000 curve KVI = 6; 4001 pickup (0.5 + 0.0005) x 10 = 5.005 -> 5; 4002 time dial
    // 10.0 x 10; 4003 (0.04 + 0.0005) x 100 = 4.05 -> 4; 4004 mode DT = 2; 4005 pickup 5 A;
    // 4006 4; 4007 60 Hz = 1; 4008 ground CT 5; 4009..4023 contact, reset, delay of T/S 1..5
    // (contacts 1, 2, 3, 1, 1); 4024 19200 bps = 6; 4025 address 1.
    const std::vector<std::uint16_t> expected = {
        6, 5, 100, 4, 2, 5, 4, 1, 5, 1, 0, 0, 2, 0, 0, 3, 0, 0, 1, 0, 0, 1, 0, 0, 6, 1,
    };
    // The whole vector is compared, so a missing, extra or swapped register fails here. A word's
    // index is its register number less 4000, which the tests below use when they address single
    // words.
    EXPECT_EQ(EncodeSettings(B01(), SettingsRecord::Initial(B01())), expected);
}

TEST_F(B01Page, APickupOffItsStepIsShownAndSentOnIt) {
    // 0.25 A snaps down to 0.2 A on the 0.1 A step: register (0.2 + 0.0005) x 10 = 2.005 -> 2.
    // A ground CT of 403 snaps to 400; a T/S 5 delay of 1.239 s to 1.23 s.
    page.OnEditChanged(Field("tocgrPickup"), "0.25");
    page.OnEditChanged(Field("groundCtRatio"), "403");
    page.OnEditChanged(Field("tsDelay[5]"), "1.239");
    // Takes the typed texts into the settings; the redisplay after it writes them back to the
    // edits on their steps.
    ASSERT_TRUE(page.ReadControls());
    page.RedisplaySettings();
    EXPECT_EQ(page.EditText(Field("tocgrPickup")), "0.2");
    EXPECT_EQ(page.EditText(Field("groundCtRatio")), "400");
    EXPECT_EQ(page.EditText(Field("tsDelay[5]")), "1.23");
    // The second read takes in the snapped texts, so what is encoded is what the user sees. Only
    // the CT ratio below tells the two apart: 0.25 would also give 2 (2.505 cut off) and 1.239
    // would also give 123 (123.95 cut off), but an unsnapped ratio would go out as 403.
    ASSERT_TRUE(page.ReadControls());
    const auto words = page.EncodeSettings();
    EXPECT_EQ(words[1], 2);
    EXPECT_EQ(words[8], 400);
    // The outputs start at word 9 with three words each, so the delay of T/S 5 is 9 + 4 x 3 + 2 =
    // 23.
    EXPECT_EQ(words[23], 123);
}

TEST_F(B01Page, ANewPageShowsItsInitialTexts) {
    EXPECT_EQ(page.EditText(Field("tocgrPickup")), "0.5");
    EXPECT_EQ(page.EditText(Field("tocgrTimeDial")), "10.0");
    EXPECT_EQ(page.EditText(Field("tocgrDtTime")), "0.04");
    EXPECT_EQ(page.EditText(Field("iocgrPickup")), "5");
    EXPECT_EQ(page.EditText(Field("iocgrDtTime")), "0.04");
    EXPECT_EQ(page.EditText(Field("groundCtRatio")), "5");
    EXPECT_EQ(page.EditText(Field("modbusAddress")), "1");
    EXPECT_EQ(page.EditText(Field("tsDelay[5]")), "0.00") << "rewritten by the first entry";
    // Contact index 3 is TOCGR; index 0 is OFF, 1 PROT_OR and 2 IOCGR.
    EXPECT_EQ(page.Selection(Field("tsContact[3]")), 3);
    EXPECT_EQ(page.Selection(Field("frequency")), 1);
    // Curve KVI: Pickup and Time Dial enabled, DT Time disabled; mode DT: both enabled.
    EXPECT_TRUE(page.IsEnabled(Field("tocgrTimeDial")));
    EXPECT_FALSE(page.IsEnabled(Field("tocgrDtTime")));
    EXPECT_TRUE(page.IsEnabled(Field("iocgrPickup")));
    EXPECT_TRUE(page.IsEnabled(Field("iocgrDtTime")));
}

TEST(MzrB01, EntriesTheFormTakesAndRefuses) {
    // Each case types one text into one field and gives the message expected, or nullptr where the
    // entry is taken. The limits themselves are accepted, as 0.2 and 2.5 show. "5.0" is refused
    // for its form although 5 lies in the range, so an integer field takes no decimal point.
    const EntryCase cases[] = {
        {"tocgrPickup", "0.2", nullptr},
        {"tocgrPickup", "2.5", nullptr},
        {"tocgrPickup", "0.19", "Please enter a number between 0.2 and 2.5."},
        {"tocgrPickup", "2.6", "Please enter a number between 0.2 and 2.5."},
        {"tocgrTimeDial", "10.1", "Please enter a number between 0.1 and 10."},
        {"tocgrDtTime", "0.03", "Please enter a number between 0.04 and 60."},
        {"iocgrPickup", "2", nullptr},
        {"iocgrPickup", "50", nullptr},
        {"iocgrPickup", "1", "Please enter an integer between 2 and 50."},
        {"iocgrPickup", "51", "Please enter an integer between 2 and 50."},
        {"iocgrPickup", "5.0", "Please enter an integer."},
        {"iocgrDtTime", "60.01", "Please enter a number between 0.04 and 60."},
        {"groundCtRatio", "10000", nullptr},
        {"groundCtRatio", "4", "Please enter an integer between 5 and 10000."},
        {"groundCtRatio", "10001", "Please enter an integer between 5 and 10000."},
        {"tsDelay[5]", "0", nullptr},
        {"tsDelay[5]", "60.01", "Please enter a number between 0 and 60."},
        {"modbusAddress", "0", "Please enter an integer between 1 and 254."},
    };
    testing_support::ExpectEntries(B01(), cases);
}

TEST(MzrB01, TheDelaysAndTheCtRatioAreTestedBeforeThePickups) {
    // In the order of the tests: T/S delays, ground CT ratio, address, Inst. OCGR pickup and
    // DT time, Time OCGR pickup, time dial, DT time. With two fields out of range the earlier
    // one is reported.
    const testing_support::OrderCase cases[] = {
        {{{"tsDelay[5]", "61"}, {"groundCtRatio", "1"}}, "tsDelay[5]"},
        {{{"groundCtRatio", "1"}, {"modbusAddress", "0"}}, "groundCtRatio"},
        {{{"modbusAddress", "0"}, {"iocgrPickup", "99"}}, "modbusAddress"},
        {{{"iocgrDtTime", "0"}, {"tocgrPickup", "9"}}, "iocgrDtTime"},
        {{{"tocgrTimeDial", "0"}, {"tocgrDtTime", "0"}}, "tocgrTimeDial"},
    };
    // Each case spoils two neighbours in that order, so exchanging the two tests would change the
    // field reported.
    testing_support::ExpectFirstFailures(B01(), cases);
}

TEST(MzrB01, UploadScalesTheRealsAndTakesTheRest) {
    // Starts from a valid block, so the registers not overwritten below keep acceptable values and
    // the result depends on the chosen ones.
    auto words = EncodeSettings(B01(), SettingsRecord::Initial(B01()));
    words[0] = 9;      // tocgrCurve KLNI, the last entry
    words[1] = 25;     // tocgrPickup 2.5
    words[2] = 3;      // tocgrTimeDial 0.3
    words[3] = 125;    // tocgrDtTime 1.25
    words[5] = 50;     // iocgrPickup 50 A
    words[8] = 10000;  // groundCtRatio
    words[21] = 0;     // tsContact[5] OFF
    words[23] = 6000;  // tsDelay[5] 60.00
    words[24] = 0;     // baud rate 300
    words[25] = 254;   // address
    SettingsRecord record = SettingsRecord::Initial(B01());
    // An empty result means the block was taken. The test stops otherwise, since the values
    // checked below come from this decode.
    ASSERT_FALSE(DecodeUpload(B01(), words, record).has_value());
    EXPECT_EQ(record.Integer(Field("tocgrCurve")), 9);
    // The expected reals are written as register times scale because the comparison is exact: in
    // double precision 3 * 0.1 is 0.30000000000000004, which does not equal the literal 0.3.
    EXPECT_EQ(record.Real(Field("tocgrPickup")), 25 * 0.1);
    EXPECT_EQ(record.Real(Field("tocgrTimeDial")), 3 * 0.1);
    EXPECT_EQ(record.Real(Field("tocgrDtTime")), 125 * 0.01);
    // The expected number is wrapped as an int32 because this pickup is held as an integer, unlike
    // the Time OCGR pickup, which is a real.
    EXPECT_EQ(record.Value(Field("iocgrPickup")), SettingValue{std::int32_t{50}});
    EXPECT_EQ(record.Value(Field("groundCtRatio")), SettingValue{std::int32_t{10000}});
    EXPECT_EQ(record.Integer(Field("tsContact[5]")), 0);
    EXPECT_EQ(record.Real(Field("tsDelay[5]")), 6000 * 0.01);
    EXPECT_EQ(record.Integer(Field("baudRate")), 0);
    EXPECT_EQ(record.Integer(Field("modbusAddress")), 254);
    // Holds the texts of the edits that a redisplay rewrites. Reading an absent name with [] adds
    // an empty text, so a field that was not redisplayed fails its comparison; the address is
    // looked up with count, which adds nothing.
    auto shown = testing_support::Redisplayed(B01(), record);
    EXPECT_EQ(shown["tocgrPickup"], "2.5");
    EXPECT_EQ(shown["tocgrTimeDial"], "0.3");
    EXPECT_EQ(shown["tocgrDtTime"], "1.25");
    EXPECT_EQ(shown["groundCtRatio"], "10000");
    EXPECT_EQ(shown["tsDelay[5]"], "60.00");
    EXPECT_EQ(shown.count("modbusAddress"), 0U) << "the address is not redisplayed";
}

// --- Enabling rules ---

TEST(MzrB01, EnablingRules) {
    // Each case selects one list entry and gives the states expected afterwards. Curve 0 disables
    // all three edits, DT at index 5 exchanges the time dial for the DT time, and curve 8 does the
    // reverse. The contact case also names tsDelay[4], to show that switching off T/S 5 leaves its
    // neighbour alone.
    const RuleCase cases[] = {
        {"tocgrCurve",
         0,
         {{"tocgrPickup", false}, {"tocgrTimeDial", false}, {"tocgrDtTime", false}}},
        {"tocgrCurve", 5, {{"tocgrPickup", true}, {"tocgrTimeDial", false}, {"tocgrDtTime", true}}},
        {"tocgrCurve", 8, {{"tocgrPickup", true}, {"tocgrTimeDial", true}, {"tocgrDtTime", false}}},
        {"iocgrMode", 0, {{"iocgrPickup", false}, {"iocgrDtTime", false}}},
        {"iocgrMode", 1, {{"iocgrPickup", true}, {"iocgrDtTime", false}}},
        {"iocgrMode", 2, {{"iocgrPickup", true}, {"iocgrDtTime", true}}},
        {"tsContact[5]", 0, {{"tsReset[5]", false}, {"tsDelay[5]", false}, {"tsDelay[4]", true}}},
        {"tsReset[5]", 1, {{"tsReset[5]", true}, {"tsDelay[5]", false}}},
    };
    testing_support::ExpectRules(B01(), cases);
}

TEST_F(B01Page, ClickingThroughTheT5ControlsFollowsTheContactThenTheReset) {
    // T/S 5 as the user clicks: contact OFF, reset Manual (no effect while OFF), contact back
    // to PROT_OR (the contact runs the Reset rule: Manual keeps the delay disabled), reset
    // Self.
    const FieldIndex contact = Field("tsContact[5]");
    const FieldIndex reset = Field("tsReset[5]");
    const FieldIndex delay = Field("tsDelay[5]");
    struct Step {
        FieldIndex list;
        int selection;
        bool resetEnabled;
        bool delayEnabled;
    };
    // The steps build on each other, so their order matters. Manual is chosen in the second step
    // while the contact is OFF and changes nothing visible; the third step then enables the reset
    // but not the delay, which shows that the selection was kept and consulted.
    const Step steps[] = {
        {contact, 0, false, false},
        {reset, 1, false, false},
        {contact, 1, true, false},
        {reset, 0, true, true},
    };
    for (const Step& step : steps) {
        page.OnSelectionChanged(step.list, step.selection);
        EXPECT_EQ(page.IsEnabled(reset), step.resetEnabled) << step.list << " " << step.selection;
        // A failure prints the list's field index and the selection, which identify the step
        // within the loop.
        EXPECT_EQ(page.IsEnabled(delay), step.delayEnabled) << step.list << " " << step.selection;
    }
}

// --- Status page ---

TEST(MzrB01, InIsShownInKiloamperes) {
    ReportFields fields;
    StatusPageModel page(B01(), fields);
    // The text before any reply has two decimals, while a reading has three: 1234 x 0.001 kA is
    // shown as 1.234.
    EXPECT_EQ(page.MeasurementTexts(), std::vector<std::string>{"0.00"});
    const auto frame = testing_support::RegisterReply({1234});
    page.ShowMeasurements(comm::ReplyView(frame));
    EXPECT_EQ(page.MeasurementTexts(), std::vector<std::string>{"1.234"});
    // Stops the test before the indexing below if the list is empty.
    ASSERT_EQ(B01().measurements.size(), 1U);
    EXPECT_EQ(B01().measurements[0].label, "In");
}

TEST(MzrB01, OcgrLampsFollowRegister1101) {
    ReportFields fields;
    StatusPageModel page(B01(), fields);
    // Icons are asked for by the lamp's position, the same index as in Lamps(). A lamp has
    // separate icons for no data, clear and set: lamp 4 goes through 1120, 1134 and 1146 in this
    // test.
    EXPECT_EQ(page.VisibleIconId(4), 1120) << "no data before the first poll";
    EXPECT_EQ(page.VisibleIconId(5), 1151);
    // 1100 = 0b0100: Memory; 1101 = 0b110: OCGR Time'd and OCGR Inst.
    page.ShowStateFlags(0x0004, 0x0006);
    using L = LampState;
    // Lamps 0 to 3 follow bits 0 to 3 of register 1100, and lamps 4 to 6 follow bits 0 to 2 of
    // register 1101. So 0x0004 sets lamp 2, and 0x0006 sets lamps 5 and 6.
    EXPECT_EQ(page.Lamps(), (std::vector<L>{L::kClear, L::kClear, L::kSet, L::kClear, L::kClear,
                                            L::kSet, L::kSet}));
    EXPECT_EQ(page.VisibleIconId(2), 1125);
    EXPECT_EQ(page.VisibleIconId(4), 1134);
    EXPECT_EQ(page.VisibleIconId(5), 1156);
    EXPECT_EQ(page.VisibleIconId(6), 1152);
    // A new pair of flags replaces the previous one: lamp 6, set a moment ago, must fall back to
    // its clear icon.
    page.ShowStateFlags(0x0000, 0x0001);
    EXPECT_EQ(page.VisibleIconId(4), 1146) << "the amber start lamp";
    EXPECT_EQ(page.VisibleIconId(6), 1138);
}

TEST(MzrB01, FaultRecordTextsAndReportFields) {
    // Count; element 0 None, 1 TOCGR, 2 IOCGR, any other empty; time in 0.01 s with three
    // decimals; In in 0.01 A with two.
    const FaultCase cases[] = {
        {{2, 1, 150, 1234},
         {"2", "TOCGR", "1.500", "12.34"},
         {"2", "TOCGR", "1.500 sec", "12.34 A"}},
        {{5, 2, 4, 5}, {"5", "IOCGR", "0.040", "0.05"}, {"5", "IOCGR", "0.040 sec", "0.05 A"}},
        {{0, 0, 0, 0}, {"0", "None", "0.000", "0.00"}, {"0", "None", "0.000 sec", "0.00 A"}},
        {{1, 3, 123, 65535}, {"1", "", "1.230", "655.35"}, {"1", "", "1.230 sec", "655.35 A"}},
    };
    // Each case holds the four register words, the texts on the page, and the texts in the report
    // with their units. Element 3 has no name and gives an empty text while the other lines are
    // still shown. The word 65535 gives 655.35, so the current is read as unsigned.
    testing_support::ExpectFaultRecords(B01(), cases);
}

// --- Report and file ---

TEST_F(B01Page, LeavingThePageWritesTheOcgrSlotAndTheReportPrintsIt) {
    page.OnSelectionChanged(Field("tocgrCurve"), 5);  // DT
    page.OnSelectionChanged(Field("iocgrMode"), 1);   // Inst.
    page.OnEditChanged(Field("groundCtRatio"), "400");
    page.OnEditChanged(Field("tocgrDtTime"), "1.5");
    page.OnSelectionChanged(Field("tsReset[2]"), 1);  // Manual: no delay line
    // Leaving the page is what writes the report fields, so they are inspected only after this
    // call.
    EXPECT_TRUE(page.OnKillActive());
    EXPECT_TRUE(user.messages().empty());
    EXPECT_EQ(fields.reportRelayType, 2);
    // Disabled edits are written too: curve DT disables the time dial and mode Inst. disables the
    // instantaneous DT time, yet "10.0" and "0.04 sec" are in the slot. The typed "1.5" comes out
    // with two decimals.
    EXPECT_EQ(SlotBlock<OcrBlock>(fields, "B01Ocgr"),
              (OcrBlock{"DT", "0.5 A", "10.0", "1.50 sec", "Inst.", "5 A", "0.04 sec"}));
    EXPECT_EQ(fields.groundCtRatio, "400 : 5");
    // The outputs array counts from 0, so T/S 2 is entry 1. Its delay stays in the fields under
    // Manual; only the printed report leaves the line out.
    EXPECT_EQ(fields.outputs[1], (OutputFields{"IOCGR", "Manual", "0.00 sec"}));
    EXPECT_EQ(fields.outputs[2], (OutputFields{"TOCGR", "Self", "0.00 sec"}));

    const std::string report = BuildReport(fields, SomeTime());
    EXPECT_EQ(testing_support::ReportSection(report, " 2. Setting Data  "),
              (std::vector<std::string>{
                  "     O C G R ",
                  "     -------",
                  "     Timed  Curve         : DT",
                  "            Pickup        : 0.5 A",
                  "            Timedial      : 10.0",
                  "            Definite Time : 1.50 sec",
                  "",
                  "     Inst.  Mode          : Inst.",
                  "            Pickup        : 5 A",
                  "            Definite Time : 0.04 sec",
                  "",
              }));
    const auto system = testing_support::ReportSection(report, " 3. System Configuration  ");
    // Copying ten lines out of a shorter section would run past its end, so the length is asserted
    // first.
    ASSERT_GE(system.size(), 10U);
    EXPECT_EQ(std::vector<std::string>(system.begin(), system.begin() + 10),
              (std::vector<std::string>{
                  "     Frequency               : 60 Hz",
                  "     Ground CT Ratio         : 400 : 5",
                  "",
                  "     MODBUS - Baudrate       : 19200",
                  "            - Address        : 1",
                  "",
                  "     T/S 1 Output  - Contact : PROT_OR",
                  "                       Reset : Self",
                  "                  Delay Time : 0.00 sec",
                  "",
              }));
    EXPECT_EQ(system[10], "     T/S 2 Output  - Contact : IOCGR");
    EXPECT_EQ(system[12], "") << "Manual: no delay line";
    EXPECT_EQ(system.back(), "");
    // T/S 5 is on Self and has the full four lines, so its contact line is the fourth from the
    // end.
    EXPECT_EQ(system[system.size() - 4], "     T/S 5 Output  - Contact : PROT_OR");
    // No fault record was shown to this page, so the count reads "none" and the other labels stand
    // without a value.
    EXPECT_EQ(testing_support::ReportSection(report, " 4. Fault Record  "),
              (std::vector<std::string>{"     Fault Count   : none", "     Fault Element : ",
                                        "     Fault Time    : ", "     In            : ", ""}));
}

TEST(MzrB01, PayloadIsTheHandCountedBytes) {
    // T/S 1..5: 5 x (4 + 4 + 8) = 80; frequency and ground CT 4 + 4: 88; mode 4, pickup 4,
    // DT time 8: 104; curve 4 and three doubles: 132; address and baud rate: 140.
    EXPECT_EQ(doc::PayloadSize(B01()), 140U);
    // Gives several fields values other than their initial ones, so that their bytes can be told
    // from their neighbours' at the offsets checked below.
    SettingsRecord record = SettingsRecord::Initial(B01());
    record.Set(Field("groundCtRatio"), std::int32_t{400});
    record.Set(Field("iocgrPickup"), std::int32_t{37});
    record.Set(Field("tocgrPickup"), 2.5);
    record.Set(Field("baudRate"), std::int32_t{3});
    const auto file = doc::WriteSettingsFile(B01(), record, "");
    ASSERT_EQ(file.size(), 4U + 140U + 1U) << "type, payload, empty string";
    // Offsets count from the start of the payload, after the four bytes of the type number, so
    // they match the sums worked out above.
    auto bytesAt = [&file](std::size_t payloadOffset, std::size_t count) {
        return testing_support::PayloadBytes(file, payloadOffset, count);
    };
    EXPECT_EQ(std::vector<std::uint8_t>(file.begin(), file.begin() + 4),
              (std::vector<std::uint8_t>{2, 0, 0, 0}));
    EXPECT_EQ(bytesAt(0, 4), (std::vector<std::uint8_t>{1, 0, 0, 0})) << "tsContact[1]";
    EXPECT_EQ(bytesAt(80, 8), (std::vector<std::uint8_t>{1, 0, 0, 0, 0x90, 0x01, 0, 0}))
        << "frequency, ground CT 400 = 0x190";
    EXPECT_EQ(bytesAt(88, 8), (std::vector<std::uint8_t>{2, 0, 0, 0, 37, 0, 0, 0}))
        << "iocgrMode, iocgrPickup";
    // The file has its own order, not that of the registers: the outputs come first and the Time
    // OCGR settings, first in the registers, start only at byte 104.
    EXPECT_EQ(bytesAt(104, 4), (std::vector<std::uint8_t>{6, 0, 0, 0})) << "tocgrCurve";
    // 2.5 = 1.25 x 2^1: exponent 1023 + 1 = 0x400, fraction 0x4 -> 0x4004000000000000.
    EXPECT_EQ(bytesAt(108, 8), (std::vector<std::uint8_t>{0, 0, 0, 0, 0, 0, 0x04, 0x40}));
    // The address precedes the baud rate here, whereas the registers hold the baud rate in 4024
    // and the address in 4025.
    EXPECT_EQ(bytesAt(132, 8), (std::vector<std::uint8_t>{1, 0, 0, 0, 3, 0, 0, 0}))
        << "address, baud rate";
}

TEST(MzrB01, ItsDocumentDiffersFromAnA01OneOnlyInTheTypeNumber) {
    // The two records hold the same numbers field by field (the same layout, the same types):
    // the files differ in their first byte only.
    const models::ModelDescription& a01 = models::MzrA01Description();
    ASSERT_EQ(a01.fields.size(), B01().fields.size());
    SettingsRecord b01Record = SettingsRecord::Initial(B01());
    // These values differ from the initial ones, so the comparison does not rest on defaults
    // alone.
    b01Record.Set(Field("tocgrCurve"), std::int32_t{2});
    b01Record.Set(Field("tocgrTimeDial"), 0.7);
    b01Record.Set(Field("iocgrDtTime"), 0.25);
    b01Record.Set(Field("groundCtRatio"), std::int32_t{150});
    b01Record.Set(Field("tsDelay[4]"), 3.5);
    b01Record.Set(Field("modbusAddress"), std::int32_t{42});
    SettingsRecord a01Record = SettingsRecord::Initial(a01);
    for (FieldIndex i = 0; i < a01.fields.size(); ++i) {
        // Copies by index, which relies on both tables listing the same fields in the same order.
        // A value that is refused stops the test and names the field.
        ASSERT_TRUE(a01Record.Set(i, b01Record.Value(i))) << a01.fields[i].name;
    }
    const auto a01File = doc::WriteSettingsFile(a01, a01Record, "feeder");
    const auto b01File = doc::WriteSettingsFile(B01(), b01Record, "feeder");
    // The comparison at the end walks the second file for the length of the first, so equal sizes
    // have to be established before it.
    ASSERT_EQ(a01File.size(), b01File.size());
    EXPECT_EQ(a01File[0], 1);
    EXPECT_EQ(b01File[0], 2);
    // Starts at byte 1, so it covers the remaining bytes of the type number, the whole payload and
    // the stored "feeder" text.
    EXPECT_TRUE(std::equal(a01File.begin() + 1, a01File.end(), b01File.begin() + 1));
}

}  // namespace
}  // namespace mzr::pages
