#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "pages/measurement_trend.h"

namespace mzr::pages {

struct TrendTick {
    double at = 0;     // a time on the monotonic clock (ms) or a value
    std::string text;  // "18:22", "1.5"
};

// What the trend of one column shows up to now, for a widget to draw: the last ten minutes
// across, the values' range with round steps up the side, the samples as lines (a new line
// after each gap), and where the newest sample (the last good measurement poll) stands.
struct TrendPlot {
    std::int64_t fromSteadyMs = 0;
    std::int64_t toSteadyMs = 0;
    double low = 0;
    double high = 1;
    // Every two minutes of the local time of day, "18:22"; none before the first sample, which
    // ties the monotonic clock to the calendar.
    std::vector<TrendTick> timeTicks;
    std::vector<TrendTick> valueTicks;
    std::vector<std::vector<std::pair<std::int64_t, double>>> runs;
    std::optional<std::int64_t> newestSteadyMs;
};

TrendPlot PlanTrendPlot(const MeasurementTrend& trend, std::size_t column,
                        std::int64_t nowSteadyMs);

}  // namespace mzr::pages
