#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "models/model_description.h"
#include "pages/settings_record.h"

namespace mzr::pages {

// A setting that an upload brought and the form would refuse, worded as the Setting page shows
// it: "Power System / Phase CT Ratio: 0 : 5 (range 5 to 10000)".
struct OutOfRangeSetting {
    models::FieldIndex field = models::kNoField;
    std::string line;
};

// The settings of `relay` (as an upload decoded them) that the form's range tests would refuse
// once they are shown snapped to their steps, in the order of the Setting page. A relay that was
// never set holds zeros, and several settings of every model start above 0.
std::vector<OutOfRangeSetting> OutOfRangeSettings(const models::ModelDescription& model,
                                                  const SettingsRecord& relay);

inline constexpr std::string_view kOutOfRangeCaption = "Relay -> PC";

// The one message that lists them: with `asking`, as the question whether the page is to take
// the relay's values all the same (its "no" keeps the page's own).
std::string OutOfRangeText(const std::vector<OutOfRangeSetting>& settings, bool asking);

}  // namespace mzr::pages
