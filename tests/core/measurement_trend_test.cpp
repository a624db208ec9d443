// The Status page's trend: MZR-A01's page fed by the real status transaction on a manual
// clock keeps ten minutes of measurement replies, each stamped on the monotonic clock and by
// the calendar, with a break wherever the readings stopped; the CSV lines and the plot are made
// from it.
#include "pages/measurement_trend.h"

#include <gtest/gtest.h>

#include "models/model_catalogue.h"
#include "pages/slave_address_source.h"
#include "pages/status_page_model.h"
#include "pages/status_transaction.h"
#include "pages/trend_csv.h"
#include "pages/trend_plot.h"
#include "runtime/manual_timers.h"
#include "time_zone.h"
#include "transaction_fakes.h"
#include "ui/scripted_user_interface.h"

namespace mzr::pages {
namespace {

using test::DeviceCheckReply;
using test::RegisterReply;

// 2027-01-02T09:20:00.000Z, 18:20 in Seoul; the manual clock starts at 0 there.
constexpr std::int64_t kUnixAtStart = 1'798'881'600'000;

class MeasurementTrendTest : public ::testing::Test {
  protected:
    void SetUp() override {
        page.SetTrendClocks(clock, [this] { return kUnixAtStart + clock.NowMs(); });
        page.FollowPort(true);
        tx.Enter(true);
        tx.OnFrame(DeviceCheckReply("MZR-A01"));  // the first state poll is out
    }
    // Answers the state poll, then the measurement poll that the next tick sends with
    // `register1000`; the next tick then sends the state poll again. Four seconds.
    void AnswerBothPolls(std::uint16_t register1000) {
        tx.OnFrame(RegisterReply(4, {0x000A, 0x0001}));
        timers.AdvanceMs(2000);
        tx.OnFrame(RegisterReply(4, {register1000}));
        timers.AdvanceMs(2000);
    }
    const MeasurementTrend& trend() const { return page.Trend(); }

