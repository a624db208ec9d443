/*
 * Writes what a status page model holds to a stream, either as aligned rows or as one JSON object
 * on a line. The model description supplies labels and units, the page supplies states, texts and
 * numbers, and the two are matched by index. Both printers only read the page, and both flush the
 * stream before they return.
 */
#include "status_output.h"

#include <algorithm>
#include <iomanip>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

#include "json_text.h"

namespace mzr::cli {
namespace {

// The switch has no default, so a compiler that checks enum switches can point out a state added
// later; kNoData and a value outside the enum share the last return.
std::string_view LampWord(pages::LampState state) {
    switch (state) {
        case pages::LampState::kSet:
            return "set";
        case pages::LampState::kClear:
            return "clear";
        case pages::LampState::kNoData:
            break;
    }
    return "no data";
}

// Labels in one column, as wide as the longest of them.
template <typename Items>
std::size_t LabelWidth(const Items& items, std::size_t atLeast = 0) {
    std::size_t width = atLeast;
    for (const auto& item : items) {
        width = std::max(width, item.label.size());
    }
    return width;
}

void PrintRow(std::ostream& out, std::size_t width, std::string_view label, std::string_view value,
              std::string_view unit) {
    // The two extra columns keep a gap after the longest label: with "CPU" and "Ip" the width is
    // 3, the field is 5, and "Ip" is followed by three spaces. setw holds for the next output
    // only, so the value is not padded.
    out << std::left << std::setw(static_cast<int>(width + 2)) << std::string(label) << value;
    if (!unit.empty()) {
        out << " " << unit;
    }
    out << "\n";
}

// `numbers` are texts of plain fixed-point numbers or integers ("1.234", "-3"), which JSON
// reads as they stand; they are printed as the text shows them, not re-rounded.
void PrintJsonValues(std::ostream& out, std::string_view label, std::string_view value,
                     std::string_view unit, const std::vector<std::string>* numbers) {
    out << "{\"label\": " << JsonUtf8String(label) << ", \"value\": " << JsonUtf8String(value)
        << ", \"unit\": " << JsonUtf8String(unit) << ", \"number\": ";
    // A missing list and an empty one both come out as null, so the "number" key is present either
    // way; "angle" appears only with a second number.
    const bool known = numbers != nullptr && !numbers->empty();
    out << (known ? numbers->front() : std::string("null"));
    if (known && numbers->size() > 1) {
        out << ", \"angle\": " << (*numbers)[1];
    }
    out << "}";
}

template <typename Lists>
const std::vector<std::string>* NumbersAt(const Lists& lists, std::size_t i) {
    return i < lists.size() ? &lists[i] : nullptr;
}

}  // namespace

void PrintStatus(std::ostream& out, const pages::StatusPageModel& page, bool json,
                 std::string_view time) {
    const models::ModelDescription& model = page.Model();
    const auto& lamps = page.Lamps();
    const auto& texts = page.MeasurementTexts();
    if (json) {
        out << "{\"lamps\": [";
        // The shorter list ends the loop, so neither index runs past its end when the page holds
        // fewer states than the model has lamps.
        for (std::size_t i = 0; i < model.lamps.size() && i < lamps.size(); ++i) {
            out << (i == 0 ? "" : ", ") << "{\"label\": " << JsonUtf8String(model.lamps[i].label)
                << ", \"state\": " << JsonUtf8String(LampWord(lamps[i])) << "}";
        }
        out << "], \"measurements\": [";
        for (std::size_t i = 0; i < model.measurements.size() && i < texts.size(); ++i) {
            out << (i == 0 ? "" : ", ");
            PrintJsonValues(out, model.measurements[i].label, texts[i], model.measurements[i].unit,
                            NumbersAt(page.MeasurementNumbers(), i));
        }
        out << "]";
        if (!time.empty()) {
            out << ", \"time\": " << JsonUtf8String(time);
        }
        out << ", " << kJsonFormatField << "}" << std::endl;
        return;
    }
    if (!time.empty()) {
        out << time << "\n";
    }
    // The lamps' width is the floor for the measurements', which puts both groups in one column: 3
    // and 8 give 8.
    const std::size_t width = LabelWidth(model.measurements, LabelWidth(model.lamps));
    for (std::size_t i = 0; i < model.lamps.size() && i < lamps.size(); ++i) {
        PrintRow(out, width, model.lamps[i].label, LampWord(lamps[i]), {});
    }
    for (std::size_t i = 0; i < model.measurements.size() && i < texts.size(); ++i) {
        PrintRow(out, width, model.measurements[i].label, texts[i], model.measurements[i].unit);
    }
    out.flush();
}

void PrintFaultRecord(std::ostream& out, const pages::StatusPageModel& page, bool json) {
    const models::ModelDescription& model = page.Model();
    // The list holds value 1, an empty line, value 2, ...: value i is on line 2i.
    const auto& lines = page.FaultLines();
    const auto valueText = [&lines](std::size_t i) -> std::string_view {
        return 2 * i < lines.size() ? std::string_view(lines[2 * i]) : std::string_view();
    };
    if (json) {
        out << "{\"fault\": [";
        // The loop follows the model alone, so a value the page has no line for still gets its
        // label, with an empty text.
        for (std::size_t i = 0; i < model.faultValues.size(); ++i) {
            out << (i == 0 ? "" : ", ");
            PrintJsonValues(out, model.faultValues[i].label, valueText(i),
                            model.faultValues[i].unit, NumbersAt(page.FaultNumbers(), i));
        }
        out << "], " << kJsonFormatField << "}" << std::endl;
        return;
    }
    const std::size_t width = LabelWidth(model.faultValues);
    for (std::size_t i = 0; i < model.faultValues.size(); ++i) {
        PrintRow(out, width, model.faultValues[i].label, valueText(i), model.faultValues[i].unit);
    }
    out.flush();
}

}  // namespace mzr::cli
