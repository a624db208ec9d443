#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "pages/measurement_trend.h"

namespace mzr::pages {

// The trend as CSV (RFC 4180): a header line, then one line per measurement reply, each line
// ending in CRLF. The first column is the time of the reply, local time in ISO 8601 with its
// offset ("2027-01-02T18:20:31.234+09:00"); then each column's number as the page showed it,
// with '.' as the decimal point whatever the locale, and an empty field where the reply
// carried none. A field holding a comma, a quote or a line break is quoted, its quotes
// doubled. The window program's export and `mzr status --csv` both write these lines.
std::string CsvField(std::string_view text);
std::string TrendCsvHeader(const std::vector<TrendColumn>& columns);
std::string TrendCsvRow(const TrendSample& sample);
// The header and the rows of the span up to `nowSteadyMs`.
std::string TrendCsv(const MeasurementTrend& trend, std::int64_t nowSteadyMs);

// The name an export suggests: "MZR-A01 trend 2027-01-02 18-20.csv", the local time it is
// made at (no ':' in it, which Windows refuses in a name).
std::string TrendFileName(std::string_view modelName, std::int64_t unixMs);

// The Status page's trend as the window shows it.
inline constexpr std::string_view kTrendTitle = "Trend";
inline constexpr std::string_view kTrendExportText = "Export CSV...";
inline constexpr std::string_view kTrendFileFilter = "CSV files (*.csv)";
inline constexpr std::string_view kTrendNoReadingsText = "No readings yet.";
inline constexpr std::string_view kTrendLastPollText = "Last good poll: ";
inline constexpr std::string_view kTrendExportCaption = "Trend";
inline constexpr std::string_view kTrendExportFailedText = "The trend was not exported.";

}  // namespace mzr::pages
