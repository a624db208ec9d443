/*
 * Searches a model's tables from the front and returns the first match; an unknown name gives an
 * empty optional, a list without a rule nullptr.
 */
#include "models/model_description.h"

namespace mzr::models {

std::optional<FieldIndex> ModelDescription::FindField(std::string_view name) const {
    for (FieldIndex i = 0; i < fields.size(); ++i) {
        if (fields[i].name == name) {
            return i;
        }
    }
    return std::nullopt;
}

const EnablingRule* ModelDescription::RuleOf(FieldIndex list) const {
    for (const EnablingRule& rule : enablingRules) {
        if (rule.list == list) {
            return &rule;
        }
    }
    return nullptr;
}

}  // namespace mzr::models
