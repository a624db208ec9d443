// The kinds of field, register and status value that the later models need, on a small
// description made for the test: a 16-bit phase angle, single-precision time dials, a ratio
// tested in double precision, an integer pickup sent x 10 and shown with a decimal, signed
// and 32-bit measurements, a phasor text and a second code table.

#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "models/model_description.h"
#include "pages/input_exchange.h"
#include "pages/redisplay.h"
#include "pages/settings_encoding.h"
#include "pages/status_decoding.h"

namespace mzr::models {
namespace {

enum : FieldIndex { kRefPhase, kTimeDial, kPtRatio, kInstPickup, kFieldCount };

constexpr std::array<FieldDescription, kFieldCount> kFields = {{
    Int16Field("refPhase", 0, 60, 1, 45, "45"),
    FloatField("timeDial", 0.1, 10.0, 0.1, 1, 10.0, "10.0"),
    RealField("ptRatio", 0.1, 3200, 0.1, 1, 1.0, "1").TestedInDoublePrecision(),
    IntField("instPickup", 110, 160, 1, 120, "120.0")
        .ShownWithDecimals(1)
        .ReadingDigitsBeforePoint(),
}};
constexpr std::array<RegisterSlot, kFieldCount> kRegisters = {{
    {kRefPhase},
    {kTimeDial, RegisterEncoding::kTimes10},
    {kPtRatio, RegisterEncoding::kTimes10},
    {kInstPickup, RegisterEncoding::kTimes10},
}};
constexpr std::array<FieldIndex, kFieldCount> kOrder = {kRefPhase, kTimeDial, kPtRatio,
                                                        kInstPickup};
constexpr std::array<RedisplayEntry, 2> kRedisplay = {{
    {kInstPickup, RedisplayFormat::kStepValue},
    {kTimeDial, RedisplayFormat::kStepValue},
}};
constexpr std::array<CodeText, 2> kDirections = {{{0, "Forward"}, {1, "Reverse"}}};
constexpr std::array<Measurement, 3> kMeasurements = {{
    {"Vp",
     PhasorText({0, RegisterDecoding::kUnsigned16, 0.01, FactorPrecision::kSingle},
                {1, RegisterDecoding::kUnsigned16, 0.1, FactorPrecision::kSingle}, "%.2f ∠ %.1f˚"),
     "kV", "0.0"},
    {"Watt",
     ScaledText({2, RegisterDecoding::kSigned32LowWordFirst, 0.000001, FactorPrecision::kSingle},
                "%.6f"),
     "MWatt", "0.0"},
    {"PF", ScaledText({4, RegisterDecoding::kSigned16, 0.1, FactorPrecision::kSingle}, "%.1f"), "%",
     "0.0"},
}};
constexpr std::array<FaultValue, 2> kFaultValues = {{
    {"Fault Count", CountText(0), "time(s)", "%s"},
    {"Direction", CodedText(1, kDirections), "", "%s"},
}};

constexpr ModelDescription kModel = {
    .type = 99,
    .modelName = "TEST",
    .acceptedModels = {},
    .modelChars = 7,
    .fields = kFields,
    .registers = kRegisters,
    .payloadOrder = kOrder,
    .notInDocument = {},
    .exchangeOrder = kOrder,
    .redisplay = kRedisplay,
    .enablingRules = {},
    .form = {},
    .lamps = {},
    .measurementRegisters = 5,
    .measurements = kMeasurements,
    .faultRegisters = 2,
    .faultValues = kFaultValues,
    .report = {},
    .titleRule = TitleRule::kKeepTitle,
    .switches = {},
};

TEST(SchemaKinds, EachFieldIsReadAndTestedInItsOwnType) {
    FormValues form = pages::InitialForm(kModel);
    pages::SettingsRecord record = pages::SettingsRecord::Initial(kModel);
    ASSERT_FALSE(pages::ExchangeIn(kModel, form, record).has_value()) << "\"120.0\" reads as 120";
    EXPECT_EQ(record.Value(kInstPickup), pages::SettingValue{std::int32_t{120}});
    EXPECT_EQ(record.Value(kTimeDial), pages::SettingValue{10.0f});
    EXPECT_EQ(record.Value(kRefPhase), pages::SettingValue{std::int16_t{45}});

    struct Case {
        FieldIndex field;
        const char* text;
        const char* message;  // nullptr: accepted
    };
    const Case cases[] = {
        {kRefPhase, "61", "Please enter an integer between 0 and 60."},
        {kRefPhase, "40000", "Please enter an integer."},
        {kInstPickup, "125.5", nullptr},
        {kInstPickup, "12a.0", "Please enter an integer."},
        // 3200.0001 is 3200 in single precision, but this ratio is tested as a double.
        {kPtRatio, "3200.0001", "Please enter a number between 0.1 and 3200."},
        {kTimeDial, "10.0000001", nullptr},
    };
    for (const auto& c : cases) {
        FormValues edited = form;
        edited.texts[c.field] = c.text;
        pages::SettingsRecord read = record;
        const auto failure = pages::ExchangeIn(kModel, edited, read);
        if (c.message == nullptr) {
            EXPECT_FALSE(failure.has_value()) << c.text;
        } else {
            ASSERT_TRUE(failure.has_value()) << c.text;
            EXPECT_EQ(failure->message, c.message) << c.text;
        }
    }
}

TEST(SchemaKinds, IntegersWithAFactorAndFloatsTravelAsTheirTypeSays) {
    pages::SettingsRecord record = pages::SettingsRecord::Initial(kModel);
    record.Set(kInstPickup, std::int32_t{125});
    record.Set(kTimeDial, 0.04f);  // 0.039999999: (0.039999999 + 0.0005) x 10 is 0.405
    record.Set(kPtRatio, 3200.0);
    EXPECT_EQ(pages::EncodeSettings(kModel, record),
              (std::vector<std::uint16_t>{45, 0, 32000, 1250}));
    // An uploaded 1259 is 125 by integer division; a float takes the product in float.
    const std::vector<std::uint16_t> words = {0xFFFF, 7, 31999, 1259};
    ASSERT_FALSE(pages::DecodeUpload(kModel, words, record).has_value());
    EXPECT_EQ(record.Value(kRefPhase), pages::SettingValue{std::int16_t{-1}});
    EXPECT_EQ(record.Value(kTimeDial), pages::SettingValue{7.0f * 0.1f});
    EXPECT_EQ(record.Real(kPtRatio), 31999 * 0.1);
    EXPECT_EQ(record.Value(kInstPickup), pages::SettingValue{std::int32_t{125}});
    // The integer pickup is shown with a decimal.
    EXPECT_EQ(pages::RedisplayTexts(kModel, record)[0].second, "125.0");
}

TEST(SchemaKinds, SignedPhasorAndCodedStatusTexts) {
    // Vp 1234 x 0.01 at 900 x 0.1 degrees; power 0xFFFF:0xFFFF low word first is -1;
    // power factor 0xFC18 is -1000.
    const std::vector<std::uint16_t> measured = {1234, 900, 0xFFFF, 0xFFFF, 0xFC18};
    EXPECT_EQ(pages::MeasurementTexts(kModel, measured),
              (std::vector<std::string>{"12.34 ∠ 90.0˚", "-0.000001", "-100.0"}));
    const std::vector<std::uint16_t> low = {0, 0, 0x0001, 0x0002, 1000};  // 0x00020001
    EXPECT_EQ(pages::MeasurementTexts(kModel, low)[1], "0.131073");
    EXPECT_EQ(pages::FaultTexts(kModel, std::vector<std::uint16_t>{3, 1}),
              (std::vector<std::string>{"3", "Reverse"}));
    EXPECT_EQ(pages::FaultTexts(kModel, std::vector<std::uint16_t>{3, 2})[1], "");
}

// The numbers beside the texts: each as its text shows it (a phasor's magnitude and angle, not
// 12.340000000000002), and a coded value's code, also one its table does not name.
TEST(SchemaKinds, StatusNumbersAreTheShownValuesOrTheCodes) {
    using Numbers = std::vector<std::vector<std::string>>;
    const std::vector<std::uint16_t> measured = {1234, 900, 0xFFFF, 0xFFFF, 0xFC18};
    EXPECT_EQ(pages::MeasurementNumbers(kModel, measured),
              (Numbers{{"12.34", "90.0"}, {"-0.000001"}, {"-100.0"}}));
    EXPECT_EQ(pages::FaultNumbers(kModel, std::vector<std::uint16_t>{3, 1}),
              (Numbers{{"3"}, {"1"}}));
    EXPECT_EQ(pages::FaultNumbers(kModel, std::vector<std::uint16_t>{3, 2})[1],
              std::vector<std::string>{"2"});
}

}  // namespace
}  // namespace mzr::models
