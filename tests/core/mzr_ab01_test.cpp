// MZR-AB01's own behaviour, worked out by hand from its tables: a phase and a ground
// overcurrent pair, two CT ratios, seven T/S outputs, the nine-character device check, four
// current measurements, fourteen lamps and the seven-value fault record.

#include <gtest/gtest.h>

#include <algorithm>
#include <ctime>
#include <map>
#include <string>
#include <vector>

#include "comm/device_identity.h"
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
#include "register_reply.h"
#include "report_sections.h"
#include "report_slots.h"
#include "ui/scripted_user_interface.h"

namespace mzr::pages {
namespace {

using models::FieldIndex;
using testing_support::EntryCase;
using testing_support::RuleCase;
using testing_support::SomeTime;

// AB01Page takes this function itself as its template argument, so its name and signature are part
// of how the fixture is built, and the page under test uses the same description as the free
// functions called here.
const models::ModelDescription& AB01() {
    return models::MzrAb01Description();
}

// A position in AB01's field table, found by name. The A01 tests have a Field of their own for
// their table; the two give indices that cannot be exchanged.
FieldIndex Field(std::string_view name) {
    return testing_support::FieldOf(AB01(), name);
}

// A Setting page of a new document, entered once as the sheet does when it is shown.
using AB01Page = testing_support::NewSettingPage<&AB01>;

TEST(MzrAb01, InitialSettingsDownloadAsWorkedOutByHand) {
    // Time OCR 4000..4003: KVI = 6, 5.0 x 10, 10.0 x 10, (0.04 + 0.0005) x 100 = 4.05 -> 4;
    // Inst. OCR 4004..4006: DT = 2, 50 A, 4. Time OCGR 4007..4010: 6, (0.5 + 0.0005) x 10 =
    // 5.005 -> 5, 100, 4; Inst. OCGR 4011..4013: 2, 5 A, 4. 4014 60 Hz = 1; 4015 and 4016 the
    // CT ratios 5 and 5. 4017..4037 contact, reset, delay of T/S 1..7 (contacts 1, 2, 6, 13,
    // 14, 15, 17); 4038 19200 bps = 6; 4039 address 1.
    const std::vector<std::uint16_t> expected = {
        6, 50, 100, 4, 2, 50, 4,  6, 5, 100, 4, 2, 5,  4, 1, 5,  5, 1, 0, 0,
        2, 0,  0,   6, 0, 0,  13, 0, 0, 14,  0, 0, 15, 0, 0, 17, 0, 0, 6, 1,
    };
    // The words follow register order from 4000, and comparing whole vectors also fixes the length
    // at 40: 17 words ahead of the outputs, 7 x 3 for the outputs and 2 for the link.
    EXPECT_EQ(EncodeSettings(AB01(), SettingsRecord::Initial(AB01())), expected);
}

TEST_F(AB01Page, ANewPageShowsItsInitialTextsAndSelections) {
    // The delays read "0.00" here because entering the page redisplays the settings; a form that
    // has not been through a redisplay holds the plain "0".
    const std::map<std::string_view, std::string_view> texts = {
        {"tocrPickup", "5.0"},     {"tocrTimeDial", "10.0"}, {"tocrDtTime", "0.04"},
        {"iocrPickup", "50"},      {"iocrDtTime", "0.04"},   {"tocgrPickup", "0.5"},
        {"tocgrTimeDial", "10.0"}, {"tocgrDtTime", "0.04"},  {"iocgrPickup", "5"},
        {"iocgrDtTime", "0.04"},   {"phaseCtRatio", "5"},    {"groundCtRatio", "5"},
        {"modbusAddress", "1"},    {"tsDelay[1]", "0.00"},   {"tsDelay[7]", "0.00"},
    };
    for (const auto& [field, text] : texts) {
        EXPECT_EQ(page.EditText(Field(field)), text) << field;
    }
    // These are positions in the contact list, and the same numbers go out in the contact
    // registers. The array counts from 0 and the outputs from 1, hence contacts[n - 1].
    const int contacts[] = {1, 2, 6, 13, 14, 15, 17};
    for (int n = 1; n <= 7; ++n) {
        const std::string index = "[" + std::to_string(n) + "]";
        EXPECT_EQ(page.Selection(Field("tsContact" + index)), contacts[n - 1]) << n;
        EXPECT_EQ(page.Selection(Field("tsReset" + index)), 0) << n;
        EXPECT_TRUE(page.IsEnabled(Field("tsReset" + index))) << n;
        EXPECT_TRUE(page.IsEnabled(Field("tsDelay" + index))) << n;
    }
    // Both curves KVI: Pickup and Time Dial enabled, DT Time disabled; both modes DT.
    for (const char* element : {"tocr", "tocgr"}) {
        // Both overcurrent pairs use the same field suffixes, so one loop covers the phase and the
        // ground element. The std::string is needed to join the prefix and the suffix.
        const std::string name = element;
        EXPECT_TRUE(page.IsEnabled(Field(name + "Pickup"))) << name;
        EXPECT_TRUE(page.IsEnabled(Field(name + "TimeDial"))) << name;
        EXPECT_FALSE(page.IsEnabled(Field(name + "DtTime"))) << name;
    }
    EXPECT_TRUE(page.IsEnabled(Field("iocrDtTime")));
    EXPECT_TRUE(page.IsEnabled(Field("iocgrDtTime")));
    // With 19 entries the valid selections are 0 to 18. The upload test relies on this size: it
    // accepts 18 and refuses 19.
    EXPECT_EQ(AB01().fields[Field("tsContact[7]")].list.size(), 19U);
    EXPECT_EQ(AB01().fields[Field("tsContact[7]")].list[18], "TOCR+TOCGR");
}

TEST_F(AB01Page, ADisabledTimeDialIsStillTestedAndDownloaded) {
    // Curve DT: the Time Dial is disabled, yet its value goes out in 4002 (Time OCR) and 4009
    // (Time OCGR), and a value out of its range stops the read-back.
    page.OnSelectionChanged(Field("tocrCurve"), 5);
    page.OnSelectionChanged(Field("tocgrCurve"), 5);
    EXPECT_FALSE(page.IsEnabled(Field("tocrTimeDial")));
    EXPECT_FALSE(page.IsEnabled(Field("tocgrTimeDial")));
    page.OnEditChanged(Field("tocrTimeDial"), "2.5");
    page.OnEditChanged(Field("tocgrTimeDial"), "0.7");
    // ReadControls carries the edits into the record and EncodeSettings works from that record, so
    // the read-back has to come first. Encoding straight after the edits would miss the new dials.
    ASSERT_TRUE(page.ReadControls());
    const auto words = page.EncodeSettings();
    // Word 2 is register 4002: (2.5 + 0.0005) x 10 = 25.005 is cut to 25. Word 9 is 4009: 0.7
    // gives 7.005 and is cut to 7.
    EXPECT_EQ(words[2], 25);
    EXPECT_EQ(words[9], 7);

    // 10.5 is just over the limit of 10. The read-back must fail although the user cannot edit the
    // field while the curve is DT, so a bad value behind a disabled control still has to be
    // corrected.
    page.OnEditChanged(Field("tocgrTimeDial"), "10.5");
    EXPECT_FALSE(page.ReadControls());
    ASSERT_FALSE(user.messages().empty());
    // Only the range sentence is looked for, in the latest message, so the check does not depend
    // on what else the message text contains.
    EXPECT_NE(user.messages().back().text.find("Please enter a number between 0.1 and 10."),
              std::string::npos)
        << user.messages().back().text;
}

TEST_F(AB01Page, AnOutputSwitchedOffStillDownloadsItsResetAndDelay) {
    // T/S 6 in registers 4032..4034: Manual and 1.50 s set first, then the contact OFF.
    page.OnSelectionChanged(Field("tsReset[6]"), 1);
    page.OnEditChanged(Field("tsDelay[6]"), "1.5");
    page.OnSelectionChanged(Field("tsContact[6]"), 0);
    EXPECT_FALSE(page.IsEnabled(Field("tsReset[6]")));
    EXPECT_FALSE(page.IsEnabled(Field("tsDelay[6]")));
    ASSERT_TRUE(page.ReadControls());
    const auto words = page.EncodeSettings();
    // T/S 6 starts at word 17 + 3 x 5 = 32, with reset and delay in the two words after it. The
    // contact goes out as 0, but 1 and (1.5 + 0.0005) x 100 = 150.05, cut to 150, keep what was
    // set before the switch to OFF.
    EXPECT_EQ(words[32], 0);
    EXPECT_EQ(words[33], 1);
    EXPECT_EQ(words[34], 150);
}

TEST_F(AB01Page, ValuesOffTheirStepsAreShownAndSentOnThem) {
    // A phase CT typed as 12 is 10 on the step of 5; a definite time of 0.045 is 0.04 and goes
    // out as (0.04 + 0.0005) x 100 = 4.05 -> 4; a Time OCGR pickup of 1.27 is 1.2 -> 12.
    page.OnEditChanged(Field("phaseCtRatio"), "12");
    // The curve is still KVI, so this edit is disabled. It takes part in the read-back and the
    // redisplay all the same.
    page.OnEditChanged(Field("tocrDtTime"), "0.045");
    page.OnEditChanged(Field("tocgrPickup"), "1.27");
    // The step of 5 is applied downwards: 9999 becomes 9995 and not 10000.
    page.OnEditChanged(Field("groundCtRatio"), "9999");
    // The order matters. The first read takes the typed values into the record, the redisplay
    // writes them back on their steps, and the second read below takes those stepped texts in, so
    // that the words match what is shown.
    ASSERT_TRUE(page.ReadControls());
    page.RedisplaySettings();
    EXPECT_EQ(page.EditText(Field("phaseCtRatio")), "10");
    EXPECT_EQ(page.EditText(Field("tocrDtTime")), "0.04");
    EXPECT_EQ(page.EditText(Field("tocgrPickup")), "1.2");
    EXPECT_EQ(page.EditText(Field("groundCtRatio")), "9995");
    ASSERT_TRUE(page.ReadControls());
    const auto words = page.EncodeSettings();
    // The CT ratios are the telling words: integers have no scale to hide the difference, so an
    // unstepped 12 would go out as 12. The pickup would give 12 either way, since (1.27 + 0.0005)
    // x 10 = 12.705 is cut to the same number.
    EXPECT_EQ(words[15], 10);
    EXPECT_EQ(words[3], 4);
    EXPECT_EQ(words[8], 12);
    EXPECT_EQ(words[16], 9995);
}

TEST(MzrAb01, EntriesTheFormTakesAndRefuses) {
    // A null message means the entry must be taken. Both ends of a range belong to it, as the rows
    // for 0 and 60, 12.5, 10, 2 and 0.04 show, and the rows just outside pin the limits from the
    // other side.
    const EntryCase cases[] = {
        // A T/S delay may be 0; every protection definite time needs 0.04 s.
        {"tsDelay[7]", "0", nullptr},
        {"tsDelay[7]", "60", nullptr},
        {"tsDelay[7]", "60.01", "Please enter a number between 0 and 60."},
        {"tocrDtTime", "0", "Please enter a number between 0.04 and 60."},
        {"iocrDtTime", "0.03", "Please enter a number between 0.04 and 60."},
        {"tocgrDtTime", "0.039", "Please enter a number between 0.04 and 60."},
        {"iocgrDtTime", "0.04", nullptr},
        {"tocrPickup", "1.9", "Please enter a number between 2 and 12.5."},
        {"tocrPickup", "12.5", nullptr},
        {"iocrPickup", "9", "Please enter an integer between 10 and 90."},
        {"iocrPickup", "10", nullptr},
        {"iocrPickup", "91", "Please enter an integer between 10 and 90."},
        {"tocgrPickup", "0.1", "Please enter a number between 0.2 and 2.5."},
        {"tocgrTimeDial", "0.09", "Please enter a number between 0.1 and 10."},
        {"iocgrPickup", "51", "Please enter an integer between 2 and 50."},
        {"iocgrPickup", "2", nullptr},
        {"phaseCtRatio", "10001", "Please enter an integer between 5 and 10000."},
        {"groundCtRatio", "4", "Please enter an integer between 5 and 10000."},
        {"modbusAddress", "255", "Please enter an integer between 1 and 254."},
    };
    testing_support::ExpectEntries(AB01(), cases);
}

TEST(MzrAb01, TheTestsRunInTheirOrder) {
    // The seven delays, the phase and ground CT ratios, the address, then the OCR edits and
    // the OCGR edits: of two fields out of range the earlier is reported.
    const std::pair<const char*, const char*> pairs[] = {
        {"tsDelay[7]", "phaseCtRatio"},     {"phaseCtRatio", "groundCtRatio"},
        {"groundCtRatio", "modbusAddress"}, {"modbusAddress", "iocrPickup"},
        {"iocrPickup", "iocrDtTime"},       {"iocrDtTime", "tocrPickup"},
        {"tocrPickup", "tocrTimeDial"},     {"tocrTimeDial", "tocrDtTime"},
        {"tocrDtTime", "iocgrPickup"},      {"iocgrPickup", "iocgrDtTime"},
        {"iocgrDtTime", "tocgrPickup"},     {"tocgrPickup", "tocgrTimeDial"},
        {"tocgrTimeDial", "tocgrDtTime"},
    };
    for (const auto& [first, later] : pairs) {
        // A new form for each pair keeps the number of bad fields at two; a form carried over
        // would still hold the bad entries of earlier pairs and report those first.
        models::FormValues form = InitialForm(AB01());
        // -1 lies below the lower limit of each field in the table, also below the delay's lower
        // limit of 0, so one text serves integer and real fields alike.
        form.texts[Field(first)] = "-1";
        form.texts[Field(later)] = "-1";
        SettingsRecord record = SettingsRecord::Initial(AB01());
        const auto failure = ExchangeIn(AB01(), form, record);
        ASSERT_TRUE(failure.has_value()) << first;
        EXPECT_EQ(AB01().fields[failure->field].name, first) << "before " << later;
    }
}

TEST(MzrAb01, UploadDecodesEachRegisterOfTheBlock) {
    // Zero is a valid index for the list fields, so words that are not set below decode without a
    // refusal. tsContact[7] in word 35 is left this way and is checked as 0.
    std::vector<std::uint16_t> words(40, 0);
    // 1200..1206 Time and Inst. OCR; 1207..1213 Time and Inst. OCGR.
    const std::uint16_t head[] = {3, 125, 1, 6000, 1, 90, 150, 9, 25, 55, 4, 0, 50, 6000};
    std::copy(std::begin(head), std::end(head), words.begin());
    words[14] = 0;      // 50 Hz
    words[15] = 10000;  // phase CT
    words[16] = 200;    // ground CT
    words[17] = 18;     // tsContact[1] TOCR+TOCGR, the last entry
    // T/S 7 starts at word 17 + 3 x 6 = 35, so its reset is word 36 and its delay word 37.
    words[36] = 1;      // tsReset[7] Manual
    words[37] = 1234;   // tsDelay[7] 12.34
    words[38] = 5;      // 9600 bps
    words[39] = 247;
    SettingsRecord record = SettingsRecord::Initial(AB01());
    ASSERT_FALSE(DecodeUpload(AB01(), words, record).has_value());
    EXPECT_EQ(record.Integer(Field("tocrCurve")), 3);
    EXPECT_EQ(record.Real(Field("tocrPickup")), 125 * 0.1);
    EXPECT_EQ(record.Real(Field("tocrTimeDial")), 1 * 0.1);
    EXPECT_EQ(record.Real(Field("tocrDtTime")), 6000 * 0.01);
    EXPECT_EQ(record.Integer(Field("iocrMode")), 1);
    // Comparing the SettingValue also checks the stored type: the instantaneous pickup is a 32-bit
    // integer, while the timed pickup above is a real scaled by 0.1.
    EXPECT_EQ(record.Value(Field("iocrPickup")), SettingValue{std::int32_t{90}});
    EXPECT_EQ(record.Real(Field("iocrDtTime")), 150 * 0.01);
    EXPECT_EQ(record.Integer(Field("tocgrCurve")), 9);
    EXPECT_EQ(record.Real(Field("tocgrPickup")), 25 * 0.1);
    EXPECT_EQ(record.Real(Field("tocgrTimeDial")), 55 * 0.1);
    EXPECT_EQ(record.Real(Field("tocgrDtTime")), 4 * 0.01);
    EXPECT_EQ(record.Integer(Field("iocgrMode")), 0);
    EXPECT_EQ(record.Value(Field("iocgrPickup")), SettingValue{std::int32_t{50}});
    EXPECT_EQ(record.Real(Field("iocgrDtTime")), 6000 * 0.01);
    EXPECT_EQ(record.Integer(Field("frequency")), 0);
    EXPECT_EQ(record.Integer(Field("phaseCtRatio")), 10000);
    EXPECT_EQ(record.Integer(Field("groundCtRatio")), 200);
    EXPECT_EQ(record.Integer(Field("tsContact[1]")), 18);
    EXPECT_EQ(record.Integer(Field("tsContact[7]")), 0);
    EXPECT_EQ(record.Integer(Field("tsReset[7]")), 1);
    EXPECT_EQ(record.Real(Field("tsDelay[7]")), 1234 * 0.01);
    EXPECT_EQ(record.Integer(Field("baudRate")), 5);
    EXPECT_EQ(record.Integer(Field("modbusAddress")), 247);

    // Contact 19 is one past the list: refused, with the register named.
    words[35] = 19;
    // A new record is used because the first one already holds the accepted upload. The changed
    // block is valid apart from its contact, and none of its other values may reach this record.
    SettingsRecord untouched = SettingsRecord::Initial(AB01());
    const auto refusal = DecodeUpload(AB01(), words, untouched);
    ASSERT_TRUE(refusal.has_value());
    EXPECT_NE(refusal->find("tsContact[7]"), std::string::npos) << *refusal;
    // Word 35 is register 1200 + 35 = 1235.
    EXPECT_NE(refusal->find("1235"), std::string::npos) << *refusal;
    EXPECT_EQ(untouched, SettingsRecord::Initial(AB01()));
}

// --- Enabling rules ---

TEST(MzrAb01, EnablingRulesOfBothPairsAndTheSeventhOutput) {
    // Several rows also name a field of the other element: switching the ground curve or mode to 0
    // must leave the phase pickup enabled, and the reverse. Contact 18, the last entry of the
    // list, must enable its reset and delay like other contacts that are not OFF.
    const RuleCase cases[] = {
        {"tocrCurve", 0, {{"tocrPickup", false}, {"tocrTimeDial", false}, {"tocrDtTime", false}}},
        {"tocrCurve", 5, {{"tocrPickup", true}, {"tocrTimeDial", false}, {"tocrDtTime", true}}},
        {"tocrCurve", 1, {{"tocrPickup", true}, {"tocrTimeDial", true}, {"tocrDtTime", false}}},
        {"tocgrCurve",
         0,
         {{"tocgrPickup", false},
          {"tocgrTimeDial", false},
          {"tocgrDtTime", false},
          {"tocrPickup", true}}},
        {"tocgrCurve", 5, {{"tocgrPickup", true}, {"tocgrTimeDial", false}, {"tocgrDtTime", true}}},
        {"iocrMode", 0, {{"iocrPickup", false}, {"iocrDtTime", false}, {"iocgrPickup", true}}},
        {"iocrMode", 1, {{"iocrPickup", true}, {"iocrDtTime", false}}},
        {"iocgrMode", 0, {{"iocgrPickup", false}, {"iocgrDtTime", false}, {"iocrPickup", true}}},
        {"iocgrMode", 1, {{"iocgrPickup", true}, {"iocgrDtTime", false}}},
        {"iocgrMode", 2, {{"iocgrPickup", true}, {"iocgrDtTime", true}}},
        {"tsContact[7]", 0, {{"tsReset[7]", false}, {"tsDelay[7]", false}, {"tsDelay[6]", true}}},
        {"tsContact[6]", 18, {{"tsReset[6]", true}, {"tsDelay[6]", true}}},
        {"tsReset[7]", 1, {{"tsReset[7]", true}, {"tsDelay[7]", false}}},
    };
    testing_support::ExpectRules(AB01(), cases);
    // RuleOf gives a null pointer for a field without a rule, so its result has to be tested
    // before it is used.
    EXPECT_EQ(AB01().RuleOf(Field("frequency")), nullptr) << "the frequency has no rule";
}

// --- Device check ---

std::vector<std::uint8_t> DeviceCheckReply(std::string_view model) {
    // The model part is nine characters wide, one more than the eight letters of "MZR-AB01".
    return testing_support::DeviceCheckFrame(model, 9, "1.07");
}

TEST_F(AB01Page, TheDeviceCheckWantsAZeroInTheNinthCharacter) {
    // Registers 1..9: "MZR-AB01" and a zero low byte. "MZR-AB012" is another relay.
    EXPECT_EQ(MatchedModel(comm::ReplyView(DeviceCheckReply("MZR-AB01")), page.Identity()),
              "MZR-AB01");
    // The first eight characters agree with this model's name, so only the ninth tells the two
    // relays apart. A check that stopped after eight would take this device for an AB01.
    EXPECT_EQ(MatchedModel(comm::ReplyView(DeviceCheckReply("MZR-AB012")), page.Identity()), "");
    EXPECT_EQ(MatchedModel(comm::ReplyView(DeviceCheckReply("MZR-AB02")), page.Identity()), "");
    ReportFields statusFields;
    StatusPageModel status(AB01(), statusFields);
    // The Status page supplies its own identity for the check, so it is tested apart from the
    // Setting page; both have to turn the longer name away.
    EXPECT_EQ(MatchedModel(comm::ReplyView(DeviceCheckReply("MZR-AB012")), status.Identity()), "");
}

// --- Status page ---

TEST(MzrAb01, FourCurrentsAreShownInKiloamperes) {
    ReportFields fields;
    StatusPageModel page(AB01(), fields);
    EXPECT_EQ(page.MeasurementTexts(), (std::vector<std::string>(4, "0.00")));
    // Ia, Ib, Ic, In in 0.001 kA, three decimals.
    const auto frame = testing_support::RegisterReply({1234, 0, 65535, 7});
    page.ShowMeasurements(comm::ReplyView(frame));
    // A measured zero reads "0.000" and so differs from the "0.00" shown before a reply. 7 is
    // padded to 0.007, and 65535 must read 65.535, which holds only for an unsigned register.
    EXPECT_EQ(page.MeasurementTexts(),
              (std::vector<std::string>{"1.234", "0.000", "65.535", "0.007"}));
}

TEST(MzrAb01, FourteenLampsFollowTheirBits) {
    ReportFields fields;
    StatusPageModel page(AB01(), fields);
    const std::vector<int> noData = {1113, 1117, 1115, 1116, 1119, 1130, 1142,
                                     1150, 1121, 1122, 1123, 1120, 1151, 1124};
    // ASSERT stops the test on a wrong count, because the loops below index the lamps up to 13.
    ASSERT_EQ(page.Lamps().size(), 14U);
    for (std::size_t i = 0; i < noData.size(); ++i) {
        EXPECT_EQ(page.VisibleIconId(i), noData[i]) << "lamp " << i;
    }
    // 1100 = 0x19: Power Fail and Setting (bit 4 is no lamp's). 1101 = 0x695: bits 0 (OCR
    // Start), 2 (B Time'd), 4 (A Inst.), 7 (OCGR Start), 9 (N Inst.); bit 10 is no lamp's.
    page.ShowStateFlags(0x0019, 0x0695);
    // Four lamps take their bits from 1100 and ten from 1101. Lamp 0 has bit 0 set and shows 1114,
    // lamp 1 has bit 1 clear and shows 1131. These icons differ from the no-data icons, so a clear
    // flag is not mistaken for a missing poll.
    const std::vector<int> shown = {1114, 1131, 1128, 1141, 1145, 1139, 1154,
                                    1159, 1147, 1136, 1137, 1146, 1160, 1152};
    for (std::size_t i = 0; i < shown.size(); ++i) {
        EXPECT_EQ(page.VisibleIconId(i), shown[i]) << "lamp " << i;
    }
    // Every bit the other way round.
    page.ShowStateFlags(0x0006, 0x016A);
    const std::vector<int> inverse = {1126, 1143, 1125, 1129, 1133, 1153, 1158,
                                      1155, 1135, 1148, 1149, 1134, 1156, 1138};
    for (std::size_t i = 0; i < inverse.size(); ++i) {
        EXPECT_EQ(page.VisibleIconId(i), inverse[i]) << "lamp " << i;
    }
}

TEST(MzrAb01, FaultRecordTextsAndReportFields) {
    // Count; element; time in 0.01 s with three decimals (123 -> 1.230); Ia, Ib, Ic, In in
    // 0.01 A with two.
    ReportFields fields;
    StatusPageModel page(AB01(), fields);
    const auto frame = testing_support::RegisterReply({4, 3, 123, 1000, 2000, 65535, 45});
    page.ShowFaultRecord(comm::ReplyView(frame));
    EXPECT_EQ(page.FaultLines(),
              (std::vector<std::string>{"4", "", "TOCR B", "", "1.230", "", "10.00", "", "20.00",
                                        "", "655.35", "", "0.45"}));
    // Only the first seven report fields are compared, one for each value of this model's fault
    // record.
    EXPECT_EQ(std::vector<std::string>(fields.faultFields.begin(), fields.faultFields.begin() + 7),
              (std::vector<std::string>{"4", "TOCR B", "1.230 sec", "10.00 A", "20.00 A",
                                        "655.35 A", "0.45 A"}));
}

TEST(MzrAb01, FaultElementCodes) {
    // The position in the table is the element code. Codes 0 to 8 have names; 9 is the first one
    // past them and checks that an unknown code is handled without a name being picked from
    // elsewhere.
    const std::vector<std::string> texts = {"None",   "TOCR A", "IOCR A", "TOCR B", "IOCR B",
                                            "TOCR C", "IOCR C", "TOCGR",  "IOCGR",  ""};
    for (std::uint16_t code = 0; code < texts.size(); ++code) {
        // A new page and new report fields for each code make sure that a text left by the
        // previous code cannot satisfy the check.
        ReportFields fields;
        StatusPageModel page(AB01(), fields);
        const auto frame = testing_support::RegisterReply({1, code, 0, 0, 0, 0, 0});
        page.ShowFaultRecord(comm::ReplyView(frame));
        EXPECT_EQ(page.FaultLines()[2], texts[code]) << code;
        EXPECT_EQ(fields.faultFields[1], texts[code]) << code;
    }
}

// --- Report and file ---

TEST_F(AB01Page, LeavingThePageFillsBothSlotsAndTheReportListsSevenOutputs) {
    page.OnSelectionChanged(Field("tocgrCurve"), 0);  // OFF
    page.OnEditChanged(Field("iocgrPickup"), "12");
    page.OnEditChanged(Field("phaseCtRatio"), "600");
    page.OnSelectionChanged(Field("tsReset[7]"), 1);
    // Leaving the page reads the controls and fills the report fields, so the checks below must
    // follow this call. True means the page may be left.
    EXPECT_TRUE(page.OnKillActive());
    EXPECT_TRUE(user.messages().empty());
    EXPECT_EQ(fields.reportRelayType, 10);
    EXPECT_EQ(SlotBlock<OcrBlock>(fields, "AbOcr"),
              (OcrBlock{"KVI", "5.0 A", "10.0", "0.04 sec", "DT", "50 A", "0.04 sec"}));
    // The ground curve is OFF and its pickup, dial and time are still reported with their stored
    // values, so the report does not follow the enabled state of the controls.
    EXPECT_EQ(SlotBlock<OcrBlock>(fields, "AbOcgr"),
              (OcrBlock{"OFF", "0.5 A", "10.0", "0.04 sec", "DT", "12 A", "0.04 sec"}));
    EXPECT_EQ(fields.phaseCtRatio, "600 : 5");
    EXPECT_EQ(fields.groundCtRatio, "5 : 5");
    const char* contacts[] = {"PROT_OR", "IOCR_OR",   "TOCR_OR",    "IOCGR",
                              "TOCGR",   "IOCR+TOCR", "IOCGR+TOCGR"};
    // outputs counts from 0, so the label adds 1 to name the output. The texts are the list
    // entries at the initial contact positions 1, 2, 6, 13, 14, 15 and 17.
    for (std::size_t k = 0; k < 7; ++k) {
        EXPECT_EQ(fields.outputs[k].contact, contacts[k]) << "T/S " << k + 1;
    }
    EXPECT_EQ(fields.outputs[6].reset, "Manual");

    const std::string report = BuildReport(fields, SomeTime());
    const auto setting = testing_support::ReportSection(report, " 2. Setting Data  ");
    ASSERT_EQ(setting.size(), 22U) << "two blocks of eleven lines";
    EXPECT_EQ(setting[0], "     O C R ");
    EXPECT_EQ(setting[2], "     Timed  Curve         : KVI");
    EXPECT_EQ(setting[11], "     O C G R ");
    EXPECT_EQ(setting[12], "     -------");
    EXPECT_EQ(setting[13], "     Timed  Curve         : OFF");
    EXPECT_EQ(setting[19], "            Pickup        : 12 A");
    const auto system = testing_support::ReportSection(report, " 3. System Configuration  ");
    // Seven lines come before the outputs, the first six outputs take four lines each and the last
    // takes three, 34 in all. The delay of T/S 7 remains a setting with its own register; only the
    // report leaves it out.
    ASSERT_EQ(system.size(), 7U + 6 * 4 + 3) << "T/S 7 has no delay line";
    EXPECT_EQ(std::vector<std::string>(system.begin(), system.begin() + 4),
              (std::vector<std::string>{"     Frequency               : 60 Hz",
                                        "     Phase CT Ratio          : 600 : 5",
                                        "     Ground CT Ratio         : 5 : 5", ""}));
    // T/S 6 comes after five outputs of four lines, at 7 + 20 = 27; T/S 7 follows at 31 with its
    // reset at 32.
    EXPECT_EQ(system[7 + 5 * 4], "     T/S 6 Output  - Contact : IOCR+TOCR");
    EXPECT_EQ(system[7 + 6 * 4], "     T/S 7 Output  - Contact : IOCGR+TOCGR");
    EXPECT_EQ(system[7 + 6 * 4 + 1], "                       Reset : Manual");
    const auto faults = testing_support::ReportSection(report, " 4. Fault Record  ");
    // No fault record has been shown in this test, so the count reads "none" and the other six
    // lines have a label without a value.
    EXPECT_EQ(faults, (std::vector<std::string>{
                          "     Fault Count   : none", "     Fault Element : ",
                          "     Fault Time    : ", "     Ia            : ", "     Ib            : ",
                          "     Ic            : ", "     In            : ", ""}));
}

TEST(MzrAb01, PayloadIsTheHandCountedBytes) {
    // T/S 1..7: 7 x 16 = 112; frequency and the two CT ratios: 124; Inst. OCR (mode, pickup,
    // DT time): 140; Time OCR (curve and three doubles): 168; Inst. OCGR: 184; Time OCGR: 212;
    // address and baud rate: 220.
    EXPECT_EQ(doc::PayloadSize(AB01()), 220U);
    // The values set here differ from the initial ones, so a field written to the wrong place, or
    // not written, shows up in the byte checks below. Fields left alone, such as tsContact[7], are
    // checked with their initial values.
    SettingsRecord record = SettingsRecord::Initial(AB01());
    record.Set(Field("tsDelay[7]"), 2.5);
    record.Set(Field("phaseCtRatio"), std::int32_t{1000});
    record.Set(Field("groundCtRatio"), std::int32_t{300});
    record.Set(Field("iocrPickup"), std::int32_t{77});
    record.Set(Field("iocgrMode"), std::int32_t{1});
    record.Set(Field("tocgrCurve"), std::int32_t{9});
    record.Set(Field("modbusAddress"), std::int32_t{200});
    const auto file = doc::WriteSettingsFile(AB01(), record, "");
    ASSERT_EQ(file.size(), 4U + 220U + 1U) << "type, payload, empty string";
    // Offsets count from the start of the payload, not of the file, which has the four type bytes
    // in front. They can therefore be compared directly with the running totals above.
    auto bytesAt = [&file](std::size_t payloadOffset, std::size_t count) {
        return testing_support::PayloadBytes(file, payloadOffset, count);
    };
    using Bytes = std::vector<std::uint8_t>;
    // The relay type 10 as a 32-bit integer, lowest byte first. It is the same number that the
    // page writes to reportRelayType.
    EXPECT_EQ(Bytes(file.begin(), file.begin() + 4), (Bytes{10, 0, 0, 0}));
    // Six outputs of 16 bytes come before T/S 7, so its contact is at 6 x 16 = 96 and, after two
    // 4-byte integers, its delay at 104.
    EXPECT_EQ(bytesAt(96, 4), (Bytes{17, 0, 0, 0})) << "tsContact[7]";
    // 2.5 = 1.25 x 2^1: exponent 0x400, fraction 0x4, which gives 0x4004000000000000, stored
    // lowest byte first.
    EXPECT_EQ(bytesAt(104, 8), (Bytes{0, 0, 0, 0, 0, 0, 0x04, 0x40})) << "tsDelay[7] 2.5";
    // 1000 = 0x3E8, 300 = 0x12C.
    EXPECT_EQ(bytesAt(112, 12), (Bytes{1, 0, 0, 0, 0xE8, 0x03, 0, 0, 0x2C, 0x01, 0, 0}))
        << "frequency, phase CT, ground CT";
    // The instantaneous element comes before the timed one in the file, while the registers have
    // them the other way round. Offsets here must not be derived from register numbers.
    EXPECT_EQ(bytesAt(124, 8), (Bytes{2, 0, 0, 0, 77, 0, 0, 0})) << "iocrMode, iocrPickup";
    EXPECT_EQ(bytesAt(140, 4), (Bytes{6, 0, 0, 0})) << "tocrCurve";
    // 5.0 = 1.25 x 2^2: exponent 0x401, fraction 0x4 -> 0x4014000000000000.
    EXPECT_EQ(bytesAt(144, 8), (Bytes{0, 0, 0, 0, 0, 0, 0x14, 0x40})) << "tocrPickup";
    EXPECT_EQ(bytesAt(168, 8), (Bytes{1, 0, 0, 0, 5, 0, 0, 0})) << "iocgrMode, iocgrPickup";
    EXPECT_EQ(bytesAt(184, 4), (Bytes{9, 0, 0, 0})) << "tocgrCurve";
    // 0.5 = 1.0 x 2^-1: exponent 0x3FE -> 0x3FE0000000000000.
    EXPECT_EQ(bytesAt(188, 8), (Bytes{0, 0, 0, 0, 0, 0, 0xE0, 0x3F})) << "tocgrPickup";
    // The address comes before the baud rate here, the reverse of registers 4038 and 4039.
    EXPECT_EQ(bytesAt(212, 8), (Bytes{200, 0, 0, 0, 6, 0, 0, 0})) << "address, baud rate";
}

}  // namespace
}  // namespace mzr::pages
