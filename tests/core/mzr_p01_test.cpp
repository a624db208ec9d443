// MZR-P01's own behaviour, worked out by hand from its tables: single-precision time settings,
// pickups tested from 2, signed and 32-bit status values, phasor texts and the direction code.

#include <gtest/gtest.h>

#include <cstdint>
#include <map>
#include <string>
#include <utility>
#include <vector>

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
using testing_support::RuleStepsCase;

const models::ModelDescription& P01() {
    return models::MzrP01Description();
}

FieldIndex Field(std::string_view name) {
    return testing_support::FieldOf(P01(), name);
}

// The baseline for the encode and upload tests: index n in the result is register 4000 + n, so
// words[12] is 4012, the reset time. Upload tests overwrite single words and leave the others at
// values known to decode.
std::vector<std::uint16_t> InitialWords() {
    return EncodeSettings(P01(), SettingsRecord::Initial(P01()));
}

// --- Download and upload ---

TEST(MzrP01, InitialSettingsDownloadAsWorkedOutByHand) {
    // 4000..4004 O(R)PR: NI-1 = 1, Forward = 0, 750 W, time dial 10.0 x 10, and the float DT
    // time 0.04f = 0.039999999: (0.039999999 + 0.0005) x 100 = 4.0499999 -> 4.
    // 4005..4009 UPR: NI = 1, 0, 450 W, 100, 4; 4010 DIGITAL = 0; 4011 OFF = 1; 4012 60.0 x 10.
    // 4013..4017 RePR: 1, 0, 450 Var, 100, 4; 4018 60 Hz = 1; 4019 PT 1.0 x 10; 4020 CT 5.
    // 4021..4041 contact, reset, delay of T/S 1..7 (contacts 1, 2, 3, 4, 1, 1, 1);
    // 4042 19200 bps = 6, before 4043 address 1.
    const std::vector<std::uint16_t> expected = {
        1, 0, 750, 100, 4, 1, 0, 450, 100, 4, 0, 1, 600, 1, 0, 450, 100, 4, 1, 10, 5, 1,
        0, 0, 2,   0,   0, 3, 0, 0,   4,   0, 0, 1, 0,   0, 1, 0,   0,   1, 0, 0,  6, 1,
    };
    // The comparison covers the length as well as the values: 44 words, one for each register from
    // 4000 to 4043 with no gaps.
    EXPECT_EQ(InitialWords(), expected);
}

TEST(MzrP01, EdgeValuesAndADisabledUprStillDownload) {
    SettingsRecord record = SettingsRecord::Initial(P01());
    // The top of the PT ratio range gives the largest word here: 3200.0 x 10 = 32000, which still
    // fits in one 16-bit register.
    record.Set(Field("ptRatio"), 3200.0);
    record.Set(Field("reprDtTime"), 60.0f);
    record.Set(Field("uprTimeDial"), 0.1f);  // 0.1f = 0.100000001: 1.005 -> 1
    record.Set(Field("orprPickup"), std::int32_t{3});
    // With the UPR curve "OFF" its reset controls are disabled but still sent.
    record.Set(Field("uprCurve"), std::int32_t{0});
    record.Set(Field("opMode"), std::int32_t{1});
    record.Set(Field("rstMode"), std::int32_t{0});
    record.Set(Field("rstTime"), 180.0);
    // The same choice has a different index in each curve list, so an index must not be copied
    // from one element to another. Here DT goes out as 3 in word 0 and as 2 in word 13.
    record.Set(Field("orprCurve"), std::int32_t{3});  // DT is index 3 in the O(R)PR list
    record.Set(Field("reprCurve"), std::int32_t{2});  // and index 2 in the RePR list
    const auto words = EncodeSettings(P01(), record);
    // The checks follow the order in which the fields were set, not register order. Word 17 is the
    // RePR DT time, 60.0 x 100 = 6000, and word 8 is the UPR time dial, where 0.1f becomes 1.
    EXPECT_EQ(words[19], 32000);
    EXPECT_EQ(words[17], 6000);
    EXPECT_EQ(words[8], 1);
    EXPECT_EQ(words[2], 3);
    EXPECT_EQ(words[5], 0);
    EXPECT_EQ(words[10], 1);
    // RST Mode lists "ON" at 0 and "OFF" at 1, so this zero means the reset time is in use,
    // although the curve in word 5 is "OFF".
    EXPECT_EQ(words[11], 0);
    EXPECT_EQ(words[12], 1800);
    EXPECT_EQ(words[0], 3);
    EXPECT_EQ(words[13], 2);
}

