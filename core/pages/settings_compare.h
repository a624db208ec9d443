#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "models/model_description.h"
#include "pages/settings_record.h"

namespace mzr::pages {

// One setting that two records of the same model hold differently, worded as the Setting
// page shows it.
struct SettingDifference {
    models::FieldIndex field = models::kNoField;
    // The group box the field sits in and its label there; a field the form does not show
    // has no group and its field name as its label.
    std::string_view group;
    std::string_view label;
    // Each side's value as the form shows it, with its unit: "5.0 A", "VI", "19200 bps".
    std::string ours;
    std::string theirs;
};

// The settings `ours` and `theirs` hold differently, in the order of the Setting page (its
// groups, then their rows), then any field the form does not show. A setting that goes to
// the relay compares by the register it is sent as, since that is what the relay keeps: 2.99
// and 2.9 with one decimal both go out as 29 and are the same setting. A setting that is
// kept only in the file compares by its value.
std::vector<SettingDifference> CompareSettings(const models::ModelDescription& model,
                                               const SettingsRecord& ours,
                                               const SettingsRecord& theirs);

// A field's value as the form shows it (snapped to its step, a list as its entry text) with
// the field's unit.
std::string ShownValueText(const models::ModelDescription& model, models::FieldIndex field,
                           const SettingsRecord& record);

}  // namespace mzr::pages
