#pragma once

#include <span>

#include "models/model_description.h"

namespace mzr::models {

// The description of a relay type; nullptr for a type that has none (yet).
const ModelDescription* FindModelDescription(int type);

// Every description there is, in type order.
std::span<const ModelDescription* const> ModelDescriptions();

// One function per model file.
const ModelDescription& MzrA01Description();
const ModelDescription& MzrE01Description();
const ModelDescription& MzrHg01Description();
const ModelDescription& MzrF02Description();
const ModelDescription& MzrThDescription();
const ModelDescription& MzrP01Description();

}  // namespace mzr::models
