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
    EXPECT_TRUE(CompareSettings(MzrA01Description(), record, record).empty());
}

// 2.99 and 2.9 A with one decimal both go out as register 29 ((2.99 + 0.0005) x 10 = 29.905):
// the relay cannot tell them apart, so neither can the compare.
TEST(CompareSettings, ValuesSentAsTheSameRegisterAreTheSameSetting) {
    EXPECT_TRUE(CompareSettings(MzrA01Description(), A01With({{"tocrPickup", 2.99}}),
                                A01With({{"tocrPickup", 2.9}}))
                    .empty());
    EXPECT_EQ(CompareSettings(MzrA01Description(), A01With({{"tocrPickup", 2.9}}),
                              A01With({{"tocrPickup", 3.0}}))
                  .size(),
              1U);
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
    const auto differences = CompareSettings(MzrA01Description(), ours, theirs);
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
    const auto floats = CompareSettings(p01, SettingsRecord::Initial(p01), p01Theirs);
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
    const auto shorts = CompareSettings(f02, SettingsRecord::Initial(f02), f02Theirs);
    ASSERT_EQ(shorts.size(), 1U);
    EXPECT_EQ(shorts[0].label, "REF Phase");
    EXPECT_EQ(shorts[0].ours, "45 °");
    EXPECT_EQ(shorts[0].theirs, "30 °");
}

}  // namespace
}  // namespace mzr::pages