TEST(MzrP01, UploadTakesFloatsInSingleAndDoublesInDoublePrecision) {
    auto words = InitialWords();
    words[4] = 29;      // orprDtTime: 29 x 0.01f computed in float
    words[16] = 55;     // reprTimeDial: 55 x 0.1f
    words[12] = 1799;   // rstTime 179.9
    words[19] = 31999;  // ptRatio 3199.9
    words[23] = 6000;   // tsDelay[1] 60.0
    words[42] = 5;      // 9600 bps
    SettingsRecord record = SettingsRecord::Initial(P01());
    // An empty result means the upload was accepted; otherwise it holds the refusal text. The
    // assertion ends the test here because the values below mean nothing if decoding was refused.
    ASSERT_FALSE(DecodeUpload(P01(), words, record).has_value());
    // The expected values are written as products because the comparison is exact and a product
    // need not have the same bits as the decimal literal. The f suffixes matter: they keep this
    // multiplication in float, while 1799 * 0.1 below is computed in double. Changing the
    // precision of either side can break the equality.
    EXPECT_EQ(record.Value(Field("orprDtTime")), SettingValue{29.0f * 0.01f});
    EXPECT_EQ(record.Value(Field("reprTimeDial")), SettingValue{55.0f * 0.1f});
    EXPECT_EQ(record.Value(Field("rstTime")), SettingValue{1799 * 0.1});
    EXPECT_EQ(record.Value(Field("ptRatio")), SettingValue{31999 * 0.1});
    EXPECT_EQ(record.Real(Field("tsDelay[1]")), 6000 * 0.01);
    EXPECT_EQ(record.Integer(Field("baudRate")), 5);
}

TEST(MzrP01, UploadWithDtPastTheUprCurveListIsRefused) {
    auto words = InitialWords();
    words[5] = 3;  // uprCurve has entries 0 to 2; 3 is DT only in the O(R)PR list
    SettingsRecord record = SettingsRecord::Initial(P01());
    const auto refusal = DecodeUpload(P01(), words, record);
    ASSERT_TRUE(refusal.has_value());
    EXPECT_NE(refusal->find("1205"), std::string::npos) << *refusal;
    // A refused upload must leave the caller with its earlier settings, so the whole record is
    // compared and not only the curve field.
    EXPECT_EQ(record, SettingsRecord::Initial(P01()));
}

// --- Document payload ---

