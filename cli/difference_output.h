#pragma once

#include <ostream>
#include <span>
#include <string>
#include <vector>

#include "models/model_description.h"
#include "pages/settings_compare.h"
#include "pages/settings_record.h"

namespace mzr::cli {

// The differences of two settings records, one line each, as `mzr diff` and a failed verify
// print them: "TOCR / Pickup: 5.0 A -> 7.3 A" (this side first).
void PrintDifferences(std::span<const pages::SettingDifference> differences, std::ostream& out);
// Those lines, for a table that sets them in a column.
std::vector<std::string> DifferenceLines(std::span<const pages::SettingDifference> differences);

// The same as one JSON object:
//   {"model": "MZR-A01", "equal": false, "differences": [{"name": "tocrPickup",
//    "group": "TOCR", "label": "Pickup", "a": 5, "b": 7.3, "aText": "5.0 A",
//    "bText": "7.3 A"}, ...]}
// "a" and "b" as `show --json` gives a setting (a list as its index).
void PrintDifferencesJson(const models::ModelDescription& model,
                          std::span<const pages::SettingDifference> differences,
                          const pages::SettingsRecord& a, const pages::SettingsRecord& b,
                          std::ostream& out);

}  // namespace mzr::cli
