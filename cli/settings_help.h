#pragma once

#include <iosfwd>

#include "models/model_description.h"

namespace mzr::cli {

// The settings of a model as NAME=VALUE takes them, one line each: the name, then a list's
// entries by index or an edit's tested range, step and unit, then the initial value.
void PrintSettingsHelp(std::ostream& out, const models::ModelDescription& model);

}  // namespace mzr::cli