TEST(MzrP01, InitialPayloadBytesAsWorkedOutByHand) {
    // Little-endian: ints and floats 4 bytes, doubles 8. 10.0f = 0x41200000,
    // 0.04f = 0x3D23D70A, 1.0 = 0x3FF0000000000000, 60.0 = 0x404E000000000000,
    // 750 = 0x02EE, 450 = 0x01C2.
    // clang-format off
    const std::vector<std::uint8_t> expected = {
        1, 0, 0, 0,  0, 0, 0, 0,  0, 0, 0, 0, 0, 0, 0, 0,  // T/S 1: PROT_OR, Self, 0.0
        2, 0, 0, 0,  0, 0, 0, 0,  0, 0, 0, 0, 0, 0, 0, 0,  // T/S 2: O(R)PR
        3, 0, 0, 0,  0, 0, 0, 0,  0, 0, 0, 0, 0, 0, 0, 0,  // T/S 3: UPR
        4, 0, 0, 0,  0, 0, 0, 0,  0, 0, 0, 0, 0, 0, 0, 0,  // T/S 4: RePR
        1, 0, 0, 0,  0, 0, 0, 0,  0, 0, 0, 0, 0, 0, 0, 0,  // T/S 5: PROT_OR
        1, 0, 0, 0,  0, 0, 0, 0,  0, 0, 0, 0, 0, 0, 0, 0,  // T/S 6
        1, 0, 0, 0,  0, 0, 0, 0,  0, 0, 0, 0, 0, 0, 0, 0,  // T/S 7
        1, 0, 0, 0,                                        // frequency 60 Hz
        0, 0, 0, 0, 0, 0, 0xF0, 0x3F,                      // ptRatio 1.0
        5, 0, 0, 0,                                        // phaseCtRatio
        1, 0, 0, 0,  0, 0, 0, 0,  0xEE, 0x02, 0, 0,        // O(R)PR NI-1, Forward, 750
        0x00, 0x00, 0x20, 0x41,  0x0A, 0xD7, 0x23, 0x3D,   //   10.0f, 0.04f
        1, 0, 0, 0,  0, 0, 0, 0,  0xC2, 0x01, 0, 0,        // UPR NI, Forward, 450
        0x00, 0x00, 0x20, 0x41,  0x0A, 0xD7, 0x23, 0x3D,   //   10.0f, 0.04f
        0, 0, 0, 0,  1, 0, 0, 0,                           // opMode DIGITAL, rstMode OFF
        0, 0, 0, 0, 0, 0, 0x4E, 0x40,                      // rstTime 60.0
        1, 0, 0, 0,  0, 0, 0, 0,  0xC2, 0x01, 0, 0,        // RePR NI, Forward, 450
        0x00, 0x00, 0x20, 0x41,  0x0A, 0xD7, 0x23, 0x3D,   //   10.0f, 0.04f
        1, 0, 0, 0,  6, 0, 0, 0,                           // address 1, 19200 bps
    };
    // clang-format on
    ASSERT_EQ(expected.size(), 212U);
    // The size adds up as 7 x 16 = 112 bytes for the T/S blocks, 16 for frequency and ratios, 20
    // for O(R)PR, 36 for UPR with its mode and reset fields, 20 for RePR and 8 for address and
    // baud rate: 212.
    EXPECT_EQ(doc::PayloadSize(P01()), 212U);

    // The payload has its own field order, separate from the register order. T/S blocks come first
    // here but follow the elements in the registers, and the address precedes the baud rate here
    // but follows it in the registers. A change to one order must not be carried over to the
    // other.
    const auto file = doc::WriteSettingsFile(P01(), SettingsRecord::Initial(P01()), "");
    // The iterator ranges below reach offset 216, so a shorter file has to end the test before
    // they are formed. The check is "at least" because only these first 216 bytes are compared.
    ASSERT_GE(file.size(), 4U + 212U);
    // The file starts with the relay type as a 4-byte little-endian integer, 16 for this model,
    // and the payload follows directly at offset 4.
    EXPECT_EQ(std::vector<std::uint8_t>(file.begin(), file.begin() + 4),
              (std::vector<std::uint8_t>{16, 0, 0, 0}));
    EXPECT_EQ(std::vector<std::uint8_t>(file.begin() + 4, file.begin() + 216), expected);
}

// --- Validation ---

TEST(MzrP01, EntriesTheFormRefusesAndTakes) {
    const EntryCase cases[] = {
        // The pickups are tested from 2 although the form says "5 ~ ...".
        {"orprPickup", "3", nullptr},
        {"orprPickup", "2", nullptr},
        {"orprPickup", "1", "Please enter an integer between 2 and 1500."},
        {"orprPickup", "1501", "Please enter an integer between 2 and 1500."},
        {"uprPickup", "901", "Please enter an integer between 2 and 900."},
        {"reprPickup", "1", "Please enter an integer between 2 and 900."},
        {"reprPickup", "4.5", "Please enter an integer."},
        // Floats are tested in single precision: 60.0000001 is 60.0f.
        {"orprDtTime", "0.03", "Please enter a number between 0.04 and 60."},
        {"uprDtTime", "60.0000001", nullptr},
        {"reprTimeDial", "0.09", "Please enter a number between 0.1 and 10."},
        {"tsDelay[7]", "60.01", "Please enter a number between 0 and 60."},
        {"tsDelay[6]", "60.0000001", nullptr},
        // The reset time and the PT ratio are tested in double precision.
        {"rstTime", "180.0000001", "Please enter a number between 0.1 and 180."},
        {"rstTime", "0.1", nullptr},
        {"ptRatio", "3200.0001", "Please enter a number between 0.1 and 3200."},
        {"ptRatio", "3200", nullptr},
        {"phaseCtRatio", "10005", "Please enter an integer between 5 and 10000."},
        {"modbusAddress", "0", "Please enter an integer between 1 and 254."},
        {"orprTimeDial", "ten", "Please enter a number."},
    };
    testing_support::ExpectEntries(P01(), cases);
}

