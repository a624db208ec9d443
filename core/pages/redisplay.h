#pragma once

#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "models/model_description.h"
#include "pages/settings_record.h"

namespace mzr::pages {

// The texts RedisplaySettings writes: every edit of the model's redisplay table with its value
// snapped down to its step (2.99 with step 0.1 is "2.9"). The record itself is not changed;
// the next read-back takes the snapped texts.
std::vector<std::pair<models::FieldIndex, std::string>> RedisplayTexts(
    const models::ModelDescription& model, const SettingsRecord& record);

// The text RedisplaySettings writes for one field; none for a field outside the redisplay
// table.
std::optional<std::string> RedisplayText(const models::ModelDescription& model,
                                         models::FieldIndex field, const SettingsRecord& record);

// The record as a download sends it: the page shows the redisplay texts and the download reads
// them back, so each value of the redisplay table is taken from its snapped text in the field's
// own type (21 with step 2 is 20). The ranges are not tested here; a value outside its range
// stays outside it.
SettingsRecord SnappedToSteps(const models::ModelDescription& model, const SettingsRecord& record);

}  // namespace mzr::pages
