#pragma once

#include "models/form_state.h"
#include "models/model_description.h"

namespace mzr::pages {

// Every enabling rule of the model over the selections shown, in the model's order.
void ApplyEnablingRules(const models::ModelDescription& model, const models::FormValues& form,
                        models::EnableStates& enables);

// The rule of one list field after its selection changed; false when it has none.
bool ApplyRuleOf(const models::ModelDescription& model, models::FieldIndex list,
                 const models::FormValues& form, models::EnableStates& enables);

// The enable states of a new page: all enabled, then every rule over the initial selections
// (so that a new MZR-A01 page has DT Time disabled under curve "KVI").
models::EnableStates InitialEnableStates(const models::ModelDescription& model,
                                         const models::FormValues& form);

}  // namespace mzr::pages