    const test::TimeZone seoul{"KST-9"};
    ManualClock clock;
    ManualTimers timers{clock};
    test::FakeLink link{clock};
    comm::CommSession shared{link};
    FixedSlaveAddress address{1};
    ui::ScriptedUserInterface ui;
    test::FakeInputLock lock;
    ReportFields fields;
    StatusPageModel page{models::MzrA01Description(), fields};
    StatusTransaction tx{TransactionContext{shared, address, ui, lock}, timers, page};
};

// A measurement every 4 s from 2 s on: after 200 of them (the last at 798 s) the samples of
// the ten minutes before the last are kept, from 198 s (the 50th) on, 151 of them.
TEST_F(MeasurementTrendTest, KeepsTenMinutesOfMeasurementRepliesStampedByBothClocks) {
    ASSERT_EQ(trend().Columns().size(), 1U);
    EXPECT_EQ(trend().Columns()[0].Heading(), "Ip (kA)");
    AnswerBothPolls(1000);
    ASSERT_EQ(trend().Samples().size(), 1U);
    EXPECT_EQ(trend().Samples()[0].steadyMs, 2000);
    EXPECT_EQ(trend().Samples()[0].unixMs, kUnixAtStart + 2000);
    EXPECT_EQ(trend().Samples()[0].numbers, std::vector<std::string>{"1.000"});
    EXPECT_FALSE(trend().Samples()[0].afterGap);

    for (std::uint16_t k = 1; k < 200; ++k) {
        AnswerBothPolls(static_cast<std::uint16_t>(1000 + k));
    }
    ASSERT_EQ(trend().Samples().size(), 151U);
    EXPECT_EQ(trend().Samples().front().steadyMs, 198'000);
    EXPECT_EQ(trend().Samples().front().numbers, std::vector<std::string>{"1.049"});
    EXPECT_EQ(trend().Samples().back().steadyMs, 798'000);
    EXPECT_EQ(trend().Samples().back().numbers, std::vector<std::string>{"1.199"});
    // Ten minutes after a moment, samples from before it are out of the span.
    EXPECT_EQ(trend().Recent(798'000 + 599'999).size(), 1U);
    EXPECT_TRUE(trend().Recent(798'000 + 600'001).empty());
}

// A relay that falls silent for a tick, the port closing and opening again: the next sample
// starts a new line of the plot; the CSV lists the samples as they came.
TEST_F(MeasurementTrendTest, AnInterruptionBreaksTheLine) {
    AnswerBothPolls(1000);
    AnswerBothPolls(1100);
    timers.AdvanceMs(2000);  // the state poll sent at 8 s went unanswered
    ASSERT_EQ(page.Readings(), ReadingsState::kNoReply);
    AnswerBothPolls(1200);  // the state poll sent again at 10 s is answered, then the measurement
    page.FollowPort(false);
    page.FollowPort(true);
    page.ShowMeasurements(comm::ReplyView(RegisterReply(4, {1300})));

    const auto& samples = trend().Samples();
    ASSERT_EQ(samples.size(), 4U);
    EXPECT_FALSE(samples[1].afterGap);
    EXPECT_TRUE(samples[2].afterGap);
    EXPECT_TRUE(samples[3].afterGap);

    const TrendPlot plot = PlanTrendPlot(trend(), 0, clock.NowMs());
    ASSERT_EQ(plot.runs.size(), 3U);
    EXPECT_EQ(plot.runs[0].size(), 2U);
    EXPECT_EQ(plot.runs[0][1], (std::pair<std::int64_t, double>{6000, 1.1}));
    EXPECT_EQ(plot.newestSteadyMs, samples[3].steadyMs);

    EXPECT_EQ(TrendCsv(trend(), clock.NowMs()),
              "time,Ip (kA)\r\n"
              "2027-01-02T18:20:02.000+09:00,1.000\r\n"
              "2027-01-02T18:20:06.000+09:00,1.100\r\n"
              "2027-01-02T18:20:12.000+09:00,1.200\r\n"
              "2027-01-02T18:20:14.000+09:00,1.300\r\n");
}

// The bound by count holds for a clock that stands still; a clock that goes back starts over.
TEST(MeasurementTrend, IsBoundedByCountAndStartsOverWhenTheClockGoesBack) {
    MeasurementTrend trend(models::MzrA01Description());
    for (std::size_t i = 0; i < kTrendMaxSamples + 10; ++i) {
        trend.Add(5000, 0, {{std::to_string(i)}});
    }
    ASSERT_EQ(trend.Samples().size(), kTrendMaxSamples);
    EXPECT_EQ(trend.Samples().front().numbers[0], "10");
    trend.Add(4000, 0, {{"1.5"}});
    EXPECT_EQ(trend.Samples().size(), 1U);
}

// A phasor is two columns, magnitude and angle; MZR-P01's eight columns in the model's order.
// A reply without a number leaves its field empty.
TEST(TrendCsv, HasAColumnPerNumberAndQuotesWhatNeedsIt) {
    const MeasurementTrend p01(models::MzrP01Description());
    EXPECT_EQ(TrendCsvHeader(p01.Columns()),
              "time,Vp (kV),Vp angle (deg),Ip (kA),Ip angle (deg),Watt (MWatt),Var (MVar),"
              "VA (MVA),PF (%)\r\n");

    const test::TimeZone newfoundland("NST3:30");
    TrendSample sample;
    sample.unixMs = 1'700'000'000'005;
    sample.numbers = {"6.60", "30.0", "", "-0.250000"};
    EXPECT_EQ(TrendCsvRow(sample), "2023-11-14T18:43:20.005-03:30,6.60,30.0,,-0.250000\r\n");

    const struct {
        const char* text;
        const char* field;
    } cases[] = {
        {"Ip (kA)", "Ip (kA)"},
        {"a,b", "\"a,b\""},
        {"say \"hi\"", "\"say \"\"hi\"\"\""},
        {"two\r\nlines", "\"two\r\nlines\""},
        {"", ""},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(CsvField(c.text), c.field) << c.text;
    }
    const std::vector<TrendColumn> odd = {{"V,1", "k\"V"}};
    EXPECT_EQ(TrendCsvHeader(odd), "time,\"V,1 (k\"\"V)\"\r\n");
}

// The time axis: every two minutes of the local time of day within the last ten minutes;
// the value axis: round steps around the values, a flat line in the middle of its range.
TEST(TrendPlot, ShowsTheLastTenMinutesWithRoundSteps) {
    const test::TimeZone seoul("KST-9");
    MeasurementTrend trend(models::MzrA01Description());
    EXPECT_TRUE(PlanTrendPlot(trend, 0, 1000).timeTicks.empty()) << "no sample: no time of day";

    // The sample at steady 700 000 was taken at 18:20:00 local; now is 18:21:30.
    trend.Add(700'000, kUnixAtStart, {{"1.20"}});
    trend.Add(760'000, kUnixAtStart + 60'000, {{"2.70"}});
    const TrendPlot plot = PlanTrendPlot(trend, 0, 790'000);
    EXPECT_EQ(plot.fromSteadyMs, 190'000);
    EXPECT_EQ(plot.toSteadyMs, 790'000);
    std::vector<std::string> times;
    for (const TrendTick& tick : plot.timeTicks) {
        times.push_back(tick.text);
    }
    EXPECT_EQ(times, (std::vector<std::string>{"18:12", "18:14", "18:16", "18:18", "18:20"}));
    EXPECT_DOUBLE_EQ(plot.timeTicks.back().at, 700'000);
    // 1.2 to 2.7: a quarter of 1.5 is 0.375, so steps of 0.5 from 1.0 to 3.0.
    EXPECT_DOUBLE_EQ(plot.low, 1.0);
    EXPECT_DOUBLE_EQ(plot.high, 3.0);
    std::vector<std::string> values;
    for (const TrendTick& tick : plot.valueTicks) {
        values.push_back(tick.text);
    }
    EXPECT_EQ(values, (std::vector<std::string>{"1.0", "1.5", "2.0", "2.5", "3.0"}));

    MeasurementTrend flat(models::MzrA01Description());
    flat.Add(0, 0, {{"0.000"}});
    const TrendPlot zero = PlanTrendPlot(flat, 0, 0);
    EXPECT_DOUBLE_EQ(zero.low, -0.5);
    EXPECT_DOUBLE_EQ(zero.high, 0.5);
}

TEST(TrendNumber, ReadsThePointWhateverTheLocaleAndNothingElse) {
    EXPECT_EQ(TrendNumber("-1.250"), -1.25);
    EXPECT_EQ(TrendNumber("359.9"), 359.9);
    EXPECT_EQ(TrendNumber(""), std::nullopt);
    EXPECT_EQ(TrendNumber("1,25"), std::nullopt);
    EXPECT_EQ(TrendNumber("1.2 kA"), std::nullopt);
}

}  // namespace
}  // namespace mzr::pages
