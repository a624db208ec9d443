#pragma once

#include <cstddef>
#include <cstdint>
#include <deque>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "models/model_description.h"

namespace mzr::pages {

// How far back the Status page's trend reaches, by the time the samples were taken.
inline constexpr std::int64_t kTrendSpanMs = 10 * 60 * 1000;
// And how many samples it keeps at most, whatever their times: the polls give one every 4 s
// (150 in ten minutes); the cap only bounds a clock that stands still or a relay polled faster.
inline constexpr std::size_t kTrendMaxSamples = 1200;

// One number of a measurement as the trend keeps it: a measurement's value, or the angle of
// a phasor beside its magnitude. Its name heads its column: "Ip (kA)", "Vp angle (deg)".
struct TrendColumn {
    std::string label;
    std::string unit;

    std::string Heading() const { return unit.empty() ? label : label + " (" + unit + ")"; }
};

// One measurement reply: when it came (on the monotonic clock, for the span, and by the
// calendar, for its time of day) and each column's number as the page shows it ("1.234";
// empty where the reply carried none).
struct TrendSample {
    std::int64_t steadyMs = 0;
    std::int64_t unixMs = 0;
    std::vector<std::string> numbers;
    // The readings were interrupted before this sample (no reply, the port closed, the page
    // left): no line joins it to the sample before.
    bool afterGap = false;
};

// The columns of a model's trend: every measurement in the model's order, a phasor as its
// magnitude and then its angle.
std::vector<TrendColumn> TrendColumnsOf(const models::ModelDescription& model);

// A number as a sample holds it, for drawing; none for an empty or unreadable text. The text
// has a '.' for its decimal point whatever the locale, and is read so.
std::optional<double> TrendNumber(std::string_view text);

// The trend of every measurement while the page polls: a bounded ring of samples, the last
// ten minutes of them by the monotonic clock (and never more than kTrendMaxSamples).
class MeasurementTrend {
  public:
    explicit MeasurementTrend(const models::ModelDescription& model);

    const std::vector<TrendColumn>& Columns() const { return columns_; }
    // Oldest first.
    const std::deque<TrendSample>& Samples() const { return samples_; }
    // How many samples were ever added, those since dropped included: a sample newer than
    // one seen before raises it.
    std::size_t AddedCount() const { return added_; }

    // A measurement reply's numbers (MeasurementNumbers: per measurement, its magnitude and
    // a phasor's angle) taken at `steadyMs`, `unixMs`. Samples older than the span before it
    // are dropped. A clock that went backwards (it should not) starts the trend over.
    void Add(std::int64_t steadyMs, std::int64_t unixMs,
             const std::vector<std::vector<std::string>>& measurementNumbers);
    // The readings stopped being the relay's: the next sample starts a new line.
    void Interrupt() { interrupted_ = true; }
    // The samples of the span up to `nowSteadyMs`, oldest first.
    std::vector<TrendSample> Recent(std::int64_t nowSteadyMs) const;

  private:
    std::vector<TrendColumn> columns_;
    // Which number of which measurement each column takes.
    std::vector<std::pair<std::size_t, std::size_t>> sources_;
    std::deque<TrendSample> samples_;
    bool interrupted_ = false;
    std::size_t added_ = 0;
};

}  // namespace mzr::pages