TEST(MzrP01, FloatEditsAreHeldInSinglePrecision) {
    models::FormValues form = InitialForm(P01());
    form.texts[Field("uprTimeDial")] = "2.3";
    form.texts[Field("rstTime")] = "2.3";
    SettingsRecord record = SettingsRecord::Initial(P01());
    ASSERT_FALSE(ExchangeIn(P01(), form, record).has_value());
    // The same text ends up as two different values: 2.3f is about 2.29999995, while the reset
    // time keeps the double nearest to 2.3. The narrowing therefore happens when the form is read,
    // not later when the value is shown or sent.
    EXPECT_EQ(record.Value(Field("uprTimeDial")), SettingValue{2.3f});
    EXPECT_EQ(record.Value(Field("rstTime")), SettingValue{2.3});
}

TEST(MzrP01, TheFirstFailureInTestOrderStopsTheReadBack) {
    // Tested in this order: PT ratio, CT ratio, delays, address, then the elements with the
    // reset time between UPR and RePR.
    const testing_support::OrderCase cases[] = {
        {{{"orprPickup", "1"}, {"ptRatio", "0"}}, "ptRatio"},
        {{{"orprPickup", "1"}, {"modbusAddress", "0"}}, "modbusAddress"},
        {{{"tsDelay[1]", "61"}, {"modbusAddress", "0"}}, "tsDelay[1]"},
        {{{"reprPickup", "1"}, {"rstTime", "0"}}, "rstTime"},
        {{{"rstTime", "0"}, {"uprDtTime", "0"}}, "uprDtTime"},
    };
    testing_support::ExpectFirstFailures(P01(), cases);
}

// --- Redisplay and page entry ---

TEST(MzrP01, FloatsAreWidenedAndSnappedWhenShown) {
    SettingsRecord record = SettingsRecord::Initial(P01());
    record.Set(Field("orprTimeDial"), 2.35f);
    record.Set(Field("uprPickup"), std::int32_t{451});
    record.Set(Field("phaseCtRatio"), std::int32_t{13});
    record.Set(Field("ptRatio"), 3199.99);
    record.Set(Field("tsDelay[7]"), 0.29);
    auto shown = testing_support::Redisplayed(P01(), record);
    EXPECT_EQ(shown["orprTimeDial"], "2.3");
    EXPECT_EQ(shown["orprDtTime"], "0.04") << "0.039999999 lands on 0.04";
    EXPECT_EQ(shown["uprPickup"], "451");
    EXPECT_EQ(shown["rstTime"], "60.0");
    EXPECT_EQ(shown["phaseCtRatio"], "10");
    EXPECT_EQ(shown["ptRatio"], "3199.9");
    EXPECT_EQ(shown["tsDelay[7]"], "0.29");
    EXPECT_EQ(shown["tsDelay[1]"], "0.00");
    EXPECT_EQ(shown.count("modbusAddress"), 0U);
    EXPECT_EQ(shown.size(), 19U);
}

