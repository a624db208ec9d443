#pragma once

#include "models/model_description.h"
#include "pages/report_fields.h"
#include "pages/settings_record.h"

namespace mzr::pages {

// Writes the model's report fields from the record: its type number into reportRelayType, a
// list field as its entry text (an index outside its list gives an empty text), a number
// under its row's format ("%.1f A", "%d : 5").
void WriteSettingsReportFields(const models::ModelDescription& model, const SettingsRecord& record,
                               ReportFields& fields);

}  // namespace mzr::pages
