#include "pages/edit_check.h"

#include "pages/redisplay.h"

namespace mzr::pages {

std::string FieldLabel(const models::ModelDescription& model, models::FieldIndex field) {
    for (const models::FormGroup& group : model.form.groups) {
        for (const models::FormRow& row : group.rows) {
            if (row.field != field) {
                continue;
            }
            if (group.title.empty()) {
                return std::string(row.label);
            }
            return std::string(group.title) + " / " + std::string(row.label);
        }
    }
    return std::string(model.fields[field].name);
}

std::string EditMark(const models::ModelDescription& model, models::FieldIndex field,
                     const std::string& text) {
    const models::FieldDescription& description = model.fields[field];
    const auto failure = EditFailure(description, text);
    if (!failure) {
        return {};
    }
    std::string range = RangeMessage(description);
    return range.empty() ? *failure : range;
}

std::string CommittedEditText(const models::ModelDescription& model, models::FieldIndex field,
                              const std::string& text, SettingsRecord record) {
    // A refused text stays as typed, so that the user sees what the mark is about; it is
    // tested as typed, as the read-back tests it, and snapping it first could let it pass.
    const auto value = AcceptedEditValue(model.fields[field], text);
    if (!value || !record.Set(field, *value)) {
        return text;
    }
    const auto snapped = RedisplayText(model, field, record);
    // "" is a step the field's decimals cannot show; the redisplay would write it, but an
    // empty field reads as nothing, so the typed text is kept.
    return snapped && !snapped->empty() ? *snapped : text;
}

std::string ExchangeFailuresText(const models::ModelDescription& model,
                                 const std::vector<ExchangeFailure>& failures) {
    std::string text;
    for (const ExchangeFailure& failure : failures) {
        if (!text.empty()) {
            text += '\n';
        }
        text += FieldLabel(model, failure.field) + ": " + failure.message;
    }
    return text;
}

}  // namespace mzr::pages
