// Comparing two settings records of one model: what counts as a difference (the register the
// relay keeps) and how it is worded (the Setting page's group, label, shown value and unit).
#include "pages/settings_compare.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "models/model_catalogue.h"

namespace mzr::pages {
namespace {

using models::MzrA01Description;

SettingsRecord A01With(const std::vector<std::pair<const char*, SettingValue>>& changes) {
    const models::ModelDescription& model = MzrA01Description();
    SettingsRecord record = SettingsRecord::Initial(model);
    for (const auto& [name, value] : changes) {
        EXPECT_TRUE(record.Set(*model.FindField(name), value)) << name;
    }
    return record;
}

TEST(CompareSettings, AgreeingRecordsHaveNoDifferences) {
    const SettingsRecord record = A01With({});
    EXPECT_TRUE(CompareSettings(MzrA01Description(), ToSend(record), ToSend(record)).empty());
}

// 2.99 and 2.9 A with one decimal both go out as register 29 ((2.99 + 0.0005) x 10 = 29.905):
// the relay cannot tell them apart, so neither can the compare.
TEST(CompareSettings, ValuesSentAsTheSameRegisterAreTheSameSetting) {
    EXPECT_TRUE(CompareSettings(MzrA01Description(), ToSend(A01With({{"tocrPickup", 2.99}})),
                                ToSend(A01With({{"tocrPickup", 2.9}})))
                    .empty());
    EXPECT_EQ(CompareSettings(MzrA01Description(), ToSend(A01With({{"tocrPickup", 2.9}})),
                              ToSend(A01With({{"tocrPickup", 3.0}})))
                  .size(),
              1U);
}

// A record to send counts as the download sends it, each value snapped down to its step; a
// record read from the relay counts as the relay holds it. A stored value off its step is shown
// as stored and as sent, a relay's as it holds it.
TEST(CompareSettings, RecordsToSendCompareByTheirSnappedValuesRelaysByWhatTheyHold) {
    const models::ModelDescription& jd01 = models::MzrJd01Description();
    const models::ModelDescription& e01 = models::MzrE01Description();
    struct Case {
        const char* what;
        const models::ModelDescription& model;
        const char* field;
        SettingValue ours;
        SettingValue theirs;
        bool theirsFromRelay;
        // Empty when the two agree.
        std::string oursText, theirsText;
    };
    const std::vector<Case> cases = {
        {"21 and 20 on steps of 2 both go out as 20", jd01, "porAngle", std::int32_t{21},
         std::int32_t{20}, false, "", ""},
        {"21 goes out as 20, not as 24", jd01, "porAngle", std::int32_t{21}, std::int32_t{24},
         false, "21 ° (sent as 20 °)", "24 °"},
        {"a relay that holds 21 does not hold the 20 written", jd01, "porAngle", std::int32_t{20},
         std::int32_t{21}, true, "20 °", "21 °"},
        {"a file's 21 goes to a relay holding 20 as 20", jd01, "porAngle", std::int32_t{21},
         std::int32_t{20}, true, "", ""},
        {"a real of whole volts: 57.8 goes out as 57.0", e01, "tovgrPickup", 57.8, 57.0, false, "",
         ""},
        {"57.8 goes out as 57.0, not as 58.0", e01, "tovgrPickup", 57.8, 58.0, false,
         "57.8 V (sent as 57.0 V)", "58.0 V"},
    };
    for (const Case& c : cases) {
        const models::FieldIndex field = *c.model.FindField(c.field);
        SettingsRecord ours = SettingsRecord::Initial(c.model);
        SettingsRecord theirs = ours;
        ASSERT_TRUE(ours.Set(field, c.ours)) << c.what;
        ASSERT_TRUE(theirs.Set(field, c.theirs)) << c.what;
        const auto differences = CompareSettings(
            c.model, ToSend(ours), c.theirsFromRelay ? HeldByRelay(theirs) : ToSend(theirs));
        if (c.oursText.empty()) {
            EXPECT_TRUE(differences.empty()) << c.what;
            continue;
        }
        ASSERT_EQ(differences.size(), 1U) << c.what;
        EXPECT_EQ(differences[0].field, field) << c.what;
        EXPECT_EQ(differences[0].ours, c.oursText) << c.what;
        EXPECT_EQ(differences[0].theirs, c.theirsText) << c.what;
    }
}

// One difference of each kind, listed in the order of the form (the curve before the pickup,
// the power system before the T/S outputs, the Modbus group last), each worded as shown.
TEST(CompareSettings, DifferencesAreWordedAsTheFormShowsThemInItsOrder) {
    const SettingsRecord ours = A01With({});
    const SettingsRecord theirs = A01With({{"modbusAddress", std::int32_t{3}},
                                           {"tsDelay[2]", 1.23},
                                           {"tocrPickup", 6.5},
                                           {"phaseCtRatio", std::int32_t{400}},
                                           {"tocrCurve", std::int32_t{2}},
                                           {"baudRate", std::int32_t{5}}});
    const auto differences = CompareSettings(MzrA01Description(), ToSend(ours), ToSend(theirs));
    struct Row {
        std::string group, label, ours, theirs;
    };
    const std::vector<Row> expected = {
        {"Time OCR", "Curve", "KVI", "VI"},
        {"Time OCR", "Pickup", "5.0 A", "6.5 A"},
        {"Power System", "Phase CT Ratio", "5 : 5", "400 : 5"},
        {"T/S 2", "Delay Time", "0.00 sec", "1.23 sec"},
        {"Modbus", "Address", "1", "3"},
        {"Modbus", "Baudrate", "19200 bps", "9600 bps"},
    };
    ASSERT_EQ(differences.size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i) {
        EXPECT_EQ(differences[i].group, expected[i].group) << i;
        EXPECT_EQ(differences[i].label, expected[i].label) << i;
        EXPECT_EQ(differences[i].ours, expected[i].ours) << i;
        EXPECT_EQ(differences[i].theirs, expected[i].theirs) << i;
    }
}

// MZR-P01 holds its time dials in single precision and MZR-F02 its reference phases in 16
// bits: each compares, and is shown, in its own type.
TEST(CompareSettings, FloatAndSixteenBitSettingsCompareInTheirOwnTypes) {
    const models::ModelDescription& p01 = models::MzrP01Description();
    SettingsRecord p01Theirs = SettingsRecord::Initial(p01);
    ASSERT_TRUE(p01Theirs.Set(*p01.FindField("orprDtTime"), 0.29f));
    const auto floats =
        CompareSettings(p01, ToSend(SettingsRecord::Initial(p01)), ToSend(p01Theirs));
    ASSERT_EQ(floats.size(), 1U);
    EXPECT_EQ(floats[0].theirs, "0.29 sec");

    const models::ModelDescription& f02 = models::MzrF02Description();
    const models::FieldIndex phase = [&] {
        for (models::FieldIndex field = 0; field < f02.fields.size(); ++field) {
            if (f02.fields[field].storage == models::Storage::kInt16) {
                return field;
            }
        }
        return models::kNoField;
    }();
    ASSERT_NE(phase, models::kNoField);
    SettingsRecord f02Theirs = SettingsRecord::Initial(f02);
    ASSERT_TRUE(f02Theirs.Set(phase, std::int16_t{30}));
    const auto shorts =
        CompareSettings(f02, ToSend(SettingsRecord::Initial(f02)), ToSend(f02Theirs));
    ASSERT_EQ(shorts.size(), 1U);
    EXPECT_EQ(shorts[0].label, "REF Phase");
    EXPECT_EQ(shorts[0].ours, "45 °");
    EXPECT_EQ(shorts[0].theirs, "30 °");
}

}  // namespace
}  // namespace mzr::pages
