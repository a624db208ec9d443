#pragma once

#include <ctime>
#include <string>

#include "models/model_description.h"
#include "pages/report_fields.h"
#include "pages/report_header.h"
#include "pages/settings_record.h"

namespace mzr::pages {

// Writes the model's report fields from the record: its type number into reportRelayType, a
// list field as its entry text (an index outside its list gives an empty text), a number
// under its row's format ("%.1f A", "%d : 5").
void WriteSettingsReportFields(const models::ModelDescription& model, const SettingsRecord& record,
                               ReportFields& fields);

// The report of a settings file, as the Report page shows it for the file's settings: the
// fields written from the record as leaving the Setting page writes them, the model name set
// as the page sets it, the rest as at program start (no firmware version, no fault record),
// with `header` and built at `now`.
std::string BuildSettingsReport(const models::ModelDescription& model, const SettingsRecord& record,
                                const ReportHeader& header, const std::tm& now);

}  // namespace mzr::pages