TEST(MzrP01, ALaterEntryShowsThePlainNumbersAfterTheRedisplay) {
    ReportFields fields;
    ui::ScriptedUserInterface user;
    const bool loading = false;
    SettingPageModel page(P01(), fields, user, loading);
    // A page that has not been entered yet shows the plain number; the fixed decimals appear only
    // with the first OnSetActive below.
    EXPECT_EQ(page.EditText(Field("ptRatio")), "1");
    page.OnSetActive();
    EXPECT_EQ(page.EditText(Field("orprTimeDial")), "10.0");
    EXPECT_EQ(page.EditText(Field("ptRatio")), "1.0");
    EXPECT_EQ(page.EditText(Field("tsDelay[5]")), "0.00");
    // Leaving must succeed so that the next OnSetActive counts as a later entry. That one writes
    // the stored numbers back without padding, so 10.0 turns into 10 and 0.00 into 0, and the
    // float 0.04f still reads 0.04.
    ASSERT_TRUE(page.OnKillActive());
    page.OnSetActive();
    EXPECT_EQ(page.EditText(Field("orprTimeDial")), "10");
    EXPECT_EQ(page.EditText(Field("uprDtTime")), "0.04");
    EXPECT_EQ(page.EditText(Field("rstTime")), "60");
    EXPECT_EQ(page.EditText(Field("ptRatio")), "1");
    EXPECT_EQ(page.EditText(Field("tsDelay[5]")), "0");
    EXPECT_TRUE(user.messages().empty());
}

// --- Enabling rules ---

TEST(MzrP01, EnablingRules) {
    const RuleStepsCase cases[] = {
        {{{"orprCurve", 0}},
         {{"orprDirection", false},
          {"orprPickup", false},
          {"orprTimeDial", false},
          {"orprDtTime", false}}},
        {{{"orprCurve", 3}},
         {{"orprDirection", true},
          {"orprPickup", true},
          {"orprTimeDial", false},
          {"orprDtTime", true}}},
        {{{"orprCurve", 2}}, {{"orprTimeDial", true}, {"orprDtTime", false}}},  // NI-2
        {{{"uprCurve", 0}},
         {{"uprDirection", false},
          {"uprPickup", false},
          {"uprTimeDial", false},
          {"uprDtTime", false},
          {"rstMode", false},
          {"rstTime", false},
          {"opMode", true}}},
        {{{"uprCurve", 2}},
         {{"uprDirection", true},
          {"uprPickup", true},
          {"uprTimeDial", false},
          {"uprDtTime", true},
          {"rstMode", true},
          {"rstTime", false}}},
        {{{"rstMode", 0}}, {{"rstTime", true}}},
        {{{"rstMode", 0}, {"rstMode", 1}}, {{"rstTime", false}}},
        // Back from "OFF" with RST Mode "ON": the curve rule lets RST Mode enable RST Time.
        {{{"uprCurve", 0}, {"rstMode", 0}, {"uprCurve", 1}},
         {{"rstMode", true}, {"rstTime", true}, {"uprTimeDial", true}, {"uprDtTime", false}}},
        {{{"reprCurve", 2}},
         {{"reprDirection", true},
          {"reprPickup", true},
          {"reprTimeDial", false},
          {"reprDtTime", true}}},
        {{{"reprCurve", 0}},
         {{"reprDirection", false},
          {"reprPickup", false},
          {"reprTimeDial", false},
          {"reprDtTime", false},
          {"orprPickup", true}}},
        {{{"tsContact[7]", 0}}, {{"tsReset[7]", false}, {"tsDelay[7]", false}}},
        {{{"tsReset[6]", 1}}, {{"tsDelay[6]", false}, {"tsDelay[5]", true}}},
        {{{"tsContact[5]", 0}, {"tsReset[5]", 1}, {"tsContact[5]", 7}},
         {{"tsReset[5]", true}, {"tsDelay[5]", false}}},
    };
    testing_support::ExpectRuleSteps(P01(), cases);
}

TEST(MzrP01, ListsWithoutARule) {
    testing_support::ExpectListsWithoutARule(
        P01(),
        {"orprDirection", "uprDirection", "reprDirection", "opMode", "frequency", "baudRate"});
}

