#include "pages/report_header.h"

#include <array>
#include <utility>

#include "text/control_escapes.h"
#include "text/utf8.h"

namespace mzr::pages {
namespace {

// The labels of section 1 are 12 characters wide ("Manufacturer"); the header's line up
// with them.
constexpr std::size_t kLabelWidth = 12;
constexpr std::string_view kSignHere = "______________________________";
constexpr std::string_view kDateHere = "  Date : ____________";

// Characters, not bytes, so that a Korean label pads as wide as it reads in the fixed-pitch
// face (a Hangul syllable is as wide as two Latin characters there).
std::size_t DisplayWidth(std::string_view text) {
    std::size_t width = 0;
    for (std::size_t at = 0; at < text.size();) {
        const std::size_t length = text::Utf8SequenceLength(text, at);
        width += length >= 3 ? 2 : 1;
        at += length == 0 ? 1 : length;
    }
    return width;
}

std::string Label(std::string_view name) {
    std::string label = "     ";
    label.append(name);
    const std::size_t width = DisplayWidth(name);
    if (width < kLabelWidth) {
        label.append(kLabelWidth - width, ' ');
    }
    return label.append(" : ");
}

}  // namespace

bool ReportHeader::IsEmpty() const {
    return substation.empty() && bay.empty() && relayName.empty() && engineer.empty() &&
           date.empty() && signatures.empty();
}

std::string ReportHeaderLines(const ReportHeader& header, std::string_view lineEnd) {
    const std::array<std::pair<std::string_view, const std::string*>, 5> fields = {{
        {"Substation", &header.substation},
        {"Bay", &header.bay},
        {"Relay Name", &header.relayName},
        {"Engineer", &header.engineer},
        {"Test Date", &header.date},
    }};
    std::string lines;
    for (const auto& [name, value] : fields) {
        if (!value->empty()) {
            lines.append(Label(name)).append(text::EscapeControls(*value)).append(lineEnd);
        }
    }
    if (!lines.empty()) {
        lines.append(lineEnd);
    }
    return lines;
}

std::string SignatureLabel(std::string_view role) {
    return Label(text::EscapeControls(role));
}

std::string SignatureLine(std::string_view role) {
    return SignatureLabel(role).append(kSignHere).append(kDateHere);
}

}  // namespace mzr::pages
