/*
 * Turns a settings record into report text. Each report row of the model picks a field, whose
 * value is formatted and stored under the row's target; the filled fields then go to BuildReport
 * with the time and header.
 */
#include "pages/settings_report.h"

#include "pages/report_builder.h"
#include "pages/report_value_format.h"

namespace mzr::pages {
namespace {

// The value is taken as stored, not snapped to its step: 21 on steps of 2 stays 21.
ReportValue ValueOf(const models::FieldDescription& field, const SettingsRecord& record,
                    models::FieldIndex index) {
    switch (field.storage) {
        case models::Storage::kListIndex: {
            const std::int32_t selected = record.Integer(index);
            // With 5 entries, index 4 is the last accepted; 5 or -1 gives empty text, where
            // ShownValueText would give "(entry 5)".
            if (selected < 0 || static_cast<std::size_t>(selected) >= field.list.size()) {
                return std::string_view{};
            }
            return field.list[static_cast<std::size_t>(selected)];
        }
        case models::Storage::kInt32:
        case models::Storage::kInt16:
            return std::int64_t{record.Integer(index)};
        case models::Storage::kDouble:
        case models::Storage::kFloat:
            return record.Real(index);
    }
    return record.Real(index);
}

}  // namespace

void WriteSettingsReportFields(const models::ModelDescription& model, const SettingsRecord& record,
                               ReportFields& fields) {
    fields.reportRelayType = model.type;
    for (const models::ReportRow& row : model.report) {
        // The row's field indexes the model unchecked, so it must be a valid field index.
        const ReportValue value = ValueOf(model.fields[row.field], record, row.field);
        fields.Set(row.target, FormatReportValue(row.format, value));
    }
}

}  // namespace mzr::pages

namespace mzr::pages {

std::string BuildSettingsReport(const models::ModelDescription& model, const SettingsRecord& record,
                                const ReportHeader& header, const std::tm& now) {
    ReportFields fields;
    ResetReportFields(fields);
    WriteSettingsReportFields(model, record, fields);
    // Runs after the reset and the rows, so this name replaces whatever they left.
    if (model.switches.reportPageSetsModelName) {
        fields.modelName = std::string(model.modelName);
    }
    return BuildReport(fields, now, header);
}

}  // namespace mzr::pages