TEST(MzrP01, ApplyingAllRulesKeepsTheResetControlsOffWhileTheUprCurveIsOff) {
    // A loaded record with the UPR curve "OFF" and RST Mode "ON": RST Mode's own rule must
    // not enable RST Time again after the curve rule disabled it.
    models::FormValues form = InitialForm(P01());
    form.selections[Field("uprCurve")] = 0;
    form.selections[Field("rstMode")] = 0;
    // The states are computed from the form passed in, not from the model's defaults, so this also
    // covers a form filled from a loaded record.
    const models::EnableStates enables = InitialEnableStates(P01(), form);
    EXPECT_FALSE(enables.IsEnabled(Field("rstMode")));
    EXPECT_FALSE(enables.IsEnabled(Field("rstTime")));
}

TEST(MzrP01, ANewPageHasItsInitialControls) {
    const models::FormValues form = InitialForm(P01());
    const models::EnableStates enables = InitialEnableStates(P01(), form);
    EXPECT_EQ(form.texts[Field("orprPickup")], "750");
    EXPECT_EQ(form.texts[Field("reprPickup")], "450");
    EXPECT_EQ(form.texts[Field("uprTimeDial")], "10.0");
    EXPECT_EQ(form.texts[Field("reprDtTime")], "0.04");
    EXPECT_EQ(form.texts[Field("rstTime")], "60.0");
    EXPECT_EQ(form.texts[Field("phaseCtRatio")], "5");
    // The initial texts are not all in redisplay format: the delays start as a plain 0, while the
    // time dials already carry a decimal.
    EXPECT_EQ(form.texts[Field("tsDelay[7]")], "0");
    // The contacts in T/S order, stored from index 0 while the field names count from 1. All are
    // nonzero and the resets start at Self, which is why each delay below is enabled.
    const std::vector<int> contacts = {1, 2, 3, 4, 1, 1, 1};
    for (int n = 1; n <= 7; ++n) {
        const std::string index = "[" + std::to_string(n) + "]";
        EXPECT_EQ(form.selections[Field("tsContact" + index)],
                  contacts[static_cast<std::size_t>(n - 1)])
            << n;
        EXPECT_TRUE(enables.IsEnabled(Field("tsDelay" + index))) << n;
    }
    EXPECT_EQ(form.selections[Field("rstMode")], 1);
    EXPECT_EQ(form.selections[Field("baudRate")], 6);
    // Curves NI-1 / NI: time dials on, DT times off; RST Mode "OFF": RST Time off.
    for (const char* field :
         {"orprDirection", "orprTimeDial", "uprPickup", "reprTimeDial", "rstMode"}) {
        EXPECT_TRUE(enables.IsEnabled(Field(field))) << field;
    }
    for (const char* field : {"orprDtTime", "uprDtTime", "reprDtTime", "rstTime"}) {
        EXPECT_FALSE(enables.IsEnabled(Field(field))) << field;
    }
}

// --- Status page ---

TEST(MzrP01, MeasurementTexts) {
    ReportFields fields;
    StatusPageModel page(P01(), fields);
    // Before any reply has arrived, all six texts hold a plain 0.0, without the angle that the two
    // phasors show later.
    EXPECT_EQ(page.MeasurementTexts(), std::vector<std::string>(6, "0.0"));
    // Vp 2290 x 0.01 kV at 0 degrees; Ip 1234 x 0.001 kA at 3000 x 0.1 degrees; active power
    // 0xFFFF:0xFFFF (low word first) = -1 -> -0.000001; reactive 0x0001 low, 0x0100 high =
    // 16777217, which a float holds as 2^24: 2^24 x 0.000001f = 16.7772159576 -> "16.777216";
    // apparent 0x0000 low, 0x0001 high = 65536 -> 0.065536; power factor 1000 x 0.1.
    const auto frame = testing_support::RegisterReply(
        {2290, 1234, 0, 3000, 0xFFFF, 0xFFFF, 0x0001, 0x0100, 0x0000, 0x0001, 1000});
    page.ShowMeasurements(comm::ReplyView(frame));
    EXPECT_EQ(page.MeasurementTexts(),
              (std::vector<std::string>{"22.90 ∠ 0.0˚", "1.234 ∠ 300.0˚", "-0.000001", "16.777216",
                                        "0.065536", "100.0"}));
    // The counts match the register lists: eleven measurement words make six texts from two
    // magnitudes, two angles, three two-word powers and the power factor. A fault record takes
    // twelve words because its powers use one word each.
    EXPECT_EQ(page.MeasurementCount(), 11);
    EXPECT_EQ(page.FaultCount(), 12);
}

