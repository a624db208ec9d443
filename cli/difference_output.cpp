/*
 * Prints the differences between two settings records, as text lines or as one JSON object. The
 * text form is built in one place, PrintDifferences; DifferenceLines runs it into a string and
 * cuts that apart, so a table shows the same wording.
 */
#include "difference_output.h"

#include <sstream>

#include "json_text.h"

namespace mzr::cli {

void PrintDifferences(std::span<const pages::SettingDifference> differences, std::ostream& out) {
    for (const pages::SettingDifference& difference : differences) {
        // A setting without a group is printed as "Pickup: 5.0 A -> 7.3 A", with no slash in
        // front.
        if (!difference.group.empty()) {
            out << difference.group << " / ";
        }
        out << difference.label << ": " << difference.ours << " -> " << difference.theirs << "\n";
    }
}

std::vector<std::string> DifferenceLines(std::span<const pages::SettingDifference> differences) {
    std::ostringstream text;
    PrintDifferences(differences, text);
    std::vector<std::string> lines;
    std::istringstream in(text.str());
    // PrintDifferences ends its lines with a newline, and getline gives no extra empty line after
    // the last one; no differences give an empty vector.
    for (std::string line; std::getline(in, line);) {
        lines.push_back(line);
    }
    return lines;
}

void PrintDifferencesJson(const models::ModelDescription& model,
                          std::span<const pages::SettingDifference> differences,
                          const pages::SettingsRecord& a, const pages::SettingsRecord& b,
                          std::ostream& out) {
    out << "{\"model\": " << JsonUtf8String(model.modelName)
        << ", \"equal\": " << (differences.empty() ? "true" : "false") << ", \"differences\": [";
    bool first = true;
    for (const pages::SettingDifference& difference : differences) {
        // The field number indexes the model's fields and both records alike, so a and b must be
        // records of this model.
        out << (first ? "" : ", ")
            << "{\"name\": " << JsonUtf8String(model.fields[difference.field].name)
            << ", \"group\": " << JsonUtf8String(difference.group)
            << ", \"label\": " << JsonUtf8String(difference.label)
            << ", \"a\": " << JsonSettingValue(a.Value(difference.field))
            << ", \"b\": " << JsonSettingValue(b.Value(difference.field))
            << ", \"aText\": " << JsonUtf8String(difference.ours)
            << ", \"bText\": " << JsonUtf8String(difference.theirs) << "}";
        first = false;
    }
    out << "], " << kJsonFormatField << "}\n";
}

}  // namespace mzr::cli
