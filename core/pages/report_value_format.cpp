/*
 * Formats one value by a small subset of the printf conversions: %d, %i, %s, %f, %.Nf and %%.
 * FormatReportValue copies the plain text between percent signs and, at each conversion, visits
 * the value with the matching functor, so the format's letter and the value's own type together
 * decide the output. A text value is inserted as it is under any of these conversions. What is not
 * recognised stays in the output literally.
 */
#include "pages/report_value_format.h"

#include <charconv>
#include <cmath>
#include <system_error>

namespace mzr::pages {
namespace {

// Wide enough for the largest double in fixed notation (309 digits) with kMaxPrecision
// decimals, a sign and the point.
constexpr int kMaxPrecision = 60;
// The longest text is 309 + 1 + 60 + 1 = 371 characters, so to_chars does not run out of room.
constexpr std::size_t kNumberBufferSize = 400;

void AppendInteger(std::string& out, std::int64_t value) {
    out.append(std::to_string(value));
}

void AppendFixed(std::string& out, double value, int precision) {
    char text[kNumberBufferSize];
    const auto result =
        std::to_chars(text, text + sizeof text, value, std::chars_format::fixed, precision);
    if (result.ec == std::errc{}) {
        out.append(text, result.ptr);
    }
}

void AppendShortest(std::string& out, double value) {
    char text[kNumberBufferSize];
    const auto result = std::to_chars(text, text + sizeof text, value);
    if (result.ec == std::errc{}) {
        out.append(text, result.ptr);
    }
}

// A real cut toward zero, with NaN and values beyond 64 bits kept defined.
std::int64_t IntegerPart(double value) {
    // NaN must be caught first: fmax would drop it and return -kLimit instead.
    if (std::isnan(value)) {
        return 0;
    }
    // Just below 2^63, about 9.223e18, since casting a double beyond the range of int64_t is
    // undefined. Infinity thus gives 9200000000000000000, while -3.7 gives -3.
    constexpr double kLimit = 9.2e18;
    return static_cast<std::int64_t>(std::trunc(std::fmin(std::fmax(value, -kLimit), kLimit)));
}

struct AppendAsInteger {
    std::string& out;
    void operator()(std::int64_t value) const { AppendInteger(out, value); }
    void operator()(double value) const { AppendInteger(out, IntegerPart(value)); }
    void operator()(std::string_view text) const { out.append(text); }
};

struct AppendAsReal {
    std::string& out;
    int precision;
    void operator()(std::int64_t value) const {
        AppendFixed(out, static_cast<double>(value), precision);
    }
    void operator()(double value) const { AppendFixed(out, value, precision); }
    void operator()(std::string_view text) const { out.append(text); }
};

struct AppendAsText {
    std::string& out;
    void operator()(std::int64_t value) const { AppendInteger(out, value); }
    void operator()(double value) const { AppendShortest(out, value); }
    void operator()(std::string_view text) const { out.append(text); }
};

// Reads the digits at `pos`; leaves `pos` after them.
int ReadPrecision(std::string_view format, std::size_t& pos) {
    int precision = 0;
    while (pos < format.size() && format[pos] >= '0' && format[pos] <= '9') {
        // Stops adding digits once the number has reached 60, so a long run cannot overflow, but
        // still steps over them. "123" is read as 123 and returned as 60; no digits at all give 0.
        if (precision < kMaxPrecision) {
            precision = precision * 10 + (format[pos] - '0');
        }
        ++pos;
    }
    return precision < kMaxPrecision ? precision : kMaxPrecision;
}

}  // namespace

std::string FormatReportValue(std::string_view format, const ReportValue& value) {
    std::string out;
    std::size_t pos = 0;
    while (pos < format.size()) {
        const std::size_t percent = format.find('%', pos);
        if (percent == std::string_view::npos) {
            out.append(format.substr(pos));
            break;
        }
        out.append(format.substr(pos, percent - pos));
        std::size_t next = percent + 1;
        // A percent sign at the very end reads as '\0' here and is printed by the last branch.
        const char conversion = next < format.size() ? format[next] : '\0';
        if (conversion == '%') {
            out.push_back('%');
            pos = next + 1;
        } else if (conversion == 'd' || conversion == 'i') {
            std::visit(AppendAsInteger{out}, value);
            pos = next + 1;
        } else if (conversion == 's') {
            std::visit(AppendAsText{out}, value);
            pos = next + 1;
        } else if (conversion == 'f') {
            // Six decimals, as printf gives for a bare %f.
            std::visit(AppendAsReal{out, 6}, value);
            pos = next + 1;
        } else if (conversion == '.') {
            ++next;
            const int precision = ReadPrecision(format, next);
            if (next < format.size() && format[next] == 'f') {
                std::visit(AppendAsReal{out, precision}, value);
                pos = next + 1;
            } else {
                // Resumes right after the percent sign, not after the digits, so "%.2d" comes out
                // unchanged.
                out.push_back('%');
                pos = percent + 1;
            }
        } else {
            out.push_back('%');
            pos = percent + 1;
        }
    }
    return out;
}

}  // namespace mzr::pages
