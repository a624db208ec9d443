#include "pages/trend_plot.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>

#include "runtime/local_time.h"

namespace mzr::pages {
namespace {

constexpr std::int64_t kTimeTickMs = 2 * 60 * 1000;
// About this many value steps up the side.
constexpr double kValueSteps = 4;

// 1, 2 or 5 times a power of ten, the smallest such step that cuts `range` into at most
// kValueSteps parts.
double RoundStep(double range) {
    const double rough = range / kValueSteps;
    const double power = std::pow(10.0, std::floor(std::log10(rough)));
    for (const double factor : {1.0, 2.0, 5.0}) {
        if (factor * power >= rough) {
            return factor * power;
        }
    }
    return 10 * power;
}

std::string ValueText(double value, double step) {
    const int decimals = std::clamp(static_cast<int>(-std::floor(std::log10(step))), 0, 6);
    char text[64];
    // Rounded to the step's decimals, -0 is shown as 0.
    const double shown = std::abs(value) < step / 2 ? 0.0 : value;
    const auto result =
        std::to_chars(text, text + sizeof text, shown, std::chars_format::fixed, decimals);
    return result.ec == std::errc() ? std::string(text, result.ptr) : std::string();
}

std::string TimeOfDay(std::int64_t unixMs) {
    const auto local = LocalTime(static_cast<std::time_t>(unixMs / 1000));
    if (!local) {
        return {};
    }
    char text[16];
    std::snprintf(text, sizeof text, "%02d:%02d", local->tm_hour, local->tm_min);
    return text;
}

std::int64_t FloorTo(std::int64_t value, std::int64_t step) {
    const std::int64_t q = value / step;
    return (value % step != 0 && value < 0 ? q - 1 : q) * step;
}

}  // namespace

TrendPlot PlanTrendPlot(const MeasurementTrend& trend, std::size_t column,
                        std::int64_t nowSteadyMs) {
    TrendPlot plot;
    plot.toSteadyMs = nowSteadyMs;
    plot.fromSteadyMs = nowSteadyMs - kTrendSpanMs;
    const std::vector<TrendSample> samples = trend.Recent(nowSteadyMs);

    bool anyValue = false;
    double lowest = 0;
    double highest = 0;
    for (const TrendSample& sample : samples) {
        const std::optional<double> value =
            column < sample.numbers.size() ? TrendNumber(sample.numbers[column]) : std::nullopt;
        if (plot.runs.empty() || sample.afterGap) {
            plot.runs.emplace_back();
        }
        if (!value) {
            // A reply without this number breaks the line too.
            if (!plot.runs.back().empty()) {
                plot.runs.emplace_back();
            }
            continue;
        }
        const double number = value.value_or(0.0);
        plot.runs.back().emplace_back(sample.steadyMs, number);
        lowest = anyValue ? std::min(lowest, number) : number;
        highest = anyValue ? std::max(highest, number) : number;
        anyValue = true;
    }
    std::erase_if(plot.runs, [](const auto& run) { return run.empty(); });

    if (anyValue) {
        // A flat line stands in the middle of a range of its own size (or of 1 around zero).
        if (highest - lowest <= 0) {
            const double spread = std::max(std::abs(lowest), 1.0);
            lowest -= spread / 2;
            highest += spread / 2;
        }
        const double step = RoundStep(highest - lowest);
        plot.low = std::floor(lowest / step) * step;
        plot.high = std::ceil(highest / step) * step;
        for (double at = plot.low; at <= plot.high + step / 2; at += step) {
            plot.valueTicks.push_back({at, ValueText(at, step)});
        }
    }

    if (!samples.empty()) {
        const TrendSample& newest = samples.back();
        plot.newestSteadyMs = newest.steadyMs;
        // The calendar time of a moment on the monotonic clock, by the newest sample.
        const std::int64_t toUnix = newest.unixMs - newest.steadyMs;
        for (std::int64_t unix = FloorTo(plot.toSteadyMs + toUnix, kTimeTickMs);
             unix >= plot.fromSteadyMs + toUnix; unix -= kTimeTickMs) {
            plot.timeTicks.insert(plot.timeTicks.begin(),
                                  {static_cast<double>(unix - toUnix), TimeOfDay(unix)});
        }
    }
    return plot;
}

}  // namespace mzr::pages