TEST(MzrP01, NegativePowerFactorIsSigned) {
    ReportFields fields;
    StatusPageModel page(P01(), fields);
    const auto frame =
        testing_support::RegisterReply({0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0xFC18});  // -1000
    page.ShowMeasurements(comm::ReplyView(frame));
    // 0xFC18 is 64536 unsigned and 64536 - 65536 = -1000 as a signed word, times 0.1 gives -100.0.
    // Read as unsigned it would show 6453.6.
    EXPECT_EQ(page.MeasurementTexts()[5], "-100.0");
}

TEST(MzrP01, LampsFollowTheirFlagBits) {
    ReportFields fields;
    StatusPageModel page(P01(), fields);
    EXPECT_EQ(page.VisibleIconId(4), 1208) << "no data before the first poll";
    // 1100 = 0b0101: Power Fail and Memory; 1101 = 0b10'0110 plus an ignored bit 6:
    // O(R)PR Fault, UPR Start, RePR Fault.
    page.ShowStateFlags(0x0005, 0x0066);
    using L = LampState;
    // The first four lamps take bits 0 to 3 of the first word and the other six take bits 0 to 5
    // of the second. 0x0066 has bits 1, 2, 5 and 6 set, which lights lamps 5, 6 and 9; bit 6 has
    // no lamp.
    EXPECT_EQ(page.Lamps(), (std::vector<L>{L::kSet, L::kClear, L::kSet, L::kClear, L::kClear,
                                            L::kSet, L::kSet, L::kClear, L::kClear, L::kSet}));
    EXPECT_EQ(page.VisibleIconId(0), 1114);
    EXPECT_EQ(page.VisibleIconId(1), 1128);
    // Lamp 4 is clear, yet its icon has moved on from the 1208 it had before the poll. A clear
    // flag and missing data are therefore two different states on the page.
    EXPECT_EQ(page.VisibleIconId(4), 1210);
    EXPECT_EQ(page.VisibleIconId(6), 1212) << "the amber UPR Start lamp";
    EXPECT_EQ(page.VisibleIconId(9), 1224);
}

TEST(MzrP01, FaultRecordTextsAndReportFields) {
    const FaultCase cases[] = {
        // Count 3, UPR, 123 x 0.01 s, Reverse, Vp 2200 x 0.1 V at 0, Ip 1234 x 0.01 A at
        // 1200 x 0.1 degrees, powers 0xFFFF = -1 x 0.1 W, 50 x 0.1 Var, 0, PF 0xFFFF = -0.01.
        {{3, 2, 123, 1, 2200, 1234, 0, 1200, 0xFFFF, 50, 0, 0xFFFF},
         {"3", "UPR", "1.23", "Reverse", "220.0 ∠ 0.0˚", "12.34 ∠ 120.0˚", "-0.1", "5.0", "0.0",
          "-0.01"},
         {"3", "UPR", "1.23 sec", "Reverse", "220.0 ∠ 0.0˚V", "12.34 ∠ 120.0˚A", "-0.1 Watt",
          "5.0 VAR", "0.0 VA", "-0.01 %"}},
        // Unknown element 4 and direction 2 are empty; Vp and Ip are unsigned (65535), the
        // powers signed (0x8000 = -32768); PF 10000 x 0.01.
        {{65535, 4, 0, 2, 65535, 65535, 1, 3599, 0x8000, 0x7FFF, 12345, 10000},
         {"65535", "", "0.00", "", "6553.5 ∠ 0.1˚", "655.35 ∠ 359.9˚", "-3276.8", "3276.7",
          "1234.5", "100.00"},
         {"65535", "", "0.00 sec", "", "6553.5 ∠ 0.1˚V", "655.35 ∠ 359.9˚A", "-3276.8 Watt",
          "3276.7 VAR", "1234.5 VA", "100.00 %"}},
        {{0, 0, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0},
         {"0", "None", "0.01", "Forward", "0.0 ∠ 0.0˚", "0.00 ∠ 0.0˚", "0.0", "0.0", "0.0", "0.00"},
         {"0", "None", "0.01 sec", "Forward", "0.0 ∠ 0.0˚V", "0.00 ∠ 0.0˚A", "0.0 Watt", "0.0 VAR",
          "0.0 VA", "0.00 %"}},
    };
    testing_support::ExpectFaultRecords(P01(), cases);
}

