/*
 * Turns measurement replies into rows of text lined up with a fixed set of columns, and holds
 * those rows in a queue bounded by time and by count. The constructor walks the model twice, once
 * for the headings and once for the source of each column's number. Add follows these sources to
 * fill a row and trims the oldest rows, and Recent copies out the rows inside a time window.
 * Numbers stay text until TrendNumber parses one.
 */
#include "pages/measurement_trend.h"

#include <charconv>
#include <cmath>

namespace mzr::pages {

std::vector<TrendColumn> TrendColumnsOf(const models::ModelDescription& model) {
    std::vector<TrendColumn> columns;
    for (const models::Measurement& measurement : model.measurements) {
        columns.push_back({std::string(measurement.label), std::string(measurement.unit)});
        // A coded value is one number, its code; a phasor's second number is its angle.
        if (measurement.text.codes.empty() && measurement.text.quantityCount > 1) {
            columns.push_back({std::string(measurement.label) + " angle", "deg"});
        }
    }
    return columns;
}

std::optional<double> TrendNumber(std::string_view text) {
    if (text.empty()) {
        return std::nullopt;
    }
    double value = 0;
    // from_chars reads a '-' but no '+', and never the locale's decimal comma.
    const char* end = text.data() + text.size();
    const auto result = std::from_chars(text.data(), end, value);
    // The whole text must be read, so "1.2x" gives none; from_chars also accepts "inf" and "nan",
    // which the last test turns away.
    if (result.ec != std::errc() || result.ptr != end || !std::isfinite(value)) {
        return std::nullopt;
    }
    return value;
}

MeasurementTrend::MeasurementTrend(const models::ModelDescription& model)
    : columns_(TrendColumnsOf(model)) {
    // Splits measurements by the same test as TrendColumnsOf, because a sample's numbers are
    // matched to columns_ by position: a phasor at index 2 gives (2, 0) and (2, 1).
    for (std::size_t m = 0; m < model.measurements.size(); ++m) {
        const models::ValueText& text = model.measurements[m].text;
        sources_.emplace_back(m, 0);
        if (text.codes.empty() && text.quantityCount > 1) {
            sources_.emplace_back(m, 1);
        }
    }
}

void MeasurementTrend::Add(std::int64_t steadyMs, std::int64_t unixMs,
                           const std::vector<std::vector<std::string>>& measurementNumbers) {
    if (!samples_.empty() && steadyMs < samples_.back().steadyMs) {
        samples_.clear();
    }
    TrendSample sample;
    sample.steadyMs = steadyMs;
    sample.unixMs = unixMs;
    sample.afterGap = interrupted_ && !samples_.empty();
    for (const auto& [measurement, part] : sources_) {
        // A short reply still yields one text per column, so later columns don't shift.
        const bool known = measurement < measurementNumbers.size() &&
                           part < measurementNumbers[measurement].size();
        sample.numbers.push_back(known ? measurementNumbers[measurement][part] : std::string());
    }
    interrupted_ = false;
    ++added_;
    samples_.push_back(std::move(sample));
    // The new sample never meets the age test, so the queue can't run empty here. At 700000 ms, a
    // sample of 99999 goes and one of 100000 stays.
    while (samples_.size() > kTrendMaxSamples ||
           samples_.front().steadyMs < steadyMs - kTrendSpanMs) {
        samples_.pop_front();
    }
}

std::vector<TrendSample> MeasurementTrend::Recent(std::int64_t nowSteadyMs) const {
    std::vector<TrendSample> recent;
    for (const TrendSample& sample : samples_) {
        if (sample.steadyMs >= nowSteadyMs - kTrendSpanMs && sample.steadyMs <= nowSteadyMs) {
            recent.push_back(sample);
        }
    }
    return recent;
}

}  // namespace mzr::pages
