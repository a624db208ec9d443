/*
 * Turns a measurement trend into CSV text and suggests a file name for it. TrendCsv puts the
 * header before one row per recent sample, and headings, times and numbers all pass through
 * CsvField.
 */
#include "pages/trend_csv.h"

#include "runtime/local_time.h"

namespace mzr::pages {
namespace {

constexpr std::string_view kLineEnd = "\r\n";

}  // namespace

std::string CsvField(std::string_view text) {
    // Plain text goes out unquoted, so an empty number stays an empty field.
    if (text.find_first_of(",\"\r\n") == std::string_view::npos) {
        return std::string(text);
    }
    std::string quoted = "\"";
    for (const char c : text) {
        quoted += c;
        // A quote is written twice: a"b becomes "a""b".
        if (c == '"') {
            quoted += '"';
        }
    }
    return quoted + "\"";
}

std::string TrendCsvHeader(const std::vector<TrendColumn>& columns) {
    std::string line = "time";
    for (const TrendColumn& column : columns) {
        line += "," + CsvField(column.Heading());
    }
    return line + std::string(kLineEnd);
}

std::string TrendCsvRow(const TrendSample& sample) {
    std::string line = CsvField(LocalTimestamp(sample.unixMs));
    // Cells follow the order of sample.numbers, which must match the columns given to
    // TrendCsvHeader.
    for (const std::string& number : sample.numbers) {
        line += "," + CsvField(number);
    }
    return line + std::string(kLineEnd);
}

std::string TrendCsv(const MeasurementTrend& trend, std::int64_t nowSteadyMs) {
    std::string csv = TrendCsvHeader(trend.Columns());
    for (const TrendSample& sample : trend.Recent(nowSteadyMs)) {
        csv += TrendCsvRow(sample);
    }
    return csv;
}

std::string TrendFileName(std::string_view modelName, std::int64_t unixMs) {
    // "2027-01-02T18:20:31.234+09:00": the date, then hours and minutes.
    const std::string stamp = LocalTimestamp(unixMs);
    // Offsets 11 and 14 step over the 'T' and the ':'; substr throws if the stamp is shorter than
    // 14 characters.
    return std::string(modelName) + " trend " + stamp.substr(0, 10) + " " + stamp.substr(11, 2) +
           "-" + stamp.substr(14, 2) + ".csv";
}

}  // namespace mzr::pages