TEST(MzrP01, ANewStatusPageShowsNoneOnItsValueLines) {
    ReportFields fields;
    StatusPageModel page(P01(), fields);
    const auto& lines = page.FaultLines();
    ASSERT_EQ(lines.size(), 19U);
    for (std::size_t i = 0; i < lines.size(); ++i) {
        // The placeholder appears only on value lines; the spacer lines are blank from the start,
        // just as they are after a record has been shown.
        EXPECT_EQ(lines[i], i % 2 == 0 ? "none" : "") << "line " << i + 1;
    }
}

// --- Report ---

TEST(MzrP01, LeavingThePageWritesItsReportFields) {
    ReportFields fields;
    ui::ScriptedUserInterface user;
    const bool loading = false;
    SettingPageModel page(P01(), fields, user, loading);
    page.OnSelectionChanged(Field("uprDirection"), 1);
    page.OnSelectionChanged(Field("opMode"), 1);
    page.OnSelectionChanged(Field("rstMode"), 0);
    page.OnSelectionChanged(Field("reprCurve"), 2);
    page.OnSelectionChanged(Field("tsReset[7]"), 1);
    page.OnEditChanged(Field("reprPickup"), "3");
    page.OnEditChanged(Field("ptRatio"), "3200");
    page.OnEditChanged(Field("tsDelay[6]"), "1.25");
    EXPECT_TRUE(page.OnKillActive());
    EXPECT_EQ(fields.reportRelayType, 16);
    EXPECT_EQ(SlotBlock<DirectionalBlock>(fields, "P01Orpr"),
              (DirectionalBlock{"NI-1", "Forward", "750 W", "10.0", "0.04 sec"}));
    EXPECT_EQ(
        SlotBlock<UprBlock>(fields, "P01Upr"),
        (UprBlock{"NI", "Reverse", "450 W", "10.0", "0.04 sec", "INDUCTION", "ON", "60.0 sec"}));
    EXPECT_EQ(SlotBlock<DirectionalBlock>(fields, "P01Repr"),
              (DirectionalBlock{"DT", "Forward", "3 Var", "10.0", "0.04 sec"}));
    EXPECT_EQ(fields.frequency, "60");
    EXPECT_EQ(fields.phasePtRatio, "3200.0 : 1");
    EXPECT_EQ(fields.phaseCtRatio, "5 : 5");
    EXPECT_EQ(fields.modbusBaudrate, "19200");
    EXPECT_EQ(fields.modbusAddress, "1");
    EXPECT_EQ(fields.outputs[3], (OutputFields{"RePR", "Self", "0.00 sec"}));
    EXPECT_EQ(fields.outputs[4], (OutputFields{"PROT_OR", "Self", "0.00 sec"}));
    EXPECT_EQ(fields.outputs[5], (OutputFields{"PROT_OR", "Self", "1.25 sec"}));
    EXPECT_EQ(fields.outputs[6], (OutputFields{"PROT_OR", "Manual", "0.00 sec"}));
    EXPECT_TRUE(user.messages().empty());
}

TEST(MzrP01, DescribesItsViewAndDeviceCheck) {
    // The same number appears as the first four bytes of the settings file and as the report's
    // relay type, so changing it affects both.
    EXPECT_EQ(P01().type, 16);
    EXPECT_EQ(P01().RegisterCount(), 44);
    EXPECT_EQ(P01().modelChars, 7U);
    EXPECT_EQ(P01().titleRule, models::TitleRule::kRestoreSavedTitle);
    EXPECT_TRUE(P01().switches.enterRedisplays);
    EXPECT_TRUE(P01().switches.enterRewritesControls);
}

}  // namespace
}  // namespace mzr::pages
