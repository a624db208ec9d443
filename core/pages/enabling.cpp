/*
 * Runs the model's enabling rules over the form's selections, either all of them or the one that
 * belongs to a changed list.
 */
#include "pages/enabling.h"

namespace mzr::pages {

void ApplyEnablingRules(const models::ModelDescription& model, const models::FormValues& form,
                        models::EnableStates& enables) {
    for (const models::EnablingRule& rule : model.enablingRules) {
        rule.apply(form, enables);
    }
}

bool ApplyRuleOf(const models::ModelDescription& model, models::FieldIndex list,
                 const models::FormValues& form, models::EnableStates& enables) {
    const models::EnablingRule* rule = model.RuleOf(list);
    if (rule == nullptr) {
        return false;
    }
    // Only this rule runs, so states it does not write keep what earlier calls left in enables.
    rule->apply(form, enables);
    return true;
}

models::EnableStates InitialEnableStates(const models::ModelDescription& model,
                                         const models::FormValues& form) {
    models::EnableStates enables(model.fields.size());
    ApplyEnablingRules(model, form, enables);
    return enables;
}

}  // namespace mzr::pages
